#pragma once
#include <QDialog>
#include <QRect>
#include <QString>

namespace Ui {
class DialogMixCh;
}
class UIMixChItem;

// Mix settings by channel: ten sources by sixteen outputs of mix-settings
// cells, with two presets for outputs 1..6. Columns beyond the model's output
// count are hidden for good at construction.
class DialogMixCh : public QDialog {
    Q_OBJECT

public:
    enum : int { Sources = 10, Outputs = 16 };

    explicit DialogMixCh(QWidget *parent = nullptr);
    ~DialogMixCh() override;

    void updateUI();
    // The cell of output ch and source id; null outside the matrix.
    UIMixChItem *cellAt(int ch, int id) const;

public slots:
    void recOpt(int cch, int cid);

private slots:
    void on_btnA_clicked();
    void on_btnN_clicked();

private:
    // Columns in use for an output count: 6, then by pairs up to 12, then 16.
    static int columnsFor(int outMax);
    void fitCaptions();

    Ui::DialogMixCh *ui = nullptr;
    UIMixChItem *cells[Outputs][Sources] = {};
    int shownColumns = 6;
    int selCh = 255;
    int selId = 255;
    int lastLanguage = 255;
    QString styleOn;
    QString styleOff;
    // The form's places, from which captions that need more room widen.
    int headerWidth = 0;
    QRect presetPlaces[2];
    QRect matrixPlace;
};
