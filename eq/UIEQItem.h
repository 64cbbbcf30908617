#pragma once
#include "eq/EqBandControlCore.h"

#include <QWidget>
#include <memory>

namespace Ui {
class UIEQItem;
}

// One column of the output EQ band table: frequency, Q and gain of one band of
// output curOutCh in the working set.
class UIEQItem : public QWidget {
    Q_OBJECT

public:
    explicit UIEQItem(QWidget *parent = nullptr);
    ~UIEQItem() override;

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

    Ui::UIEQItem *ui;
    std::unique_ptr<EqBandControlCore> core;
};
