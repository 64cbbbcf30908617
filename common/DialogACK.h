#pragma once

#include "common/MessageKind.h"
#include <QDialog>

namespace Ui {
class DialogACK;
}

// Yes/no question run modally: exec() gives 1 for OK, 0 for Cancel or close.
class DialogACK : public QDialog {
    Q_OBJECT

public:
    explicit DialogACK(QWidget *parent = nullptr);
    ~DialogACK() override;

    void setMsg(MessageKind type, const QString &title, const QString &text);

    QString iconPath() const { return mIconPath; }

private slots:
    void on_btnOK_clicked();
    void on_btnCancel_clicked();

private:
    void applyFixedTexts();

    Ui::DialogACK *ui;
    int lastLanguage = 255;
    QString mIconPath;
};
