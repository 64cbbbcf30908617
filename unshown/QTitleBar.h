#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// Title strip for a frameless top-level window. The owner installs the bar as
// event filter on its window so that title, icon and the maximise button follow it.
class QTitleBar : public QWidget {
    Q_OBJECT

public:
    explicit QTitleBar(QWidget *parent = nullptr);
    ~QTitleBar() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

    static constexpr int kFadeMs = 1000;

private slots:
    void onClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void updateMaxButton();

    QLabel *iconLabel;
    QLabel *titleLabel;
    QPushButton *minimizeButton;
    QPushButton *maximizeButton;
    QPushButton *closeButton;
    int lastX = 0;
    int lastY = 0;
    bool pressed = false;
};
