#pragma once
#include <QWidget>

namespace Ui {
class UIInputMixer;
}
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// One side of the surround input mix: the level 0..100 at which each of
// eleven sources feeds the left (channel 0) or right (channel 1) bus.
class UIInputMixer : public QWidget
{
    Q_OBJECT

public:
    enum : int { RowCount = 11, CellCount = 16 };

    explicit UIInputMixer(QWidget *parent = nullptr);
    ~UIInputMixer() override;

    void setChannel(int channel);
    void updateUI();

private slots:
    void leVal_1_textChanged(const QString &edit);
    void leVal_2_textChanged(const QString &edit);
    void leVal_3_textChanged(const QString &edit);
    void leVal_4_textChanged(const QString &edit);
    void leVal_5_textChanged(const QString &edit);
    void leVal_6_textChanged(const QString &edit);
    void leVal_7_textChanged(const QString &edit);
    void leVal_8_textChanged(const QString &edit);
    void leVal_9_textChanged(const QString &edit);
    void leVal_10_textChanged(const QString &edit);
    void leVal_11_textChanged(const QString &edit);
    void leVal_1_returnPress();
    void leVal_2_returnPress();
    void leVal_3_returnPress();
    void leVal_4_returnPress();
    void leVal_5_returnPress();
    void leVal_6_returnPress();
    void leVal_7_returnPress();
    void leVal_8_returnPress();
    void leVal_9_returnPress();
    void leVal_10_returnPress();
    void leVal_11_returnPress();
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
    bool eventFilter(QObject *watched, QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    int getValue(int index) const;
    void setValue(int index, int value);
    void setSelected(int index);
    void showValue(int index, int value);
    void switchClicked(int index);
    void commitValue(int index, bool byReturn);
    void stepValue(bool up);
    int rowOf(QObject *watched) const;

    Ui::UIInputMixer *ui;
    QGroupBox *cell[CellCount];
    QLineEdit *edit[CellCount];
    QPushButton *sw[CellCount];
    QLabel *label[CellCount];
    int channel = 0;
    int lastLanguage = 255;
    int curIndex = 0;
    bool editFlag[CellCount] = {};
    QString styleSelected;
    QString styleNormal;
};
