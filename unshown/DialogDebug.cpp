#include "unshown/DialogDebug.h"

#include "common/Theme.h"
#include "ui_DialogDebug.h"

#include <QTextCursor>

DialogDebug::DialogDebug(QWidget *parent) : QDialog(parent), ui(new Ui::DialogDebug)
{
    ui->setupUi(this);
    setWindowTitle("Debug");
    ui->textBrowser->setTextColor(Theme::color(Theme::Text));
    // White text needs a dark page behind it.
    QPalette pal = ui->textBrowser->palette();
    pal.setColor(QPalette::Text, Theme::color(Theme::Text));
    pal.setColor(QPalette::Base, Theme::color(Theme::Backdrop));
    ui->textBrowser->setPalette(pal);
}

DialogDebug::~DialogDebug() { delete ui; }

void DialogDebug::clearWhenFull()
{
    if (ui->textBrowser->toPlainText().size() > kLimit)
        ui->textBrowser->clear();
}

// Log lines carry amplifier and file data: always shown as plain text, so
// markup in them is never rendered and never loads anything.
void DialogDebug::showText(const QString &text)
{
    ui->textBrowser->setPlainText(text);
    ui->textBrowser->moveCursor(QTextCursor::End);
}

void DialogDebug::appendLine(const QString &text)
{
    clearWhenFull();
    showText(ui->textBrowser->toPlainText() + QStringLiteral("\r\n") + text);
}

void DialogDebug::setLogText(const QString &text)
{
    clearWhenFull();
    showText(text);
}
