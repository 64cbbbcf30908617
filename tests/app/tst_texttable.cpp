/*
 * Checks the Chinese-to-English text table and the translateText lookup built on it. Each test
 * sets the language by writing gMac.var.language through LanguageScope, which puts it back to 0
 * when the test ends. In Chinese mode (0) any text comes back as given. In English mode (1) the
 * result is the en column of the first row whose zh matches exactly, spaces and punctuation
 * included, and the missing-text message otherwise. A last test scans the source folders for
 * literal translateText calls and requires a row for each one.
 */
#include "common/TextTable.h"
#include "device/model/MacModel.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {
// Switches the global language for one test; the destructor always restores 0 (Chinese), even when
// a failing QCOMPARE returns early.
struct LanguageScope {
    explicit LanguageScope(quint16 lang) { gMac.var.language = lang; }
    ~LanguageScope() { gMac.var.language = 0; }
};

// What English mode returns for a key with no row; englishMissing compares against it verbatim.
const QString kMissing = QStringLiteral("语言出错！");
} // namespace

class TestTextTable : public QObject {
    Q_OBJECT

private slots:
    void tableIsComplete()
    {
        // Every row needs both columns filled; the row index is the failure message, so the bad
        // row can be found directly.
        for (int i = 0; i < kTranslationRowCount; ++i) {
            QVERIFY2(!translationTable[i].zh.isEmpty(), qPrintable(QString::number(i)));
            QVERIFY2(!translationTable[i].en.isEmpty(), qPrintable(QString::number(i)));
        }
        // Spot checks pin the first row, row 330 and a row whose key holds a line break, so a
        // shifted or reordered table fails here as well as in the lookups.
        QCOMPARE(translationTable[0].zh, QStringLiteral("相位微调"));
        QCOMPARE(translationTable[330].zh, QStringLiteral("压限启动(MS)"));
        QCOMPARE(translationTable[110].zh, QStringLiteral("高电平9\nAUX-L"));
    }

