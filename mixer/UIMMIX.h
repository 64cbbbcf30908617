#pragma once

#include <QWidget>

// Mixer page: mix of every source onto every output.
class UIMMIX : public QWidget
{
    Q_OBJECT

public:
    explicit UIMMIX(QWidget *parent = nullptr);

    void updateUI();
};
