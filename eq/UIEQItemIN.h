#pragma once
#include "eq/EqBandControlCore.h"

#include <QWidget>
#include <memory>

namespace Ui {
class UIEQItemIN;
}

// One column of the input EQ band table: frequency, Q and gain of one band of
// input curInCh in the working set. Keys and wheel work whoever owns the
// output page's arrow keys.
class UIEQItemIN : public QWidget {
    Q_OBJECT

public:
    explicit UIEQItemIN(QWidget *parent = nullptr);
    ~UIEQItemIN() override;

    void setIndex(int band);
    void setSelected(bool selected);
    void updateUI();

signals:
    void sendEQItem_singals_Update(EqBandControlCore::Report type, int eqCh);

private slots:
    void on_sbG_valueChanged(int value);
    void on_btnRG_clicked();

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    void moveSideways(bool right);

    Ui::UIEQItemIN *ui;
    std::unique_ptr<EqBandControlCore> core;
};
