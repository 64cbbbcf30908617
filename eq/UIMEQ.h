#pragma once

#include "output/UIOutHLFilter.h"

#include <QWidget>

namespace Ui {
class UIMEQ;
}
class UIEQ;
class UIOutCh;

// Output EQ page: the crossover panel, the output EQ editor and the row of
// output strips, with the relays that keep them showing the same output.
class UIMEQ : public QWidget {
    Q_OBJECT

public:
    explicit UIMEQ(QWidget *parent = nullptr);
    ~UIMEQ() override;

    void updateUI();
    void updateLed();
    void updateVolume();

    UIOutCh *outCh() const;
    UIOutHLFilter *outHLFilter() const;
    UIEQ *eqEditor() const;

private slots:
    void recDataChange_OutHLFilterQW();
    void recUIOutHLFilter_singals_Update(UIOutHLFilter::Report type, int ch);
    void recUIOutCh_Signals_Fun_UpdateChannelUI();
    void recUIOutCh_Signals_Fun_UpdateChannelData();
    void recEQGraphHLPassDataChange();
    void recEQGraphOutputDataChange();

private:
    Ui::UIMEQ *ui;
    unsigned lastOutCh = 255; // output the panel and editor last followed
};
