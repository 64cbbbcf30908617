#include "unshown/DialogMixI.h"

#include "common/Theme.h"
#include "ui_DialogMixI.h"

#include "common/TextFit.h"
#include "common/TextTable.h"
#include "device/model/MacModel.h"
#include "mixer/UIMixItemI.h"

#include <QLayout>
#include <QPushButton>

namespace {

const char *const kRowCaption[DialogMixI::Rows] = {
    "高电平1", "高电平2", "高电平3", "高电平4",  "高电平5", "高电平6",
    "高电平7", "高电平8", "高电平9", "高电平10", "蓝牙左",  "蓝牙右",
};

// The form's width of the row captions.
constexpr int kRowCaptionWidth = 87;

} // namespace

DialogMixI::DialogMixI(QWidget *parent) : QDialog(parent), ui(new Ui::DialogMixI)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    ui->titleBar->setTitle(translateText(QStringLiteral("合频设置")));
    ui->titleBar->setMaxButtonHidden(false);
    ui->titleBar->setMinButtonHidden(false);
    setStyleSheet(Theme::window());
    ui->gbCon->setStyleSheet(Theme::content());

    for (int c = 0; c < Columns; ++c)
        for (int r = 0; r < Rows; ++r) {
            UIMixItemI *cell =
                findChild<UIMixItemI *>(QStringLiteral("M%1_CH_%2").arg(r + 1).arg(c + 1));
            Q_ASSERT(cell);
            cells[c][r] = cell;
            cell->setPos(c, r);
        }
    for (int c = 0; c < Columns; ++c)
        for (int r = 0; r < Rows; ++r)
            connect(cells[c][r], &UIMixItemI::sendOpt, this, &DialogMixI::recOpt);
    fitToCaptions();
    recOpt(0, 0);
}

DialogMixI::~DialogMixI() { delete ui; }

UIMixItemI *DialogMixI::cellAt(int ch, int id) const
{
    if (ch < 0 || ch >= Columns || id < 0 || id >= Rows)
        return nullptr;
    return cells[ch][id];
}

void DialogMixI::updateUI()
{
    for (int c = 0; c < Columns; ++c)
        for (int r = 0; r < Rows; ++r)
            cells[c][r]->updateUI();

    const int language = gMac.var.language;
    if (language == lastLanguage)
        return;
    lastLanguage = language;
    for (int r = 0; r < Rows; ++r)
        if (auto *b = findChild<QPushButton *>(QStringLiteral("btnMCH_%1").arg(r + 1)))
            b->setText(translateText(QString::fromUtf8(kRowCaption[r])));
    ui->titleBar->setTitle(translateText(QStringLiteral("合频设置")));
    fitToCaptions();
}

void DialogMixI::fitToCaptions()
{
    // A row caption widens its column when its text needs more than the
    // form's width, and the dialog grows with it.
    for (int r = 0; r < Rows; ++r)
        if (auto *b = findChild<QPushButton *>(QStringLiteral("btnMCH_%1").arg(r + 1)))
            b->setMinimumWidth(qMax(kRowCaptionWidth, captionWidth(b)));
    layout()->activate();
    setFixedSize(QSize(1046, 497).expandedTo(minimumSizeHint()));
}

// The constructor highlights a cell while the dialog is hidden, before the
// cells have made their fields; a shown dialog gives that field the focus.
void DialogMixI::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Return in a field commits that cell only: no button, the switch beside
    // the focused field least of all, may take it as the default one. The
    // cells' switches exist from their first showing on.
    for (QPushButton *b : findChildren<QPushButton *>()) {
        b->setDefault(false);
        b->setAutoDefault(false);
    }
    if (UIMixItemI *cell = cellAt(selCh, selId))
        cell->setSelected(true);
}

void DialogMixI::recOpt(int cch, int cid)
{
    if (cch == selCh && cid == selId)
        return;
    selCh = cch;
    selId = cid;
    for (int c = 0; c < Columns; ++c)
        for (int r = 0; r < Rows; ++r)
            cells[c][r]->setSelected(false);
    if (UIMixItemI *cell = cellAt(cch, cid))
        cell->setSelected(true);
}
