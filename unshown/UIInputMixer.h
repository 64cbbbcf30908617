/*
 * Declares a widget for one bus of the surround input mix. setChannel picks the bus and updateUI
 * redraws it, while eleven switch-button slots and the wheel handler are the inputs it reacts to.
 * Private helpers read, set, show, commit and step the per-row values.
 */
#pragma once
#include <QWidget>

#include <memory>

namespace Ui {
class UIInputMixer;
}
class EntryGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// One side of the surround input mix: the level 0..100 at which each of
// eleven sources feeds the left (channel 0) or right (channel 1) bus.
class UIInputMixer : public QWidget {
    Q_OBJECT

public:
    // RowCount matches the eleven sources in the class comment, but the widget arrays below are
    // sized by the larger CellCount.
    enum : int { RowCount = 11, CellCount = 16 };

    explicit UIInputMixer(QWidget *parent = nullptr);
    ~UIInputMixer() override;

    void setChannel(int channel);
    void updateUI();

private slots:
    void on_btnSW_1_clicked();
    void on_btnSW_2_clicked();
    void on_btnSW_3_clicked();
    void on_btnSW_4_clicked();
    void on_btnSW_5_clicked();
    void on_btnSW_6_clicked();
    void on_btnSW_7_clicked();
    void on_btnSW_8_clicked();
    void on_btnSW_9_clicked();
    void on_btnSW_10_clicked();
    void on_btnSW_11_clicked();

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    int getValue(int index) const;
    void setValue(int index, int value);
    void setSelected(int index);
    void showValue(int index, int value);
    void switchClicked(int index);
    void commitValue(int index, bool byReturn);
    void stepValue(bool up);
    void setUpEntries();

    Ui::UIInputMixer *ui;
    // All four arrays are indexed alike, one entry per cell, CellCount long.
    QGroupBox *cell[CellCount];
    QLineEdit *edit[CellCount];
    QPushButton *sw[CellCount];
    QLabel *label[CellCount];
    int channel = 0;
    int lastLanguage = 255;
    int curIndex = 0;
    // Held by unique_ptr while EntryGroup is only forward-declared, so the destructor has to be
    // defined out of line where EntryGroup is complete.
    std::unique_ptr<EntryGroup> entries;
    QString styleSelected;
    QString styleNormal;
};
