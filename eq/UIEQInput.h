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
