/*
 * Walks a laid-out widget tree and files problems per screen: widgets whose drawn part reaches
 * past a container, captions that need more room than their widget's style gives, and controls
 * drawn over by later siblings. The helpers measure what a widget draws (inkRect) and the room its
 * style offers. Walk carries the rectangle each container leaves visible down to its children,
 * checking fit and captions on the way down and overlaps once per parent, after that parent's
 * children. LayoutCheck keeps problems per screen without duplicates, in the order screens were
 * first seen, and can grab each screen to a PNG file.
 */
#include "LayoutCheck.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QtMath>

namespace {

// Returns the object name if set. Otherwise it returns the class name, indexed among unnamed
// siblings of exactly the same class when there is more than one of them; for example, the second
// of three unnamed QPushButtons is "QPushButton[1]". Naming a sibling shifts the indices of the
// others.
QString nameOf(const QWidget *w)
{
    if (!w->objectName().isEmpty())
        return w->objectName();
    const QString cls = QString::fromLatin1(w->metaObject()->className());
    const QObject *parent = w->parent();
    if (!parent)
        return cls;
    int index = 0;
    int count = 0;
    for (const QObject *s : parent->children()) {
        if (!s->isWidgetType() || !s->objectName().isEmpty() || s->metaObject() != w->metaObject())
            continue;
        if (s == w)
            index = count;
        ++count;
    }
    return count > 1 ? QStringLiteral("%1[%2]").arg(cls).arg(index) : cls;
}

// Parts run from the root, or from the first window met going up, down to `w`, joined by '/'. A
// widget outside `root` gets a path up to its window.
QString pathOf(const QWidget *w, const QWidget *root)
{
    QStringList parts;
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        parts.prepend(nameOf(p));
        if (p == root || p->isWindow())
            break;
    }
    return parts.join(QLatin1Char('/'));
}

