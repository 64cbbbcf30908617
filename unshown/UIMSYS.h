#pragma once
#include "common/Commands.h"
#include "common/MessageKind.h"
#include <QByteArray>
#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class UIMSYS;
}
class DialogACK;
class DialogInputStr;
class DialogShowMsg;
class EntryGroup;
class QPushButton;
class QTimer;

// System page: product information, language, the six preset groups, preset
// files, firmware upgrade, noise gate and the advanced functions, on one page
// a window can host. The host connects the page's signals to its slots of the
// same stem (attachHost) and calls updateUI when it refreshes its pages.
class UIMSYS : public QWidget {
    Q_OBJECT

public:
    // What a press on a preset-group button does.
    enum class GroupOp { Call = 0, Save = 1, Delete = 2 };
    Q_ENUM(GroupOp)

    explicit UIMSYS(QWidget *parent = nullptr);
    ~UIMSYS() override;

    // Connects the two signals the host handles to its slots
    // recUIMSYS_Signals_Fun_UpdateLanguage / _MenuOPT.
    void attachHost(QObject *host);

    void updateUI();
    // No upgrade, no transfer and none of the page's dialogs showing.
    bool canOperate() const;
    void showMsg(MessageKind type, const QString &title, const QString &text);
    void startProgress();
    void setProgress(int value);
    void upgradeFinished();

    GroupOp groupOperation() const { return groupOpt; }
    int selectedGroupId() const { return selectedGroup; }
    bool programReady() const { return programLoaded; }

signals:
    void sendUIMSYS_Signals_Fun_UpdateLanguage();
    void sendUIMSYS_Signals_Fun_UpdateOPT(int ch);
    void sendUIMSYS_Signals_Fun_MenuOPT(MenuCommand command);

private slots:
    void on_btnEffCall_clicked();
    void on_btnEffSave_clicked();
    void on_btnEffDelete_clicked();
    void on_btnLanAtuo_clicked();
    void on_btnLanCh_clicked();
    void on_btnLanEn_clicked();
    void on_btnEff_1_clicked();
    void on_btnEff_2_clicked();
    void on_btnEff_3_clicked();
    void on_btnEff_4_clicked();
    void on_btnEff_5_clicked();
    void on_btnEff_6_clicked();
    void on_btnEff_7_clicked();
    void on_btnEff_8_clicked();
    void on_btnEff_9_clicked();
    void on_btnEff_10_clicked();
    void on_BtnLoad_clicked();
    void on_BtnMCU_clicked();
    void on_btnAdvFun_2_clicked();
    void on_btnAdvFun_3_clicked();
    void on_btnAdvFun_4_clicked();
    void timeoutSlot();
    void recInputStr(QString Str);
    void leNoise_returnPress();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void effOptWithId(int id);
    void openNameDialog(int id);
    void updateGroupNames();
    void updateOptButtons();
    void updateLanguageButtons();
    void effFileOpt(MenuCommand command);
    void importSingleFile();
    void importWholeFile();
    void exportSingleFile();
    void exportWholeFile();
    bool readPresetChosen(const QString &path, QByteArray &plain);
    void watchWholeSave();
    void showNoiseValue();
    void setUpNoiseEntry();
    void commitNoise();
    void appendProgramInfo(bool clear, const QString &text);
    void selectGroupOperation(GroupOp op);
    void languageChosen();
    QPushButton *presetButton(int group) const;

    Ui::UIMSYS *ui;
    DialogShowMsg *msgDialog = nullptr;
    DialogInputStr *nameDialog = nullptr;
    DialogACK *ackDialog = nullptr;
    QTimer *timer = nullptr;
    QByteArray programBytes;
    std::unique_ptr<EntryGroup> noiseEntry;
    int msgCountdown = 0;
    int selectedGroup = 0;
    GroupOp groupOpt = GroupOp::Call;
    int lastLanguage = 255;
    bool programLoaded = false;
    int transferWatchTicks = 0; // ticks of an empty queue before the page's transfer counts as over
    bool wholeSaveWatching = false;
    quint32 wholeWrittenAtStart = 0;
    quint32 wholeFailedAtStart = 0;

    QString sliderStyle;
    QString noiseBoxStyle;
    QString presetNormal, presetSelected;
    QString fileNormal, filePressed;
    QString advNormal[4], advPressed[4];
    QString optHeadSelected, optHeadNormal;
    QString optMidSelected, optMidNormal;
    QString optTailSelected, optTailNormal;
    QString titleStyle;
};
