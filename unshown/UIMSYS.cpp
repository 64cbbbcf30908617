/*
 * Runs the system page: device information, six preset groups with a call, save or delete mode,
 * preset file import and export, firmware loading and upgrade, language choice, the noise gate
 * entry and three advanced commands passed to the host. canOperate gates most actions, so they
 * wait during an upgrade or a transfer and while any of the three dialogs is shown. Commands that
 * queue device traffic call startProgress, which raises gMac.transferring. A 100 ms timer counts
 * messages down, watches a whole-device save for its outcome, and clears the transfer flag once
 * the send queue stays empty. attachHost connects the language and menu signals to the host.
 */
#include "unshown/UIMSYS.h"

#include "common/DialogACK.h"
#include "common/DialogRunner.h"
#include "common/DialogShowMsg.h"
#include "common/EntryGroup.h"
#include "common/TextTable.h"
#include "common/Theme.h"
#include "device/edits/NoiseGateEdits.h"
#include "device/edits/SystemRecordEdits.h"
#include "device/link/CommandBuilders.h"
#include "device/link/LinkStatus.h"
#include "device/link/FirmwareFile.h"
#include "device/link/FrameCodec.h"
#include "device/model/MacModel.h"
#include "presets/DialogInputStr.h"
#include "presets/PresetFile.h"
#include "presets/PresetFileCommands.h"
#include "ui_UIMSYS.h"

#include <QDebug>
#include <QDir>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLocale>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTextCursor>
#include <QTimer>
#include <QWheelEvent>

namespace {
// The page always offers the first family's preset-file extensions.
const char *const kSingleExt = "zves";
const char *const kWholeExt = "zvea";

// %2 is the text colour and %3 the border colour.
QString languageButton(const QString &text, const QString &border)
{
    return QStringLiteral(
               "QPushButton{background-color:%1;color:%2;border:1px solid %3;border-radius:3px;}")
        .arg(Theme::Surface, text, border);
}
// Grey marks the unselected language buttons; updateLanguageButtons gives green to the active one.
const QString kLanguageGrey = languageButton(Theme::Muted, Theme::lower(Theme::Border));
const QString kLanguageGreen =
    languageButton(Theme::lower(Theme::Accent), Theme::lower(Theme::Accent));

// The tables below are UTF-8 char strings, so each is converted to QString before lookup.
QString translated(const char *text) { return translateText(QString::fromUtf8(text)); }

const char *const kPresetTexts[6] = {"预置1", "预置2", "预置3", "预置4", "预置5", "预置6"};

QString tips() { return translateText(QStringLiteral("提示")); }

// Every file dialog starts in the absolute path of the current working directory.
QString startFolder() { return QDir(QDir::currentPath()).absolutePath(); }

// Shrinks the font of a fixed-size button until its text fits (long English
// captions on the 150 px advanced buttons).
void fitText(QPushButton *b, const QFont &base)
{
    // With a maximum width of 150 the room is 138 px; the font drops one point at a time and stops
    // at 6 points even if the text is still too wide. A font sized in pixels reports a pointSize
    // of -1 and is left unchanged.
    QFont f = base;
    const int room = b->maximumWidth() - 12;
    while (f.pointSize() > 6 && QFontMetrics(f).horizontalAdvance(b->text()) > room)
        f.setPointSize(f.pointSize() - 1);
    b->setFont(f);
}

// %1 image, %2 tile background, %3 text colour, %4 border, %5 any extra rules.
QString imageButton(const char *image, const QString &text, QLatin1String border,
                    const char *extra = "")
{
    return QStringLiteral(
               "QPushButton{image:url(%1);background-color:%2;color:%3;border-radius:5px;"
               "border:1px solid %4;%5}")
        .arg(QLatin1String(image), Theme::Tile, text, border, QLatin1String(extra));
}

// A selected segment takes the chosen tile colours; the radii string decides which ends are
// rounded.
QString optButton(bool selected, const char *radii)
{
    return QStringLiteral("QPushButton{background-color:%1;border:1px solid %2;color:%3;%4}")
        .arg(selected ? Theme::TileChosen : Theme::Tile,
             selected ? Theme::TileChosenBorder : Theme::TileBorder, Theme::lower(Theme::Text),
             QLatin1String(radii));
}
} // namespace

