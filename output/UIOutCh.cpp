/*
 * Panel of 16 output strips that keeps gMac.curOutCh and the strip highlights in step. The strips
 * are bound to channels 0 to 15 at construction, and 8 to 15 are hidden. In the second device
 * variant, each updateUI also hides 4 to 7. Every strip reports through RecOutItem_singals_Update,
 * which for most report types makes the reporting output current, redraws the selection or the
 * other strips, and may pass the change on through the panel's own signals. The other update
 * methods hand one refresh to all 16 strips.
 */
#include "output/UIOutCh.h"

#include "common/Theme.h"
#include "device/model/MacModel.h"
#include "output/UIOutChItem.h"
#include "ui_UIOutCh.h"

UIOutCh::UIOutCh(QWidget *parent) : QWidget(parent), ui(new Ui::UIOutCh)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(Theme::roundedPanel());
    // Listed in channel order, so strips[i] is lyCH(i+1) and shows output i.
    UIOutChItem *const all[16] = {ui->lyCH1,  ui->lyCH2,  ui->lyCH3,  ui->lyCH4,
                                  ui->lyCH5,  ui->lyCH6,  ui->lyCH7,  ui->lyCH8,
                                  ui->lyCH9,  ui->lyCH10, ui->lyCH11, ui->lyCH12,
                                  ui->lyCH13, ui->lyCH14, ui->lyCH15, ui->lyCH16};
    for (int i = 0; i < 16; ++i) {
        strips[i] = all[i];
        strips[i]->setChannel(i);
    }
    for (int i = 8; i < 16; ++i)
        strips[i]->hide();
    for (UIOutChItem *s : strips)
        connect(s, SIGNAL(sendOutItem_singals_Update(UIOutChItem::Report, int)), this,
                SLOT(RecOutItem_singals_Update(UIOutChItem::Report, int)));
}

UIOutCh::~UIOutCh() { delete ui; }

// Returns nullptr outside 0 to 15, so selectStrip and highlightLinkPartner do nothing for an
// out-of-range channel.
UIOutChItem *UIOutCh::strip(int ch) const { return ch >= 0 && ch < 16 ? strips[ch] : nullptr; }

void UIOutCh::updateUI()
{
    const bool variant = gMac.deviceVariant != 0;
    // Indices 4 to 7 are hidden in the second variant and shown again otherwise. Strips 8 to 15
    // stay as the constructor left them.
    for (int i = 4; i < 8; ++i)
        strips[i]->setVisible(!variant);
    for (UIOutChItem *s : strips)
        s->updateUI();
    updateSelection();
}

void UIOutCh::updateVolume()
{
    for (UIOutChItem *s : strips)
        s->updateVolume();
}

void UIOutCh::updateDelay()
{
    for (UIOutChItem *s : strips)
        s->updateDelay();
}

void UIOutCh::updateLed()
{
    for (UIOutChItem *s : strips)
        s->updateLed();
}

void UIOutCh::updateSelection()
{
    // One pass with the end state of each strip, so the selected strip is
    // not first cleared and then styled again.
    const int cur = gMac.curOutCh;
    for (int i = 0; i < 16; ++i)
        if (i != cur)
            strips[i]->setSelected(false);
    selectStrip(cur);
    // cur < 16 keeps the linkArr index in range. The partner is highlighted only while linking is
    // on and the current output is linked.
    if (gMac.outLinkOn && cur < 16 && gMac.linkArr[cur].linked)
        highlightLinkPartner(gMac.linkArr[cur].partner);
}

void UIOutCh::selectStrip(int ch)
{
    if (UIOutChItem *s = strip(ch))
        s->setSelected(true);
}

void UIOutCh::highlightLinkPartner(int ch)
{
    if (UIOutChItem *s = strip(ch))
        s->setLinkHighlight(true);
}

void UIOutCh::RecOutItem_singals_Update(UIOutChItem::Report type, int ch)
{
    // Reports for a channel outside 0 to 15 are dropped before any state changes.
    if (ch < 0 || ch > 15)
        return;
    switch (type) {
    case UIOutChItem::Report::SpeakerType:
        gMac.curOutCh = quint16(ch);
        updateSelection();
        // The reporting strip, now current, is skipped, and every other strip redraws.
        for (int i = 0; i < 16; ++i)
            if (i != gMac.curOutCh)
                strips[i]->updateUI();
        emit sendUIOutCh_Signals_Fun_UpdateChannelData();
        break;
    case UIOutChItem::Report::Used:
        gMac.curOutCh = quint16(ch);
        updateSelection();
        emit sendUIOutCh_Signals_Fun_UpdateChannelUI();
        break;
    case UIOutChItem::Report::DelayUnit:
        gMac.curOutCh = quint16(ch);
        // The delay of every strip except the reporting one is redrawn.
        for (int i = 0; i < 16; ++i)
            if (i != gMac.curOutCh)
                strips[i]->updateDelay();
        break;
    case UIOutChItem::Report::SyncedVolumes:
        // Only the volumes move: a commit that ran when the focus left this
        // strip must not take the selection back from the output just chosen.
        for (int i = 0; i < 16; ++i)
            if (i != ch)
                strips[i]->updateVolume();
        break;
    // Any other report only makes its strip the current output, with no redraw.
    default: gMac.curOutCh = quint16(ch); break;
    }
}
