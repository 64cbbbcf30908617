// The four preset-file commands of the File menu.
#include "app/MainWindow.h"

void MainWindow::loadLocalScene() {}

void MainWindow::saveLocalScene() {}

void MainWindow::loadWholeScene() {}

void MainWindow::saveWholeScene() {}