UIMSYS::UIMSYS(QWidget *parent) : QWidget(parent), ui(new Ui::UIMSYS)
{
    // A zero-width handle makes the progress slider read as a plain two-colour bar.
    sliderStyle =
        QStringLiteral(
            "QSlider::groove:horizontal{border:0px;}"
            "QSlider::sub-page:horizontal{background:%1;border-radius:0px;}"
            "QSlider::add-page:horizontal{background:%2;border-radius:0px;}"
            "QSlider::handle:horizontal{background:%3;width:0px;border:0px solid %3;}"
            "QSlider::handle:horizontal:hover{background:%3;width:0px;border:0px solid %3;}")
            .arg(Theme::lower(Theme::TileChosenBorder), Theme::TransferEmpty, Theme::ClearHandle);
    noiseBoxStyle =
        QStringLiteral("#gbNoise{image:url(:/images/misc_adv_f1.png);background-color:%1;"
                       "color:%2;border-radius:5px;border:1px solid %3;}")
            .arg(Theme::Tile, Theme::TileText, Theme::TileBorder);
    const QString white = Theme::lower(Theme::Text);
    presetNormal = imageButton(":/images/effbg.png", Theme::TileText, Theme::TileBorder);
    presetSelected = imageButton(":/images/effbg.png", Theme::TileText, Theme::TileText);
    fileNormal = imageButton(":/images/effbg.png", white, Theme::TileBorder);
    filePressed = imageButton(":/images/effbg.png", white, Theme::TileText);
    static const char *const advImages[4] = {":/images/misc_adv_f1.png", ":/images/misc_adv_f2.png",
                                             ":/images/misc_adv_f3.png",
                                             ":/images/misc_adv_f4.png"};
    for (int i = 0; i < 4; ++i) {
        advNormal[i] = imageButton(advImages[i], white, Theme::TileBorder,
                                   "text-align:bottom;padding-bottom:8px;");
        advPressed[i] = imageButton(advImages[i], white, Theme::TileText,
                                    "text-align:bottom;padding-bottom:8px;");
    }
    // head rounds the left end and tail the right end, while mid stays square, so Call, Save and
    // Delete read as one segmented control.
    const char *head = "border-top-left-radius:10px;border-bottom-left-radius:10px;"
                       "border-top-right-radius:0px;border-bottom-right-radius:0px;";
    const char *mid = "border-radius:0px;";
    const char *tail = "border-top-left-radius:0px;border-bottom-left-radius:0px;"
                       "border-top-right-radius:10px;border-bottom-right-radius:10px;";
    optHeadSelected = optButton(true, head);
    optHeadNormal = optButton(false, head);
    optMidSelected = optButton(true, mid);
    optMidNormal = optButton(false, mid);
    optTailSelected = optButton(true, tail);
    optTailNormal = optButton(false, tail);
    titleStyle = QStringLiteral("color:%1;").arg(Theme::TileTitle);

    // The style strings are built first, but they can be applied only after setupUi creates the
    // widgets.
    ui->setupUi(this);

    // All three dialogs belong to the page, and canOperate refuses actions while any of them is
    // shown.
    ackDialog = new DialogACK(this);
    msgDialog = new DialogShowMsg(this);
    nameDialog = new DialogInputStr(this);
    // OK in the name dialog continues a Save in recInputStr.
    connect(nameDialog, SIGNAL(sendOKMsg(QString)), this, SLOT(recInputStr(QString)));

    ui->gbCon->setStyleSheet(QStringLiteral("QGroupBox{border:0px;background-color:%1;color:%2;}")
                                 .arg(Theme::lower(Theme::Backdrop), Theme::lower(Theme::Text)));
    const QString panel = Theme::page();
    for (QWidget *w :
         {static_cast<QWidget *>(ui->gbSysFun_1), static_cast<QWidget *>(ui->gbSysFun_2),
          static_cast<QWidget *>(ui->gbSysFun_3), static_cast<QWidget *>(ui->gbSysAdvFun_1),
          static_cast<QWidget *>(ui->gbSysAdvFun_2), static_cast<QWidget *>(ui->gbSysAdvFun_3)})
        w->setStyleSheet(panel);
    ui->gbSysFun_4->setStyleSheet(QStringLiteral("background-color:%1;color:%2;")
                                      .arg(Theme::Frame, Theme::lower(Theme::Text)));

    QFont tenPoint = font();
    tenPoint.setPointSize(10);
    for (QLabel *l : {ui->lbMACTitle, ui->lbMAC, ui->lbSWVTitle, ui->lbSWV, ui->lbHDVTitle,
                      ui->lbHDV, ui->lbCPYTitle, ui->lbCPY}) {
        l->setStyleSheet(titleStyle);
        l->setFont(tenPoint);
    }
    for (QLabel *l :
         {ui->lbEffTitle, ui->lbEffFileTitle, ui->lbUpdateTitle, ui->lbLanTitle, ui->lbAdvTitle}) {
        l->setStyleSheet(titleStyle);
        l->setFont(tenPoint);
    }
    for (QPushButton *b : {ui->btnLanAtuo, ui->btnLanCh, ui->btnLanEn}) {
        b->setStyleSheet(kLanguageGrey);
        b->setFont(tenPoint);
    }
    for (int g = 1; g <= 6; ++g)
        presetButton(g)->setStyleSheet(presetNormal);
    for (QPushButton *b : {ui->btnEff_7, ui->btnEff_8, ui->btnEff_9, ui->btnEff_10})
        b->setStyleSheet(fileNormal);
    ui->btnAdvFun_2->setStyleSheet(advNormal[1]);
    ui->btnAdvFun_3->setStyleSheet(advNormal[2]);
    ui->btnAdvFun_4->setStyleSheet(advNormal[3]);
    const QString firmwareButton =
        QStringLiteral(
            "QPushButton{background-color:%1;color:%2;border-radius:5px;border:1px solid %3;}")
            .arg(Theme::TileChosen, Theme::lower(Theme::Text), Theme::TileChosenBorder);
    ui->BtnLoad->setStyleSheet(firmwareButton);
    ui->BtnMCU->setStyleSheet(firmwareButton);
    ui->tbProgramInfo->setStyleSheet(
        QStringLiteral("background-color:%1;color:%2;border:1px solid %3;")
            .arg(Theme::ValueBox, Theme::lower(Theme::Text), Theme::BoxBorder));
    ui->gbNoise->setStyleSheet(noiseBoxStyle);
    const QString noiseText =
        QStringLiteral("background-color:transparent;border:0px;color:%1;").arg(Theme::TileText);
    ui->lbNoise->setStyleSheet(noiseText);
    ui->leNoise->setStyleSheet(noiseText);

    // Fixed texts, set here rather than read from the device.
    ui->lbMAC->setText(QStringLiteral("QUENDRAL"));
    ui->lbSWV->setText(QStringLiteral("V1.00.250108"));
    ui->lbHDV->setText(QStringLiteral("V1.00"));
    ui->lbCPY->setText(QStringLiteral("© 2025 QUENDRAL"));

    // The filter below swaps the pressed and normal styles of these seven buttons.
    for (QWidget *w :
         {static_cast<QWidget *>(ui->btnEff_7), static_cast<QWidget *>(ui->btnEff_8),
          static_cast<QWidget *>(ui->btnEff_9), static_cast<QWidget *>(ui->btnEff_10),
          static_cast<QWidget *>(ui->btnAdvFun_2), static_cast<QWidget *>(ui->btnAdvFun_3),
          static_cast<QWidget *>(ui->btnAdvFun_4)})
        w->installEventFilter(this);
    ui->leNoise->setMaxLength(6);
    ui->leNoise->setFrame(false);
    // The validator belongs to the entry, allowing digits, dot, minus and the letters d and B.
    ui->leNoise->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[-.dB0-9]+$")), ui->leNoise));
    setUpNoiseEntry();

    // These two group boxes stay hidden for the page's whole life; nothing here shows them again.
    ui->groupBox_23->hide();
    ui->groupBox_21->hide();
    ui->hsProgress->setStyleSheet(sliderStyle);
    ui->hsProgress->setMaximum(100);
    ui->hsProgress->setValue(0);
    ui->hsProgress->setEnabled(true);

    // Save is the mode until another is picked.
    groupOpt = GroupOp::Save;
    updateOptButtons();

    // One tick every 100 ms drives msgCountdown and the transfer watch.
    timer = new QTimer(this);
    timer->setInterval(100);
    connect(timer, SIGNAL(timeout()), this, SLOT(timeoutSlot()));
    timer->start();
}

