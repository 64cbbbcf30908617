/*
 * Declares the effects page: it owns seven channel strips, the subwoofer entries and the strength
 * and switch controls, and receives the strips' reports in RecOutItem_singals_Update.
 */
#pragma once
#include "unshown/UIInputMixerItem.h"

#include <QIcon>
#include <QWidget>

#include <memory>

namespace Ui {
class UIMSKYATOMS;
}
class EntryGroup;
class QLineEdit;

// Surround, loudness and subwoofer effects page: edits the working set's
// effect block, which stays in the program (never sent or saved).
class UIMSKYATOMS : public QWidget {
    Q_OBJECT

public:
    explicit UIMSKYATOMS(QWidget *parent = nullptr);
    ~UIMSKYATOMS() override;

    void updateUI();

private slots:
    void RecOutItem_singals_Update(UIInputMixerItem::Report type, int ch);
    void on_cbAtomsEff_currentIndexChanged(int index);
    void on_btnAtomsStr_clicked();
    void on_btnSubSW_clicked();

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    // Used both as indexes into subEdit and as EntryGroup field ids.
    enum : int { SubFreq = 0, SubDepth = 1, SubStr = 2 };

    void showSelection();
    void showSubSwitch();
    void showStrength();
    void showSubField(int field);
    void commitSubField(int field);
    void stepSubField(int field, bool up);
    void setUpSubEntries();

    Ui::UIMSKYATOMS *ui;
    // items[c] shows channel c, for c from 0 to 6.
    UIInputMixerItem *items[7];
    QLineEdit *subEdit[3];
    // 255 differs from the 0 and 1 the language buttons set, so the first updateUI translates the
    // captions.
    int lastLanguage = 255;
    int wheelTarget = SubFreq;
    std::unique_ptr<EntryGroup> subEntries;
    QIcon switchOff;
    QIcon switchOn;
    QString styleStrong;
    QString styleWeak;
};
