#include "app/AppStartup.h"
#include "app/SingleInstanceGuard.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);
    return runApplication(app, SingleInstanceGuard::defaultKey(), showRefusalMessageBox);
}
