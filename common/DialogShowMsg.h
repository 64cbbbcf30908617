#pragma once

#include "common/MessageKind.h"
#include <QDialog>

namespace Ui {
class DialogShowMsg;
}

// Message box without buttons of its own: an icon by type, a title and a
// word-wrapped text. Its owner shows and hides it.
class DialogShowMsg : public QDialog {
    Q_OBJECT

public:
    explicit DialogShowMsg(QWidget *parent = nullptr);
    ~DialogShowMsg() override;

    // Texts are shown as given; callers pass them already translated.
    void setMsg(MessageKind type, const QString &title, const QString &text);

    QString iconPath() const { return mIconPath; }

private:
    Ui::DialogShowMsg *ui;
    QString mIconPath;
};
