#include "mixer/UIMMIX.h"

UIMMIX::UIMMIX(QWidget *parent) : QWidget(parent) {}

void UIMMIX::updateUI() {}
