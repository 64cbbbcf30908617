/*
 * Declares the speaker-picture widget. The owner reaches the dialog and the map through the two
 * accessors and listens to the four send_Fun signals. These carry no channel: receivers take the
 * output from gMac.curOutCh, which the channel, phase and volume paths set before emitting.
 */
#pragma once

#include <QWidget>

class DialogOutSettings;
class SpeakerMap;
namespace Ui {
class UIOutSpeakerDelay;
}

// Small car picture; a click on a speaker position selects its output and
// opens the output-settings dialog on it.
class UIOutSpeakerDelay : public QWidget {
    Q_OBJECT
public:
    explicit UIOutSpeakerDelay(QWidget *parent = nullptr);
    ~UIOutSpeakerDelay() override;

    void updateDialogUI();
    void showSpeaker(int pos);
    void setSpeakerIcon(int pos, bool pressed, quint8 soundOn);
    void placeSpeakers();

    DialogOutSettings *dialog() const { return m_dialog; }
    SpeakerMap *map() const { return m_map; }

signals:
    void send_Fun_ChannelChange();
    void send_Fun_PhaseChange();
    void send_Fun_VolChange();
    void send_Fun_DelayChange();

public slots:
    void speakClicked();
    void rec_Signals_Fun_ChannelChange(int ch);
    void rec_Signals_Fun_PhaseChange(int ch);
    void rec_Signals_Fun_VolChange(int ch);
    void rec_Signals_Fun_DelayChange();

private:
    Ui::UIOutSpeakerDelay *ui;
    SpeakerMap *m_map = nullptr;
    DialogOutSettings *m_dialog = nullptr;
};