QString quoted(QString text)
{
    // Newlines become a literal \n so that each problem stays on one report line.
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString rectText(const QRect &r)
{
    return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// Height the glyphs of `text` need: the line height holds blank leading
// above and below them, which a box may cut without cutting the text.
int inkHeight(const QFontMetrics &fm, const QString &text, int laidOutHeight)
{
    QString oneLine = text;
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Joining the lines lets the tight box cover every glyph's ascent and descent. Example: two
    // lines laid out 34 px high, line height 17, glyphs 12 px high give 34 - 17 + 12 = 29.
    return laidOutHeight - fm.height() + fm.tightBoundingRect(oneLine).height();
}

// The size a text needs in `widget`'s font, mnemonics taken out.
QSize textSize(const QWidget *widget, const QString &text)
{
    const QFontMetrics fm = widget->fontMetrics();
    // TextShowMnemonic drops a single '&' and shows '&&' as '&', so "&Save" is measured as "Save".
    const QSize laidOut = fm.size(Qt::TextShowMnemonic, text);
    return QSize(laidOut.width(), inkHeight(fm, text, laidOut.height()));
}

int iconWidth(const QIcon &icon, const QSize &iconSize)
{
    // actualSize never exceeds the requested size, so a small icon shown in a large icon size
    // counts only its real width; a null icon counts 0.
    return icon.isNull() ? 0 : icon.actualSize(iconSize).width();
}

// Empty when `need` fits `room` in both directions. For example, need 120x18 in room 100x20 gives:
// caption "…" needs 120 px wide, has 100.
QString fitProblem(const QString &what, const QString &text, const QSize &need, const QRect &room)
{
    QStringList parts;
    if (need.width() > room.width())
        parts << QStringLiteral("needs %1 px wide, has %2").arg(need.width()).arg(room.width());
    if (need.height() > room.height())
        parts << QStringLiteral("needs %1 px high, has %2").arg(need.height()).arg(room.height());
    if (parts.isEmpty())
        return QString();
    return QStringLiteral("%1 %2 %3").arg(what, quoted(text), parts.join(QStringLiteral(", ")));
}

bool isRichText(const QLabel *l)
{
    // AutoText is treated as rich only when Qt's mightBeRichText heuristic says so, as QLabel
    // does.
    return l->textFormat() == Qt::RichText
        || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
}

// Room a label gives its text, as QLabel lays it out.
QRect labelRoom(const QLabel *l)
{
    // Starts from the contents rectangle less the margin on all four sides.
    const int m = l->margin();
    QRect cr = l->contentsRect().adjusted(m, m, -m, -m);
    int indent = l->indent();
    // A negative indent on a framed label means half the width of an 'x'.
    if (indent < 0 && l->frameWidth() > 0)
        indent = l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    if (indent > 0) {
        // The indent moves only the sides named by the alignment; under right-to-left layout,
        // visualAlignment swaps left and right first.
        const Qt::Alignment a = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
        if (a & Qt::AlignLeft)
            cr.setLeft(cr.left() + indent);
        if (a & Qt::AlignRight)
            cr.setRight(cr.right() - indent);
        if (a & Qt::AlignTop)
            cr.setTop(cr.top() + indent);
        if (a & Qt::AlignBottom)
            cr.setBottom(cr.bottom() - indent);
    }
    return cr;
}

QSize labelTextSize(const QLabel *l, const QRect &room)
{
    // Rich text is laid out in a QTextDocument with no margin and the label's font. With word
    // wrap, the width is fixed to the room, so the height grows with the wrapped lines.
    if (isRichText(l)) {
        QTextDocument doc;
        doc.setDocumentMargin(0);
        doc.setDefaultFont(l->font());
        doc.setHtml(l->text());
        if (l->wordWrap())
            doc.setTextWidth(room.width());
        return QSize(qCeil(doc.idealWidth()), qCeil(doc.size().height()));
    }
    // Plain text is laid out inside the room with the label's alignment, and with wrapping when
    // the label wraps. The height is then reduced to the glyphs so blank leading is not counted.
    int flags = int(l->alignment()) | Qt::TextExpandTabs;
    if (l->wordWrap())
        flags |= Qt::TextWordWrap;
    const QFontMetrics fm = l->fontMetrics();
    const QSize laidOut = fm.boundingRect(room, flags, l->text()).size();
    return QSize(laidOut.width(), inkHeight(fm, l->text(), laidOut.height()));
}

// Rebuilds the style option a button is painted with, so that subElementRect returns the contents
// rectangle the style uses for this button, including the push-button features a style may size
// its frame by.
QStyleOptionButton buttonOption(const QAbstractButton *b)
{
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    if (auto *p = qobject_cast<const QPushButton *>(b)) {
        if (p->isFlat())
            opt.features |= QStyleOptionButton::Flat;
        if (p->autoDefault())
            opt.features |= QStyleOptionButton::AutoDefaultButton;
        if (p->isDefault())
            opt.features |= QStyleOptionButton::DefaultButton;
    }
    return opt;
}

// The option a group box is drawn with, from which the style places the title. It uses a frame of
// fixed width 1, and includes a checkbox subcontrol when the box is checkable.
QStyleOptionGroupBox groupBoxOption(const QGroupBox *g)
{
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    opt.lineWidth = 1;
    opt.midLineWidth = 0;
    opt.textAlignment = Qt::Alignment(g->alignment());
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (g->isCheckable())
        opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (g->isFlat())
        opt.features |= QStyleOptionFrame::Flat;
    return opt;
}

QRect groupBoxTitleRect(const QGroupBox *g)
{
    const QStyleOptionGroupBox opt = groupBoxOption(g);
    return g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
}

// Widgets whose whole rectangle counts as drawn content.
bool isControl(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w)
        || qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSlider *>(w)
        || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QProgressBar *>(w);
}

// A widget of the program's own: it draws itself, so covering or cutting
// any part of it loses what it shows. (A plain container only shows its
// background; what it holds is checked child by child.)
bool paintsItsArea(const QWidget *w)
{
    // Classes whose names do not start with 'Q' count as the program's own.
    return !QByteArray(w->metaObject()->className()).startsWith('Q');
}

// Where `w` draws what the user reads or works, in its own coordinates;
// empty for mere containers and blank decoration.
QRect inkRect(const QWidget *w)
{
    // Controls count as wholly drawn, whatever they show.
    if (isControl(w))
        return w->rect();
    if (auto *l = qobject_cast<const QLabel *>(w)) {
        // For labels only the aligned text or pixmap counts, clipped to the label. Example: room
        // 200x20 at 0,0 and text 80x14 aligned left and vertically centred give 80x14 at 0,3.
        const QRect room = labelRoom(l);
        QSize size;
        if (!l->text().isEmpty())
            size = labelTextSize(l, room);
        else if (!l->pixmap(Qt::ReturnByValue).isNull())
            size = l->hasScaledContents() ? room.size()
                                          : l->pixmap(Qt::ReturnByValue).size()
                    / l->pixmap(Qt::ReturnByValue).devicePixelRatio();
        else
            return QRect();
        return QStyle::alignedRect(l->layoutDirection(),
                                   QStyle::visualAlignment(l->layoutDirection(), l->alignment()),
                                   size, room)
            & l->rect();
    }
    // Reached only by widgets that are neither controls nor labels, so a program's own QLabel
    // subclass is still measured as a label.
    if (paintsItsArea(w))
        return w->rect();
    if (auto *g = qobject_cast<const QGroupBox *>(w))
        return g->title().isEmpty() ? QRect() : groupBoxTitleRect(g) & g->rect();
    return QRect();
}

// Captions of `w` that do not fit it. A widget that shortens its own text
// to fit says so with the property "elides".
QStringList captionProblems(const QWidget *w)
{
    QStringList out;
    // An eliding widget shortens its text itself, so it has no caption problem.
    if (w->property("elides").toBool())
        return out;
    auto add = [&out](const QString &p) {
        if (!p.isEmpty())
            out << p;
    };
    if (auto *l = qobject_cast<const QLabel *>(w)) {
        const QRect room = labelRoom(l);
        const QPixmap image = l->pixmap(Qt::ReturnByValue);
        // An image is checked only on a label without text whose image is not scaled to fit.
        if (l->text().isEmpty() && !image.isNull() && !l->hasScaledContents()) {
            const QSize need = image.size() / image.devicePixelRatio();
            if (need.width() > room.width() || need.height() > room.height())
                out << QStringLiteral("image needs %1x%2 px, has %3x%4")
                           .arg(need.width())
                           .arg(need.height())
                           .arg(room.width())
                           .arg(room.height());
        }
        if (l->text().isEmpty())
            return out;
        add(fitProblem(QStringLiteral("text"), l->text(), labelTextSize(l, room), room));
    } else if (auto *b = qobject_cast<const QAbstractButton *>(w)) {
        const QStyleOptionButton opt = buttonOption(b);
        QStyle::SubElement element = QStyle::SE_PushButtonContents;
        // Each kind of button has its own contents element. Any button that is not a push, check
        // or radio button returns with no problem.
        if (qobject_cast<const QCheckBox *>(b))
            element = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<const QRadioButton *>(b))
            element = QStyle::SE_RadioButtonContents;
        else if (!qobject_cast<const QPushButton *>(b))
            return out;
        const int icon = iconWidth(b->icon(), b->iconSize());
        if (b->text().isEmpty()) {
            // An icon alone is clipped only by the button's edges.
            if (icon > b->width())
                out << QStringLiteral("icon needs %1 px wide, has %2").arg(icon).arg(b->width());
            return out;
        }
        QSize need = textSize(b, b->text());
        // An icon adds its width plus 4 px of spacing; a 16 px icon beside 60 px of text needs 80
        // px.
        if (icon > 0)
            need.rwidth() += icon + 4;
        add(fitProblem(QStringLiteral("caption"), b->text(), need,
                       b->style()->subElementRect(element, &opt, b)));
    } else if (auto *g = qobject_cast<const QGroupBox *>(w)) {
        if (g->title().isEmpty())
            return out;
        // The style sizes the title's rectangle to its text.
        const QRect title = groupBoxTitleRect(g);
        // The title may overhang the box, so the problem reports how much of the title the box
        // still shows.
        if (!g->rect().contains(title))
            out << QStringLiteral("title %1 needs %2x%3 px, the box shows %4x%5 of it")
                       .arg(quoted(g->title()))
                       .arg(title.width())
                       .arg(title.height())
                       .arg((title & g->rect()).width())
                       .arg((title & g->rect()).height());
    } else if (auto *c = qobject_cast<const QComboBox *>(w)) {
        // The option is built so the style returns the combo's edit field. Every item is measured
        // against it, not only the current one, because any item may become current.
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        opt.frame = c->hasFrame();
        opt.currentText = c->currentText();
        opt.iconSize = c->iconSize();
        opt.subControls = QStyle::SC_All;
        const QRect room =
            c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        for (int i = 0; i < c->count(); ++i) {
            QSize need = textSize(c, c->itemText(i));
            const int icon = iconWidth(c->itemIcon(i), c->iconSize());
            if (icon > 0)
                need.rwidth() += icon + 4;
            add(fitProblem(QStringLiteral("item"), c->itemText(i), need, room));
        }
    } else if (auto *e = qobject_cast<const QLineEdit *>(w)) {
        // An editable combo's own line edit is skipped; its items are checked through the combo.
        if (e->displayText().isEmpty() || qobject_cast<const QComboBox *>(e->parentWidget()))
            return out;
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.lineWidth =
            e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        opt.midLineWidth = 0;
        opt.state |= QStyle::State_Sunken;
        const QMargins tm = e->textMargins();
        // A text wider than the box scrolls its end into view, 2 px from
        // the right edge, and loses its start.
        const QRect room = e->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &opt, e)
                               .marginsRemoved(tm)
                               .adjusted(2, 0, 0, 0);
        add(fitProblem(QStringLiteral("value"), e->displayText(), textSize(e, e->displayText()),
                       room));
    }
    return out;
}

