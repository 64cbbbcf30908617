#pragma once

#include <QDialog>

namespace Ui {
class DialogOutLink;
}

// Asks in which direction each left/right output pair is made equal. The
// direction lives in gMac.linkDirection (0 left onto right, 1 right onto left)
// and is stored the moment a choice is clicked.
class DialogOutLink : public QDialog {
    Q_OBJECT

public:
    explicit DialogOutLink(QWidget *parent = nullptr);
    ~DialogOutLink() override;

    void updateLanguage();

signals:
    void sendClickOK();

private slots:
    void on_rbL_clicked();
    void on_rbR_clicked();
    void on_btnOK_clicked();
    void on_btnCancel_clicked();

private:
    Ui::DialogOutLink *ui;
    int lastLanguage = 255;
};
