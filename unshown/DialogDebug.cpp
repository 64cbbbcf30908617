#include "unshown/DialogDebug.h"
#include "ui_DialogDebug.h"

#include <QTextCursor>

DialogDebug::DialogDebug(QWidget *parent) : QDialog(parent), ui(new Ui::DialogDebug)
{
    ui->setupUi(this);
    setWindowTitle("Debug");
    ui->textBrowser->setTextColor(QColor(255, 255, 255, 255));
    // White text needs a dark page behind it.
    QPalette pal = ui->textBrowser->palette();
    pal.setColor(QPalette::Text, QColor(255, 255, 255, 255));
    pal.setColor(QPalette::Base, QColor(0x26, 0x28, 0x2B));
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
