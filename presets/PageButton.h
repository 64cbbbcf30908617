#pragma once

#include <QPushButton>

// A page button of the main-volume panel, checked while its page is shown.
// Qt repaints a button at once when a click on it ends, before the page
// switch the click starts; the switch repaints the window right after. Here
// the button's new look waits for that repaint, so the window is drawn and
// sent to the screen once per switch.
class PageButton : public QPushButton {
    Q_OBJECT
public:
    explicit PageButton(QWidget *parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;

private:
    template <typename Release>
    void releaseLater(Release release);
};
