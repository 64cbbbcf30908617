#pragma once

#include <QAction>
#include <QWidget>

#include <memory>

namespace Ui {
class UIOutChItem;
}
class EntryGroup;
class QLineEdit;

// The control strip of one output: mute, polarity, volume (with volume sync
// between chosen outputs), delay in the current unit and the indicator lamp.
// Edits land in the working set; the row makes the reported output current.
class UIOutChItem : public QWidget {
    Q_OBJECT

public:
    // What the strip tells the row; ch may be a neighbour for Left/Right.
    enum class Report {
        SpeakerType = 0,   // a speaker type was chosen
        Used = 1,          // the strip was used: ch becomes the selected output
        DelayUnit = 3,     // the delay unit changed
        SyncedVolumes = 5, // the volumes of the synced outputs moved
    };
    Q_ENUM(Report)

    explicit UIOutChItem(QWidget *parent = nullptr);
    ~UIOutChItem() override;

    void setChannel(int ch);
    int channel() const;
    void updateUI();
    void updateVolume();
    void updateDelay();
    void updatePhase();
    void updateLed();
    void setSelected(bool on);
    void setLinkHighlight(bool on);
    void stepVolume(bool up);
    void stepDelay(bool up);
    void stepPhase(bool up);
    void shiftSyncedVolumes(int change);
    void showSpeakTypeMenu();
    // The selected look of the strip's frame.
    bool isFrameSelected() const;

signals:
    void sendOutItem_singals_Update(UIOutChItem::Report type, int ch);

private slots:
    void actionsSlot();
    void on_btnCH_clicked();
    void on_btnMute_clicked();
    void on_btnSpeakType_clicked();
    void on_btnLink_clicked();
    void on_btnPhase_clicked();
    void on_sbOutVol_valueChanged(int value);
    void on_btnDelayType_clicked();

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    enum Field { VolumeField = 0, DelayField = 1, PhaseField = 2 };

    void setUpEntries();
    void moveToNeighbour(bool right);
    void buildSpeakerTypeActions();
    void showPolarity(bool inverted);
    void showSync();
    void showMute(bool on);
    void showFrame(bool selected);
    void reportSelected();
    // A commit at focus loss stores into this strip but does not take the
    // selection back: the click that moved the focus has chosen the output.
    void commitVolume(bool fromFocusOut);
    void commitDelay(bool fromFocusOut);
    void commitPhase(bool fromFocusOut);
    QLineEdit *edit(int field) const;

    Ui::UIOutChItem *ui;
    int ch = 0;
    int lastLanguage = 255;
    std::unique_ptr<EntryGroup> entries;
    int muteIconOn = 1; // the form starts with the sound-on icon
    QList<QAction *> speakerTypeActions;
};

// The free-type test of the speaker-type chooser: "空" is always free; a name
// already held by an output in use is not.
bool speakerTypeFree(const QString &name);