UIMSYS::~UIMSYS()
{
    // The timer is stopped before ui goes, so no tick can reach deleted widgets.
    timer->stop();
    delete ui;
}

void UIMSYS::attachHost(QObject *host)
{
    // String-based connects; a host without these slot signatures gets only a run-time warning.
    connect(this, SIGNAL(sendUIMSYS_Signals_Fun_UpdateLanguage()), host,
            SLOT(recUIMSYS_Signals_Fun_UpdateLanguage()));
    connect(this, SIGNAL(sendUIMSYS_Signals_Fun_MenuOPT(MenuCommand)), host,
            SLOT(recUIMSYS_Signals_Fun_MenuOPT(MenuCommand)));
}

bool UIMSYS::canOperate() const
{
    // True only when no upgrade or transfer runs and none of the three dialogs is shown.
    return !gMac.iapMode && !gMac.transferring && nameDialog->isHidden() && msgDialog->isHidden()
        && ackDialog->isHidden();
}

// Each message restarts the countdown at 20 ticks, about two seconds of the 100 ms timer.
void UIMSYS::showMsg(MessageKind type, const QString &title, const QString &text)
{
    if (msgDialog->isHidden())
        msgDialog->show();
    msgDialog->setMsg(type, title, text);
    msgCountdown = 20;
}

