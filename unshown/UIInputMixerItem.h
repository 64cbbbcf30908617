#pragma once
#include <QWidget>

#include <memory>

namespace Ui {
class UIInputMixerItem;
}
class EntryGroup;

// Strip of one surround output channel of the effect block: selection,
// mute, phase, delay entry, volume slider and entry.
class UIInputMixerItem : public QWidget {
    Q_OBJECT

public:
    // What the strip tells the page.
    enum class Report {
        Refresh = 0,   // ch becomes selected and the other strips show again (page only)
        Used = 1,      // the strip was used: ch is to become the selected channel
        DelayUnit = 3, // the delay unit changed
    };
    Q_ENUM(Report)

    explicit UIInputMixerItem(QWidget *parent = nullptr);
    ~UIInputMixerItem() override;

    void setChannel(int ch);
    void setSelected(bool on);
    void updateUI();
    void updateVolume();
    void updateDelay();
    void stepVolume(bool up);
    void stepDelay(bool up);

signals:
    void sendAtomsItem_singals_Update(UIInputMixerItem::Report type, int ch);

private slots:
    void on_btnCH_clicked();
    void on_btnMute_clicked();
    void on_btnPhase_clicked();
    void on_sbOutVol_valueChanged(int value);
    void on_btnDelayType_clicked();

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    bool isSelectedChannel() const;
    void announceIfNotSelected();
    void takeKeys();
    void setUpEntries();
    void leDelayVal_returnPress();
    void leOutVol_returnPress();
    void showMute(int soundOn);
    void showPhase(int phase);

    Ui::UIInputMixerItem *ui;
    int channel = 0;
    int editTarget = 0; // 0 volume entry, 1 delay entry
    std::unique_ptr<EntryGroup> entries;
};
