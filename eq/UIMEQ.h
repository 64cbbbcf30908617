#pragma once

#include <QWidget>

// Output EQ page: output strips, crossover panel and the output EQ editor.
class UIMEQ : public QWidget
{
    Q_OBJECT

public:
    explicit UIMEQ(QWidget *parent = nullptr);

    void updateUI();
    void updateLed();
    void updateVolume();
};