void UIMSYS::timeoutSlot()
{
    if (msgCountdown > 0)
        --msgCountdown;
    // Runs every tick; it returns at once unless a whole-device save is being watched.
    watchWholeSave();
    // A short transfer can drain before the flag was raised, and then no end
    // is reported: with nothing left to send, the page's transfer is over.
    if (transferWatchTicks > 0) {
        // Starts at 3 from startProgress. Three ticks in a row with an empty queue bring it 3, 2,
        // 1 to 0 and drop the flag, and any tick with queued data sets it back to 3. A flag
        // cleared elsewhere ends the watch.
        if (!gMac.transferring)
            transferWatchTicks = 0;
        else if (sendQueueLength() == 0 && --transferWatchTicks == 0)
            gMac.transferring = 0;
        else if (sendQueueLength() != 0)
            transferWatchTicks = 3;
    }
    // A message that outlived its countdown during an upgrade goes once the
    // upgrade has ended; otherwise it would hold the page's gate shut.
    if (msgCountdown == 0 && !gMac.iapMode && msgDialog->isVisible())
        msgDialog->hide();
}

// The outcome is read from counters against the values saved when the export began.
void UIMSYS::watchWholeSave()
{
    if (!wholeSaveWatching)
        return;
    // The file is written when the last reply arrives; say how it ended.
    if (wholeFilesWritten() != wholeWrittenAtStart) {
        wholeSaveWatching = false;
        showMsg(MessageKind::Success, tips(), translateText(QStringLiteral("保存成功！")));
    } else if (wholeFilesFailed() != wholeFailedAtStart || !gMac.usbConnected) {
        // A new failure, or a lost USB link, ends the watch with the failure message.
        wholeSaveWatching = false;
        showMsg(MessageKind::Alert, tips(), translateText(QStringLiteral("保存失败！")));
    }
}

// The flag and its watch are raised only when connected, but the counter call and the bar reset
// run either way.
void UIMSYS::startProgress()
{
    if (gMac.usbConnected) {
        gMac.transferring = 1;
        transferWatchTicks = 3;
    }
    LinkStatus::countTransferFromQueue();
    ui->hsProgress->setValue(0);
}

// Reaching 100 ends the transfer and reopens canOperate.
void UIMSYS::setProgress(int value)
{
    ui->hsProgress->setValue(value);
    if (value == 100)
        gMac.transferring = 0;
}

void UIMSYS::updateUI()
{
    // Every refresh resets the bar and redraws names, language buttons and the noise level; the
    // captions below run only on a language change.
    ui->hsProgress->setValue(0);
    updateGroupNames();
    updateLanguageButtons();
    showNoiseValue();
    if (lastLanguage == gMac.var.language)
        return;
    lastLanguage = gMac.var.language;
    // The widget type is found by qobject_cast, so an entry that is neither label nor button is
    // skipped.
    const struct {
        QWidget *widget;
        const char *text;
    } texts[] = {
        {ui->lbMACTitle, "设备型号："},
        {ui->lbSWVTitle, "软件版本："},
        {ui->lbHDVTitle, "固件版本："},
        {ui->lbCPYTitle, "软件版权："},
        {ui->lbEffTitle, "机器内置音效"},
        {ui->lbEffFileTitle, "音效导入导出"},
        {ui->lbUpdateTitle, "固件升级"},
        {ui->lbLanTitle, "语言"},
        {ui->lbAdvTitle, "高级功能"},
        {ui->btnEffCall, "调用"},
        {ui->btnEffSave, "保存"},
        {ui->btnEffDelete, "删除"},
        {ui->btnLanAtuo, "自动"},
        {ui->btnLanCh, "中文"},
        {ui->btnLanEn, "英文"},
        {ui->BtnLoad, "加载固件"},
        {ui->BtnMCU, "升级"},
        {ui->btnEff_7, "导入单组音效"},
        {ui->btnEff_8, "导入整机音效"},
        {ui->btnEff_9, "导出单组音效"},
        {ui->btnEff_10, "导出整机音效"},
        {ui->lbNoise, "噪声门限"},
        {ui->btnAdvFun_2, "机器锁定"},
        {ui->btnAdvFun_3, "音效加密"},
        {ui->btnAdvFun_4, "恢复出厂"},
    };
    for (const auto &t : texts) {
        if (auto *l = qobject_cast<QLabel *>(t.widget))
            l->setText(translated(t.text));
        else if (auto *b = qobject_cast<QPushButton *>(t.widget))
            b->setText(translated(t.text));
    }
    // Refit after the captions change, since English captions can be wider than the buttons.
    for (QPushButton *b : {ui->btnAdvFun_2, ui->btnAdvFun_3, ui->btnAdvFun_4})
        fitText(b, font());
}

void UIMSYS::updateLanguageButtons()
{
    for (QPushButton *b : {ui->btnLanAtuo, ui->btnLanCh, ui->btnLanEn})
        b->setStyleSheet(kLanguageGrey);
    QPushButton *on = nullptr;
    // Auto wins over the chosen language. Otherwise 0 lights Chinese and 1 English, and any other
    // value lights no button.
    if (gMac.languageAuto == 1)
        on = ui->btnLanAtuo;
    else if (gMac.var.language == 0)
        on = ui->btnLanCh;
    else if (gMac.var.language == 1)
        on = ui->btnLanEn;
    if (on)
        on->setStyleSheet(kLanguageGreen);
}