bool paintsOwnBackground(const QWidget *w)
{
    // Any class other than a bare QWidget counts as painting; a bare QWidget counts only when it
    // has a styled or auto-filled background.
    return w->metaObject() != &QWidget::staticMetaObject
        || w->testAttribute(Qt::WA_StyledBackground) || w->autoFillBackground();
}

// What `w` covers, in its parent's coordinates: all of it if it paints,
// else only what its visible children cover.
QList<QRect> coverRects(const QWidget *w)
{
    // The result is in the parent's coordinates. Children of a non-painting widget are translated
    // by its position and clipped to its geometry; recursion stops at the first widget that
    // paints.
    if (paintsOwnBackground(w))
        return {w->geometry()};
    QList<QRect> out;
    for (const QObject *o : w->children()) {
        auto *c = qobject_cast<const QWidget *>(o);
        if (!c || c->isWindow() || c->isHidden())
            continue;
        for (const QRect &r : coverRects(c))
            out << (r.translated(w->pos()) & w->geometry());
    }
    return out;
}

// Lists by how many pixels `g` passes each side of `room`. Example: g at left -3 and room at left
// 0 gives "3 px past the left edge".
QString sideText(const QRect &g, const QRect &room)
{
    QStringList sides;
    if (g.left() < room.left())
        sides << QStringLiteral("%1 px past the left edge").arg(room.left() - g.left());
    if (g.top() < room.top())
        sides << QStringLiteral("%1 px past the top edge").arg(room.top() - g.top());
    if (g.right() > room.right())
        sides << QStringLiteral("%1 px past the right edge").arg(g.right() - room.right());
    if (g.bottom() > room.bottom())
        sides << QStringLiteral("%1 px past the bottom edge").arg(g.bottom() - room.bottom());
    return sides.join(QStringLiteral(", "));
}

} // namespace

