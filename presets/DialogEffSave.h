#pragma once

#include "common/MessageKind.h"
#include <QDialog>

class DialogInputStr;
class EffGroupCore;
class QTimer;

namespace Ui {
class DialogEffSave;
}

// Stores the current sound as one of the six preset groups under a name; a
// right-button release over a group deletes its name after a confirmation.
class DialogEffSave : public QDialog {
    Q_OBJECT

public:
    explicit DialogEffSave(QWidget *parent = nullptr);
    ~DialogEffSave() override;

    void updateUI();
    void selectGroup(int group);
    int groupAt(int x, int y) const;
    void showMsg(MessageKind type, const QString &title, const QString &text);
    void askGroupName(int group);

    EffGroupCore *core() const { return mCore; }
    DialogInputStr *nameEntry() const { return nameDialog; }
    int target() const { return targetGroup; }

signals:
    void saveGroup(int group);

public slots:
    void timeoutSlot();
    void recInputStr(QString Str);
    void on_btnEFF_1_clicked();
    void on_btnEFF_2_clicked();
    void on_btnEFF_3_clicked();
    void on_btnEFF_4_clicked();
    void on_btnEFF_5_clicked();
    void on_btnEFF_6_clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void pick(int group);

    Ui::DialogEffSave *ui;
    EffGroupCore *mCore;
    DialogInputStr *nameDialog;
    int targetGroup = 0;
    QTimer *timer;
};
