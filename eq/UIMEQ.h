#pragma once

#include <QWidget>

class UIOutCh;
class UIOutHLFilter;

// Output EQ page: output strips, crossover panel and the output EQ editor.
class UIMEQ : public QWidget
{
    Q_OBJECT

public:
    explicit UIMEQ(QWidget *parent = nullptr);

    void updateUI();
    void updateLed();
    void updateVolume();

private slots:
    void recDataChange_OutHLFilterQW();
    void recUIOutHLFilter_singals_Update(int type, int ch);
    void recUIOutCh_Signals_Fun_UpdateChannelUI();
    void recUIOutCh_Signals_Fun_UpdateChannelData();

private:
    UIOutHLFilter *OutHLFilterQW;
    UIOutCh *OutCHQW;
    int lastShownCh = 255;
};
