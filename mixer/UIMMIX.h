#pragma once

#include <QString>
#include <QWidget>

namespace Ui {
class UIMMIX;
}
class QGroupBox;
class QLabel;
class QPushButton;
class UIMixItemI;

// Mixer page: mix of every source onto every output. The matrix holds 29
// sources by 16 outputs; the running amplifier uses sources 0..9 on outputs
// 0..7 (the second variant fewer). The cells edit the levels; the page binds
// them, shows the rows and columns in use and highlights the selection.
class UIMMIX : public QWidget {
    Q_OBJECT

public:
    enum : int { Rows = 29, Columns = 16 };

    explicit UIMMIX(QWidget *parent = nullptr);
    ~UIMMIX() override;

    void updateUI();

    UIMixItemI *cellAt(int ch, int id) const;
    // The cells in use are made (they are made ahead, one row per pass).
    bool cellsBuilt() const { return rowsBuilt >= Rows; }

public slots:
    // A cell asks to be the selected one (output cch, source cid).
    void recOpt(int cch, int cid);

private slots:
    void on_btnOCSelect_clicked();

private:
    void buildNextRow();
    void selectCell(int ch, int id);
    void highlightLabels();
    void updateOCSelect();
    void moveHighlight();

    Ui::UIMMIX *ui;
    int rowsBuilt = 0;
    int lastOutCh = 255;
    int lastMixCh = 255;
    int lastLanguage = 255;
    bool ocShown = false;
    bool ocKnown = false;
    QGroupBox *rowBox[Rows] = {};
    QPushButton *rowLabel[Rows] = {};
    QLabel *header[Columns] = {};
    UIMixItemI *cell[Rows][Columns] = {};
};
