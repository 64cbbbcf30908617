#include "common/PageStack.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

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
    next->setGeometry(contentsRect());
    next->show();
    if (prev)
        prev->hide();
    current = index;
    emit currentChanged(index);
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
}
