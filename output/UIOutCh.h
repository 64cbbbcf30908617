#pragma once

#include "output/UIOutChItem.h"

#include <QWidget>

namespace Ui {
class UIOutCh;
}

// The row of sixteen output strips (eight in use, four on the second device
// variant). Keeps one strip showing the selected output, highlights its
// linked partner and turns strip reports into refreshes and host notices.
class UIOutCh : public QWidget {
    Q_OBJECT

public:
    explicit UIOutCh(QWidget *parent = nullptr);
    ~UIOutCh() override;

    void updateUI();
    void updateVolume();
    void updateDelay();
    void updateLed();
    void updateSelection();
    void selectStrip(int ch);
    void highlightLinkPartner(int ch);

    UIOutChItem *strip(int ch) const;

signals:
    void sendUIOutCh_Signals_Fun_UpdateChannelUI();
    void sendUIOutCh_Signals_Fun_UpdateChannelData();

public slots:
    void RecOutItem_singals_Update(UIOutChItem::Report type, int ch);

private:
    Ui::UIOutCh *ui;
    UIOutChItem *strips[16];
};