    void chineseReturnsTextUnchanged_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("row") << QStringLiteral("超低");
        QTest::newRow("not in table") << QStringLiteral("数据已加密！");
        QTest::newRow("empty") << QString();
        QTest::newRow("latin") << QStringLiteral("EQ ");
    }
    void chineseReturnsTextUnchanged()
    {
        QFETCH(QString, text);
        LanguageScope zh(0);
        // Language 0 passes any text through untouched, including text with no row, Latin text and
        // the empty string.
        QCOMPARE(translateText(text), text);
    }

    void english_data()
    {
        QTest::addColumn<QString>("zh");
        QTest::addColumn<QString>("en");
        // first row wins over later rows with the same key
        QTest::newRow("sub first row") << QStringLiteral("超低") << QStringLiteral("Subwoofer");
        QTest::newRow("update first row") << QStringLiteral("升级") << QStringLiteral("Update");
        QTest::newRow("mix first row")
            << QStringLiteral("合频设置") << QStringLiteral("Input Mix setting");
        QTest::newRow("reset") << QStringLiteral("重置") << QStringLiteral("Reset");
        QTest::newRow("import export")
            << QStringLiteral("音效导入导出") << QStringLiteral("Sound import export");
        // stored texts keep their spaces
        QTest::newRow("trailing space") << QStringLiteral("中文") << QStringLiteral("Chinese ");
        QTest::newRow("leading space key")
            << QStringLiteral(" 贝塞尔") << QStringLiteral(" Bessel");
        QTest::newRow("half-width bang")
            << QStringLiteral("数据已加密!") << QStringLiteral("Data is encrypted!");
        QTest::newRow("line break")
            << QStringLiteral("蓝牙左\n数字左") << QStringLiteral("BT-L\nSPDIF-L");
        QTest::newRow("refusal title")
            << QStringLiteral("打开程序失败") << QStringLiteral("Failure to open program");
        QTest::newRow("refusal text")
            << QStringLiteral("程序已经运行，无法重复打开！")
            << QStringLiteral("The program has been run and cannot be opened repeatedly!");
        QTest::newRow("unlock question")
            << QStringLiteral("确定解锁输出配置吗?")
            << QStringLiteral("Are you sure you wan't to unlock the output configuration?");
        QTest::newRow("last row") << QStringLiteral("压限启动(MS)") << QStringLiteral("Attack(MS)");
        QTest::newRow("ok") << QStringLiteral("确认") << QStringLiteral("Sure");
    }
    void english()
    {
        QFETCH(QString, zh);
        QFETCH(QString, en);
        LanguageScope english(1);
        QCOMPARE(translateText(zh), en);
    }

    void englishMissing_data()
    {
        QTest::addColumn<QString>("text");
        // Matching is exact: a full-width mark instead of a half-width one, a trailing space or a
        // dropped leading space each find no row.
        QTest::newRow("full-width bang") << QStringLiteral("数据已加密！");
        QTest::newRow("trailing space") << QStringLiteral("超低 ");
        QTest::newRow("no leading space") << QStringLiteral("贝塞尔");
        QTest::newRow("empty") << QString();
        // Keys are Chinese only; an English text given back does not map to itself.
        QTest::newRow("english text") << QStringLiteral("Subwoofer");
    }
    void englishMissing()
    {
        QFETCH(QString, text);
        LanguageScope english(1);
        QCOMPARE(translateText(text), kMissing);
    }

    void everyRowAnswersItsFirstOccurrence()
    {
        LanguageScope english(1);
        QSet<QString> seen;
        for (int i = 0; i < kTranslationRowCount; ++i) {
            const TranslationRow &row = translationTable[i];
            // Only the first occurrence of each key is checked, because the lookup stops at the
            // first match and later duplicates may carry other English.
            if (seen.contains(row.zh))
                continue;
            seen.insert(row.zh);
            QCOMPARE(translateText(row.zh), row.en);
        }
    }

    // Every Chinese text that our code passes to translateText as a literal
    // must have a row, or English mode would show the missing-text message.
    void everyTextInTheCodeHasARow()
    {
        // Texts shown on purpose without a row.
        const QSet<QString> knownMissing = {QStringLiteral("数据已加密！")};
        QSet<QString> keys;
        for (int i = 0; i < kTranslationRowCount; ++i)
            keys.insert(translationTable[i].zh);

        // Captures the string literal of a translateText call, bare or wrapped in QStringLiteral
        // or QString::fromUtf8; the capture group allows escaped characters such as \" and \n
        // inside the quotes.
        const QRegularExpression call(QStringLiteral(
            "translateText\\s*\\(\\s*(?:QStringLiteral\\s*\\(\\s*|QString::fromUtf8\\s*\\(\\s*)?"
            "\"((?:[^\"\\\\]|\\\\.)*)\""));
        // The source root comes from a compile definition, so the scan reads the tree the test was
        // built from.
        const QString root = QStringLiteral(QUENDRAL_SOURCE_DIR);
        QStringList missing;
        int found = 0;
        const QStringList areas = {"app",   "common", "device",  "eq",     "output",
                                   "delay", "mixer",  "presets", "unshown"};
        for (const QString &area : areas) {
            QDirIterator it(root + QLatin1Char('/') + area,
                            {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile f(it.next());
                QVERIFY(f.open(QIODevice::ReadOnly));
                const QString src = QString::fromUtf8(f.readAll());
                auto m = call.globalMatch(src);
                while (m.hasNext()) {
                    QString text = m.next().captured(1);
                    // Undoes the two escapes that keys can contain, so the captured text compares
                    // with the stored string; any other escape stays as written and would show up
                    // as missing.
                    text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
                    text.replace(QStringLiteral("\\\""), QStringLiteral("\""));
                    ++found;
                    if (!keys.contains(text) && !knownMissing.contains(text))
                        missing << QStringLiteral("%1: %2").arg(it.fileName(), text);
                }
            }
        }
        // Guards against a pattern or path that matches nothing, which would otherwise let the
        // check below pass with an empty list.
        QVERIFY(found > 0);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestTextTable)
#include "tst_texttable.moc"
