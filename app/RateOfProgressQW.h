#pragma once

#include <QWidget>

namespace Ui {
class RateOfProgressQW;
}

// Panel floating over the pages while a list of frames is transferred.
class RateOfProgressQW : public QWidget {
    Q_OBJECT

public:
    explicit RateOfProgressQW(QWidget *parent = nullptr);
    ~RateOfProgressQW() override;

    void setValue(int percent);
    void setTitle(const QString &text);
    void updateLanguage();

private:
    Ui::RateOfProgressQW *ui;
    int lastLanguage = 255;
};
