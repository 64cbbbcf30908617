/*
 * Switches the window holding a frameless bar between maximised and normal, and keeps the button's
 * restore or expand icon matching that state.
 */
#include "common/MaximizeButton.h"

#include "common/IconCache.h"

#include <QAbstractButton>
#include <QApplication>
#include <QStyle>
#include <QWidget>

namespace {
void setIconFor(QAbstractButton *button, bool maximized)
{
    button->setIcon(IconCache::icon(maximized ? QStringLiteral(":/images/res.png")
                                              : QStringLiteral(":/images/exp.png")));
}
} // namespace

void MaximizeButton::toggle(QWidget *bar, QAbstractButton *button)
{
    QWidget *w = bar->window();
    // A bar whose top-level ancestor is not a window has no window state to toggle or show.
    if (!w->isWindow())
        return;
    const bool maximize = !w->isMaximized();
    if (maximize)
        w->showMaximized();
    else
        w->showNormal();
    // The icon follows the state just requested rather than reading it back from the window.
    setIconFor(button, maximize);
}

void MaximizeButton::showState(QWidget *bar, QAbstractButton *button)
{
    QWidget *w = bar->window();
    if (!w->isWindow())
        return;
    setIconFor(button, w->isMaximized());
    button->setStyle(QApplication::style());
}
