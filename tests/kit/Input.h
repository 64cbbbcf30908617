#pragma once
// Mouse, wheel, focus and typing events the widget tests send by hand.
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

namespace kit {

// A wheel turn at `at` (widget coordinates): the point decides which child
// is under the wheel.
inline void wheelAt(QWidget *w, QPointF at, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWheelEvent ev(at, w->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &ev);
}

// A wheel turn over the widget's centre.
inline void wheel(QWidget *w, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    wheelAt(w, QPointF(w->width() / 2.0, w->height() / 2.0), delta, mods);
}

inline void mouse(QWidget *w, QEvent::Type type, QPoint pos,
                  Qt::MouseButton button = Qt::LeftButton, Qt::MouseButtons held = Qt::LeftButton)
{
    QMouseEvent ev(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

// As mouse(), with the window position filled in too (widgets that read it).
inline void mouseInWindow(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                          Qt::MouseButtons held)
{
    QMouseEvent ev(type, QPointF(pos), QPointF(w->mapTo(w->window(), pos)),
                   QPointF(w->mapToGlobal(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

inline void focusOut(QLineEdit *le)
{
    QFocusEvent ev(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(le, &ev);
}

// Click, select all, type over the selection (the text is replaced by the
// first typed character).
inline void typeInto(QLineEdit *le, const QString &text)
{
    QTest::mouseClick(le, Qt::LeftButton);
    le->selectAll();
    QTest::keyClicks(le, text);
}

// Click, select all, delete, then type: the field is empty before the first
// character arrives, so the edit signals differ from typeInto().
inline void clearAndType(QLineEdit *le, const QString &text)
{
    QTest::mouseClick(le, Qt::LeftButton);
    le->selectAll();
    le->del();
    if (!text.isEmpty())
        QTest::keyClicks(le, text);
}

// Clear, type, Return.
inline void typeReturn(QLineEdit *le, const QString &text)
{
    le->clear();
    QTest::keyClicks(le, text);
    QTest::keyClick(le, Qt::Key_Return);
}

// Typing, one key event per character (keyClicks takes ASCII only).
inline void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace kit
