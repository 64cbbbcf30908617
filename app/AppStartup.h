#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class QApplication;
class Setting;

// Application font point size for a screen scale (logical DPI / 96).
int fontPointSizeForScale(double scale);

// A stored "0" or "1"; anything else (empty, other numbers, text) gives 0.
quint16 parseSwitchSetting(const QString &text);

// Reads language, language-auto flag, the 32 notes and the car note into gMac.
void loadSettingsIntoModel(Setting &setting);

// The application font ("Microsoft YaHei", with CJK fallbacks) at the given size.
void applyApplicationFont(int pointSize);

// Shows the start-up refusal of a second instance (title, text).
using RefusalHandler = std::function<void(const QString &title, const QString &text)>;

// The refusal as a critical message box with a single OK button.
void showRefusalMessageBox(const QString &title, const QString &text);

// Before the QApplication exists: the program paints with QPainter only, so
// the X11 platform is kept from loading OpenGL (a software renderer costs
// start-up time and megabytes). A value the user has set is kept.
void prepareApplicationEnvironment();

// Everything after the QApplication exists: settings, screen scale and font,
// the single-instance guard, the main window and the event loop. Returns -1
// when another instance holds instanceKey.
int runApplication(QApplication &app, const QString &instanceKey, const RefusalHandler &refuse);
