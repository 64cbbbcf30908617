#pragma once
#include "common/MessageKind.h"
#include "eq/EqBandControlCore.h"
#include <QWidget>
#include <memory>

namespace Ui {
class UIEQ;
}
class EqEditorCore;
class QTimer;
class UIEQItem;

// Output EQ editor: the graph, the 31 band controls, the channel toggles and
// the reset, bypass/restore and PEQ/GEQ buttons for output curOutCh.
class UIEQ : public QWidget {
    Q_OBJECT

public:
    explicit UIEQ(QWidget *parent = nullptr);
    ~UIEQ() override;

    void updateUI();
    void updateBand(int band);
    void refreshBands();
    void selectBand(int band);
    void updateBypassButton();
    void showBypassState(bool offerBypass);
    void showEqMode();
    void showMsg(MessageKind type, const QString &title, const QString &text);

    EqEditorCore *editorCore() const { return core.get(); }

signals:
    void sendEQGraphHLPassDataChange();
    void sendEQGraphOutputDataChange();

public slots:
    void timeoutSlot();
    void on_BtnEQCH_1_clicked();
    void on_BtnEQCH_2_clicked();
    void on_BtnEQCH_3_clicked();
    void on_BtnEQCH_4_clicked();
    void on_BtnEQCH_5_clicked();
    void on_BtnEQCH_6_clicked();
    void on_BtnEQCH_7_clicked();
    void on_BtnEQCH_8_clicked();
    void on_BtnEQCH_9_clicked();
    void on_BtnEQCH_10_clicked();
    void on_BtnEQCH_11_clicked();
    void on_BtnEQCH_12_clicked();
    void on_BtnEQCH_13_clicked();
    void on_BtnEQCH_14_clicked();
    void on_BtnEQCH_15_clicked();
    void on_BtnEQCH_16_clicked();
    void on_BtnResetEQ_clicked();
    void on_BtnResetGain_clicked();
    void on_RBGEQ_clicked();
    void on_RBPEQ_clicked();
    void recEQGraphHLPassDataChange();
    void recEQGraphDataChangeFun();
    void recEQGraphChChangeFun();
    void RecEQItem_singals_Update(EqBandControlCore::Report type, int eqCh);

private:
    Ui::UIEQ *ui;
    UIEQItem *items[31];
    std::unique_ptr<EqEditorCore> core;
    QTimer *timer;
};
