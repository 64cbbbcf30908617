#include "unshown/ViewEFFName.h"
#include "ui_ViewEFFName.h"

ViewEFFName::ViewEFFName(QWidget *parent) : QWidget(parent), ui(new Ui::ViewEFFName)
{
    ui->setupUi(this);
    ui->leName->setFrame(false);
    // White text: the tile is dark and the edit has no colour of its own.
    ui->leName->setStyleSheet("background-color:#00000000;border-width:0px;color:#ffffff;");
    ui->gbCon->setStyleSheet(
        "#gbCon{background-color:#25303C;color:#ffffff;border-radius:10px;border-color:#496376;border-width:1px;border-style:solid;}");
}

ViewEFFName::~ViewEFFName() { delete ui; }
