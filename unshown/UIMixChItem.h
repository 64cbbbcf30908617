#pragma once
#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class UIMixChItem;
}
class EntryGroup;

// One cell of the mix-settings matrix: minus, slider, plus and a value field
// for the level of source `id` on output `ch` (MixSettingsEdits). The level
// lives in the working set; the cell asks its host for the highlight with
// sendOpt and is told with setSelected.
class UIMixChItem : public QWidget {
    Q_OBJECT

public:
    explicit UIMixChItem(QWidget *parent = nullptr);
    ~UIMixChItem() override;

    void setPos(int ch, int id);
    int outCh() const { return ch; }
    int sourceId() const { return id; }
    void setSelected(bool selected);
    bool isSelected() const { return selected; }
    void updateUI();

    int mixValue() const;
    void setMixValue(int value);

signals:
    void sendOpt(int ch, int id);

private slots:
    void on_btnSUB_clicked();
    void on_btnINC_clicked();
    void on_hsVal_valueChanged(int value);
    void on_groupBox_clicked();
    void on_hsVal_sliderPressed();

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    // Slider and field without running the slider's handler: showing never
    // writes (a stored byte above 100 shows as 100 and stays as stored).
    void showLevel(int sliderValue, int textValue);
    void step(bool up);
    void commitTyped(); // Return in the field
    void setUpEntry();

    Ui::UIMixChItem *ui = nullptr;
    std::unique_ptr<EntryGroup> levelEntry;
    int ch = 0;
    int id = 0;
    int value = 0;
    bool selected = false;
    QString styleNormal;
    QString styleSelected;
};
