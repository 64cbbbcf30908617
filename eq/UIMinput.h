#pragma once

#include <QWidget>

// Input page: source buttons and the input EQ editor.
class UIMinput : public QWidget
{
    Q_OBJECT

public:
    explicit UIMinput(QWidget *parent = nullptr);

    void updateUI();
    void selectChannel(int button);
};
