#include "eq/UIMEQ.h"

UIMEQ::UIMEQ(QWidget *parent) : QWidget(parent) {}

void UIMEQ::updateUI() {}

void UIMEQ::updateLed() {}

void UIMEQ::updateVolume() {}
