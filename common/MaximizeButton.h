#pragma once

class QAbstractButton;
class QWidget;

// The maximise button of a frameless title bar, shared by the main window's
// and the dialogs' bars: it toggles the window and its icon shows the state.
class MaximizeButton {
public:
    // Maximised <-> normal; nothing when the bar is not in a window of its own.
    static void toggle(QWidget *bar, QAbstractButton *button);
    // The icon for the window's present state (after a change made elsewhere).
    static void showState(QWidget *bar, QAbstractButton *button);
};
