/*
 * Drives the widgets of one EQ band: index label, frequency, Q and gain entries, gain slider and
 * reset button, for the side and channel that the target names. Values are read from the model
 * through eqBand. Changes go through the named edits; each one is followed by a refresh of the
 * changed column and a Report through sendUpdate. Columns are numbered 1 frequency, 2 Q, 3 gain,
 * and shown[] and itemFocus use the same numbers. When the target claims keys, the band accepts
 * keys only while focusOwner is PAGE_FUN_EQ. setUp builds the entry group, and wheel needs that
 * group.
 */
#include "eq/EqBandControlCore.h"

#include "common/EntryGroup.h"
#include "common/IconCache.h"
#include "common/Theme.h"
#include "device/edits/EqBandEdit.h"
#include "device/edits/EqEdits.h"
#include "device/model/MacModel.h"

#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

namespace {

// Log prefix for each column; slot 0 is never printed because textEdited ignores column 0.
const char *const kEditedLog[4] = {"", "leF_textChanged:", "leQ_textChanged:", "leG_textChanged:"};

} // namespace

EqBandControlCore::EqBandControlCore(const Target &target, const Widgets &widgets)
    : target(target), ui(widgets)
{
    qRegisterMetaType<Report>(); // known by name to queued connections and signal spies
    iconZero = IconCache::icon(QStringLiteral(":/images/eq_reset_normal1.png"));
    iconSet = IconCache::icon(QStringLiteral(":/images/eq_reset_press1.png"));
    styleSelected =
        QStringLiteral("color: %1;background-color:%2;").arg(Theme::BandChosen, Theme::ClearWhite);
    styleNormal =
        QStringLiteral("color:%1;background-color:%2;").arg(Theme::Muted, Theme::ClearWhite);
    styleFixed =
        QStringLiteral("color: %1;background-color:%2;").arg(Theme::BandFixed, Theme::ClearWhite);
}

EqBandControlCore::~EqBandControlCore() = default;

void EqBandControlCore::setUp(QWidget *host)
{
    hostWidget = host;
    // The entry point size follows the screen scale.
    QFont font(QStringLiteral("Microsoft YaHei"), EqBandEdit::entryPointSize(gMac.screenScale), 10);
    ui.id->setFont(font);
    ui.freq->setFont(font);
    ui.q->setFont(font);
    ui.gain->setFont(font);

    ui.freq->setMaxLength(5);
    ui.q->setMaxLength(6);
    ui.gain->setMaxLength(5);
    for (QLineEdit *le : {ui.freq, ui.q, ui.gain}) {
        le->setContextMenuPolicy(Qt::NoContextMenu);
        le->setFrame(false); // five digits fit the narrow column
    }

    setUpEntries();

    ui.slider->setStyleSheet(Theme::verticalSlider());
    // The slider shows raw gain minus gainMin. With gainMin 480 and span 240, raw 600 (0 dB) sits
    // at slider 120 and the range covers raw 480..720.
    ui.slider->setRange(0, *target.gainSpan);
    ui.slider->setSingleStep(1);
    ui.slider->setPageStep(1);

    host->setMouseTracking(true);
}

EqBand EqBandControlCore::band() const { return eqBand(target.side, target.channel(), bandIndex); }

// Graphic EQ: frequency and Q are fixed.
bool EqBandControlCore::geqMode() const { return eqIsGeq(target.side, target.channel()); }

void EqBandControlCore::takeKeys()
{
    // Sides that do not claim keys leave focusOwner alone.
    if (target.claimsKeys)
        gMac.focusOwner = PAGE_FUN_EQ;
}

bool EqBandControlCore::hasKeys() const
{
    // A side that claims no keys always has them.
    return !target.claimsKeys || gMac.focusOwner == PAGE_FUN_EQ;
}

void EqBandControlCore::announceSelection()
{
    // Selected is reported only when the band is not already the selected one, or when there is no
    // selection to check.
    if (!target.selectedBand || *target.selectedBand != bandIndex)
        sendUpdate(Report::Selected, bandIndex);
}

void EqBandControlCore::setIndex(int band)
{
    // Clamped to the 31 bands; the label is 1-based, so -3 shows "1" and 40 shows "31".
    bandIndex = std::max(0, std::min(band, 30));
    ui.id->setText(QString::number(bandIndex + 1));
}

// Each entry remembers the value it shows, so that a refresh of an unchanged
// band (the editor refreshes all bands on every drag step) sets no text.
// Typing forgets it: the next refresh then shows the model again.
void EqBandControlCore::showFreq()
{
    const int freq = band().freq;
    if (freq == shown[1])
        return;
    shown[1] = freq;
    // Blocked so that setText does not reach textEdited, which would clear shown[1] again.
    const QSignalBlocker block(ui.freq);
    ui.freq->setText(EqBandEdit::freqText(freq));
}

void EqBandControlCore::showQ()
{
    const int q = band().q;
    if (q == shown[2])
        return;
    shown[2] = q;
    const QSignalBlocker block(ui.q);
    ui.q->setText(EqBandEdit::qText(q));
}

void EqBandControlCore::showGainView()
{
    const int raw = band().gain;
    if (raw != shown[3]) {
        shown[3] = raw;
        const QSignalBlocker block(ui.gain);
        ui.gain->setText(EqBandEdit::gainText(raw));
    }
    {
        // The slider is set on every refresh; its signals are blocked so the value does not feed
        // back into an edit.
        const QSignalBlocker block(ui.slider);
        ui.slider->setValue(raw - *target.gainMin);
    }
    // The reset icon is 0 at raw 600 (0 dB) and 1 otherwise, and is replaced only when that choice
    // changes.
    const int icon = raw == 600 ? 0 : 1;
    if (icon != shownIcon) {
        shownIcon = icon;
        ui.reset->setIcon(icon == 0 ? iconZero : iconSet);
    }
}