void UIMSYS::on_btnLanAtuo_clicked()
{
    if (!canOperate())
        return;
    // Clicking Auto again turns it off and keeps the language. Turning it on picks 0 only for the
    // exact locale name zh_CN, so zh_TW gets 1.
    if (gMac.languageAuto) {
        gMac.languageAuto = 0;
    } else {
        gMac.languageAuto = 1;
        const QString name = QLocale::system().name();
        qDebug() << "System Language:" << name;
        gMac.var.language = name == QLatin1String("zh_CN") ? 0 : 1;
    }
    languageChosen();
}

void UIMSYS::on_btnLanCh_clicked()
{
    if (!canOperate())
        return;
    gMac.languageAuto = 0;
    gMac.var.language = 0;
    languageChosen();
}

void UIMSYS::on_btnLanEn_clicked()
{
    if (!canOperate())
        return;
    gMac.languageAuto = 0;
    gMac.var.language = 1;
    languageChosen();
}

// The page's own captions follow on its next updateUI, when lastLanguage no longer matches.
void UIMSYS::languageChosen()
{
    updateLanguageButtons();
    emit sendUIMSYS_Signals_Fun_UpdateLanguage();
}

void UIMSYS::on_btnAdvFun_2_clicked()
{
    if (canOperate())
        emit sendUIMSYS_Signals_Fun_MenuOPT(MenuCommand::Lock);
}

void UIMSYS::on_btnAdvFun_3_clicked()
{
    if (canOperate())
        emit sendUIMSYS_Signals_Fun_MenuOPT(MenuCommand::Encrypt);
}

void UIMSYS::on_btnAdvFun_4_clicked()
{
    if (canOperate())
        emit sendUIMSYS_Signals_Fun_MenuOPT(MenuCommand::FactoryReset);
}

// ---- preset groups ----

QPushButton *UIMSYS::presetButton(int group) const
{
    // Groups run 1 to 6; any other number gives nullptr, and the loops here ask only for 1 to 6.
    switch (group) {
    case 1: return ui->btnEff_1;
    case 2: return ui->btnEff_2;
    case 3: return ui->btnEff_3;
    case 4: return ui->btnEff_4;
    case 5: return ui->btnEff_5;
    case 6: return ui->btnEff_6;
    default: return nullptr;
    }
}

void UIMSYS::selectGroupOperation(GroupOp op)
{
    // The mode changes only while the page may operate.
    if (!canOperate())
        return;
    groupOpt = op;
    updateOptButtons();
}

void UIMSYS::on_btnEffCall_clicked() { selectGroupOperation(GroupOp::Call); }

void UIMSYS::on_btnEffSave_clicked() { selectGroupOperation(GroupOp::Save); }

void UIMSYS::on_btnEffDelete_clicked() { selectGroupOperation(GroupOp::Delete); }

void UIMSYS::updateOptButtons()
{
    // Changing mode also drops the highlight of the last group pressed.
    for (int g = 1; g <= 6; ++g)
        presetButton(g)->setStyleSheet(presetNormal);
    ui->btnEffCall->setStyleSheet(groupOpt == GroupOp::Call ? optHeadSelected : optHeadNormal);
    ui->btnEffSave->setStyleSheet(groupOpt == GroupOp::Save ? optMidSelected : optMidNormal);
    ui->btnEffDelete->setStyleSheet(groupOpt == GroupOp::Delete ? optTailSelected : optTailNormal);
}

void UIMSYS::updateGroupNames()
{
    for (int g = 1; g <= 6; ++g) {
        const QString name = groupName(g);
        // A group with an empty name shows its numbered default label instead.
        presetButton(g)->setText(name.isEmpty() ? translated(kPresetTexts[g - 1]) : name);
    }
}

void UIMSYS::on_btnEff_1_clicked() { effOptWithId(1); }
void UIMSYS::on_btnEff_2_clicked() { effOptWithId(2); }
void UIMSYS::on_btnEff_3_clicked() { effOptWithId(3); }
void UIMSYS::on_btnEff_4_clicked() { effOptWithId(4); }
void UIMSYS::on_btnEff_5_clicked() { effOptWithId(5); }
void UIMSYS::on_btnEff_6_clicked() { effOptWithId(6); }

