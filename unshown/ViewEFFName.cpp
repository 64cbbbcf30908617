#include "unshown/ViewEFFName.h"
#include "common/Theme.h"
#include "ui_ViewEFFName.h"

ViewEFFName::ViewEFFName(QWidget *parent) : QWidget(parent), ui(new Ui::ViewEFFName)
{
    ui->setupUi(this);
    ui->leName->setFrame(false);
    // White text: the tile is dark and the edit has no colour of its own.
    ui->leName->setStyleSheet(QStringLiteral("background-color:%1;border-width:0px;color:%2;")
                                  .arg(Theme::Clear, Theme::lower(Theme::Text)));
    ui->gbCon->setStyleSheet(
        QStringLiteral("#gbCon{background-color:%1;color:%2;border-radius:10px;border-color:%3;"
                       "border-width:1px;border-style:solid;}")
            .arg(Theme::Tile, Theme::lower(Theme::Text), Theme::TileBorder));
}

ViewEFFName::~ViewEFFName() { delete ui; }
