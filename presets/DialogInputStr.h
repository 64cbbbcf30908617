#pragma once

#include <QDialog>

class QTimer;

namespace Ui {
class DialogInputStr;
}

// Name entry for a preset group. Modeless: the owner shows it, calls setIndex
// and setText, and receives the accepted name through sendOKMsg.
class DialogInputStr : public QDialog {
    Q_OBJECT

public:
    explicit DialogInputStr(QWidget *parent = nullptr);
    ~DialogInputStr() override;

    void setIndex(int index);
    void setText(const QString &text);
    QString text() const;

    // An ideograph (U+4E00..U+9FA5) counts 2, anything else 1.
    static int nameWeight(const QString &text);
    static constexpr int kMaxWeight = 14;

    bool isShaking() const { return shaking; }

signals:
    void sendOKMsg(QString str);

public slots:
    void leStr_returnPress();
    void on_BtnOK_clicked();
    void on_BtnCannel_clicked();
    void leStr_textChanged(const QString &edit);
    void shake();

private:
    void applyTexts();

    Ui::DialogInputStr *ui;
    bool shaking = false;
    int shakeCount = 0;
    QString lastText;
    QTimer *shakeTimer;
};