void UIMSYS::effOptWithId(int id)
{
    // selectedGroup is set before the USB check, and recInputStr relies on it after the name
    // dialog.
    if (!canOperate() || id < 1 || id > 6)
        return;
    selectedGroup = id;
    qDebug() << "effOptWithId:" << id << ",OPT:" << int(groupOpt) << ",group:" << id;
    if (!gMac.usbConnected) {
        showMsg(MessageKind::Usb, tips(), translateText(QStringLiteral("设备未连接！")));
        return;
    }
    // Only the pressed group is highlighted.
    for (int g = 1; g <= 6; ++g)
        presetButton(g)->setStyleSheet(g == id ? presetSelected : presetNormal);
    switch (groupOpt) {
    // Call sends at once, starts the progress watch and records the group as current.
    case GroupOp::Call:
        sendCallEff(id);
        startProgress();
        LinkStatus::setCurrentGroup(id);
        break;
    // Save sends nothing yet; recInputStr sends after the name dialog's OK.
    case GroupOp::Save: openNameDialog(id); break;
    case GroupOp::Delete:
        ackDialog->setMsg(MessageKind::Alarm, tips(),
                          translateText(QStringLiteral("是否删除此组场景！")));
        // Only a result of 1 clears the group and relabels the buttons; this path starts no
        // progress.
        if (DialogRunner::exec(ackDialog) == 1) {
            clearUserGroup(id);
            updateGroupNames();
        }
        break;
    default: break;
    }
}

// Checks the link again before showing the dialog, then fills it with the group's index and
// current name.
void UIMSYS::openNameDialog(int id)
{
    if (!gMac.usbConnected) {
        showMsg(MessageKind::Usb, tips(), translateText(QStringLiteral("设备未连接！")));
        return;
    }
    nameDialog->show();
    nameDialog->setIndex(id);
    nameDialog->setText(groupName(id));
}

// An empty name keeps the old one but still saves the group, provided the link is up.
void UIMSYS::recInputStr(QString Str)
{
    if (selectedGroup < 1 || selectedGroup > 6)
        return;
    if (!Str.isEmpty()) {
        // Cut to 16 bytes after the last whole character.
        setGroupName(selectedGroup, Str);
        updateGroupNames();
    }
    // The link may have gone while the name was being typed.
    if (!gMac.usbConnected) {
        showMsg(MessageKind::Usb, tips(), translateText(QStringLiteral("设备未连接！")));
        return;
    }
    // The save goes to the group picked in effOptWithId.
    sendSaveEff(selectedGroup);
    startProgress();
}

// ---- preset files ----

void UIMSYS::on_btnEff_7_clicked() { effFileOpt(MenuCommand::LoadLocalScene); }
void UIMSYS::on_btnEff_8_clicked() { effFileOpt(MenuCommand::LoadWholeScene); }
void UIMSYS::on_btnEff_9_clicked() { effFileOpt(MenuCommand::SaveLocalScene); }
void UIMSYS::on_btnEff_10_clicked() { effFileOpt(MenuCommand::SaveWholeScene); }

// Other commands are ignored.
void UIMSYS::effFileOpt(MenuCommand command)
{
    if (!canOperate())
        return;
    switch (command) {
    case MenuCommand::LoadLocalScene: importSingleFile(); break;
    case MenuCommand::LoadWholeScene: importWholeFile(); break;
    case MenuCommand::SaveLocalScene: exportSingleFile(); break;
    case MenuCommand::SaveWholeScene: exportWholeFile(); break;
    default: break;
    }
}

// Only OpenFailed and TooLarge are refused, each with its own message; every other result passes.
// The log splits the size into 32768-byte blocks: 70000 bytes gives 2 and 4464.
bool UIMSYS::readPresetChosen(const QString &path, QByteArray &plain)
{
    const PresetLoad r = loadPresetFile(path, plain);
    if (r == PresetLoad::OpenFailed) {
        showMsg(MessageKind::Alert, translateText(QStringLiteral("打开失败")),
                translateText(
                    QStringLiteral("抱歉!未能打开此文件, 这可能是由于没有足够的权限造成的。")));
        return false;
    }
    if (r == PresetLoad::TooLarge) {
        showMsg(MessageKind::Alert, tips(), translateText(QStringLiteral("加载失败！")));
        return false;
    }
    const int n = plain.size();
    qDebug() << "fileSize:" << n;
    qDebug() << "fileBytes.size():" << n << ",M:" << n / 32768 << ",L:" << n % 32768;
    return true;
}

void UIMSYS::exportSingleFile()
{
    const QString path =
        DialogRunner::saveFileName(this, translateText(QStringLiteral("保存本地场景")),
                                   startFolder(), QString::asprintf("*.%s", kSingleExt));
    // A cancelled dialog gives an empty path, and nothing is written.
    if (path.isEmpty())
        return;
    qDebug() << "保存本地场景:" << path;
    // A single-group export needs no device link; the file is written straight away.
    if (writeSingleFile(path))
        showMsg(MessageKind::Success, tips(), translateText(QStringLiteral("保存成功！")));
    else
        showMsg(MessageKind::Alert, tips(), translateText(QStringLiteral("保存失败！")));
}

