/*
 * Binds a set of QLineEdit fields to per-field callbacks and routes their mouse presses, focus
 * changes, keys and wheel turns through one event filter. The Options hooks decide which of these
 * act. fields and edited grow together, so a position indexes both. edited is set on any text
 * change and cleared when a focus loss commits or redisplays. The active field's id lives behind
 * activeField, either the caller's integer or ownActive; wheel steps whichever field holds that
 * id.
 */
#include "common/EntryGroup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWheelEvent>

// A caller's pointer lets several owners share the active id, and it must outlive the group. A
// null pointer uses the group's own member.
EntryGroup::EntryGroup(Options options, qint32 *active)
    : opt(std::move(options)), activeField(active ? active : &ownActive)
{
}

int EntryGroup::add(Field field)
{
    const int position = fields.size();
    // A negative id defaults to the position: a third field added with id -1 gets id 2.
    if (field.id < 0)
        field.id = position;
    QLineEdit *le = field.entry;
    // The entry is cleared before storing, so attach below sees an empty slot and wires it.
    field.entry = nullptr;
    fields.append(std::move(field));
    edited.append(false);
    if (le)
        attach(position, le);
    return position;
}

void EntryGroup::attach(int position, QLineEdit *le)
{
    // Out-of-range positions, null entries and already-attached slots are no-ops, so an entry gets
    // its filter and connections only once.
    if (position < 0 || position >= fields.size() || !le || fields[position].entry)
        return;
    fields[position].entry = le;
    le->installEventFilter(this);
    // The lambdas capture the position and look the field up at call time, not a reference into
    // the list.
    connect(le, &QLineEdit::returnPressed, this, [this, position] {
        if (fields[position].commit)
            fields[position].commit(false);
    });
    connect(le, &QLineEdit::textChanged, this, [this, position](const QString &text) {
        // Programmatic setText also emits textChanged and so marks the field edited.
        edited[position] = true;
        if (fields[position].typed)
            fields[position].typed(text);
    });
}

bool EntryGroup::isEdited(int position) const { return edited.value(position, false); }

void EntryGroup::clearEdited(int position)
{
    if (position >= 0 && position < edited.size())
        edited[position] = false;
}

int EntryGroup::positionOf(const QObject *entry) const
{
    // A null entry gives -1 even when some field has no entry.
    for (int i = 0; i < fields.size(); ++i)
        if (entry && fields[i].entry == entry)
            return i;
    return -1;
}

int EntryGroup::positionOfId(int id) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].id == id)
            return i;
    return -1;
}

bool EntryGroup::isFixed(int position) const
{
    const Field &f = fields[position];
    // A field without a fixed callback counts as editable.
    return f.fixed && f.fixed();
}

bool EntryGroup::eventFilter(QObject *watched, QEvent *event)
{
    const int position = positionOf(watched);
    if (position < 0)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: press(position); break;
    case QEvent::FocusOut: focusOut(position); break;
    case QEvent::FocusIn:
        if (fields[position].focusGained)
            fields[position].focusGained();
        break;
    case QEvent::KeyPress:
        if (opt.keyArrived)
            opt.keyArrived(static_cast<QKeyEvent *>(event)->key());
        // Refused typing is swallowed before the entry sees it, although keyArrived has already
        // seen the key.
        if (opt.typingAllowed && !opt.typingAllowed())
            return true;
        if (key(position, static_cast<QKeyEvent *>(event)->key()))
            return true;
        break;
    default: break;
    }
    // The entry still handles the event, for example placing the cursor on a press.
    return false;
}

void EntryGroup::press(int position)
{
    // Fixed fields and skipped presses neither change the active id nor call any callback.
    if (isFixed(position) || (opt.pressSkipped && opt.pressSkipped()))
        return;
    const Field &f = fields[position];
    *activeField = f.id;
    // After the press itself has placed the cursor.
    if (opt.pressSelects)
        QTimer::singleShot(0, f.entry, &QLineEdit::selectAll);
    if (f.chosen)
        f.chosen();
    // focused runs after the focus change, and chosen runs before it.
    if (opt.pressFocuses)
        f.entry->setFocus(Qt::OtherFocusReason);
    if (f.focused)
        f.focused();
}

void EntryGroup::focusOut(int position)
{
    const Field &f = fields[position];
    if (f.focusLost)
        f.focusLost();
    // An unedited field only reports the focus loss.
    if (!edited[position])
        return;
    // Stores when the field is not fixed and focusOutCommits is absent or agrees. Otherwise show
    // redisplays the stored value, discarding the typing.
    const bool store = !isFixed(position) && (!opt.focusOutCommits || opt.focusOutCommits());
    if (store) {
        edited[position] = false;
        if (f.commit)
            f.commit(true);
    } else if (f.show) {
        edited[position] = false;
        f.show();
    }
    // Neither: the typing waits for a later focus loss.
}

bool EntryGroup::key(int position, int key)
{
    // Refused keys still reach the entry, because false is returned rather than true.
    if (opt.keysAllowed && !opt.keysAllowed()) {
        if (opt.keysRefused)
            opt.keysRefused();
        return false;
    }
    const Field &f = fields[position];
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const bool right = key == Qt::Key_Right;
        // Any other sideKeys mode leaves the arrows to the entry alone.
        if (opt.sideKeys == SideKeys::Move) {
            if (opt.moveSideways)
                opt.moveSideways(right);
        } else if (opt.sideKeys == SideKeys::Step) {
            if (!isFixed(position) && f.step)
                f.step(right);
        }
        break;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!isFixed(position) && f.step)
            f.step(key == Qt::Key_Up);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // QLineEdit emits returnPressed only for acceptable input. This branch therefore commits
        // text the validator rejects.
        if (opt.refusedReturn != RefusedReturn::Ignore && !f.entry->hasAcceptableInput()
            && f.commit) {
            f.commit(false);
            // The commit made the text acceptable: the entry would commit again.
            if (opt.refusedReturn == RefusedReturn::CommitOnce)
                return true;
        }
        break;
    default: break;
    }
    // Runs for every key that gets this far, including keys that matched no case.
    if (opt.focusAfterKey)
        f.entry->setFocus();
    return false;
}

bool EntryGroup::wheel(QWheelEvent *event)
{
    // Accepting before any checks keeps the turn from reaching parent widgets even when no step
    // happens. The return value only tells whether a step happened.
    event->accept();
    Qt::KeyboardModifiers mods = event->modifiers();
    if (opt.ctrlFromApplication)
        mods |= QApplication::keyboardModifiers();
    if (mods & Qt::ControlModifier)
        return false;
    if (opt.wheelAllowed && !opt.wheelAllowed())
        return false;
    const QPoint d = event->angleDelta();
    // Vertical turn is used unless it is zero and horizontalWheel is set; for example, (120, 0)
    // then steps up.
    const int delta = d.y() != 0 || !opt.horizontalWheel ? d.y() : d.x();
    // In any other zeroWheel mode, a zero delta goes on as a down step.
    if (delta == 0 && opt.zeroWheel == ZeroWheel::Ignore)
        return false; // touch-pad phase events carry no turn
    if (!stepActive(delta > 0))
        return false;
    // stepActive succeeded, so positionOfId found a valid position.
    QLineEdit *le = fields[positionOfId(*activeField)].entry;
    if (opt.wheelFocuses && le)
        le->setFocus();
    return true;
}

bool EntryGroup::stepActive(bool up)
{
    const int position = positionOfId(*activeField);
    // -1 covers an active id that no field holds.
    if (position < 0 || isFixed(position) || !fields[position].step)
        return false;
    fields[position].step(up);
    return true;
}
