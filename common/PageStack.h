#pragma once

#include <QBasicTimer>
#include <QFrame>
#include <QPointer>
#include <QVector>

// The window's pages, one shown at a time, each filling the stack.
// QStackedWidget blocks and then re-enables the updates of every widget of
// every page around a switch: two walks over the whole window and an update
// of each widget of the page shown, more than a millisecond per switch. Here
// a switch shows the new page and hides the old one, and the page repaints
// once because it was shown.
// The stack paints its own background, so the window does not fill the
// stack's area under it first; its background must be opaque.
class PageStack : public QFrame {
    Q_OBJECT
public:
    explicit PageStack(QWidget *parent = nullptr);

    int addWidget(QWidget *page);
    // Puts page in the place of the one at index and returns that one (the
    // caller owns it); the page shown stays shown.
    QWidget *replaceWidget(int index, QWidget *page);

    int count() const { return pages.size(); }
    QWidget *widget(int index) const;
    int currentIndex() const { return current; }
    QWidget *currentWidget() const { return widget(current); }
    void setCurrentIndex(int index);

    // Shows the page at index out of sight ahead of a switch to it, while its
    // button is held: showing sends each of its widgets an event, and that
    // work is then done before the click ends. Unless the switch comes with
    // the mouse let go, the page is hidden again; a key pressed meanwhile
    // hides it at once, so a page out of sight never takes the keyboard.
    void prepare(int index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void currentChanged(int index);

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void timerEvent(QTimerEvent *e) override;

private:
    void adopt(QWidget *page);
    QRect outOfSight() const;
    void unprepare();
    void park(QWidget *page);
    void watchKeys();
    void hideParked();

    QVector<QWidget *> pages;
    QVector<QPointer<QWidget>> parked; // left, out of sight, not yet hidden
    QBasicTimer parkTimer;
    QPointer<QWidget> prepared; // shown out of sight, its switch awaited
    bool watching = false;      // the application's events, for keys
    int current = -1;
};
