#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class UIDelayItemI;
}
class EntryGroup;
class QLineEdit;
class QPushButton;
class QSlider;
enum class Limiter;

// Delay (ms, cm and inch at once), mute, polarity, lamp and limiter of one
// output. Edits go straight into the working set through the delay edits.
class UIDelayItemI : public QWidget {
    Q_OBJECT

public:
    explicit UIDelayItemI(QWidget *parent = nullptr);
    ~UIDelayItemI() override;

    void setChannel(int ch);
    int channelIndex() const { return channel; }
    void updateUI();
    void setSelected(bool on);
    void updateDelaySlider();
    void updateLed();

signals:
    void sendDelayItem_Signals_Fun_UpdateChannelUI(int ch);
    void sendDelayItem_Signals_Fun_UpdateChannelData(int ch);

private slots:
    void on_btnCH_clicked();
    void on_btnSpeakType_clicked();
    void on_btnG_1_clicked();
    void on_btnG_2_clicked();
    void on_btnG_3_clicked();
    void on_btnG_4_clicked();
    void on_btnG_5_clicked();
    void on_btnInc_clicked();
    void on_btnSub_clicked();
    void on_slider_valueChanged(int value);
    void on_btnMute_clicked();
    void on_btnPhase_clicked();
    void on_sbPress_1_valueChanged(int value);
    void on_sbPress_2_valueChanged(int value);
    void on_sbPress_3_valueChanged(int value);
    void on_btnPressInc_1_clicked();
    void on_btnPressInc_2_clicked();
    void on_btnPressInc_3_clicked();
    void on_btnPressSub_1_clicked();
    void on_btnPressSub_2_clicked();
    void on_btnPressSub_3_clicked();

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    // The six visible entries: 0..2 delay ms, cm, inch; 3..5 threshold,
    // release, attack.
    enum { FieldCount = 6 };
    void setUpEntries();
    QLineEdit *fieldFor(int delayEdit) const;

    void toggleDelayGroup(int group);
    void updateGroupButtons();
    void updatePhaseButton(quint8 polarity);
    void updateDelayText(quint16 delay, bool own);
    void updateLimiter(Limiter k, int stored, bool entry, bool slider, bool own);
    void showText(int field, const QString &text, bool own);
    void setIconOnce(QPushButton *b, int &shown, int icon);
    static void setLook(QWidget *w, bool on);

    void applyDelayEntry(int unit);
    void delayStep(bool up);
    void limiterSlider(Limiter k, int value);
    void limiterCommit(Limiter k);
    void limiterStep(Limiter k, bool up);
    void stepKind(int delayEdit, bool up);

    Ui::UIDelayItemI *ui;
    int channel = 0;
    int lastLanguage = 255;
    QLineEdit *fields[FieldCount] = {};
    QSlider *limiterSliders[3] = {};
    std::unique_ptr<EntryGroup> entries;
    bool typing[FieldCount] = {}; // typed text not yet committed
    // Icons are loaded once; a refresh only sets the ones that change.
    enum { SpeakOn, SpeakOff, LedOn, LedOff, IconCount };
    QIcon icons[IconCount];
    int muteIcon = -1;
    int ledIcon = -1;
};
