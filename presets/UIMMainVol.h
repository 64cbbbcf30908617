#pragma once

#include <QWidget>

class QPushButton;

// Main-volume panel: page buttons, master volume, source, preset groups and
// the connect button.
class UIMMainVol : public QWidget
{
    Q_OBJECT

public:
    explicit UIMMainVol(QWidget *parent = nullptr);

    void updateUI();
    void updateFunButtons(int funId);
    void updateMainSourceUI();
    void setConnectIcon(bool connected);

signals:
    void send_UIMMainVol_Signals_To_UpdateFuns(int funId);
    void send_Signals_Connect();
    void send_Signals_InputSourceChange();
    void callEff(int group);
    void saveEff(int group);

public slots:
    void recCallEff(int group);
    void recSaveEff(int group);

private:
    QPushButton *mBtnConnect;
    QPushButton *mFunButtons[4];
};