// State for one screen's check, built in checkScreen: where problems go, the screen name, the root
// paths start from, and the widgets not to descend into.
struct LayoutCheck::Walk {
    LayoutCheck &check;
    QString screen;
    QWidget *root;
    QList<QWidget *> notInto;

    QString path(const QWidget *w) const { return pathOf(w, root); }
    void problem(const QString &text) { check.add(screen, text); }

    // True when `w` sits directly in a scroll area's viewport, that is, when it is the scrolled
    // content.
    static bool scrolls(const QWidget *w)
    {
        const QWidget *p = w->parentWidget();
        auto *area = p ? qobject_cast<const QAbstractScrollArea *>(p->parentWidget()) : nullptr;
        return area && area->viewport() == p;
    }

    // `w`'s part that its containers let show is `shown` (in w's coordinates);
    // what it draws must lie inside it.
    void fits(QWidget *w, const QRect &shown)
    {
        // A widget squeezed to nothing is reported only if it would show something or is a
        // control; either way, nothing more is checked.
        const QRect g = w->geometry();
        const QRect ink = inkRect(w);
        if (g.width() <= 0 || g.height() <= 0) {
            if (!ink.isNull() || isControl(w))
                problem(QStringLiteral("%1: squeezed to %2x%3")
                            .arg(path(w))
                            .arg(g.width())
                            .arg(g.height()));
            return;
        }
        if (ink.isEmpty() || shown.contains(ink))
            return;
        // The nearest container that cuts it.
        QPoint offset = w->pos();
        // Climbs the parents with the ink translated into each one's coordinates and reports the
        // first parent that does not hold it. The message says "outside" when no part is visible
        // and names the cut sides otherwise. The climb stops at the root or a window.
        for (QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
            const QRect inP = ink.translated(offset);
            if (!p->rect().contains(inP)) {
                const QString where = p->isWindow() ? QStringLiteral("the window") : path(p);
                // The text marker is added when the ink is only part of the widget.
                const QString what = ink == w->rect() ? QString() : QStringLiteral(" its text");
                if (!p->rect().intersects(inP))
                    problem(QStringLiteral("%1:%2 lies outside %3 (%4, container %5x%6)")
                                .arg(path(w), what, where, rectText(inP))
                                .arg(p->width())
                                .arg(p->height()));
                else
                    problem(QStringLiteral("%1:%2 cut by %3, %4")
                                .arg(path(w), what, where, sideText(inP, p->rect())));
                return;
            }
            if (p == root || p->isWindow())
                break;
            offset += p->pos();
        }
    }

