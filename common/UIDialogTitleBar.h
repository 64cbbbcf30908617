/*
 * Declares the title strip widget. It owns its designer form through ui and keeps the last pointer
 * position and a pressed flag between mouse events, so that a drag can move the window.
 */
#pragma once

#include <QPoint>
#include <QWidget>

namespace Ui {
class UIDialogTitleBar;
}

// Title strip of a frameless dialog: title, window buttons, and dragging the
// strip moves the dialog.
class UIDialogTitleBar : public QWidget {
    Q_OBJECT

public:
    explicit UIDialogTitleBar(QWidget *parent = nullptr);
    ~UIDialogTitleBar() override;

    void setTitle(const QString &title);
    QString title() const;
    void setMaxButtonHidden(bool hidden);
    void setMinButtonHidden(bool hidden);
    void setCloseButtonHidden(bool hidden);
    void setAppButtonHidden(bool hidden);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private slots:
    void on_btnClose_clicked();
    void on_btnMax_clicked();
    void on_btnMin_clicked();

private:
    void updateMaxIcon();

    // Created in the constructor and deleted in the destructor.
    Ui::UIDialogTitleBar *ui;
    QPoint mLastMousePos;
    // Set on press and cleared on release; mouse moves drag the window only while it is set.
    bool mMousePressed = false;
};
