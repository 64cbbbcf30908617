#include "presets/PageButton.h"

PageButton::PageButton(QWidget *parent) : QPushButton(parent) { setCheckable(true); }

template <typename Release>
void PageButton::releaseLater(Release release)
{
    // With updates off, the click's own repaint does nothing; turned on
    // again they ask for an ordinary update.
    const bool wasOn = updatesEnabled();
    setUpdatesEnabled(false);
    release();
    if (wasOn)
        setUpdatesEnabled(true);
}

void PageButton::mouseReleaseEvent(QMouseEvent *e)
{
    releaseLater([&] { QPushButton::mouseReleaseEvent(e); });
}

void PageButton::keyReleaseEvent(QKeyEvent *e)
{
    releaseLater([&] { QPushButton::keyReleaseEvent(e); });
}
