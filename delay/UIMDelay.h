#pragma once

#include <QWidget>

// Delay and limiter page.
class UIMDelay : public QWidget
{
    Q_OBJECT

public:
    explicit UIMDelay(QWidget *parent = nullptr);

    void updateUI();
};
