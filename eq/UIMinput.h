#pragma once

#include <QString>
#include <QWidget>

namespace Ui {
class UIMinput;
}
class QPushButton;
class UIEQInput;

// Input page: four channel buttons that pick an input of the main source,
// and the input EQ editor that shows it.
class UIMinput : public QWidget {
    Q_OBJECT

public:
    explicit UIMinput(QWidget *parent = nullptr);
    ~UIMinput() override;

    void updateUI();
    void selectChannel(int button);

    UIEQInput *editor() const;
    int selectedButton() const { return selected; }

private slots:
    void on_btnCh_1_clicked();
    void on_btnCh_2_clicked();
    void on_btnCh_3_clicked();
    void on_btnCh_4_clicked();

private:
    void showHighlight();

    Ui::UIMinput *ui;
    QPushButton *buttons[4];
    int selected = 255;
    QString styleNormal;
    QString styleSelected;
};
