#pragma once
#include "common/MessageKind.h"
#include "eq/EqBandControlCore.h"
#include <QIcon>
#include <QObject>
#include <QString>
#include <QtGlobal>
#include <functional>

class DialogACK;
class DialogShowMsg;
class QLabel;
class QPushButton;
class QWidget;

// The behaviour shared by the output and the input EQ editor: captions, the
// channel toggles, the bypass/restore button, reset and the PEQ/GEQ switch
// over the selected channel of one side. The editor widgets own the form and
// the band controls; the core wires the buttons it is given.
class EqEditorCore {
public:
    enum class Side { Output, Input };

    struct Widgets {
        QPushButton *toggle[16]; // BtnEQCH_1 .. BtnEQCH_16
        QLabel *label[5];        // lbID, lbFreq, lbQ, lbG, lbR
        QPushButton *resetEq;    // BtnResetEQ
        QPushButton *resetGain;  // BtnResetGain: bypass / restore
        QPushButton *geq;        // RBGEQ
        QPushButton *peq;        // RBPEQ
    };

    // What the editor does to its band controls and its graph.
    struct Hooks {
        std::function<void(int band)> updateBand;             // band control shows the model
        std::function<void(int band, bool on)> setSelected;   // band control highlight
        std::function<void()> updateCurve;                    // graph: curve of the channel
        std::function<void(int channel, bool on)> setOverlay; // graph: overlay of a channel
    };

    EqEditorCore(QWidget *host, Side side, const Widgets &widgets, const Hooks &hooks);
    ~EqEditorCore();

    int channel() const;
    int selectedBand() const;

    // Captions when the language changed since they were last set.
    void updateTexts();
    void showToggleStyles();
    // The second device variant has no outputs 5..8: their toggles hide.
    void showVariantToggles(bool hideFiveToEight);
    void updateBypassButton();
    void showBypassState(bool offerBypass);
    void showEqMode();
    void updateBand(int band);
    void refreshBands();
    void selectBand(int band);
    // A band control's report (type 0 select, 1..3 changed, 4 keys to the
    // output strips): moves the selection where the report asks for it.
    void bandReported(EqBandControlCore::Report type, int band);

    void toggleChannel(int n); // 1..16
    void resetClicked();
    void bypassClicked();
    void modeClicked(bool geq);

    void tick();
    void showMsg(MessageKind type, const QString &title, const QString &text);

    bool bypassOffered() const { return bypassState; }
    bool curveShown(int channel) const { return channel >= 0 && channel < 16 && shown[channel]; }
    DialogACK *ackDialog() const { return mDialogACK; }

private:
    int confirm(const QString &text);
    bool toggleExists(int ch) const;
    static QString channelStyle(int channel);

    QWidget *host;
    Side side;
    Widgets ui;
    Hooks hooks;

    bool bypassState = false;
    int lastLanguage = 255;
    bool shown[16] = {};
    quint8 msgCountdown = 0;
    DialogShowMsg *mDialogShowMsg = nullptr;
    DialogACK *mDialogACK = nullptr;
    QObject wiring; // the buttons' connections end with the core

    int shownMode = -1; // 1 graphic, 0 parametric, -1 not shown yet
    QIcon iconOn;
    QIcon iconOff;
    QString styleLabel;
    QString styleToggleOff;
    QString styleGrey;
    QString styleGreen;
};
