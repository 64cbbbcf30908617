#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>

namespace Ui {
class UIMDelay;
}
class QPushButton;
class UIDelayItemI;

// Delay and limiter page: eight delay-and-limiter strips around a top view of
// the car that marks where each output's speaker sits.
class UIMDelay : public QWidget {
    Q_OBJECT

public:
    explicit UIMDelay(QWidget *parent = nullptr);
    ~UIMDelay() override;

    void updateUI();
    void placeSpeakers();
    void setSpeakerIcon(int type, bool selected, quint8 mute);
    void highlightGroup(int ch);
    void selectStrip(int ch);
    void showSpeaker(int type);
    void hideSpeakers();

    // Speaker type the map shows for output n; 0 outside the table.
    int mapSpeakerTypeOf(int n) const;

signals:
    void sendUIDelay_Signals_Fun_UpdateChannelUI();
    void sendUIDelay_Signals_Fun_UpdateChannelData();

private slots:
    void recDelayItem_Slots_Fun_UpdateChannelUI(int ch);
    void recDelayItem_Slots_Fun_UpdateChannelData(int ch);
    void on_btnResetDelayGroup_clicked();
    void speakClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    enum { Strips = 8, SpeakerTypes = 36, MapOutputs = 16 };
    static int speakerPicture(int type, bool selected, quint8 mute);
    void setSpeakerPicture(int type, int picture);

    Ui::UIMDelay *ui;
    int lastLanguage = 255;
    unsigned char mapSpeakerType[MapOutputs] = {};
    UIDelayItemI *strips[Strips] = {};
    QPushButton *speakers[SpeakerTypes] = {}; // index = speaker type; 0 unused
    QIcon pictures[20];                       // see speakerPicture
    int shownPicture[SpeakerTypes] = {};
};
