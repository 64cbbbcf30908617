// The delay page in the real window, at its start size and larger, in both
// languages: nothing on it is cut, covered or pushed off the window.
#include "MainWindowFixture.h"
#include "delay/UIMDelay.h"
#include "device/edits/DelayEdits.h"
#include "device/model/MacModel.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QtTest>

namespace {

// Names a widget for failure messages: its object name, prefixed by any delayCH_ strip it sits in
// below the page, then its geometry in parent coordinates, as in delayCH_3/leCM (10,40 60x22).
QString describe(const QWidget *w)
{
    QString path = w->objectName();
    for (const QWidget *p = w->parentWidget(); p && !qobject_cast<const UIMDelay *>(p);
         p = p->parentWidget())
        if (p->objectName().startsWith(QLatin1String("delayCH_")))
            path = p->objectName() + QLatin1Char('/') + path;
    const QRect g = w->geometry();
    return QStringLiteral("%1 (%2,%3 %4x%5)")
        .arg(path)
        .arg(g.x())
        .arg(g.y())
        .arg(g.width())
        .arg(g.height());
}

// Room a one-line caption has inside its widget; empty when w shows none.
QRect captionRoom(QWidget *w, QString *text)
{
    if (auto *l = qobject_cast<QLabel *>(w)) {
        // Wrapping, empty and multi-line labels are skipped, because a one-line width check does
        // not apply to them; text stays unset, so the caller skips them too.
        if (l->wordWrap() || l->text().isEmpty() || l->text().contains(QLatin1Char('\n')))
            return {};
        *text = l->text();
        // The label's contents rect, shrunk by its margin on every side.
        return l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    }
    if (auto *b = qobject_cast<QPushButton *>(w)) {
        if (b->text().isEmpty())
            return {};
        *text = b->text();
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        // The style supplies the button's content area, so the padding of the current style is
        // taken into account.
        QRect r = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        // An icon takes its own width plus 4 px from the left edge of the text room.
        if (!b->icon().isNull())
            r.setLeft(r.left() + b->iconSize().width() + 4);
        return r;
    }
    if (auto *g = qobject_cast<QGroupBox *>(w)) {
        if (g->title().isEmpty())
            return {};
        *text = g->title();
        // A group box title is measured against the whole box.
        return g->rect();
    }
    // Line edits are always measured; an empty text is then skipped by the caller.
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        *text = e->text();
        QStyleOptionFrame opt;
        opt.initFrom(e);
        // The frame width counts only when the edit draws a frame.
        opt.lineWidth =
            e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        const QMargins m = e->textMargins();
        // The text room is the contents rect, minus the text margins, minus a further 2 px at each
        // side.
        return e->style()
            ->subElementRect(QStyle::SE_LineEditContents, &opt, e)
            .marginsRemoved(m)
            .adjusted(2, 0, -2, 0);
    }
    return {};
}

