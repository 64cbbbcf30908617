#pragma once
#include <QtGlobal>

// Panels that own the arrow keys (curPage / focusOwner values).
enum : int {
    PAGE_FUN_NONE = 0,        // the input and mixer pages: no panel
    PAGE_FUN_EQ = 1,          // the output or input EQ band entries
    PAGE_FUN_DELAY = 2,       // the delay page
    PAGE_FUN_CROSSOVER = 3,   // the output page's crossover panel
    PAGE_FUN_OUTPUT = 4,      // the output strips
    PAGE_FUN_INPUT = 6,       // the effect block's surround strips
    PAGE_FUN_NOISE_ENTRY = 8, // the noise-gate entry (system page or dialog)
};

// What the views share about themselves: the selections, the delay unit,
// which panel owns the keys, the window's place and scale and the status it
// last showed. gMac derives from it, so the fields keep their gMac names.
//
// GUI thread only; never locked; nothing in device/ reads or writes these.
// (initMacInfo, which runs on the GUI thread before any worker starts, only
// calls resetGuiState.)
struct GuiState {
    // Selection and view state.
    quint16 curMixCh = 0;
    quint16 curOutCh = 0;
    quint16 curSurroundCh = 0;
    quint16 curInCh = 0;
    quint16 curOutBand = 0;
    quint16 curInBand = 0;
    quint16 delayUnit = 0; // 0 ms, 1 cm, 2 inch
    quint16 curPage = 0;

    // Settings mirror (read at start-up).
    quint16 languageAuto = 0;

    // Window.
    qint32 windowCenterX = 0; // signed: a window may sit left of or above the primary screen
    qint32 windowCenterY = 0;
    double screenScale = 1.0;

    // Keyboard ownership.
    qint32 outItemFocus = 0;
    qint32 eqItemFocus = 0;
    qint32 eqInItemFocus = 0;
    qint32 delayItemFocus = 0;
    qint32 focusOwner = 0;

    // The status readings the window last pushed to the views.
    qint32 shownStatusBits = 0;
    qint32 shownVoltage = 0;

    // Back to the first mixer source, output, input and band, as a fresh
    // start shows them; the rest is kept.
    void resetGuiState()
    {
        curMixCh = 0;
        curOutCh = 0;
        curInCh = 0;
        curOutBand = 0;
        curInBand = 0;
    }
};
