#include "mixer/UIMMIX.h"
#include "common/Theme.h"
#include "ui_UIMMIX.h"

#include "common/IconCache.h"
#include "common/TextTable.h"
#include "device/edits/MixEdits.h"
#include "device/model/MacModel.h"
#include "mixer/UIMixItemI.h"

#include <QDebug>
#include <QIcon>
#include <QTimer>

namespace {

// Caption of each row (source id = row - 1), as text-table keys.
const char *const kRowCaption[UIMMIX::Rows] = {
    "高电平1",    "高电平2",      "高电平3",      "高电平4",      "低电平1",      "低电平2",
    "低电平3",    "低电平4",      "蓝牙左",       "蓝牙右",       "高电平11",     "高电平12",
    "高电平13",   "高电平14",     "高电平15",     "高电平16",     "低电平左",     "低电平右",
    "蓝牙左",     "蓝牙右",       "数字左",       "数字右",       "全景声前左",   "全景声前右",
    "全景声中置", "全景声左环绕", "全景声右环绕", "全景声左超低", "全景声右超低",
};

// Rows and columns the amplifier has: sources 0..9 on outputs 0..7; the
// second variant lacks sources 6, 7 and outputs 4..7.
constexpr int kUsedRows = 10;
constexpr int kUsedColumns = 8;
constexpr int kVariantRowFirst = 7; // rows 7, 8
constexpr int kVariantRowLast = 8;
constexpr int kVariantColFirst = 5; // columns 5..8
constexpr int kVariantColLast = 8;
// Cells of the variant columns that the refresh hides or shows; rows 11, 12
// stay out of sight through their row boxes.
constexpr int kVariantCellRows = 12;

// Each style names a border style: without one Qt paints a native, opaque
// push button under the transparent background.
const QString &plainStyle()
{
    static const QString s = Theme::transparentButton();
    return s;
}

const QString &headerStyle()
{
    static const QString s =
        QStringLiteral("background-color:%1;color:%2;border-width:0px;border-style:none;")
            .arg(Theme::Clear, Theme::lower(Theme::Border));
    return s;
}

const QString &highlightStyle()
{
    static const QString s =
        QStringLiteral("background-color:%1;color:%2;border-width:0px;border-style:none;")
            .arg(Theme::Clear, Theme::lower(Theme::Accent));
    return s;
}

} // namespace

UIMMIX::UIMMIX(QWidget *parent) : QWidget(parent), ui(new Ui::UIMMIX)
{
    ui->setupUi(this);

    // The form names every widget by the one rule of the matrix.
    QWidget *contents = ui->scrollAreaWidgetContents;
    for (int i = 1; i <= Rows; ++i) {
        QGroupBox *box = contents->findChild<QGroupBox *>(QStringLiteral("gbMixCh_%1").arg(i),
                                                          Qt::FindDirectChildrenOnly);
        Q_ASSERT(box);
        rowBox[i - 1] = box;
        rowLabel[i - 1] = box->findChild<QPushButton *>(QStringLiteral("btnMCH_%1").arg(i),
                                                        Qt::FindDirectChildrenOnly);
        for (int j = 1; j <= Columns; ++j)
            cell[i - 1][j - 1] = box->findChild<UIMixItemI *>(
                QStringLiteral("M%1_CH_%2").arg(i).arg(j), Qt::FindDirectChildrenOnly);
    }
    for (int j = 1; j <= Columns; ++j)
        header[j - 1] = ui->gbOutCh->findChild<QLabel *>(QStringLiteral("lbch_%1").arg(j),
                                                         Qt::FindDirectChildrenOnly);

    ui->gbCon->setStyleSheet(Theme::pageGroup());
    ui->scrollArea->setFrameShape(QFrame::NoFrame);
    ui->scrollAreaWidgetContents->setStyleSheet(plainStyle());

    // Built for a source choice the amplifier does not offer; kept out of sight.
    ui->btnOCSelect->hide();
    ui->lbCol->hide();

    for (int r = kUsedRows; r < Rows; ++r)
        rowBox[r]->hide();

    for (QPushButton *label : rowLabel)
        label->setStyleSheet(plainStyle());
    for (QLabel *h : header)
        h->setStyleSheet(headerStyle());
    ui->lbCol->setStyleSheet(plainStyle());
    ui->btnOCSelect->setStyleSheet(plainStyle());

    ui->btnOCSelect->setIcon(IconCache::icon(QStringLiteral(":/images/switchL.png")));
    ui->btnOCSelect->setIconSize(QSize(28, 14));

    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; ++c)
            cell[r][c]->setPos(c, r);

    for (int c = kUsedColumns; c < Columns; ++c) {
        header[c]->hide();
        for (int r = 0; r < Rows; ++r)
            cell[r][c]->hide();
    }

    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; ++c)
            connect(cell[r][c], SIGNAL(sendOpt(int, int)), this, SLOT(recOpt(int, int)));

    recOpt(0, 0);

    QTimer::singleShot(0, this, &UIMMIX::buildNextRow);
}

