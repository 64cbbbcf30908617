#pragma once

#include <QWidget>

namespace Ui {
class UIOSTitle;
}

// Caption column of the output-settings rows.
class UIOSTitle : public QWidget {
    Q_OBJECT
public:
    explicit UIOSTitle(QWidget *parent = nullptr);
    ~UIOSTitle() override;
    void updateLanguage();

private:
    Ui::UIOSTitle *ui;
};