    bool allowed(const QString &covered, const QString &covering) const
    {
        // The overlays' patterns match anywhere in a path unless they anchor themselves; a pair
        // matching both paths permits the overlap.
        for (const Overlay &o : check.mOverlays)
            if (o.covered.match(covered).hasMatch() && o.covering.match(covering).hasMatch())
                return true;
        return false;
    }

    // Controls of `w` (itself or below it) whose ink meets `area` (in w's coordinates).
    void covered(QWidget *w, const QRect &area, const QWidget *by, const QRect &byArea)
    {
        // An overlap must be wider and higher than 1 px to count, so widgets that merely share a
        // border line are not reported.
        const QRect ink = inkRect(w) & area;
        // When a widget's ink is its whole rectangle, its children lie under the same cover and
        // are not reported again. Otherwise the area is moved into each visible child's
        // coordinates and checked there.
        const bool whole = ink.isValid() && inkRect(w) == w->rect();
        if (ink.width() > 1 && ink.height() > 1 && !allowed(path(w), path(by)))
            problem(QStringLiteral("%1: drawn over by %2 (%3 of its %4)")
                        .arg(path(w), path(by), rectText(ink),
                             whole ? QStringLiteral("area") : QStringLiteral("text")));
        // What lies inside a covered area is covered with it.
        if (whole)
            return;
        for (QObject *o : w->children()) {
            auto *c = qobject_cast<QWidget *>(o);
            if (!c || c->isWindow() || !c->isVisible())
                continue;
            const QRect inChild = area.translated(-c->pos()) & c->rect();
            if (!inChild.isEmpty())
                covered(c, inChild, by, byArea);
        }
    }

    void overlaps(QWidget *parent)
    {
        // Only siblings are compared. Each later sibling's cover rectangles are tested against
        // each earlier sibling's geometry, and the overlap is passed on in the earlier sibling's
        // coordinates.
        QList<QWidget *> kids;
        for (QObject *o : parent->children()) {
            auto *c = qobject_cast<QWidget *>(o);
            if (c && !c->isWindow() && c->isVisible())
                kids << c;
        }
        // Later children are drawn over earlier ones.
        for (int i = 0; i < kids.size(); ++i)
            for (int j = i + 1; j < kids.size(); ++j)
                for (const QRect &r : coverRects(kids[j])) {
                    const QRect both = r & kids[i]->geometry();
                    if (!both.isEmpty())
                        covered(kids[i], both.translated(-kids[i]->pos()), kids[j], both);
                }
    }

    void walk(QWidget *w, const QRect &shown)
    {
        // Each child's visible part is the parent's visible part cut to the child, in the child's
        // coordinates. Example: shown 300x200 at 0,0 and child geometry 100x20 at 250,10 give
        // 50x20 at 0,0, so a 100 px wide control is cut. A notInto child is still fitted and
        // counted in its parent's overlaps, but its captions and children are skipped.
        for (QObject *o : w->children()) {
            auto *c = qobject_cast<QWidget *>(o);
            if (!c || c->isWindow() || !c->isVisible())
                continue;
            // Scrolled content is meant to reach past its viewport.
            const QRect inC =
                scrolls(c) ? c->rect() : (shown & c->geometry()).translated(-c->pos());
            fits(c, inC);
            if (notInto.contains(c))
                continue;
            for (const QString &p : captionProblems(c))
                problem(QStringLiteral("%1: %2").arg(path(c), p));
            walk(c, inC);
        }
        // Overlaps are checked after the children's subtrees, once per parent.
        overlaps(w);
    }
};

LayoutCheck::LayoutCheck(const QString &language, const QList<Overlay> &overlays)
    : mLanguage(language), mOverlays(overlays)
{
}

