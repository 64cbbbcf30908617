#pragma once

#include <QDialog>

namespace Ui {
class DialogAboutUs;
}

// About box: product title, program version and the amplifier's firmware.
class DialogAboutUs : public QDialog {
    Q_OBJECT

public:
    explicit DialogAboutUs(QWidget *parent = nullptr);
    ~DialogAboutUs() override;

    void updateLanguage();

private:
    void fitToCaptions();

    Ui::DialogAboutUs *ui;
    int lastLanguage = 255;
};