// A whole-device export reads the device, so it needs the link. The counters are saved before
// readWholeDevice so that watchWholeSave sees only this save's outcome.
void UIMSYS::exportWholeFile()
{
    if (!gMac.usbConnected) {
        showMsg(MessageKind::Usb, tips(), translateText(QStringLiteral("设备未连接！")));
        return;
    }
    const QString path =
        DialogRunner::saveFileName(this, translateText(QStringLiteral("保存整机场景")),
                                   startFolder(), QString::asprintf("*.%s", kWholeExt));
    if (path.isEmpty())
        return;
    qDebug() << "保存整机场景:" << path;
    setWholeSavePath(path);
    wholeWrittenAtStart = wholeFilesWritten();
    wholeFailedAtStart = wholeFilesFailed();
    wholeSaveWatching = true;
    readWholeDevice();
    startProgress();
    emit sendUIMSYS_Signals_Fun_UpdateLanguage();
}

void UIMSYS::importSingleFile()
{
    const QString path =
        DialogRunner::openFileName(this, translateText(QStringLiteral("加载本地场景")),
                                   startFolder(), QString::asprintf("*.%s", kSingleExt));
    qDebug() << "filename->" << path;
    // A cancelled dialog gives an empty path.
    if (path.isEmpty()) {
        qDebug() << "取消打开文件";
        return;
    }
    QByteArray plain;
    if (!readPresetChosen(path, plain))
        return;
    // The plain bytes are copied under a fixed name before they are parsed.
    PresetFileCommands::writePlainCopy(path, QString::asprintf("single.%s", kSingleExt), plain);
    if (!readSingleFile(plain)) {
        showMsg(MessageKind::Alert, tips(), translateText(QStringLiteral("加载失败！")));
        return;
    }
    // Once applied, the progress watch runs only when connected, and the success message only when
    // offline.
    applySingleFile();
    // Raised before the refresh, while the writes are still queued.
    if (gMac.usbConnected)
        startProgress();
    updateUI();
    if (!gMac.usbConnected)
        showMsg(MessageKind::Success, tips(), translateText(QStringLiteral("加载成功！")));
}

// Like the whole export, a whole import needs the link before any dialog opens.
void UIMSYS::importWholeFile()
{
    if (!gMac.usbConnected) {
        showMsg(MessageKind::Usb, tips(), translateText(QStringLiteral("设备未连接！")));
        return;
    }
    const QString path =
        DialogRunner::openFileName(this, translateText(QStringLiteral("加载本地场景")),
                                   startFolder(), QString::asprintf("*.%s", kWholeExt));
    if (path.isEmpty())
        return;
    QByteArray plain;
    if (!readPresetChosen(path, plain))
        return;
    qDebug() << "Write fileBytes:" << plain.size();
    PresetFileCommands::writePlainCopy(path, QString::asprintf("whole.%s", kWholeExt), plain);
    if (!readWholeFile(plain)) {
        showMsg(MessageKind::Alert, tips(), translateText(QStringLiteral("加载失败！")));
        return;
    }
    // The parsed file is applied, the progress watch started, the page refreshed and the language
    // signal sent to the host.
    applyWholeFile();
    startProgress();
    updateUI();
    emit sendUIMSYS_Signals_Fun_UpdateLanguage();
}

// ---- firmware ----

void UIMSYS::appendProgramInfo(bool clear, const QString &text)
{
    // clear empties the box and ignores text.
    if (clear) {
        ui->tbProgramInfo->clear();
        return;
    }
    // Each line gets CRLF, and the cursor is moved to the end so the newest line stays in view.
    ui->tbProgramInfo->setPlainText(ui->tbProgramInfo->toPlainText() + text
                                    + QStringLiteral("\r\n"));
    QTextCursor cursor = ui->tbProgramInfo->textCursor();
    cursor.movePosition(QTextCursor::End);
    ui->tbProgramInfo->setTextCursor(cursor);
}

void UIMSYS::on_BtnLoad_clicked()
{
    if (!canOperate())
        return;
    const QString path =
        DialogRunner::openFileName(this, translateText(QStringLiteral("读取文件")), startFolder(),
                                   translateText(QStringLiteral("程序文件(*.bin *.BIN)")));
    if (path.isEmpty())
        return;
    QByteArray bytes;
    const FirmwareFile::Load r = FirmwareFile::read(path, bytes);
    // Any failed read clears programLoaded, so bytes loaded earlier can no longer be sent.
    if (r != FirmwareFile::Load::Ok) {
        programLoaded = false;
        showMsg(MessageKind::Alert, translateText(QStringLiteral("打开失败")),
                r == FirmwareFile::Load::TooLarge
                    ? translateText(QStringLiteral("固件文件过大！"))
                    : translateText(
                        QStringLiteral("抱歉!未能打开此文件, 这可能是由于没有足够的权限造成的。")));
        return;
    }
    appendProgramInfo(true, QString());
    appendProgramInfo(false, translateText(QStringLiteral("文件路径：")) + path);
    appendProgramInfo(false,
                      translateText(QStringLiteral("文件大小：")) + QString::number(bytes.size())
                          + translateText(QStringLiteral("字节")));
    programBytes = bytes;
    programLoaded = true;
}

