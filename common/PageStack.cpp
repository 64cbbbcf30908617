#include "common/PageStack.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTimerEvent>

#include <utility>

namespace {
// The least size a layout gives a widget, as the layouts reckon it.
QSize smartMinimumSize(const QWidget *w)
{
    const QSizePolicy policy = w->sizePolicy();
    const QSize hint = w->sizeHint();
    const QSize minHint = w->minimumSizeHint();
    QSize s(0, 0);
    if (policy.horizontalPolicy() != QSizePolicy::Ignored)
        s.setWidth(policy.horizontalPolicy() & QSizePolicy::ShrinkFlag
                       ? minHint.width()
                       : std::max(hint.width(), minHint.width()));
    if (policy.verticalPolicy() != QSizePolicy::Ignored)
        s.setHeight(policy.verticalPolicy() & QSizePolicy::ShrinkFlag
                        ? minHint.height()
                        : std::max(hint.height(), minHint.height()));
    s = s.boundedTo(w->maximumSize());
    if (w->minimumWidth() > 0)
        s.setWidth(w->minimumWidth());
    if (w->minimumHeight() > 0)
        s.setHeight(w->minimumHeight());
    return s.expandedTo(QSize(0, 0));
}
} // namespace

PageStack::PageStack(QWidget *parent) : QFrame(parent)
{
    // A stacked widget's layout takes all the room it is offered; so does this.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PageStack::paintEvent(QPaintEvent *e)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    painter.end();
    QFrame::paintEvent(e);
}

void PageStack::adopt(QWidget *page)
{
    if (page->parentWidget() != this)
        page->setParent(this);
    page->setGeometry(contentsRect());
}

int PageStack::addWidget(QWidget *page)
{
    adopt(page);
    pages.append(page);
    if (current < 0) {
        current = pages.size() - 1;
        page->show();
        emit currentChanged(current);
    } else {
        page->hide();
    }
    updateGeometry();
    return pages.size() - 1;
}

QWidget *PageStack::replaceWidget(int index, QWidget *page)
{
    if (index < 0 || index >= pages.size() || !page || pages.contains(page))
        return nullptr;
    QWidget *old = pages[index];
    if (old == prepared)
        unprepare();
    if (parked.removeAll(old))
        old->hide();
    adopt(page);
    pages[index] = page;
    if (index == current) {
        page->show();
        old->hide();
    } else {
        page->hide();
    }
    updateGeometry();
    return old;
}

QWidget *PageStack::widget(int index) const
{
    return index >= 0 && index < pages.size() ? pages[index] : nullptr;
}

void PageStack::setCurrentIndex(int index)
{
    QWidget *next = widget(index);
    if (!next || index == current)
        return;
    QWidget *prev = currentWidget();
    if (next == prepared)
        prepared = nullptr;
    parked.removeAll(next);
    next->setGeometry(contentsRect());
    next->show();
    if (prev)
        park(prev);
    current = index;
    watchKeys();
    emit currentChanged(index);
}

// While a page is shown out of sight, the keys are watched: one pressed then
// hides it before the key is handled.
void PageStack::watchKeys()
{
    const bool want = prepared || !parked.isEmpty();
    if (want == watching)
        return;
    watching = want;
    if (want)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

// Right of the stack, where its children are clipped away.
QRect PageStack::outOfSight() const { return QRect(QPoint(width(), 0), contentsRect().size()); }

void PageStack::prepare(int index)
{
    QWidget *page = widget(index);
    if (page != prepared)
        unprepare();
    if (!page || index == current || page == prepared || !isVisible())
        return;
    parked.removeAll(page);
    page->setGeometry(outOfSight());
    page->show();
    prepared = page;
    watchKeys();
}

// The page waits for the switch the click may still bring in the same pass.
void PageStack::unprepare()
{
    if (!prepared)
        return;
    QWidget *page = std::exchange(prepared, nullptr);
    if (page != currentWidget())
        park(page);
    watchKeys();
}

bool PageStack::eventFilter(QObject *watched, QEvent *e)
{
    // A key hides a page out of sight before the key is handled.
    const QEvent::Type t = e->type();
    if (t == QEvent::KeyPress || t == QEvent::ShortcutOverride) {
        unprepare();
        hideParked();
    } else if (t == QEvent::MouseButtonRelease) {
        unprepare();
    }
    return QFrame::eventFilter(watched, e);
}

// Hiding a page sends every widget on it an event. The page left is moved out
// of sight at once and hidden only after the stack has repainted, so that
// work does not hold back the new page on screen. It gives up the keyboard
// at once: a page not shown never holds it.
void PageStack::park(QWidget *page)
{
    if (QWidget *focus = QApplication::focusWidget(); focus && page->isAncestorOf(focus))
        focus->clearFocus();
    page->move(outOfSight().topLeft());
    if (!parked.contains(page))
        parked.append(page);
    // Timers run after the posted repaint of the same pass.
    if (!parkTimer.isActive())
        parkTimer.start(0, this);
    watchKeys();
}

void PageStack::hideParked()
{
    parkTimer.stop();
    const QVector<QPointer<QWidget>> left = std::exchange(parked, {});
    watchKeys();
    for (QWidget *page : left) {
        if (!page)
            continue;
        page->hide();
        page->setGeometry(contentsRect());
    }
}

void PageStack::timerEvent(QTimerEvent *e)
{
    if (e->timerId() == parkTimer.timerId())
        hideParked();
    else
        QFrame::timerEvent(e);
}

QSize PageStack::sizeHint() const
{
    QSize s(0, 0);
    for (const QWidget *w : pages) {
        QSize ws = w->sizeHint();
        if (w->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
            ws.setWidth(0);
        if (w->sizePolicy().verticalPolicy() == QSizePolicy::Ignored)
            ws.setHeight(0);
        s = s.expandedTo(ws);
    }
    const int frame = 2 * frameWidth();
    return s + QSize(frame, frame);
}

QSize PageStack::minimumSizeHint() const
{
    QSize s(0, 0);
    for (const QWidget *w : pages)
        s = s.expandedTo(smartMinimumSize(w));
    const int frame = 2 * frameWidth();
    return s + QSize(frame, frame);
}

bool PageStack::event(QEvent *e)
{
    // A page's layout changed its wishes: pass them on to the window's layout.
    if (e->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QFrame::event(e);
}

void PageStack::resizeEvent(QResizeEvent *e)
{
    QFrame::resizeEvent(e);
    if (QWidget *page = currentWidget())
        page->setGeometry(contentsRect());
    for (QWidget *page : qAsConst(parked)) {
        if (page)
            page->move(outOfSight().topLeft());
    }
    if (prepared)
        prepared->setGeometry(outOfSight());
}