void EqBandControlCore::showColumn(int column)
{
    // Any column other than 1 or 2 shows the gain.
    if (column == 1)
        showFreq();
    else if (column == 2)
        showQ();
    else
        showGainView();
}

QLineEdit *EqBandControlCore::entry(int column) const
{
    return column == 1 ? ui.freq : column == 2 ? ui.q : ui.gain;
}

void EqBandControlCore::updateUI()
{
    showQ();
    showGainView();
    showFreq();
}

void EqBandControlCore::setSelected(bool selected)
{
    qint32 &focus = *target.itemFocus;
    // In a graphic EQ only the gain can be chosen, so selecting the band always moves itemFocus to
    // column 3.
    if (geqMode()) {
        Theme::setSheet(ui.freq, styleFixed);
        Theme::setSheet(ui.q, styleFixed);
        if (selected) {
            Theme::setSheet(ui.gain, styleSelected);
            focus = 3;
            if (mayTakeFocus())
                ui.gain->setFocus();
        } else {
            Theme::setSheet(ui.gain, styleNormal);
        }
        return;
    }
    const QString &style = selected ? styleSelected : styleNormal;
    Theme::setSheet(ui.freq, style);
    Theme::setSheet(ui.q, style);
    Theme::setSheet(ui.gain, style);
    if (!selected)
        return;
    // A remembered focus outside 1..3 falls back to the gain entry.
    if (focus < 1 || focus > 3)
        focus = 3;
    if (mayTakeFocus())
        entry(focus)->setFocus();
}

// A control that is not on screen never takes the keyboard.
bool EqBandControlCore::mayTakeFocus() const
{
    // False until setUp has stored the host.
    return hasKeys() && hostWidget && hostWidget->isVisible();
}

void EqBandControlCore::changed(int column)
{
    showColumn(column);
    // The model is shown first, so listeners of the report read the stored value.
    sendUpdate(Report(column), bandIndex);
}

void EqBandControlCore::commit(int column)
{
    takeKeys();
    if (column != 3 && geqMode()) {
        // Typed frequency or Q text is dropped and the stored value is shown again.
        showColumn(column); // a graphic EQ keeps its frequency and Q
        return;
    }
    const QString text = entry(column)->text();
    // The text is parsed and stored by the edit, then the column is re-shown from the model, which
    // may differ from what was typed.
    commitEqBandText(target.side, target.channel(), bandIndex, column, text);
    changed(column);
}

void EqBandControlCore::textEdited(int column, const QString &text)
{
    if (column < 1 || column > 3)
        return;
    qDebug().noquote() << kEditedLog[column] << text;
    // With -1 the next refresh sets the text even if the model did not change, replacing unsaved
    // typing.
    shown[column] = -1;
}

void EqBandControlCore::stepColumn(int column, bool up)
{
    // Outside columns 1..3, or on the frequency or Q of a graphic EQ, a step does nothing.
    if (column < 1 || column > 3 || (column != 3 && geqMode()))
        return;
    if (column != 1)
        takeKeys(); // a frequency step leaves focusOwner alone
    stepEqBand(target.side, target.channel(), bandIndex, column, up);
    changed(column);
}

void EqBandControlCore::sliderMoved(int value)
{
    takeKeys();
    setEqBandSlider(target.side, target.channel(), bandIndex, value);
    // Only the gain view is refreshed; announceSelection follows so the band becomes the selected
    // one before the gain report goes out.
    showGainView();
    announceSelection();
    sendUpdate(Report::Gain, bandIndex);
}

void EqBandControlCore::resetClicked()
{
    takeKeys();
    // Toggles the band's gain through toggleEqBandZero; column 3 refresh also updates the reset
    // icon.
    toggleEqBandZero(target.side, target.channel(), bandIndex);
    changed(3);
}

// Frequency, Q and gain: keys wait for the EQ page's focusOwner (when the
// side claims it); a graphic EQ fixes frequency and Q; a focus loss without
// the keys shows the stored value instead of storing.
void EqBandControlCore::setUpEntries()
{
    EntryGroup::Options o;
    // The same predicate decides whether keys act and whether losing focus stores the text.
    o.keysAllowed = [this] { return hasKeys(); };
    o.keysRefused = [] { qDebug().noquote() << "Not in PAGE_FUN_EQ!->" << gMac.focusOwner; };
    o.sideKeys = EntryGroup::SideKeys::Move;
    o.moveSideways = [this](bool right) { moveSideways(right); };
    o.focusOutCommits = o.keysAllowed;
    entries.reset(new EntryGroup(o, target.itemFocus));
    for (int column = 1; column <= 3; ++column) {
        EntryGroup::Field f;
        f.entry = entry(column);
        f.id = column;
        f.step = [this, column](bool up) { stepColumn(column, up); };
        f.commit = [this, column](bool) { commit(column); };
        f.show = [this, column] { showColumn(column); };
        f.typed = [this, column](const QString &text) { textEdited(column, text); };
        // Only frequency and Q are fixed in a graphic EQ; the gain entry never is.
        if (column != 3)
            f.fixed = [this] { return geqMode(); };
        f.chosen = [this] { announceSelection(); };
        f.focused = [this] { takeKeys(); };
        entries->add(f);
    }
}

// Needs the entry group that setUp creates.
void EqBandControlCore::wheel(QWheelEvent *event) { entries->wheel(event); }
