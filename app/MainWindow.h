#pragma once

#include "common/Commands.h"
#include "common/MessageKind.h"
#include "device/link/WorkerEvent.h"
#include <QMainWindow>
#include <QString>

#include <memory>

namespace Ui {
class MainWindow;
}

class COMThread;
class ConnectionCore;
class DialogACK;
class DialogAboutUs;
class DialogDeciphering;
class DialogEncryption;
class DialogNoiseT;
class DialogOutLink;
class DialogShowMsg;
class DialogShutDownDelay;
class DialogUpgrade;
class QPushButton;
class PageStack;
class QTimer;
class RateOfProgressQW;
class Setting;
class UIMDelay;
class UIMEQ;
class UIMMIX;
class UIMMainVol;
class UIMinput;
class UITitleBar;
class UITopFun;
class UIUSBDevSelect;

// The program's single top-level window: top bar, main-volume panel, the page
// stack, the service dialogs and the protocol worker. Sources by concern:
// MainWindow.cpp (construction, timer, shutdown), MainWindowLink.cpp (link and
// worker events), MainWindowMenus.cpp (menu commands and service flows),
// MainWindowPresetFiles.cpp (preset files).
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    void flashCurPage();
    void refreshAll();
    void updateLanguage();

    void showMsg(MessageKind type, const QString &title, const QString &text);
    void showProgress();
    void setConnected();
    void setDisconnected();
    void showUsbDevSelectDialog();

    void restoreFactory();
    void encryptionMenu();
    void showUpgradeDialog();
    void showShutDownDelayDialog();
    void linkMenu();
    void setOutLink(bool on);
    void setLanguageChinese();
    void setLanguageEnglish();
    void showAboutDialog();
    void showNoiseGateDialog();
    void lockMenu();
    enum class Banner { Encrypted = 1, Locked = 2 }; // what the banner over the pages says
    void showBanner(bool show, Banner type = Banner::Encrypted);

    void loadLocalScene();
    void saveLocalScene();
    void loadWholeScene();
    void saveWholeScene();

    // Builds the input, mixer and delay pages if they are not built yet.
    void buildHiddenPages();
    // Sends a hosted top function bar's recall, store, encryption and
    // refresh requests to this window.
    void connectTopFunBar(UITopFun *bar);

    COMThread *comThread() const { return mCOMThread; }
    ConnectionCore *connection() const { return mConn.get(); }
    int currentFunId() const { return int(curFunId); }

public slots:
    void usbconnect(QString dev_str);
    void usbdisconnect();
    // `link`: the link the failed write belongs to (USBThread::usb_send_error).
    void usbsenderror(quint32 link);
    void updateUI(WorkerEvent Type, quint16 FrameType, quint16 UserID, quint16 DataType,
                  quint16 ChannelID, quint16 DataID);
    void recUsbDevSelected();
    void recCallEff(int group);
    void recSaveEff(int group);
    void recEncryptionCleanMsg();
    void recUITopFunSignalsUpdateCh();
    void timeoutSlot();
    void onENPageClicked();
    void recUITitleBar_Signals_Connect();
    void recUITitleBar_Signals_MenuOpt(MenuCommand opt);
    void showPage(Page page);
    void updateSubwooferVolume();
    void rec_Signals_InputSourceChange();
    void recUIMSYS_Signals_Fun_UpdateLanguage();
    void recUIMSYS_Signals_Fun_MenuOPT(MenuCommand command);
    void recDialogOutLinkRes();
    void RecSignals_ShowMsg(MessageKind type, QString title, QString msg);

protected:
    bool event(QEvent *e) override;

private:
    // The constructor's steps, in this order.
    void initModel();
    void setUpFrame();
    void buildPanels();
    void connectPanels();
    void buildDialogs();
    void startLink();
    void buildBanner();
    void startUpdateTimer();
    void showStartPage();

    static QString pageStyle();
    // Lays out and paints, off screen, the pages not yet shown, one per pass.
    void warmUpNextPage();
    static void takeButtonsOutOfFocusChain(QWidget *root);
    void placeProgress();
    void applyEncryptionResult();
    // Whenever this thread has handled its events, the link looks for edits.
    void watchWorkSetEdits();
    // The widgets of the disconnected state; setDisconnected also drops the link.
    void showDisconnected();
    void linkLost(quint32 link);
    void setUpPresetFiles();

    Ui::MainWindow *ui;
    COMThread *mCOMThread = nullptr;
    Setting *mSetting = nullptr;
    RateOfProgressQW *mRateOfProgressQW = nullptr;
    DialogEncryption *mDialogEncryption = nullptr;
    DialogDeciphering *mDialogDeciphering = nullptr;
    DialogUpgrade *mDialogUpgrade = nullptr;
    DialogAboutUs *mDialogAboutUs = nullptr;
    DialogShowMsg *mDialogShowMsg = nullptr;
    DialogACK *mDialogACK = nullptr;
    DialogShutDownDelay *mDialogShutDownDelay = nullptr;
    DialogOutLink *mDialogOutLink = nullptr;
    DialogNoiseT *mDialogNoiseT = nullptr;
    PageStack *mPageStack = nullptr;
    UITitleBar *mUITitleBar = nullptr;
    UIMMainVol *mUIMMainVol = nullptr;
    UIMMIX *mUIMMIX = nullptr;
    UIMDelay *mUIMDelay = nullptr;
    UIMEQ *mUIMEQ = nullptr;
    UIMinput *mUIMinput = nullptr;
    UIUSBDevSelect *mDialogUSBDevSelect = nullptr;
    QPushButton *encryptedBanner = nullptr;
    bool mHiddenPagesQueued = false;
    int mPagesWarmed = 0;
    int lastWidth = 0;
    int lastHeight = 0;
    Page curFunId = Page::Input;
    QTimer *mTimer = nullptr;
    int lastLanguage = 255;
    quint8 msgCountdown = 0;
    quint8 startCountdown = 0;
    std::unique_ptr<ConnectionCore> mConn;
};
