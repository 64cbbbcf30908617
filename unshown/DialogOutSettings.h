/*
 * Declares the output-delay dialog: a SpeakerMap of position buttons, an array of line edits sized
 * to the map's 29 positions, sixteen output rows and an EntryGroup for the delay entries. The rec_
 * slots take channel, phase and volume changes by channel number, and the send_ signals pass them
 * on, plus a delay change that carries no argument. The dialog overrides the mouse-release, wheel,
 * show and hide handlers, and it holds the entry that has the grab through a QPointer.
 */
#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>

class EntryGroup;
class QLineEdit;
class SpeakerMap;
class UIOSCH;
namespace Ui {
class DialogOutSettings;
}

// Sets output delays from the speakers' places in the car: one entry beside
// each speaker position, a unit combo, position groups and a row per output.
class DialogOutSettings : public QDialog {
    Q_OBJECT
public:
    explicit DialogOutSettings(QWidget *parent = nullptr);
    // Declared here and defined out of line, so std::unique_ptr<EntryGroup> can be destroyed where
    // EntryGroup is complete, even though this header only forward-declares it.
    ~DialogOutSettings() override;

    void updateUI();
    void showSpeaker(int pos);
    void setSpeakerIcon(int pos, bool pressed, quint8 soundOn);
    void placeSpeakers();

    QLineEdit *entry(int pos) const;
    int selectedPosition() const { return m_selectedPos; }
    bool entryActive() const { return m_entryActive; }
    SpeakerMap *map() const { return m_map; }

signals:
    void send_Signals_Fun_ChannelChange(int ch);
    void send_Signals_Fun_PhaseChange(int ch);
    void send_Signals_Fun_VolChange(int ch);
    void send_Signals_Fun_DelayChange();

public slots:
    void rec_Signals_Fun_ChannelChange(int ch);
    void rec_Signals_Fun_PhaseChange(int ch);
    void rec_Signals_Fun_VolChange(int ch);
    void speakClicked();
    void btnGroupClicked();
    void on_cbDelayUnit_currentIndexChanged(int index);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QString delayText(int out) const;
    void setEntryText(int pos, const QString &text);
    void showOutputDelay(int out, const QString &text);
    void selectRow(int ch);
    void selectSpeakerType(int pos);
    void clearEntryFocus(QObject *keep);
    void entryFocused(int pos);
    bool isOutsideSelectedEntry(int x, int y) const;
    void showGroupMode(int mode);
    void updateOtherUnits(int unit);
    void refreshOtherUnits();
    void setUpEntries();
    void commitEntry(int pos);
    void stepEntry(int pos, bool up);
    void releaseGrab();
    int currentOut() const;

    Ui::DialogOutSettings *ui;
    SpeakerMap *m_map = nullptr;
    // Sized to SpeakerMap::kCount and zero-initialised, so a slot that was never filled reads as
    // null.
    QLineEdit *m_entries[29] = {};
    // Sixteen slots, the same bound that SpeakerMap puts on output channels; zero-initialised.
    UIOSCH *m_rows[16] = {};
    std::unique_ptr<EntryGroup> m_delayEntries;
    // QPointer becomes null by itself when the grabbing entry is destroyed, so a stale grab is
    // never followed.
    QPointer<QLineEdit> m_grabber;
    QString m_groupSelected;
    QString m_groupNormal;
    qint32 m_selectedPos = 0;
    bool m_entryActive = false;
};
