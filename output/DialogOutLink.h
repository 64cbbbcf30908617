#pragma once

#include <QDialog>

class QPushButton;

// Direction of the left/right output link copy.
class DialogOutLink : public QDialog
{
    Q_OBJECT

public:
    explicit DialogOutLink(QWidget *parent = nullptr);

    void updateLanguage();

signals:
    void sendClickOK();

private slots:
    void on_rbL_clicked();
    void on_rbR_clicked();
    void on_btnOK_clicked();
    void on_btnCancel_clicked();

private:
    QPushButton *mBtnOK;
    QPushButton *mBtnCancel;
};
