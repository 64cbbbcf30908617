/*
 * Prepares the environment before QApplication exists, then runs the app under a single-instance
 * guard.
 */
#include "app/AppStartup.h"
#include "app/SingleInstanceGuard.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    prepareApplicationEnvironment();
    QApplication app(argc, argv);
    return runApplication(app, SingleInstanceGuard::defaultKey(), showRefusalMessageBox);
}
