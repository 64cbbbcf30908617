/*
 * Drives one output's row in the output-settings dialog: a channel button, a phase button and a
 * volume field, all reading and writing the per-row values that SpeakerPositionEdits keeps for
 * m_ch. m_ch starts at 0, and every refresh and edit targets it, so setChannel must bind the row
 * before it is useful. Each edit goes through the edits namespace first. The row then redraws and
 * signals its channel to the host. The volume is typed and committed with Return, or stepped by
 * the wheel, through one EntryGroup built in setUpEntry.
 */
#include "unshown/UIOSCH.h"

#include "common/EntryGroup.h"
#include "common/TextTable.h"
#include "common/Theme.h"
#include "device/edits/SpeakerPositionEdits.h"
#include "ui_UIOSCH.h"

#include <QWheelEvent>

namespace E = SpeakerPositionEdits;

UIOSCH::UIOSCH(QWidget *parent) : QWidget(parent), ui(new Ui::UIOSCH)
{
    ui->setupUi(this);
    m_selectedStyle = Theme::choiceButton(true);
    m_normalStyle = Theme::choiceButton(false);
    ui->btnCh->setStyleSheet(m_normalStyle);
    ui->leVol->setAlignment(Qt::AlignCenter);
    ui->leVol->setContextMenuPolicy(Qt::NoContextMenu);
    // Called after setupUi because the entry group needs ui->leVol to exist.
    setUpEntry();
    // Until setChannel runs, these refreshes show channel 0.
    updatePhase();
    updateVolume();
}

UIOSCH::~UIOSCH() { delete ui; }

void UIOSCH::setChannel(int ch)
{
    m_ch = ch;
    // The caption is one-based: channel index 2 shows CH-3.
    ui->btnCh->setText(QString::asprintf("CH-%d", ch + 1));
    updatePhase();
    updateVolume();
}

void UIOSCH::setSelected(bool selected)
{
    ui->btnCh->setStyleSheet(selected ? m_selectedStyle : m_normalStyle);
}

void UIOSCH::updateUI()
{
    updatePhase();
    updateVolume();
}

void UIOSCH::updatePhase()
{
    const bool inv = E::rowInverted(m_ch);
    ui->btnPhase->setText(translateText(inv ? QStringLiteral("反相") : QStringLiteral("正相")));
    ui->btnPhase->setStyleSheet(
        QStringLiteral(
            "background-color:%1;border-color: %2;border-width:1px;border-style: solid;color:%3;")
            .arg(Theme::ValueBox, Theme::BoxBorder,
                 inv ? Theme::PhaseInverted : Theme::PhaseNormal));
}

void UIOSCH::updateVolume()
{
    // The field's signals are held back while the text is replaced, so a refresh is not taken as
    // typing.
    const QSignalBlocker block(ui->leVol);
    ui->leVol->setText(QString::asprintf("%ddB", E::rowVolumeDb(m_ch)));
}

void UIOSCH::on_btnPhase_clicked()
{
    E::toggleRowPolarity(m_ch);
    updatePhase();
    emit send_Signals_Fun_PhaseChange(m_ch);
}

void UIOSCH::on_btnCh_clicked()
{
    // This row highlights only itself; it clears no other row.
    setSelected(true);
    emit send_Signals_Fun_ChannelChange(m_ch);
}

// The volume is typed with Return only: a focus loss keeps the typing, the
// keys and a press are the entry's own. The wheel steps it.
void UIOSCH::setUpEntry()
{
    EntryGroup::Options o;
    o.keysAllowed = [] { return false; };
    o.pressSkipped = [] { return true; };
    o.focusOutCommits = [] { return false; };
    o.zeroWheel = EntryGroup::ZeroWheel::StepDown;
    volumeEntry.reset(new EntryGroup(o));
    EntryGroup::Field f;
    f.entry = ui->leVol;
    // If enterRowVolume rejects the text, the typing stays in the field and nothing is emitted. An
    // accepted value is redrawn in the "<n>dB" form and the channel signal goes out.
    f.commit = [this](bool) {
        if (!E::enterRowVolume(m_ch, ui->leVol->text()))
            return;
        updateVolume();
        emit send_Signals_Fun_ChannelChange(m_ch);
    };
    // Unlike commit, a step emits the volume signal, and it does so before the field is redrawn.
    f.step = [this](bool up) {
        E::stepRowVolume(m_ch, up);
        emit send_Signals_Fun_VolChange(m_ch);
        updateVolume();
    };
    volumeEntry->add(f);
}

// Wheel turns anywhere over the row, not only over the field, are handed to the entry group
// instead of QWidget's default handling.
void UIOSCH::wheelEvent(QWheelEvent *event) { volumeEntry->wheel(event); }
