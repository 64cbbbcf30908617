/*
 * Builds the delay page: eight UIDelayItemI strips plus a car map of speaker buttons, one per
 * speaker type, kept in step with the current output gMac.curOutCh. Strip signals arrive in the
 * two rec slots. These check the channel, move the current output, re-highlight the strips sharing
 * its delay group, redraw the map, and forward a page-level signal. The map draws output i as the
 * button of type mapSpeakerType[i]. Each picture is chosen by facing family, selection and mute,
 * and both picture and visibility are cached per button, so a refresh touches only the buttons
 * that change.
 */
#include "delay/UIMDelay.h"
#include "common/Theme.h"
#include "ui_UIMDelay.h"

#include "common/IconCache.h"
#include "common/SheetBevel.h"
#include "common/TextTable.h"
#include "delay/UIDelayItemI.h"
#include "device/edits/DelayEdits.h"
#include "device/model/Limits.h"
#include "device/model/MacModel.h"

#include <QMouseEvent>
#include <QPixmap>
#include <QWheelEvent>
#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// The pressed sheet is swapped in and out by eventFilter on press and release.
const QString kResetNormal = Theme::greyButton();
const QString kResetPressed = Theme::accentButton();

// Family values index kPicture and the picture number. None has no pictures.
enum Family { None, Left, Right, Top, Down };

// Where this page's map puts each speaker type (index = type), and which way
// its picture faces. Other views keep their own maps.
struct MapSpot {
    int x, y;
    Family family;
};
// Entry 0 is a placeholder: speaker types start at 1.
constexpr MapSpot kMap[36] = {
    {0, 0, None},      {100, 70, Left},   {100, 110, Left},  {100, 150, Left},  {100, 190, Left},
    {100, 230, Left},  {380, 70, Right},  {380, 110, Right}, {380, 150, Right}, {380, 190, Right},
    {380, 230, Right}, {100, 330, Left},  {100, 370, Left},  {100, 410, Left},  {100, 450, Left},
    {100, 490, Left},  {380, 330, Right}, {380, 370, Right}, {380, 410, Right}, {380, 450, Right},
    {380, 490, Right}, {240, 70, Top},    {240, 130, Top},   {240, 180, Top},   {240, 360, Down},
    {240, 420, Down},  {240, 480, Down},  {120, 540, Down},  {360, 540, Down},  {180, 540, Down},
    {300, 540, Down},  {240, 540, Down},  {50, 150, Left},   {430, 150, Right}, {50, 410, Left},
    {430, 410, Right},
};

// Speaker type each output's speaker is drawn as, outputs 1..16.
constexpr unsigned char kMapSpeakerType[16] = {2, 7, 5, 10, 12, 17, 29, 30, 2, 7, 2, 7, 2, 7, 2, 7};

// [family][selected][muted]
const char *const kPicture[5][2][2] = {
    {{nullptr, nullptr}, {nullptr, nullptr}},
    {{":/images/left_normal.png", ":/images/left_normal_mute.png"},
     {":/images/left_press.png", ":/images/left_press_mute.png"}},
    {{":/images/right_normal.png", ":/images/right_normal_mute.png"},
     {":/images/right_press.png", ":/images/right_press_mute.png"}},
    {{":/images/top_normal.png", ":/images/top_normal_mute.png"},
     {":/images/top_press.png", ":/images/top_press_mute.png"}},
    {{":/images/down_normal.png", ":/images/down_normal_mute.png"},
     {":/images/down_press.png", ":/images/down_press_mute.png"}},
};

} // namespace

