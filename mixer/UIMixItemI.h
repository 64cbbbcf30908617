#pragma once
#include <QIcon>
#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class UIMixItemI;
}
class EntryGroup;

// One cell of a mix matrix: the level of source `id` on output `ch`, a value
// field and an on/off switch. The level lives in the working set (MixEdits);
// the cell keeps no value of its own, so any number of cells may show one
// output. Selection is the host's: the cell asks with sendOpt and is told with
// setSelected; Left/Right walk from gMac's curOutCh/curMixCh. The field and
// the switch exist from build() or the cell's first show on.
class UIMixItemI : public QWidget {
    Q_OBJECT

public:
    explicit UIMixItemI(QWidget *parent = nullptr);
    ~UIMixItemI() override;

    void setPos(int ch, int id);
    int outCh() const { return ch; }
    int sourceId() const { return id; }
    // True also gives the value field the keyboard focus when it is shown.
    void setSelected(bool selected);
    bool isSelected() const { return selected; }
    void updateUI();
    // Makes the field and the switch now rather than on the first show.
    void build();

signals:
    // This cell (or, from Left/Right, the one walked to) asks to be selected.
    void sendOpt(int ch, int id);

private slots:
    void on_btnSW_clicked();

protected:
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setUpEntry();
    void leVal_returnPress();
    QString cellStyle(bool selected) const;
    int value() const;
    void showValue(int v);
    void showSwitch(int v);
    void stepUp();
    void stepDown();
    void walk(bool right);

    Ui::UIMixItemI *ui = nullptr;
    int ch = 0;
    int id = 0;
    std::unique_ptr<EntryGroup> entries;
    bool selected = false;
    int switchShown = -1; // icon state last set: -1 none yet, 0 off, 1 on
    QString selectedStyle;
    QString normalStyle;
    QIcon iconOn;
    QIcon iconOff;
};
