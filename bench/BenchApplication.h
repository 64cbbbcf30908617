#pragma once
#include <QApplication>

// The application of the window benchmarks: every event goes through notify,
// so the paint log sees each paint and repaint with its start and end time.
class BenchApplication : public QApplication {
public:
    BenchApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *e) override;
};
