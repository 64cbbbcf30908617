/*
 * Declares the delay dialog: ten delay strips for outputs 0..9 and a speaker map, with all
 * selection kept in the shared current output. Strips report through the two public slots, and the
 * dialog re-emits their changes through its two signals once its own highlighting is done.
 */
#pragma once

#include <QDialog>

class SpeakerMap;
class UIDelayItemI;
namespace Ui {
class DialogDelayI;
}

// Delay and limiter of outputs 1 to 10 as two columns of strips around the
// speaker-position map.
class DialogDelayI : public QDialog {
    Q_OBJECT
public:
    explicit DialogDelayI(QWidget *parent = nullptr);
    ~DialogDelayI() override;

    void updateUI();
    void updateSelection();
    void selectSpeakerType(int type);
    QString delayMsText(int ch) const;

    void showSpeaker(int pos);
    void setSpeakerIcon(int pos, bool pressed, quint8 soundOn);
    void placeSpeakers();

    UIDelayItemI *strip(int ch) const; // nullptr outside 0..9
    SpeakerMap *map() const { return m_map; }

signals:
    // Emitted after a strip changed the current output, once highlighting and map are redrawn.
    void sendUIDelay_Signals_Fun_UpdateChannelUI();
    // Emitted after a delay edit or a map mute toggle.
    void sendUIDelay_Signals_Fun_UpdateChannelData();

public slots:
    void recDelayItem_Slots_Fun_UpdateChannelUI(int ch);
    void recDelayItem_Slots_Fun_UpdateChannelData(int ch);
    void speakClicked();

private:
    void selectItem(int ch);
    void highlightGroup(int ch);
    int currentOut() const;
    void setCurrentOut(int ch);

    Ui::DialogDelayI *ui;
    SpeakerMap *m_map = nullptr;
    // Index is the output number; filled once in the constructor and never null afterwards.
    UIDelayItemI *m_strips[10] = {};
};
