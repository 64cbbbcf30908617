// The debug log window and the two parameter tiles.
#include "device/model/MacModel.h"
#include "unshown/DialogDebug.h"
#include "unshown/ViewEFFName.h"
#include "unshown/ViewParamI.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextBrowser>
#include <QtTest>

class TestUnshownViews : public QObject {
    Q_OBJECT

    static QString logOf(DialogDebug &d)
    {
        // Reads the log as plain text from the browser named textBrowser.
        return d.findChild<QTextBrowser *>("textBrowser")->toPlainText();
    }

private slots:
    // The rows expect clearing only above 10000 characters: exactly 10000 survives and 10001 is
    // dropped. This holds whether the next write is an append or a set.
    void logClearing_data()
    {
        QTest::addColumn<int>("startLength");
        QTest::addColumn<bool>("viaSet");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("empty append") << 0 << false << false;
        QTest::newRow("10000 kept on append") << 10000 << false << false;
        QTest::newRow("10001 cleared on append") << 10001 << false << true;
        QTest::newRow("10000 kept on set") << 10000 << true << false;
        QTest::newRow("10001 cleared on set") << 10001 << true << true;
    }
    void logClearing()
    {
        QFETCH(int, startLength);
        QFETCH(bool, viaSet);
        QFETCH(bool, cleared);
        DialogDebug d(nullptr);
        const QString start(startLength, QLatin1Char('x'));
        d.setLogText(start);
        // setLogText shows even an over-long text in full. The length is checked only when the
        // next write comes.
        QCOMPARE(logOf(d), start); // a long text is shown whole; the test comes first
        if (viaSet) {
            // A set replaces the text whatever came before, so the result is "next" both when
            // cleared and when kept.
            d.setLogText("next");
            QCOMPARE(logOf(d), QString("next"));
            return;
        }
        // appendLine puts a line break before the new line, so an empty start gives "\nline".
        d.appendLine("line");
        const QString kept = cleared ? QString() : start;
        // The browser keeps the "\r\n" break as one line break.
        QCOMPARE(logOf(d), kept + "\nline");
    }

    // Markup, including an image reference, must appear as literal text. The cursor must end after
    // the last character. characterCount() counts the closing paragraph separator, hence the minus
    // one.
    void logShowsMarkupAsText()
    {
        DialogDebug d(nullptr);
        QCOMPARE(d.windowTitle(), QString("Debug"));
        d.appendLine("<b>name</b><img src=\"file:///etc/passwd\">");
        QCOMPARE(logOf(d), QString("\n<b>name</b><img src=\"file:///etc/passwd\">"));
        auto *tb = d.findChild<QTextBrowser *>("textBrowser");
        QCOMPARE(tb->textCursor().position(), tb->document()->characterCount() - 1);
    }

    // The name tile holds an editable, frameless, centered field that starts with a fixed caption
    // and takes typed text after it. The parameter tile's label has a fixed caption and a fixed
    // geometry.
    void tiles()
    {
        ViewEFFName name;
        auto *le = name.findChild<QLineEdit *>("leName");
        QCOMPARE(le->text(), QString("音效"));
        QVERIFY(!le->hasFrame());
        QVERIFY(!le->isReadOnly());
        QCOMPARE(le->alignment(), Qt::AlignCenter);
        QVERIFY(name.findChild<QGroupBox *>("gbCon")->styleSheet().contains("#25303C"));
        QTest::keyClicks(le, "X");
        QCOMPARE(le->text(), QString("音效X"));

        ViewParamI param;
        auto *label = param.findChild<QLabel *>("label");
        QCOMPARE(label->text(), QString("参数"));
        QCOMPARE(label->geometry(), QRect(11, 10, 151, 20));

        gMac.var.language = 1; // the tiles never translate
        ViewEFFName name2;
        QCOMPARE(name2.findChild<QLineEdit *>("leName")->text(), QString("音效"));
        // gMac is global, so the language is set back to 0 for the tests that follow.
        gMac.var.language = 0;
    }

    // Look at it: QUENDRAL_SHOTS=<dir> saves the log window in both languages.
    void shots()
    {
        const QString dir = qEnvironmentVariable("QUENDRAL_SHOTS");
        if (dir.isEmpty())
            QSKIP("QUENDRAL_SHOTS not set");
        // For each language, a fresh window is built after the language is set and saved as an
        // image. The log mixes a CRLF break, Chinese text and markup, so the image shows how each
        // is rendered.
        for (int lang = 0; lang < 2; ++lang) {
            gMac.var.language = quint16(lang);
            DialogDebug d(nullptr);
            d.setLogText("[2026/12/14-18:00:00.000]：->写入 aa 55 01 02\r\n<b>not bold</b>");
            d.appendLine(lang ? "language 1" : "语言 0");
            d.grab().save(QString("%1/debug_%2.png").arg(dir, lang ? "en" : "zh"));
            ViewEFFName n;
            n.grab().save(QString("%1/effname_%2.png").arg(dir, lang ? "en" : "zh"));
            ViewParamI p;
            p.grab().save(QString("%1/param_%2.png").arg(dir, lang ? "en" : "zh"));
        }
        // Restores language 0 after the loop, since gMac outlives this test.
        gMac.var.language = 0;
    }
};

QTEST_MAIN(TestUnshownViews)
#include "tst_unshownviews.moc"
