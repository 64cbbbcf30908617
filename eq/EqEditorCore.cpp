/*
 * Runs the EQ editor panel for one side, output or input, chosen once at construction: the sixteen
 * channel overlay toggles, the Reset, Bypass/Restore and GEQ/PEQ buttons, the label texts and a
 * timed message box. Each action asks for confirmation through the acknowledge dialog and then
 * applies an EQ edit to the side's current channel. Afterwards the Hooks redraw the bands and the
 * curve, and the bypass button is re-derived from the channel's gains. The panel keeps its own
 * shown state so it restyles only on change: toggle visibility, bypass offer, mode icon, language
 * and message countdown.
 */
#include "eq/EqEditorCore.h"

#include "common/DialogACK.h"
#include "common/DialogRunner.h"
#include "common/DialogShowMsg.h"
#include "common/IconCache.h"
#include "common/TextTable.h"
#include "common/Theme.h"
#include "device/edits/EqEdits.h"
#include "device/model/Limits.h"
#include "device/model/MacModel.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace {

// Texts of the five labels in ui.label order. They go through translateText whenever the language
// changes.
const char *const kLabelText[5] = {" 标号", " 频率", " Q 值", " 增益", " 直通"};

} // namespace

EqEditorCore::EqEditorCore(QWidget *hostWidget, Side s, const Widgets &widgets, const Hooks &h)
    : host(hostWidget), side(s), ui(widgets), hooks(h)
{
    iconOn = IconCache::icon(QStringLiteral(":/images/eq_reset_press1.png"));
    iconOff = IconCache::icon(QStringLiteral(":/images/eq_reset_normal1.png"));
    styleLabel =
        QStringLiteral("color:%1;background-color:%2;").arg(Theme::Muted, Theme::ClearWhite);
    styleToggleOff =
        QStringLiteral("background-color:%1;color:%2;border-color:%3;border-radius:2px;"
                       "border-width:1px;border-style: solid;")
            .arg(Theme::Surface, Theme::lower(Theme::Text), Theme::Panel);
    const QString filled = QStringLiteral(
        "background-color:%1;color:%2;border-color:%1;border-width:0px;border-style: solid;");
    styleGrey = filled.arg(Theme::Panel, Theme::lower(Theme::Text));
    styleGreen = filled.arg(Theme::lower(Theme::Accent), Theme::lower(Theme::Text));

    for (QLabel *l : ui.label)
        l->setStyleSheet(styleLabel);
    for (QPushButton *b : ui.toggle)
        b->setStyleSheet(styleToggleOff);

    // Toggles of channels the amplifier lacks are hidden once here. showVariantToggles can hide
    // channels 5..8 again later.
    for (int ch = 0; ch < 16; ++ch)
        if (!toggleExists(ch))
            ui.toggle[ch]->hide();

    ui.resetEq->setStyleSheet(styleGrey);
    ui.resetGain->setStyleSheet(styleGrey);

    mDialogShowMsg = new DialogShowMsg(host);
    mDialogACK = new DialogACK(host);

    // Toggle n (1..16) reports n, not its 0-based index. Using wiring as the context object drops
    // these connections when wiring is destroyed, and the lambdas capture this.
    for (int n = 1; n <= 16; ++n)
        QObject::connect(ui.toggle[n - 1], &QPushButton::clicked, &wiring,
                         [this, n] { toggleChannel(n); });
    QObject::connect(ui.resetEq, &QPushButton::clicked, &wiring, [this] { resetClicked(); });
    QObject::connect(ui.resetGain, &QPushButton::clicked, &wiring, [this] { bypassClicked(); });
    QObject::connect(ui.geq, &QPushButton::clicked, &wiring, [this] { modeClicked(true); });
    QObject::connect(ui.peq, &QPushButton::clicked, &wiring, [this] { modeClicked(false); });
}

EqEditorCore::~EqEditorCore() = default;

int EqEditorCore::channel() const
{
    // Capped at 15 so the index stays within the 16 toggles and shown flags. For example, a
    // current channel of 20 is treated as 15.
    return std::min<int>(side == Side::Output ? gMac.curOutCh : gMac.curInCh, 15);
}

