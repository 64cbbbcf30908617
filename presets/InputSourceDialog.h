#pragma once

#include <QDialog>

namespace Ui {
class InputSourceDialog;
}

// Choice of the main input source among five radio buttons; OK stores it in
// the working set.
class InputSourceDialog : public QDialog {
    Q_OBJECT

public:
    explicit InputSourceDialog(QWidget *parent = nullptr);
    ~InputSourceDialog() override;

    void updateUI();
    int pending() const { return pendingSource; }

    // Source value of radio row 1..5, and the row of a source (0: none).
    static int sourceOfRow(int row);
    static int rowOfSource(int source);

signals:
    void updateSource();

public slots:
    void on_radioButton_1_clicked();
    void on_radioButton_2_clicked();
    void on_radioButton_3_clicked();
    void on_radioButton_4_clicked();
    void on_radioButton_5_clicked();
    void on_BtnOK_clicked();
    void on_BtnCannel_clicked();

private:
    Ui::InputSourceDialog *ui;
    int pendingSource = 0;
};
