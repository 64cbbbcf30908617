/*
 * Declares the output EQ editor widget, which keeps the 31 band controls and an EqEditorCore,
 * forwards its public calls to that core and relays the graph's pass and output changes as its own
 * signals.
 */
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
    void recEQGraphHLPassDataChange();
    void recEQGraphDataChangeFun();
    void recEQGraphChChangeFun();
    void RecEQItem_singals_Update(EqBandControlCore::Report type, int eqCh);

private:
    Ui::UIEQ *ui;
    // items[b] is band b's control, filled in the constructor before the core is made.
    UIEQItem *items[31];
    std::unique_ptr<EqEditorCore> core;
    // Parented to the widget, ticking the core every 100 ms.
    QTimer *timer;
};
