#pragma once
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

class QMenu;
class QWidget;

// Looks at a screen as the user sees it and records what does not fit:
//  - a visible widget that reaches outside its container (or the window);
//  - a one-line caption (label, button, check/radio, group-box title, any
//    combo item, a line edit's value) wider than the room its widget gives
//    it, unless the widget elides (property "elides"); a wrapped text that
//    needs more lines than its label holds; a menu entry cut by its menu;
//  - a control drawn over by a visible sibling (or a sibling's child).
// The whole widget tree is walked, so a new widget is checked without naming
// it anywhere. With QUENDRAL_SHOTS=dir set, every screen checked is also
// saved as dir/<language>-<screen>.png; unset, nothing is written.
class LayoutCheck {
public:
    // A deliberate overlay: widgets whose object path matches `covered` may
    // lie under widgets whose path matches `covering`.
    struct Overlay {
        QRegularExpression covered;
        QRegularExpression covering;
    };

    LayoutCheck(const QString &language, const QList<Overlay> &overlays);

    // Checks `root` and every visible widget under it, except below the
    // widgets in `notInto` (checked as screens of their own). A root that is
    // not a window is also checked against its container.
    void checkScreen(const QString &screen, QWidget *root, const QList<QWidget *> &notInto = {});
    // An open popup menu: every entry's caption fits the menu's width.
    void checkMenu(const QString &screen, QMenu *menu);
    // A problem found by the caller, filed under the same screen and language.
    void add(const QString &screen, const QString &problem);

    bool clean() const { return mProblems.isEmpty(); }
    // Every problem, grouped by screen, in the order the screens were checked.
    QString report() const;
    int problemScreens() const { return mProblems.size(); }

    // The folder named by QUENDRAL_SHOTS, or empty.
    static QString shotsDir();

private:
    struct Walk;
    void shoot(const QString &screen, QWidget *root);

    QString mLanguage;
    QList<Overlay> mOverlays;
    QStringList mOrder;
    QMap<QString, QStringList> mProblems;
};
