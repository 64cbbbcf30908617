#pragma once
#include "common/MessageKind.h"
#include "eq/EqBandControlCore.h"
#include <QWidget>
#include <memory>

namespace Ui {
class UIEQInput;
}
class EqEditorCore;
class QTimer;
class UIEQItemIN;

// Input EQ editor: the graph, the band controls (15, or 5 on the Bluetooth
// inputs) and the reset and bypass/restore buttons for input curInCh. Inputs
// are always shown in PEQ; there are no channel toggles on screen.
class UIEQInput : public QWidget {
    Q_OBJECT

public:
    explicit UIEQInput(QWidget *parent = nullptr);
    ~UIEQInput() override;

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
    Ui::UIEQInput *ui;
    UIEQItemIN *items[31];
    std::unique_ptr<EqEditorCore> core;
    QTimer *timer;
};