// Collects every layout problem of the visible widgets below page: outside the parent, outside the
// window, an icon larger than its button, a caption that does not fit, and overlapping visible
// siblings. An empty list means everything fits.
QStringList problemsOf(QWidget *page, QWidget *window)
{
    QStringList problems;
    const QRect windowRect = window->rect();
    const QList<QWidget *> all = page->findChildren<QWidget *>();
    for (QWidget *w : all) {
        if (!w->isVisible())
            continue;
        QWidget *parent = w->parentWidget();
        // Geometry is in parent coordinates, so it is compared with the parent's own rect, which
        // starts at 0,0.
        if (!parent->rect().contains(w->geometry()))
            problems << QStringLiteral("outside its parent: %1 in %2")
                            .arg(describe(w), describe(parent));
        // Mapping the top-left corner into window coordinates catches widgets pushed past the
        // window edge even when their parent is pushed out as well.
        const QRect onWindow(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!windowRect.contains(onWindow))
            problems << QStringLiteral("outside the window: %1").arg(describe(w));

        auto *button = qobject_cast<QPushButton *>(w);
        // Only the icon size is compared with the button size, not where the icon is placed.
        if (button && !button->icon().isNull()
            && !QRect(QPoint(), button->size()).contains(QRect(QPoint(), button->iconSize())))
            problems << QStringLiteral("icon %1x%2 cut by %3")
                            .arg(button->iconSize().width())
                            .arg(button->iconSize().height())
                            .arg(describe(w));

        QString text;
        const QRect room = captionRoom(w, &text);
        if (!text.isEmpty()) {
            const QFontMetrics fm(w->font());
            // Fails when the text is wider than the room or the line is taller; captionRoom sets
            // text only when it also returns a room, so every caption measured here has one.
            if (fm.horizontalAdvance(text) > room.width() || fm.height() > room.height())
                problems << QStringLiteral("caption \"%1\" (%2x%3) does not fit %4 (room %5x%6)")
                                .arg(text)
                                .arg(fm.horizontalAdvance(text))
                                .arg(fm.height())
                                .arg(describe(w))
                                .arg(room.width())
                                .arg(room.height());
        }
    }
    // The page is added to the parents so that its direct children are also checked for overlap.
    QList<QWidget *> parents = all;
    parents << page;
    for (QWidget *parent : parents) {
        QList<QWidget *> kids;
        for (QObject *o : parent->children())
            if (auto *k = qobject_cast<QWidget *>(o); k && k->isVisible())
                kids << k;
        // Each pair of visible siblings is checked once; edges that only touch do not count, since
        // intersects needs a shared area.
        for (int i = 0; i < kids.size(); ++i)
            for (int j = i + 1; j < kids.size(); ++j)
                if (kids[i]->geometry().intersects(kids[j]->geometry()))
                    problems << QStringLiteral("overlap: %1 and %2")
                                    .arg(describe(kids[i]), describe(kids[j]));
    }
    return problems;
}

} // namespace

class TestDelayFit : public QObject {
    Q_OBJECT

private slots:
    void pageFitsTheWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("english");
        // The start size in both languages, and a larger size in English.
        QTest::newRow("1260x720 Chinese") << QSize(1260, 720) << false;
        QTest::newRow("1260x720 English") << QSize(1260, 720) << true;
        QTest::newRow("1600x1000 English") << QSize(1600, 1000) << true;
    }
    void pageFitsTheWindow()
    {
        QFETCH(QSize, size);
        QFETCH(bool, english);

        MainWindowFixture fx;
        MainWindow *w = fx.start();
        QVERIFY(fx.waitForSync());
        if (english)
            w->setLanguageEnglish();
        // The widest values the entries show.
        for (int ch = 0; ch < 8; ++ch) {
            // These edits go through the same edit functions the page uses and are applied to all
            // eight outputs before the page is opened.
            setOutDelay(ch, outDelayMax());
            enterLimiter(ch, Limiter::Threshold, QStringLiteral("145"));
            enterLimiter(ch, Limiter::Release, QStringLiteral("256"));
            enterLimiter(ch, Limiter::Attack, QStringLiteral("256"));
        }
        // Opens the delay page with its menu button, the way a user would.
        MainWindowFixture::click(fx.find<QPushButton>(QStringLiteral("btnFun_3")));
        auto *page = fx.find<UIMDelay>(QStringLiteral("UIMDelay"));
        QVERIFY(page && page->isVisible());
        w->resize(size);
        // Lets the resize and the new layout be processed before anything is measured.
        QTest::qWait(50);
        // Confirms the window took the size, so a minimum size larger than the requested one fails
        // here and not as layout noise.
        QCOMPARE(w->size(), size);

        const QStringList problems = problemsOf(page, w);
        // The message gives the total count and at most the first eight problems.
        QVERIFY2(problems.isEmpty(),
                 qPrintable(QStringLiteral("%1 problems, first ones:\n%2")
                                .arg(problems.size())
                                .arg(problems.mid(0, 8).join(QLatin1Char('\n')))));
    }
};

QTEST_MAIN(TestDelayFit)
#include "tst_delay_fit.moc"
