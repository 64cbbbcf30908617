#include "eq/UIMinput.h"

UIMinput::UIMinput(QWidget *parent) : QWidget(parent) {}

void UIMinput::updateUI() {}

void UIMinput::selectChannel(int) {}