// The screen is listed once, at its first problem or check. A problem text already filed for that
// screen is dropped.
void LayoutCheck::add(const QString &screen, const QString &problem)
{
    if (!mOrder.contains(screen))
        mOrder << screen;
    QStringList &list = mProblems[screen];
    if (!list.contains(problem))
        list << problem;
}

void LayoutCheck::checkScreen(const QString &screen, QWidget *root, const QList<QWidget *> &notInto)
{
    // A screen is listed in check order even if it turns out to have no problems.
    if (!mOrder.contains(screen))
        mOrder << screen;
    if (!root || !root->isVisible()) {
        add(screen, QStringLiteral("not shown"));
        return;
    }
    // Layouts still pending would move things after we looked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    Walk walk{*this, screen, root, notInto};
    QRect shown = root->rect();
    // A root that is not a window is fitted into its parent and has its own captions checked,
    // because the walk only looks at children.
    if (!root->isWindow()) {
        shown = (root->parentWidget()->rect() & root->geometry()).translated(-root->pos());
        walk.fits(root, shown);
        for (const QString &p : captionProblems(root))
            walk.problem(QStringLiteral("%1: %2").arg(walk.path(root), p));
    }
    walk.walk(root, shown);
    shoot(screen, root);
}

void LayoutCheck::checkMenu(const QString &screen, QMenu *menu)
{
    if (!mOrder.contains(screen))
        mOrder << screen;
    if (!menu || !menu->isVisible()) {
        add(screen, QStringLiteral("menu not shown"));
        return;
    }
    // QMenu draws an entry's text after the icon column (the widest icon + 4)
    // and the item's left padding; a submenu arrow takes the right end.
    int iconColumn = 0;
    for (QAction *a : menu->actions())
        if (!a->icon().isNull())
            iconColumn =
                qMax(iconColumn,
                     menu->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, menu) + 4);
    // Only a padding-left given in px inside a QMenu::item rule of this menu's own style sheet is
    // found; otherwise padding counts as 0.
    const QRegularExpression padding(
        QStringLiteral("QMenu::item\\s*\\{[^}]*padding-left\\s*:\\s*(\\d+)px"));
    const QRegularExpressionMatch m = padding.match(menu->styleSheet());
    const int paddingLeft = m.hasMatch() ? m.captured(1).toInt() : 0;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible() || a->text().isEmpty())
            continue;
        const QRect item = menu->actionGeometry(a);
        const int arrow = a->menu()
            ? menu->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, menu)
            : 0;
        // Example: a 200 px item with 10 px padding, a 20 px icon column (16 + 4) and no submenu
        // arrow leaves 170 px for the text.
        const int room = item.width() - paddingLeft - iconColumn - arrow;
        const int need = textSize(menu, a->text()).width();
        if (need > room)
            add(screen,
                QStringLiteral("%1: entry %2 needs %3 px, has %4")
                    .arg(pathOf(menu, menu), quoted(a->text()))
                    .arg(need)
                    .arg(room));
    }
    shoot(screen, menu);
}

QString LayoutCheck::report() const
{
    // Screens without problems are left out. Each header gives the screen, the language and the
    // count, followed by the problems indented three spaces; a clean check gives an empty string.
    QStringList lines;
    for (const QString &screen : mOrder) {
        const QStringList list = mProblems.value(screen);
        if (list.isEmpty())
            continue;
        lines
            << QStringLiteral("== %1 (%2): %3 problem(s)").arg(screen, mLanguage).arg(list.size());
        for (const QString &p : list)
            lines << QStringLiteral("   ") + p;
    }
    return lines.join(QLatin1Char('\n'));
}

QString LayoutCheck::shotsDir() { return qEnvironmentVariable("QUENDRAL_SHOTS"); }

void LayoutCheck::shoot(const QString &screen, QWidget *root)
{
    const QString dir = shotsDir();
    // Without the shots folder nothing is written; a failed save only warns.
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    // Runs of characters that are neither letters nor digits become one '-', so "Main Window /
    // Setup" becomes "main-window-setup".
    QString slug = screen.toLower();
    slug.replace(QRegularExpression(QStringLiteral("[^\\p{L}\\p{N}]+")), QStringLiteral("-"));
    const QString file = QStringLiteral("%1/%2-%3.png").arg(dir, mLanguage, slug);
    if (!root->grab().save(file))
        qWarning("LayoutCheck: could not save %s", qPrintable(file));
}
