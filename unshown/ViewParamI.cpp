/*
 * Loads the designer form for a caption tile; nothing else is set.
 */
#include "unshown/ViewParamI.h"
#include "ui_ViewParamI.h"

ViewParamI::ViewParamI(QWidget *parent) : QWidget(parent), ui(new Ui::ViewParamI)
{
    ui->setupUi(this);
}

ViewParamI::~ViewParamI() { delete ui; }