int EqEditorCore::selectedBand() const
{
    return side == Side::Output ? gMac.curOutBand : gMac.curInBand;
}

QString EqEditorCore::channelStyle(int channel)
{
    // Toggle style of channels 1..16 in their channel colours.
    return QStringLiteral(
               "background-color:%1;color:%2;border-radius:2px;border-color:%3;border-width:1px;"
               "border-style: solid;")
        .arg(Theme::Surface, Theme::channelColour(channel), Theme::Panel);
}

void EqEditorCore::updateTexts()
{
    // Texts are reset only when gMac.var.language differs from the last one applied.
    if (lastLanguage == gMac.var.language)
        return;
    lastLanguage = gMac.var.language;
    ui.resetEq->setText(translateText(QStringLiteral("重置")));
    ui.geq->setText(translateText(QStringLiteral("图示")));
    ui.peq->setText(translateText(QStringLiteral("参量")));
    for (int i = 0; i < 5; ++i)
        ui.label[i]->setText(translateText(QString::fromUtf8(kLabelText[i])));
    // Keeps the bypass button's text in step with bypassState, as showBypassState does.
    ui.resetGain->setText(
        translateText(bypassState ? QStringLiteral("直通") : QStringLiteral("恢复")));
}

// Toggles of channels the amplifier does not have stay hidden.
bool EqEditorCore::toggleExists(int ch) const
{
    const int count = side == Side::Output ? Limits::outputsInUse() : Limits::inputsInUse();
    // Only these four counts limit the toggles. With 8 in use, channels 0..7 show and 8..15 hide.
    // Any other count shows all sixteen.
    if (count == 6 || count == 8 || count == 10 || count == 12)
        return ch < count;
    return true;
}

void EqEditorCore::showVariantToggles(bool hideFiveToEight)
{
    // Indices 4..7 are channels 5..8. They hide when asked to, or when toggleExists rules them
    // out.
    for (int ch = 4; ch < 8; ++ch)
        ui.toggle[ch]->setHidden(hideFiveToEight || !toggleExists(ch));
}

void EqEditorCore::showToggleStyles()
{
    for (int n = 0; n < 16; ++n)
        Theme::setSheet(ui.toggle[n], shown[n] ? channelStyle(n) : styleToggleOff);
}

void EqEditorCore::updateBypassButton()
{
    // A channel with gain offers Bypass, and one without offers Restore. The button is restyled
    // only when that state actually flips.
    const bool gain = side == Side::Output ? outEqHasGain(channel()) : inEqHasGain(channel());
    if (gain && !bypassState)
        showBypassState(true);
    else if (!gain && bypassState)
        showBypassState(false);
}

void EqEditorCore::showBypassState(bool offerBypass)
{
    bypassState = offerBypass;
    Theme::setSheet(ui.resetGain, offerBypass ? styleGreen : styleGrey);
    ui.resetGain->setText(
        translateText(offerBypass ? QStringLiteral("直通") : QStringLiteral("恢复")));
}

void EqEditorCore::showEqMode()
{
    const int mode = (side == Side::Output ? outEqIsGeq(channel()) : inEqIsGeq(channel())) ? 1 : 0;
    // Both icons are swapped together, so exactly one of GEQ and PEQ shows the pressed icon.
    if (mode == shownMode)
        return; // the icons only change with the mode
    shownMode = mode;
    ui.geq->setIcon(mode ? iconOn : iconOff);
    ui.peq->setIcon(mode ? iconOff : iconOn);
}

void EqEditorCore::updateBand(int band)
{
    // Bands run 0..30 (31 bands). Any other number is ignored.
    if (band >= 0 && band <= 30)
        hooks.updateBand(band);
}

void EqEditorCore::refreshBands()
{
    for (int b = 0; b <= 30; ++b)
        hooks.updateBand(b);
}

// setSelected is called for every band, true only for the given one.
void EqEditorCore::selectBand(int band)
{
    // Each band gets its final look once: the selected band's entries are
    // not re-styled to normal and back on every refresh.
    for (int b = 0; b <= 30; ++b)
        hooks.setSelected(b, b == band);
}