// The cells in use are made and styled ahead, one row per pass of the event
// loop once the window is up, so that the first switch to the page only
// shows them. Cells the page would not show are left to their first show.
void UIMMIX::buildNextRow()
{
    while (rowsBuilt < Rows && !rowBox[rowsBuilt]->isVisibleTo(this))
        ++rowsBuilt;
    if (rowsBuilt >= Rows)
        return;
    for (UIMixItemI *c : cell[rowsBuilt]) {
        if (c->isVisibleTo(this)) {
            c->build();
            c->ensurePolished();
        }
    }
    if (++rowsBuilt < Rows)
        QTimer::singleShot(0, this, &UIMMIX::buildNextRow);
}

UIMMIX::~UIMMIX() { delete ui; }

UIMixItemI *UIMMIX::cellAt(int ch, int id) const
{
    if (ch < 0 || ch >= Columns || id < 0 || id >= Rows)
        return nullptr;
    return cell[id][ch];
}

void UIMMIX::recOpt(int cch, int cid)
{
    gMac.curOutCh = quint16(cch);
    gMac.curMixCh = quint16(cid);
    qDebug() << "recUIMixItemI_UpdateChannelUI outCh:" << cch << ",mixCh:" << cid;
    moveHighlight();
}

// The highlight shows the global selection, which the key walk starts from.
void UIMMIX::moveHighlight()
{
    if (gMac.curOutCh == lastOutCh && gMac.curMixCh == lastMixCh)
        return;
    lastOutCh = gMac.curOutCh;
    lastMixCh = gMac.curMixCh;
    selectCell(gMac.curOutCh, gMac.curMixCh);
    highlightLabels();
}

void UIMMIX::selectCell(int ch, int id)
{
    for (auto &row : cell)
        for (UIMixItemI *c : row)
            c->setSelected(false);
    UIMixItemI *target = cellAt(ch, id);
    if (!target)
        return;
    target->setSelected(true);
    if (target->isVisible())
        ui->scrollArea->ensureWidgetVisible(target, 0, 0);
}

void UIMMIX::highlightLabels()
{
    for (int r = 0; r < Rows; ++r)
        Theme::setSheet(rowLabel[r], r == gMac.curMixCh ? highlightStyle() : plainStyle());
    for (int c = 0; c < Columns; ++c)
        Theme::setSheet(header[c], c == gMac.curOutCh ? highlightStyle() : headerStyle());
}

void UIMMIX::updateOCSelect()
{
    const bool optical = MixEdits::ocSelectOptical();
    // The captions follow the language even when the choice is unchanged.
    ui->lbCol->setText(translateText(optical ? QStringLiteral("光纤") : QStringLiteral("同轴")));
    if (ocKnown && optical == ocShown)
        return;
    ocKnown = true;
    ocShown = optical;
    ui->btnOCSelect->setIcon(IconCache::icon(optical ? QStringLiteral(":/images/switchR.png")
                                                     : QStringLiteral(":/images/switchL.png")));
}

void UIMMIX::on_btnOCSelect_clicked()
{
    qDebug() << "on_btnOCSelect_clicked";
    MixEdits::toggleOcSelect();
    updateOCSelect();
}

void UIMMIX::updateUI()
{
    const bool hidden = gMac.deviceVariant != 0;
    for (int r = kVariantRowFirst; r <= kVariantRowLast; ++r)
        rowBox[r - 1]->setHidden(hidden);
    for (int c = kVariantColFirst; c <= kVariantColLast; ++c) {
        header[c - 1]->setHidden(hidden);
        for (int r = 0; r < kVariantCellRows; ++r)
            cell[r][c - 1]->setHidden(hidden);
    }

    updateOCSelect();

    for (auto &row : cell)
        for (UIMixItemI *c : row)
            c->updateUI();

    const int language = gMac.var.language;
    if (language != lastLanguage) {
        lastLanguage = language;
        for (int r = 0; r < Rows; ++r)
            rowLabel[r]->setText(translateText(QString::fromUtf8(kRowCaption[r])));
    }

    moveHighlight();
}
