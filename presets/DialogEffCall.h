#pragma once

#include "common/MessageKind.h"
#include <QDialog>

class EffGroupCore;
class QTimer;

namespace Ui {
class DialogEffCall;
}

// Recall of one of the amplifier's six preset groups; a right-button release
// over a group deletes its name after a confirmation.
class DialogEffCall : public QDialog {
    Q_OBJECT

public:
    explicit DialogEffCall(QWidget *parent = nullptr);
    ~DialogEffCall() override;

    void updateUI();
    void selectGroup(int group);
    int groupAt(int x, int y) const;
    void showMsg(MessageKind type, const QString &title, const QString &text);

    EffGroupCore *core() const { return mCore; }

signals:
    void callGroup(int group);

public slots:
    void timeoutSlot();
    void clicked();
    void on_btnEFF_1_clicked();
    void on_btnEFF_2_clicked();
    void on_btnEFF_3_clicked();
    void on_btnEFF_4_clicked();
    void on_btnEFF_5_clicked();
    void on_btnEFF_6_clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void recall(int group);

    Ui::DialogEffCall *ui;
    EffGroupCore *mCore;
    QTimer *timer;
};
