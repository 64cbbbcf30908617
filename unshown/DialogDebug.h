#pragma once
#include <QDialog>

namespace Ui {
class DialogDebug;
}

// Running text log that empties itself once it grows past kLimit characters.
class DialogDebug : public QDialog {
    Q_OBJECT

public:
    static constexpr int kLimit = 10000;

    explicit DialogDebug(QWidget *parent = nullptr);
    ~DialogDebug() override;

    void appendLine(const QString &text);
    void setLogText(const QString &text);

private:
    void clearWhenFull();
    void showText(const QString &text);

    Ui::DialogDebug *ui;
};
