#pragma once

#include <QMainWindow>

namespace Ui {
class MainWindow;
}

// The program's single top-level window. Pages, top bar and dialogs are added
// around this frame.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

private:
    Ui::MainWindow *ui;
};
