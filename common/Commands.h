#pragma once
#include <QMetaType>

// What the title bar's menus and buttons and the system page's buttons ask
// the main window to do.
enum class MenuCommand {
    Encrypt = 100,
    FactoryReset = 101,
    ShutdownDelay = 102,
    Upgrade = 103,
    Language = 104,
    Chinese = 105,
    English = 106,
    About = 107,
    Lock = 108,
    NoiseGate = 109,
    Link = 110,
    LoadLocalScene = 200,
    SaveLocalScene = 201,
    LoadWholeScene = 202,
    SaveWholeScene = 203,
};

// The main window's pages, in the order of its page stack.
enum class Page { Input = 0, Mixer = 1, Eq = 2, Delay = 3 };

Q_DECLARE_METATYPE(MenuCommand)
Q_DECLARE_METATYPE(Page)
