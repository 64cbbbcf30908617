#include "app/MainWindow.h"

#include "device/MacModel.h"
#include "ui_MainWindow.h"

#include <QIcon>

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), ui(new Ui::MainWindow)
{
    // The model must hold its defaults before any view reads it.
    initMacData();

    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    ui->setupUi(this);
    resize(1260, 720);
    const QString style = QStringLiteral("background-color:#12171B;color:#ffffff;");
    setStyleSheet(style);
    ui->statusBar->setStyleSheet(style);
    setWindowIcon(QIcon(QStringLiteral(":/images/app.ico")));
}

MainWindow::~MainWindow()
{
    delete ui;
}