// The reset-group button is hidden here, but eventFilter still gives it a pressed look if it is
// shown.
UIMDelay::UIMDelay(QWidget *parent) : QWidget(parent), ui(new Ui::UIMDelay)
{
    ui->setupUi(this);
    lastLanguage = 255;

    ui->gbCon->setStyleSheet(Theme::pageGroup());
    ui->btnResetDelayGroup->setStyleSheet(kResetNormal);
    ui->btnResetDelayGroup->installEventFilter(this);
    ui->btnResetDelayGroup->hide();

    ui->lbBg->setPixmap(QPixmap(QStringLiteral(":/images/delayset_mcar.png")));
    ui->lbBg->setScaledContents(true);
    ui->lbBg->setStyleSheet(Theme::transparent());
    // Lowered so the speaker buttons draw on top of the car picture.
    ui->lbBg->lower();

    // Picture number f*4 + sel*2 + muted. Left (1) fills 4..7 and Down (4) fills 16..19, so 0..3
    // stay empty and twenty slots suffice.
    for (int f = Left; f <= Down; ++f)
        for (int sel = 0; sel < 2; ++sel)
            for (int muted = 0; muted < 2; ++muted)
                pictures[f * 4 + sel * 2 + muted] =
                    IconCache::icon(QString::fromLatin1(kPicture[f][sel][muted]));

    const QString clear = Theme::pictureButton();
    // Buttons are found by object name speak1..speak35 and placed at their kMap spot.
    for (int t = 1; t < SpeakerTypes; ++t) {
        QPushButton *b = ui->groupBox->findChild<QPushButton *>(QStringLiteral("speak%1").arg(t));
        speakers[t] = b;
        // Marking the form's icon as picture 12 means a later request for 12 is not set again.
        shownPicture[t] = Top * 4; // the form's icon
        b->setGeometry(kMap[t].x, kMap[t].y, 40, 40);
        b->setFixedSize(40, 40);
        b->setIconSize(QSize(40, 40));
        connect(b, SIGNAL(clicked()), this, SLOT(speakClicked()));
        b->setStyleSheet(clear);
        SheetBevel::keepCached(b);
    }

    // Strips take channels 0..7 in form order.
    UIDelayItemI *formStrips[Strips] = {ui->delayCH_1, ui->delayCH_2, ui->delayCH_3, ui->delayCH_4,
                                        ui->delayCH_5, ui->delayCH_6, ui->delayCH_7, ui->delayCH_8};
    for (int n = 0; n < Strips; ++n) {
        strips[n] = formStrips[n];
        strips[n]->setChannel(n);
    }
    for (UIDelayItemI *s : strips) {
        connect(s, SIGNAL(sendDelayItem_Signals_Fun_UpdateChannelUI(int)), this,
                SLOT(recDelayItem_Slots_Fun_UpdateChannelUI(int)));
        connect(s, SIGNAL(sendDelayItem_Signals_Fun_UpdateChannelData(int)), this,
                SLOT(recDelayItem_Slots_Fun_UpdateChannelData(int)));
    }

    // All buttons are hidden, then only the types of outputs in use, capped at 16, are shown.
    hideSpeakers();
    std::memcpy(mapSpeakerType, kMapSpeakerType, sizeof mapSpeakerType);
    const int outputs = std::min<int>(Limits::outputsInUse(), MapOutputs);
    for (int i = 0; i < outputs; ++i)
        showSpeaker(mapSpeakerType[i]);
}

UIMDelay::~UIMDelay() { delete ui; }

int UIMDelay::mapSpeakerTypeOf(int n) const
{
    return n >= 0 && n < MapOutputs ? mapSpeakerType[n] : 0;
}

void UIMDelay::updateUI()
{
    // A nonzero device variant hides strips 4..7, leaving four.
    const bool second = gMac.deviceVariant != 0;
    for (int n = 4; n < Strips; ++n)
        strips[n]->setVisible(!second);
    highlightGroup(gMac.curOutCh);
    placeSpeakers();
    for (UIDelayItemI *s : strips)
        s->updateUI();
    if (gMac.var.language != lastLanguage) {
        lastLanguage = gMac.var.language;
        ui->btnResetDelayGroup->setText(translateText(QStringLiteral("重置编组")));
    }
}

// Picture number family * 4 + selected * 2 + muted; -1 for no speaker.
int UIMDelay::speakerPicture(int type, bool selected, quint8 mute)
{
    if (type < 1 || type >= SpeakerTypes)
        return -1;
    // A mute byte of 0 selects the "_mute" picture. For example, type 7 (Right, 2), selected, with
    // mute 0 gives 2*4 + 2 + 1 = 11, right_press_mute.
    return kMap[type].family * 4 + (selected ? 2 : 0) + (mute == 0 ? 1 : 0);
}

void UIMDelay::setSpeakerPicture(int type, int picture)
{
    // -1 means no speaker, and an equal number is already shown, so both leave the button as it
    // is.
    if (picture < 0 || shownPicture[type] == picture)
        return;
    shownPicture[type] = picture;
    speakers[type]->setIcon(pictures[picture]);
}

void UIMDelay::setSpeakerIcon(int type, bool selected, quint8 mute)
{
    setSpeakerPicture(type, speakerPicture(type, selected, mute));
}

