/*
 * Declares the output-settings row. The host binds it to an output with setChannel, calls updateUI
 * after outside changes, and listens to three signals. Each signal carries the row's channel
 * index, not the new value, which receivers read back from the edits namespace.
 */
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class UIOSCH;
}
class EntryGroup;

// One output's column in the output-settings dialog: channel, volume, phase.
class UIOSCH : public QWidget {
    Q_OBJECT
public:
    explicit UIOSCH(QWidget *parent = nullptr);
    ~UIOSCH() override;

    void setChannel(int ch);
    int channel() const { return m_ch; }
    void setSelected(bool selected);
    void updateUI();
    void updatePhase();
    void updateVolume();

signals:
    void send_Signals_Fun_ChannelChange(int ch);
    void send_Signals_Fun_PhaseChange(int ch);
    void send_Signals_Fun_VolChange(int ch);

private slots:
    void on_btnPhase_clicked();
    void on_btnCh_clicked();

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    void setUpEntry();
    Ui::UIOSCH *ui;
    std::unique_ptr<EntryGroup> volumeEntry;
    int m_ch = 0;
    QString m_selectedStyle;
    QString m_normalStyle;
};
