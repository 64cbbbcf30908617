/*
 * Edits per-output mix levels as a matrix of cells, one per output and source, with the columns
 * cut down to the model's output count. Cells report clicks through sendOpt, and recOpt keeps
 * exactly one cell selected. The two preset buttons write a whole preset through MixSettingsEdits
 * and then redraw from the model with updateUI. Captions are re-translated only when the language
 * changes, and fitCaptions then widens them from the form's recorded places.
 */
#include "unshown/DialogMixCh.h"

#include "common/Theme.h"
#include "ui_DialogMixCh.h"

#include "common/TextFit.h"
#include "common/TextTable.h"
#include "device/edits/MixSettingsEdits.h"
#include "device/model/MacModel.h"
#include "unshown/UIMixChItem.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace {

// Row captions indexed by source; translated on each language change and written to the buttons
// btnMCH_1 to btnMCH_10.
const char *const kSourceCaption[DialogMixCh::Sources] = {
    "高电平1",  "高电平2", "高电平3", "高电平4",  "低电平左",
    "低电平右", "蓝牙左",  "蓝牙右",  "播放器左", "播放器右",
};

} // namespace

DialogMixCh::DialogMixCh(QWidget *parent) : QDialog(parent), ui(new Ui::DialogMixCh)
{
    ui->setupUi(this);
    setWindowTitle(translateText(QStringLiteral("合频设置")));
    // A plain dialog window: the platform's frame and title bar.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowFlags(Qt::Dialog);
    // Fixed at whatever size the form gives the dialog.
    setFixedSize(size());

    // Both styles are built once and swapped between the two preset buttons on each click.
    styleOn = Theme::choiceButton(true);
    styleOff = Theme::choiceButton(false);
    ui->btnA->setStyleSheet(styleOn);
    ui->btnN->setStyleSheet(styleOff);
    ui->scrollArea->setStyleSheet(Theme::transparent());

    for (int c = 0; c < Outputs; ++c)
        for (int k = 0; k < Sources; ++k) {
            // Cells are found by object name with source first, e.g. output index 2 and source
            // index 1 give "M2_CH_3". Q_ASSERT checks this only in debug builds.
            UIMixChItem *cell =
                findChild<UIMixChItem *>(QStringLiteral("M%1_CH_%2").arg(k + 1).arg(c + 1));
            Q_ASSERT(cell);
            cells[c][k] = cell;
            cell->setPos(c, k);
        }

    // Hidden columns are never shown again, and updateUI skips them.
    shownColumns = columnsFor(gMac.OutMaxCh);
    for (int c = shownColumns; c < Outputs; ++c) {
        for (int k = 0; k < Sources; ++k)
            cells[c][k]->hide();
        if (QLabel *label = findChild<QLabel *>(QStringLiteral("lbch_%1").arg(c + 1)))
            label->hide();
    }

    for (int c = 0; c < Outputs; ++c)
        for (int k = 0; k < Sources; ++k)
            connect(cells[c][k], &UIMixChItem::sendOpt, this, &DialogMixCh::recOpt);

    // Form sizes recorded before any fitting, so each fit starts from the form and repeated
    // language changes do not keep widening.
    headerWidth = ui->btnMCH_1->width();
    presetPlaces[0] = ui->btnA->geometry();
    presetPlaces[1] = ui->btnN->geometry();
    matrixPlace = ui->scrollArea->geometry();

    // Return in a cell's field commits that cell only.
    for (QPushButton *b : {ui->btnA, ui->btnN}) {
        b->setDefault(false);
        b->setAutoDefault(false);
    }
}

DialogMixCh::~DialogMixCh() { delete ui; }

int DialogMixCh::columnsFor(int outMax)
{
    if (outMax >= 16)
        return 16;
    if (outMax >= 12)
        return 12;
    if (outMax >= 10)
        return 10;
    if (outMax >= 8)
        return 8;
    return 6;
}

UIMixChItem *DialogMixCh::cellAt(int ch, int id) const
{
    if (ch < 0 || ch >= Outputs || id < 0 || id >= Sources)
        return nullptr;
    return cells[ch][id];
}

// lastLanguage starts at 255, so the first call sets the captions unless the model's language is
// itself 255.
void DialogMixCh::updateUI()
{
    for (int c = 0; c < shownColumns; ++c)
        for (int k = 0; k < Sources; ++k)
            cells[c][k]->updateUI();

    const int language = gMac.var.language;
    if (language == lastLanguage)
        return;
    lastLanguage = language;
    for (int k = 0; k < Sources; ++k)
        if (auto *b = findChild<QPushButton *>(QStringLiteral("btnMCH_%1").arg(k + 1)))
            b->setText(translateText(QString::fromUtf8(kSourceCaption[k])));
    ui->btnN->setText(translateText(QStringLiteral("被动输入")));
    ui->btnA->setText(translateText(QStringLiteral("主动输入")));
    setWindowTitle(translateText(QStringLiteral("合频设置")));
    fitCaptions();
}

void DialogMixCh::fitCaptions()
{
    // The row headers share one width, the form's unless a caption needs
    // more; the matrix beside them gives way, as it scrolls anyway.
    QPushButton *headers[Sources];
    // Example: form header width 80 and a widest caption of 100 give all headers 100, and the
    // matrix's left edge moves 20 to the right.
    int width = headerWidth;
    for (int k = 0; k < Sources; ++k) {
        headers[k] = findChild<QPushButton *>(QStringLiteral("btnMCH_%1").arg(k + 1));
        width = qMax(width, captionWidth(headers[k]));
    }
    for (QPushButton *b : headers)
        b->resize(width, b->height());
    QRect matrix = matrixPlace;
    matrix.setLeft(matrixPlace.left() + width - headerWidth);
    ui->scrollArea->setGeometry(matrix);
    // A preset button widens about its centre.
    QPushButton *const presets[2] = {ui->btnA, ui->btnN};
    for (int i = 0; i < 2; ++i) {
        QRect place = presetPlaces[i];
        // Example: place 90 wide and caption 101 give grow 11, adjusted by -5 on the left and +6
        // on the right, so the button is 101 wide around the same centre.
        const int grow = qMax(0, captionWidth(presets[i]) - place.width());
        place.adjust(-grow / 2, 0, grow - grow / 2, 0);
        presets[i]->setGeometry(place);
    }
}

void DialogMixCh::recOpt(int cch, int cid)
{
    // A repeated click on the selected cell does nothing. The 255 start values make the first
    // click always go through.
    if (cch == selCh && cid == selId)
        return;
    selCh = cch;
    selId = cid;
    for (int c = 0; c < Outputs; ++c)
        for (int k = 0; k < Sources; ++k)
            cells[c][k]->setSelected(false);
    // A pair outside the matrix still clears every selection.
    if (UIMixChItem *cell = cellAt(cch, cid))
        cell->setSelected(true);
}

void DialogMixCh::on_btnA_clicked()
{
    ui->btnA->setStyleSheet(styleOn);
    ui->btnN->setStyleSheet(styleOff);
    // Preset 0 is written to the model; updateUI then redraws the cells from it.
    MixSettingsEdits::applyPreset(0);
    updateUI();
}

void DialogMixCh::on_btnN_clicked()
{
    ui->btnN->setStyleSheet(styleOn);
    ui->btnA->setStyleSheet(styleOff);
    // Passive preset uses MixSettingsEdits::LevelMax as its value.
    MixSettingsEdits::applyPreset(MixSettingsEdits::LevelMax);
    updateUI();
}