// Only a move re-points the selection. A change report names the band it
// wrote, and that may be an entry committing as the keyboard leaves it for
// another band, by key or by a press on the graph.
void EqEditorCore::bandReported(EqBandControlCore::Report type, int band)
{
    using Report = EqBandControlCore::Report;
    // Selected also restyles the bands. KeysToOutputs only moves the current band number, leaving
    // the looks as they are.
    if (type != Report::Selected && type != Report::KeysToOutputs)
        return;
    (side == Side::Output ? gMac.curOutBand : gMac.curInBand) = quint16(band);
    if (type == Report::Selected)
        selectBand(band);
}

void EqEditorCore::toggleChannel(int n)
{
    if (n < 1 || n > 16)
        return;
    const int ch = n - 1;
    // Flips the overlay of channel n. Toggle 3 is index 2, and it goes on, then off on the next
    // press.
    shown[ch] = !shown[ch];
    Theme::setSheet(ui.toggle[ch], shown[ch] ? channelStyle(ch) : styleToggleOff);
    hooks.setOverlay(ch, shown[ch]);
}

int EqEditorCore::confirm(const QString &text)
{
    mDialogACK->setMsg(MessageKind::Alarm, translateText(QStringLiteral("提示")),
                       translateText(text));
    // Callers act only on a result of 1; any other result cancels.
    return DialogRunner::exec(mDialogACK);
}

void EqEditorCore::resetClicked()
{
    if (confirm(QStringLiteral("是否重置均衡？")) != 1)
        return;
    // Reset first edits the channel, then re-derives the bypass offer, redraws all bands and
    // finally the curve.
    if (side == Side::Output)
        resetOutEq(channel());
    else
        resetInEq(channel());
    updateBypassButton();
    refreshBands();
    hooks.updateCurve();
}

void EqEditorCore::bypassClicked()
{
    const int ch = channel();
    // bypassState true means the button currently offers Bypass.
    if (bypassState) {
        if (confirm(QStringLiteral("确定直通所有均衡？")) != 1)
            return;
        if (side == Side::Output)
            bypassOutEq(ch);
        else
            bypassInEq(ch);
        refreshBands();
        hooks.updateCurve();
        // After a bypass the gains are gone, so the button goes straight to offering Restore
        // without re-reading the channel.
        showBypassState(false);
    } else {
        if (confirm(QStringLiteral("确定恢复所有均衡？")) != 1)
            return;
        if (side == Side::Output)
            restoreOutEq(ch);
        else
            restoreInEq(ch);
        refreshBands();
        hooks.updateCurve();
        // A restore may bring back gains or none at all, so the offer is re-derived from the
        // channel.
        updateBypassButton();
    }
}

void EqEditorCore::modeClicked(bool geq)
{
    const int ch = channel();
    const bool isGeq = side == Side::Output ? outEqIsGeq(ch) : inEqIsGeq(ch);
    // Pressing the button of the mode already active does nothing and asks nothing.
    if (isGeq == geq)
        return;
    const QString text = geq ? QStringLiteral("是否由参量均衡切换到图示均衡？（所有设置将会丢失）")
                             : QStringLiteral("是否由图示均衡切换到参量均衡？（所有设置将会丢失）");
    if (confirm(text) != 1)
        return;
    if (side == Side::Output)
        setOutEqMode(ch, geq);
    else
        setInEqMode(ch, geq);
    // The mode switch replaces the bands, so the icons, all bands, the selection look and the
    // curve are redone in that order.
    showEqMode();
    refreshBands();
    selectBand(selectedBand());
    hooks.updateCurve();
    // The factory bands are all at 0 dB: the button must not go on offering
    // Bypass over them, nor Restore over gains never bypassed.
    updateBypassButton();
}

void EqEditorCore::tick()
{
    // Called on each tick. With msgCountdown set to 20 in showMsg, the message hides on the 20th
    // tick. A countdown of 0 is never decremented.
    if (msgCountdown > 0 && --msgCountdown == 0)
        mDialogShowMsg->hide();
}

void EqEditorCore::showMsg(MessageKind type, const QString &title, const QString &text)
{
    mDialogShowMsg->setMsg(type, title, text);
    msgCountdown = 20;
    // A dialog result of 0 clears the countdown, so no later tick hides the box.
    if (DialogRunner::exec(mDialogShowMsg) == 0)
        msgCountdown = 0;
}
