#include "delay/UIMDelay.h"

UIMDelay::UIMDelay(QWidget *parent) : QWidget(parent) {}

void UIMDelay::updateUI() {}