void UIMSYS::on_BtnMCU_clicked()
{
    if (!canOperate())
        return;
    // A header-only file leaves nothing to send: no upgrade, no progress.
    if (!programLoaded || FirmwareFile::imageOf(programBytes).isEmpty()) {
        showMsg(MessageKind::Alert, tips(), translateText(QStringLiteral("未加载程序！")));
        return;
    }
    if (!gMac.usbConnected) {
        ui->hsProgress->setMaximum(100);
        ui->hsProgress->setValue(0);
        return;
    }
    // When startUpgrade refuses, no message or progress follows.
    if (!FirmwareFile::startUpgrade(FirmwareFile::imageOf(programBytes)))
        return;
    showMsg(MessageKind::Alert, tips(), translateText(QStringLiteral("升级时间较长，请勿断电！")));
    startProgress();
}

// Clears the transfer flag directly, whatever the queue holds.
void UIMSYS::upgradeFinished()
{
    gMac.transferring = 0;
    showMsg(MessageKind::Success, tips(), translateText(QStringLiteral("升级完成！")));
    appendProgramInfo(false, translateText(QStringLiteral("升级完成！")));
}

// ---- noise gate ----

void UIMSYS::showNoiseValue()
{
    // QSignalBlocker keeps signals off until the end of the scope, so the EntryGroup does not see
    // the rewrite as typing.
    const QSignalBlocker block(ui->leNoise);
    ui->leNoise->setText(NoiseGateEdits::levelText(NoiseGateEdits::level()));
}

// Keys and wheel wait while firmware goes up or a transfer runs; what is typed
// is stored only while the page may operate.
void UIMSYS::setUpNoiseEntry()
{
    EntryGroup::Options o;
    // The wheel uses the same gate as the keys.
    o.keysAllowed = [] { return !gMac.iapMode && !gMac.transferring; };
    o.wheelAllowed = o.keysAllowed;
    o.zeroWheel = EntryGroup::ZeroWheel::StepDown;
    // Losing focus stores the text only while the page may operate.
    o.focusOutCommits = [this] { return canOperate(); };
    noiseEntry.reset(new EntryGroup(o));
    EntryGroup::Field f;
    f.entry = ui->leNoise;
    f.step = [this](bool up) {
        NoiseGateEdits::stepLevel(up);
        showNoiseValue();
    };
    // Focus-out is already gated by focusOutCommits, so it commits directly; Return goes through
    // leNoise_returnPress, which checks canOperate itself.
    f.commit = [this](bool fromFocusOut) { fromFocusOut ? commitNoise() : leNoise_returnPress(); };
    f.typed = [](const QString &text) {
        qDebug() << "leNoise_textChanged:" << text;
        gMac.curPage = PAGE_FUN_NOISE_ENTRY; // the arrow keys leave the other panels alone
    };
    noiseEntry->add(f);
}

void UIMSYS::leNoise_returnPress()
{
    // A Return during a transfer or with a dialog open leaves the typed text in the entry
    // uncommitted.
    if (!canOperate())
        return;
    commitNoise();
}

void UIMSYS::commitNoise()
{
    qDebug() << "UIMSYS::leNoise_returnPress()";
    // clearEdited is called for field 0, the only field added to this group.
    noiseEntry->clearEdited(0);
    // The text is handed to NoiseGateEdits as typed; the entry then shows the stored level again.
    NoiseGateEdits::setLevelFromText(ui->leNoise->text());
    showNoiseValue();
}

bool UIMSYS::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Only press and release swap styles, and the event is passed on, so the button still gets its
    // click.
    const bool press = type == QEvent::MouseButtonPress;
    if (press || type == QEvent::MouseButtonRelease) {
        if (watched == ui->btnEff_7 || watched == ui->btnEff_8 || watched == ui->btnEff_9
            || watched == ui->btnEff_10)
            static_cast<QWidget *>(watched)->setStyleSheet(press ? filePressed : fileNormal);
        else if (watched == ui->btnAdvFun_2)
            ui->btnAdvFun_2->setStyleSheet(press ? advPressed[1] : advNormal[1]);
        else if (watched == ui->btnAdvFun_3)
            ui->btnAdvFun_3->setStyleSheet(press ? advPressed[2] : advNormal[2]);
        else if (watched == ui->btnAdvFun_4)
            ui->btnAdvFun_4->setStyleSheet(press ? advPressed[3] : advNormal[3]);
    }
    return QWidget::eventFilter(watched, event);
}

// Wheel steps go to the noise EntryGroup, which honours the same transfer and upgrade gate.
void UIMSYS::wheelEvent(QWheelEvent *event) { noiseEntry->wheel(event); }
