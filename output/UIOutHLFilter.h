#pragma once

#include "common/MessageKind.h"
#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class UIOutHLFilter;
}
class DialogACK;
class DialogOutLink;
class DialogOutSpeakType;
class DialogShowMsg;
class EntryGroup;
class QLineEdit;
class QTimer;

// Crossover of the selected output (high-pass and low-pass type, frequency and
// slope), the unit in which the strips show delays, and the hidden link, lock
// and reset buttons.
class UIOutHLFilter : public QWidget {
    Q_OBJECT

public:
    // What the panel tells the page.
    enum class Report {
        DelayUnit = 3, // the delay unit changed
    };
    Q_ENUM(Report)

    explicit UIOutHLFilter(QWidget *parent = nullptr);
    ~UIOutHLFilter() override;

    void updateUI();

signals:
    void sendDataChange();
    void sendUIOutHLFilter_singals_Update(UIOutHLFilter::Report type, int ch);

public slots:
    void recDataChange();
    void timeoutSlot();
    void on_cbTypeH_currentIndexChanged(int index);
    void on_cbTypeL_currentIndexChanged(int index);
    void on_cbDBH_currentIndexChanged(int index);
    void on_cbDBL_currentIndexChanged(int index);
    void on_btnMS_clicked();
    void on_btnCM_clicked();
    void on_btnINCH_clicked();
    void on_btnLink_clicked();
    void recDialogOutLinkRes();
    void on_btnLock_clicked();
    void on_btnReset_clicked();
    void recDialogOutSpeakType_Signals_Fun_SpeakTypeChange();

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    enum Entry { NoEntry = 0, HpEntry = 1, LpEntry = 2 };

    void showHPFreq(quint16 freq);
    void showLPFreq(quint16 freq);
    void stepHPFreq(bool up);
    void stepLPFreq(bool up);
    void setUpEntries();
    void commitEntry(int e);
    void showMsg(MessageKind type, const QString &title, const QString &text);
    void updateDelayUnitButtons();
    void setLink(bool on);
    void setLock(bool on);
    // Stores typed text as the frequency of output ch and shows/announces it.
    void commitFreq(int entry, int ch, const QString &text);
    // Typing pending for an output other than the one about to be shown goes
    // to the output it was typed for.
    void flushPendingEdits();
    void captions();

    Ui::UIOutHLFilter *ui;
    DialogOutLink *linkDialog;
    DialogOutSpeakType *resetDialog;
    DialogShowMsg *msgDialog;
    DialogACK *ackDialog;
    QTimer *timer;
    bool edited[3] = {false, false, false}; // by Entry
    int editedFor[3] = {0, 0, 0};           // output the typing belongs to
    QString editedText[3];
    int msgCountdown = 0;
    int activeEntry = NoEntry; // the entry the wheel steps
    std::unique_ptr<EntryGroup> entries;
    int hpStepPos = 0;
    int lpStepPos = 0;
    int lastLanguage = 255;
    QString freqTextBuf;
};
