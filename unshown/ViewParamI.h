#pragma once
#include <QWidget>

namespace Ui {
class ViewParamI;
}

// Plain tile with one centred caption.
class ViewParamI : public QWidget {
    Q_OBJECT

public:
    explicit ViewParamI(QWidget *parent = nullptr);
    ~ViewParamI() override;

private:
    Ui::ViewParamI *ui;
};
