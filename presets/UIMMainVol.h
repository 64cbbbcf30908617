/*
 * Declares the main-volume panel widget, its signals to the main window and the Designer-named
 * slots that setupUi connects by name. The window drives it through updateUI, updateFunButtons,
 * updateMainSourceUI and setConnectIcon, and reaches its dialogs through the accessors. The panel
 * reports page choices, preset calls and saves, connect clicks, source changes and subwoofer edits
 * as signals, and it writes volume, mute and source edits into the shared model.
 */
#pragma once

#include "common/Commands.h"
#include "common/MessageKind.h"
#include <QIcon>
#include <QPair>
#include <QVector>
#include <QWidget>

class DialogEffCall;
class DialogEffSave;
class DialogShowMsg;
class InputSourceDialog;
class MessageCountdown;
class QTimer;

namespace Ui {
class UIMMainVol;
}

// Main-volume panel: connect button, page buttons, master (or subwoofer)
// volume and mute, main source, the group being played and the preset-group
// dialogs. Edits go to the working set; the worker's compare pass sends them.
class UIMMainVol : public QWidget {
    Q_OBJECT

public:
    explicit UIMMainVol(QWidget *parent = nullptr);
    ~UIMMainVol() override;

    void updateUI();
    void updateFunButtons(Page page);
    void updateMainSourceUI();
    void setConnectIcon(bool connected);

    // True while the slider carries the master volume, false in subwoofer mode.
    bool isMasterMode() const { return masterMode; }
    DialogEffCall *recallDialog() const { return callDialog; }
    DialogEffSave *storeDialog() const { return saveDialog; }
    InputSourceDialog *mainSourceDialog() const { return sourceDialog; }
    DialogShowMsg *messageDialog() const { return msgDialog; }

signals:
    void callEff(int group);
    void saveEff(int group);
    void send_Signals_Connect();
    void send_Signals_InputSourceChange();
    void pageChosen(Page page);
    // A page button pressed (its click may follow).
    void pagePressed(Page page);
    void subwooferVolumeChanged();

public slots:
    void timeoutSlot();
    void recCallEff(int group);
    void recSaveEff(int group);
    void updateMainSource();
    void on_btnFun_0_clicked();
    void on_btnFun_1_clicked();
    void on_btnFun_2_clicked();
    void on_btnFun_3_clicked();
    void on_sbMainVol_valueChanged(int value);
    void on_btnMainVol_clicked();
    void on_btnMainVolTitle_clicked();
    void on_cbInputSource_currentIndexChanged(int index);
    void on_btnConnect_clicked();
    void on_btnEffectCall_clicked();
    void on_btnEffectSave_clicked();
    void on_btnEF_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Static: depends only on the shared model, not on this panel.
    static bool busy();
    void funClicked(Page page);
    void showMsg(MessageKind type, const QString &title, const QString &text);
    void showMasterVolume();
    void showSubwooferLevel();
    void showCurrentGroupName();
    void showEFButton();
    void showMuteIcon();
    void setSliderQuietly(int value);
    void setSubwooferVolume(int value);
    void applyCaptions();
    void keepCaptionsWhole();

    Ui::UIMMainVol *ui;
    QTimer *timer;
    DialogShowMsg *msgDialog;
    DialogEffCall *callDialog;
    DialogEffSave *saveDialog;
    InputSourceDialog *sourceDialog;
    MessageCountdown *countdown;
    // Last page chosen by a click, kept apart from shownPage.
    Page curFunId = Page::Input;
    // Starts on Eq until the window calls updateFunButtons.
    Page shownPage = Page::Eq; // whose button is checked
    // 255 makes the first updateUI apply the captions, unless the model's language is 255.
    int lastLanguage = 255;
    bool masterMode = true;
    QIcon iconSoundOn;
    QIcon iconMuted;
    QIcon iconMuteHover;
    QIcon iconSwitchOff;
    QIcon iconSwitchOn;
    QVector<QPair<QWidget *, int>> mCaptionWidths; // caption widgets and their form widths
};
