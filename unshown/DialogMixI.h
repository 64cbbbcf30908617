#pragma once
#include <QDialog>

namespace Ui {
class DialogMixI;
}
class UIMixItemI;

// Mix settings by source: twelve sources by ten outputs of the mixer page's
// cells in one frameless window. Rows 9/11 and 10/12 show the same bytes.
class DialogMixI : public QDialog {
    Q_OBJECT

public:
    enum : int { Rows = 12, Columns = 10 };

    explicit DialogMixI(QWidget *parent = nullptr);
    ~DialogMixI() override;

    void updateUI();
    // The cell of output ch (column ch + 1) and source id (row id + 1).
    UIMixItemI *cellAt(int ch, int id) const;

public slots:
    void recOpt(int cch, int cid);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fitToCaptions();

    Ui::DialogMixI *ui = nullptr;
    UIMixItemI *cells[Columns][Rows] = {};
    int selCh = 255;
    int selId = 255;
    int lastLanguage = 255;
};
