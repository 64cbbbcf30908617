#pragma once
// Whole captions under a wide user-interface face: the program's own face is
// missing on the test machine and its stand-in is narrow, so a caption that
// does not grow with its text looks whole here and is cut on the users'
// screens. With this face at a larger size every such caption is cut here.
//
//   WideFont wide;                    // before the widgets are built
//   QCOMPARE(captionCut(widget), QString());
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QString>

class WideFont {
public:
    WideFont() : mOld(QApplication::font())
    {
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    }
    ~WideFont() { QApplication::setFont(mOld); }
    WideFont(const WideFont &) = delete;
    WideFont &operator=(const WideFont &) = delete;

private:
    QFont mOld;
};

// Empty when the widget shows its whole caption inside its parent; else a
// description of what is cut.
inline QString captionCut(const QWidget *w)
{
    const auto describe = [w](int need, int room) {
        return QStringLiteral("%1 needs %2 px, has %3").arg(w->objectName()).arg(need).arg(room);
    };
    const auto widestLine = [](const QString &text, const QFontMetrics &fm) {
        int widest = 0;
        for (const QString &line : text.split(QLatin1Char('\n')))
            widest = qMax(widest, fm.horizontalAdvance(line));
        return widest;
    };
    QString cut;
    if (const auto *l = qobject_cast<const QLabel *>(w)) {
        if (l->text().isEmpty() || !l->pixmap(Qt::ReturnByValue).isNull())
            return QString();
        const int room = l->contentsRect().width() - 2 * l->margin();
        if (l->wordWrap()) {
            const int need = l->heightForWidth(l->width());
            if (need > l->height())
                cut = describe(need, l->height());
        } else if (widestLine(l->text(), l->fontMetrics()) > room) {
            cut = describe(widestLine(l->text(), l->fontMetrics()), room);
        }
    } else if (const auto *b = qobject_cast<const QAbstractButton *>(w)) {
        if (b->text().isEmpty())
            return QString();
        QString shown = b->text();
        shown.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
        shown.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        const int need = widestLine(shown, b->fontMetrics())
            + (b->icon().isNull() ? 0 : b->iconSize().width() + 4) + 4;
        if (need > b->width())
            cut = describe(need, b->width());
    } else if (const auto *c = qobject_cast<const QComboBox *>(w)) {
        if (c->sizeHint().width() > c->width())
            cut = describe(c->sizeHint().width(), c->width());
    } else {
        return QString();
    }
    // A caption that sticks out of its parent is cut by it.
    const QWidget *p = w->parentWidget();
    if (cut.isEmpty() && p && !w->isWindow() && !p->rect().contains(w->geometry()))
        cut = w->objectName() + QStringLiteral(" reaches past its parent");
    return cut;
}

// Every shown caption below `root`, joined; empty when all are whole.
inline QString captionsCut(const QWidget *root)
{
    QStringList cut;
    for (const QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(root))
            continue;
        const QString c = captionCut(w);
        if (!c.isEmpty())
            cut << c;
    }
    return cut.join(QStringLiteral("; "));
}
