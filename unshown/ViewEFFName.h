#pragma once
#include <QWidget>

namespace Ui {
class ViewEFFName;
}

// Rounded dark tile showing one effect name.
class ViewEFFName : public QWidget {
    Q_OBJECT

public:
    explicit ViewEFFName(QWidget *parent = nullptr);
    ~ViewEFFName() override;

private:
    Ui::ViewEFFName *ui;
};