// Works out the final picture and visibility of every speaker first, so a
// refresh only touches the buttons that change.
void UIMDelay::placeSpeakers()
{
    bool visible[SpeakerTypes] = {};
    int picture[SpeakerTypes];
    std::fill(std::begin(picture), std::end(picture), -1);
    // The second variant maps four outputs. Otherwise the count is capped at the sixteen-entry
    // table.
    const int n = gMac.deviceVariant ? 4 : std::min<int>(Limits::outputsInUse(), MapOutputs);
    for (int i = 0; i < n; ++i) {
        const int t = mapSpeakerType[i];
        if (t < 1 || t >= SpeakerTypes)
            continue;
        visible[t] = true;
        // Several outputs can share a type (type 2 is used by outputs 1, 9, 11, 13 and 15), so the
        // last of them sets that button's mute picture.
        picture[t] = speakerPicture(t, false, outMuteByte(i));
    }
    const int cur = gMac.curOutCh;
    if (cur < MapOutputs) {
        const int t = mapSpeakerType[cur];
        if (t >= 1 && t < SpeakerTypes)
            picture[t] = speakerPicture(t, true, outMuteByte(cur)); // also when hidden
    }
    for (int t = 1; t < SpeakerTypes; ++t) {
        // isHidden() equal to visible means the current state differs from the wanted one.
        if (speakers[t]->isHidden() == visible[t])
            speakers[t]->setVisible(visible[t]);
        setSpeakerPicture(t, picture[t]);
    }
}

void UIMDelay::showSpeaker(int type)
{
    if (type >= 1 && type < SpeakerTypes)
        speakers[type]->show();
}

void UIMDelay::hideSpeakers()
{
    for (int t = 1; t < SpeakerTypes; ++t)
        speakers[t]->hide();
}

// Out-of-range channels are ignored. Other strips keep their look.
void UIMDelay::selectStrip(int ch)
{
    if (ch >= 0 && ch < Strips)
        strips[ch]->setSelected(true);
}

// Each strip gets its final look once: selected when it is ch or shares the
// current output's delay group.
void UIMDelay::highlightGroup(int ch)
{
    for (int i = 0; i < Strips; ++i) {
        const bool on = i == ch || sameDelayGroup(i, gMac.curOutCh);
        strips[i]->setSelected(on);
    }
}

void UIMDelay::recDelayItem_Slots_Fun_UpdateChannelUI(int ch)
{
    // The bound is at least 1, so channel 0 is accepted even when no outputs are counted as in
    // use.
    if (ch < 0 || ch >= std::max(1, Limits::outputsInUse()))
        return;
    gMac.curOutCh = quint16(ch);
    highlightGroup(ch);
    placeSpeakers();
    emit sendUIDelay_Signals_Fun_UpdateChannelUI();
}

void UIMDelay::recDelayItem_Slots_Fun_UpdateChannelData(int ch)
{
    if (ch < 0 || ch >= std::max(1, Limits::outputsInUse()))
        return;
    // Selection and map are redone only when the edit came from a strip that was not current.
    if (ch != gMac.curOutCh) {
        gMac.curOutCh = quint16(ch);
        highlightGroup(ch);
        placeSpeakers();
    }
    // Each strip that sameDelayGroup pairs with the current output re-reads its delay, since one
    // edit may have moved the whole group.
    for (int i = 0; i < Strips; ++i)
        if (sameDelayGroup(i, gMac.curOutCh))
            strips[i]->updateDelaySlider();
    emit sendUIDelay_Signals_Fun_UpdateChannelData();
}

void UIMDelay::on_btnResetDelayGroup_clicked()
{
    // After clearing every delay group, a full refresh redraws strips, highlights and map.
    clearDelayGroups();
    updateUI();
}

void UIMDelay::speakClicked() {}

bool UIMDelay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->btnResetDelayGroup) {
        if (event->type() == QEvent::MouseButtonPress)
            ui->btnResetDelayGroup->setStyleSheet(kResetPressed);
        else if (event->type() == QEvent::MouseButtonRelease)
            ui->btnResetDelayGroup->setStyleSheet(kResetNormal);
    }
    // The base result is returned, so the button still receives its press and release.
    return QWidget::eventFilter(watched, event);
}

// Accepting the wheel stops it at this page instead of passing it to the parent.
void UIMDelay::wheelEvent(QWheelEvent *event) { event->accept(); }
