/*
 * Tests the Setting store against a fresh ini file for each test function, kept inside a temporary
 * folder so no test sees another's keys. init points Setting at that file through the path
 * override, and cleanupTestCase clears the override. Most tests write through one Setting object
 * and then call readFromDiskNext before reading, so each comparison is made against what was
 * parsed from disk rather than against values held in memory. Some tests put the file on disk by
 * hand or with QSettings, to cover hand edits and files of the earlier store. The last two tests
 * fill the shared gMac fields through loadSettingsIntoModel and check them.
 */
#include "app/AppStartup.h"
#include "common/Setting.h"
#include "device/model/MacModel.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class TestSetting : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Test mode moves QStandardPaths writable locations to test folders, so the default path
        // checked below never points at the user's real configuration.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(mDir.isValid());
    }
    void init()
    {
        // The counter gives each test function its own file, e.g. settings-1.ini and then
        // settings-2.ini. The sub folder does not exist at first, so tests that write by hand
        // create it themselves.
        mPath = mDir.filePath(QStringLiteral("sub/settings-%1.ini").arg(++mCounter));
        Setting::setFilePathOverride(mPath);
    }
    // An empty override restores the default location for anything run later in this process.
    void cleanupTestCase() { Setting::setFilePathOverride(QString()); }

    void defaultPathIsUnderConfigFolder()
    {
        // Clears the override that init set; otherwise filePath would return the temporary file.
        Setting::setFilePathOverride(QString());
        const QString path = Setting::filePath();
#ifdef Q_OS_WIN
        // On Windows the expected location is a fixed folder on drive C, not a standard path.
        QCOMPARE(path, QStringLiteral("C:/KALDORN/QUENDRAL/settings.ini"));
#else
        QVERIFY(path.endsWith(QStringLiteral("/KALDORN/QUENDRAL/settings.ini")));
        // Elsewhere the path lies under the generic config location, which test mode has moved
        // away from the user's own folder.
        QVERIFY(path.startsWith(
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)));
#endif
    }

    void missingFileReadsEmpty()
    {
        Setting s;
        // The two existence checks around the read show that reading alone never creates the file.
        QVERIFY(!QFile::exists(mPath));
        QCOMPARE(s.read(QStringLiteral("SETTINGS_LANGUAGE")), QString());
        QVERIFY(!QFile::exists(mPath));
    }

    void everyKeyRoundTrips()
    {
        // Four named keys plus SETTINGS_NOTE1 to SETTINGS_NOTE32 make 36 keys in all.
        QStringList keys = {
            QStringLiteral("SETTINGS_LANGUAGE"), QStringLiteral("SETTINGS_LANGUAGEAUTO"),
            QStringLiteral("SETTINGS_NOTECAR"), QStringLiteral("SETTINGS_FILEPATHLAST")};
        for (int i = 1; i <= 32; ++i)
            keys << QStringLiteral("SETTINGS_NOTE%1").arg(i);
        // Some values begin with '@', which is escaped like the earlier store did.
        auto value = [](const QString &k) {
            // Each value mixes non-ASCII text with a comma, a semicolon, an equals sign and
            // quotes, all of which have meaning in an ini line. Keys ending in 1 (NOTE1, NOTE11,
            // NOTE21, NOTE31) also get a leading '@'.
            return QStringLiteral("%1值 %2, with comma; = and \"quotes\"")
                .arg(k.endsWith(QLatin1Char('1')) ? QStringLiteral("@") : QString(), k);
        };
        {
            // Scoped so the writer is gone before anything is read back.
            Setting writer;
            for (const QString &k : keys)
                writer.write(k, value(k));
        }
        // Written means on disk: a fresh object (or none) sees every value.
        QVERIFY(QFile::exists(mPath));
        // Appending a newline changes the file size, so the reader below parses the file instead
        // of reusing values held in memory.
        readFromDiskNext();
        Setting reader;
        for (const QString &k : keys)
            QCOMPARE(reader.read(k), value(k));
        // Plain text, one line per key, readable without any deserialising.
        QFile raw(mPath);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = raw.readAll().split('\n');
        int keyLines = 0;
        // With 36 keys this expects exactly 36 lines that start with a key name. A key written
        // twice would make the count differ.
        for (const QByteArray &l : lines)
            keyLines += l.startsWith("SETTINGS_");
        QCOMPARE(keyLines, keys.size());
    }

    void removeDeletesOnlyThatKey()
    {
        Setting s;
        s.write(QStringLiteral("SETTINGS_NOTE1"), QStringLiteral("a"));
        s.write(QStringLiteral("SETTINGS_NOTE2"), QStringLiteral("b"));
        // Removing NOTE1 leaves NOTE2 alone, and a removed key reads as empty, the same as one
        // never written.
        s.remove(QStringLiteral("SETTINGS_NOTE1"));
        QCOMPARE(s.read(QStringLiteral("SETTINGS_NOTE1")), QString());
        QCOMPARE(s.read(QStringLiteral("SETTINGS_NOTE2")), QStringLiteral("b"));
    }

    void handEditedListValueReadsAsText()
    {
        QFile f(mPath);
        // The file is written directly here, so its folder must be made first.
        QVERIFY(QDir().mkpath(QFileInfo(mPath).path()));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The unquoted comma makes this value a list in ini terms. The expected result shows that
        // "Sedan, 2020" reads back as "Sedan,2020", without the space.
        f.write("[General]\nSETTINGS_NOTECAR=Sedan, 2020\n");
        f.close();
        QCOMPARE(Setting().read(QStringLiteral("SETTINGS_NOTECAR")), QStringLiteral("Sedan,2020"));
    }

    // Files of the earlier ini store read as they were written.
    void earlierIniFileReads()
    {
        {
            // QSettings in ini format writes the file as the earlier store did. Closing the scope
            // destroys old, which flushes the file to disk.
            QSettings old(mPath, QSettings::IniFormat);
            old.setValue(QStringLiteral("SETTINGS_NOTECAR"), QStringLiteral("车型 \"A\", 2;x"));
            // A leading '@', alone and then with a comma, checks that Setting reads these values
            // the way QSettings wrote them.
            old.setValue(QStringLiteral("SETTINGS_NOTE1"), QStringLiteral("@home"));
            old.setValue(QStringLiteral("SETTINGS_NOTE2"), QStringLiteral("@home, car"));
            old.setValue(QStringLiteral("SETTINGS_LANGUAGE"), QStringLiteral("1"));
            // NUL characters, followed once by a digit and once by a comma, must decode back
            // exactly.
            old.setValue(QStringLiteral("SETTINGS_NOTE3"),
                         withNul(QStringLiteral("a"), QStringLiteral("1b")));
            old.setValue(QStringLiteral("SETTINGS_NOTE4"),
                         withNul(QStringLiteral("a"), QStringLiteral(", b")));
        }
        readFromDiskNext();
        Setting s;
        QCOMPARE(s.read(QStringLiteral("SETTINGS_NOTECAR")), QStringLiteral("车型 \"A\", 2;x"));
        QCOMPARE(s.read(QStringLiteral("SETTINGS_NOTE1")), QStringLiteral("@home"));
        QCOMPARE(s.read(QStringLiteral("SETTINGS_NOTE2")), QStringLiteral("@home, car"));
        QCOMPARE(s.read(QStringLiteral("SETTINGS_NOTE3")),
                 withNul(QStringLiteral("a"), QStringLiteral("1b")));
        QCOMPARE(s.read(QStringLiteral("SETTINGS_NOTE4")),
                 withNul(QStringLiteral("a"), QStringLiteral(", b")));
        QCOMPARE(s.read(QStringLiteral("SETTINGS_LANGUAGE")), QStringLiteral("1"));
        // An earlier-format file is read in place and not set aside.
        QVERIFY(QFile::exists(mPath));
    }

    // What one save writes, the next start reads back: the same keys with
    // the same values, whatever a hand edit put into the file before.
    void writtenFileReadsBack_data()
    {
        // When handEdited is not empty, it is put on disk instead of writing key, and key must
        // then read back from the hand edit.
        QTest::addColumn<QByteArray>("handEdited");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << QByteArray() << "SETTINGS_NOTE1"
                               << "note";
        QTest::newRow("text with NUL") << QByteArray() << "SETTINGS_NOTE2" << withNul("a", "1,b");
        // A lone high surrogate (0xd800) is not valid UTF-16 text, yet it must come back
        // unchanged.
        QTest::newRow("half a surrogate pair")
            << QByteArray() << "SETTINGS_NOTE3" << QString(QChar(0xd800)) + QStringLiteral("x");
        QTest::newRow("pair") << QByteArray() << "SETTINGS_NOTE4"
                              << QStringLiteral("\U0001F600 ok");
        QTest::newRow("at sign, quotes, spaces")
            << QByteArray() << "SETTINGS_NOTE5" << QStringLiteral(" @x, \"y\" \\ z; ");
        QTest::newRow("typed form as text") << QByteArray() << "SETTINGS_NOTE6"
                                            << "@String(x)";
        // A key starting with '[' and written through Setting, as opposed to the hand-edited
        // sections below.
        QTest::newRow("written section key") << QByteArray() << "[w/KEY"
                                             << "w";
        // For hand-edited section headers that hold ini special characters, the text between the
        // outer brackets becomes the key's prefix before '/'. For example, [[x] with KEY gives
        // [x/KEY, and [a]b] gives a]b/KEY.
        QTest::newRow("section [[x]") << QByteArray("[[x]\nKEY=1\n") << "[x/KEY"
                                      << "1";
        QTest::newRow("section [x=@y]") << QByteArray("[x=@y]\nKEY=2\n") << "x=@y/KEY"
                                        << "2";
        QTest::newRow("section [;x]") << QByteArray("[;x]\nKEY=3\n") << ";x/KEY"
                                      << "3";
        QTest::newRow("section [#x]") << QByteArray("[#x]\nKEY=4\n") << "#x/KEY"
                                      << "4";
        QTest::newRow("section [a=b]") << QByteArray("[a=b]\nKEY=5\n") << "a=b/KEY"
                                       << "5";
        QTest::newRow("section [a]b]") << QByteArray("[a]b]\nKEY=6\n") << "a]b/KEY"
                                       << "6";
        // 300 × 1024 copies of a three-byte UTF-8 character come to 921,600 bytes. That is below
        // the 1,048,576 bytes that refusedAtWrite shows are refused.
        QTest::newRow("large text that fits")
            << QByteArray() << "SETTINGS_NOTE7" << QString(300 * 1024, QChar(0x8f66));
    }
    void writtenFileReadsBack()
    {
        QFETCH(QByteArray, handEdited);
        QFETCH(QString, key);
        QFETCH(QString, value);
        Setting s;
        // Setting either writes key itself, or the hand edit lands on disk behind its back. Either
        // way, the two saves below must keep key.
        if (handEdited.isEmpty()) {
            s.write(key, value);
        } else {
            QVERIFY(QDir().mkpath(QFileInfo(mPath).path()));
            QFile f(mPath);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(handEdited);
        }
        // Saves after it rewrite the whole file.
        s.write(QStringLiteral("SETTINGS_LANGUAGE"), QStringLiteral("1"));
        s.write(QStringLiteral("SETTINGS_NOTECAR"), QStringLiteral("car"));
        // Makes the reads below come from the rewritten file.
        readFromDiskNext();
        QCOMPARE(s.read(key), value);
        QCOMPARE(s.read(QStringLiteral("SETTINGS_LANGUAGE")), QStringLiteral("1"));
        QCOMPARE(s.read(QStringLiteral("SETTINGS_NOTECAR")), QStringLiteral("car"));
        QVERIFY(QFile::exists(mPath));
    }

    // What the next start could not read back is refused at write, before
    // anything changes: the file keeps what it had.
    void refusedAtWrite_data()
    {
        // When before is not empty, it is written first and must survive the refused write.
        // warning is a regular expression, anchored at both ends below.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("warning");
        // 1,048,576 ASCII characters make 1,048,576 UTF-8 bytes and are refused.
        QTest::newRow("value over the cap")
            << "SETTINGS_NOTE1"
            << "short" << QString(1024 * 1024, QLatin1Char('x'))
            << "settings value too long, not written: SETTINGS_NOTE1 .*";
        // 409,600 characters are fewer than the ASCII row's count. At three UTF-8 bytes each,
        // though, they come to 1,228,800 bytes, and they are refused.
        QTest::newRow("over the cap in UTF-8")
            << "SETTINGS_NOTE2"
            << "" << QString(400 * 1024, QChar(0x8f66))
            << "settings value too long, not written: SETTINGS_NOTE2 .*";
        // A key holding '=' is refused whatever its value.
        QTest::newRow("key with =") << "a=b"
                                    << ""
                                    << "x"
                                    << "settings key cannot be stored, not written: a=b";
    }
    void refusedAtWrite()
    {
        QFETCH(QString, key);
        QFETCH(QString, before);
        QFETCH(QString, value);
        QFETCH(QString, warning);
        Setting s;
        // A different key is written first; it too must survive the refused write.
        s.write(QStringLiteral("SETTINGS_LANGUAGE"), QStringLiteral("1"));
        if (!before.isEmpty())
            s.write(key, before);
        // The anchored pattern fails the test if the warning text differs. ignoreMessage also
        // fails the test if no such warning is emitted.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QLatin1Char('^') + warning + QLatin1Char('$')));
        s.write(key, value);
        readFromDiskNext();
        // With no before value, the key must read empty, so a refused first write leaves no trace.
        QCOMPARE(s.read(key), before);
        QCOMPARE(s.read(QStringLiteral("SETTINGS_LANGUAGE")), QStringLiteral("1"));
        QVERIFY(QFile::exists(mPath));
    }

    // A value that would be deserialised is never read: the file is set
    // aside and the next write starts a new one.
    void serialisedValueSetsFileAside()
    {
        QVERIFY(QDir().mkpath(QFileInfo(mPath).path()));
        QFile f(mPath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The length of 37 bytes is given because the serialised @Variant value holds NUL bytes.
        f.write("SETTINGS_LANGUAGE=@Variant(\0\0\0\x7f\0\0\0\x01)\n", 37);
        f.close();
        Setting s;
        // The first read must emit the unreadable warning, give an empty value and move the file
        // away from its path.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("settings file unreadable.*")));
        QCOMPARE(s.read(QStringLiteral("SETTINGS_LANGUAGE")), QString());
        QVERIFY(!QFile::exists(mPath));
        // The next write starts a new file at the same path.
        s.write(QStringLiteral("SETTINGS_LANGUAGE"), QStringLiteral("1"));
        QCOMPARE(s.read(QStringLiteral("SETTINGS_LANGUAGE")), QStringLiteral("1"));
    }

    void languageParsing_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("expected");
        // Only the exact text 1 parses as 1. Every other value, including other numbers and empty
        // text, gives 0.
        QTest::newRow("one") << "1" << 1;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("two") << "2" << 0;
        QTest::newRow("minus one") << "-1" << 0;
        QTest::newRow("letters") << "en" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void languageParsing()
    {
        QFETCH(QString, stored);
        QFETCH(int, expected);
        QCOMPARE(int(parseSwitchSetting(stored)), expected);
    }

    void settingsLoadIntoModel()
    {
        Setting s;
        s.write(QStringLiteral("SETTINGS_LANGUAGE"), QStringLiteral("1"));
        // A non-1 value such as x loads as 0.
        s.write(QStringLiteral("SETTINGS_LANGUAGEAUTO"), QStringLiteral("x"));
        s.write(QStringLiteral("SETTINGS_NOTE1"), QStringLiteral("first"));
        s.write(QStringLiteral("SETTINGS_NOTE32"), QStringLiteral("last"));
        s.write(QStringLiteral("SETTINGS_NOTECAR"), QStringLiteral("车型"));
        // NOTE6 is never written, so index 5 must be cleared by the load and not keep its stale
        // text.
        gMac.notes[5] = QStringLiteral("stale");
        loadSettingsIntoModel(s);
        QCOMPARE(int(gMac.var.language), 1);
        QCOMPARE(int(gMac.languageAuto), 0);
        // SETTINGS_NOTE1 lands at index 0 and SETTINGS_NOTE32 at index 31.
        QCOMPARE(gMac.notes[0], QStringLiteral("first"));
        QCOMPARE(gMac.notes[31], QStringLiteral("last"));
        QCOMPARE(gMac.notes[5], QString());
        QCOMPARE(gMac.noteCar, QStringLiteral("车型"));
        // gMac is shared by every test in the process, so the language is set back for later
        // tests.
        gMac.var.language = 0;
    }

    void missingFileLoadsDefaults()
    {
        Setting s;
        // Every checked field is moved away from its default, so the load must reset each one.
        gMac.var.language = 1;
        gMac.languageAuto = 1;
        gMac.noteCar = QStringLiteral("x");
        loadSettingsIntoModel(s);
        QCOMPARE(int(gMac.var.language), 0);
        QCOMPARE(int(gMac.languageAuto), 0);
        QCOMPARE(gMac.noteCar, QString());
    }

private:
    static QString withNul(const QString &before, const QString &after)
    {
        // The NUL sits between the two parts, so it is neither the first nor the last character.
        return before + QChar(0) + after;
    }

    // QSettings keeps what it last wrote in memory while the file looks
    // unchanged; a changed size makes the next read parse the file itself.
    void readFromDiskNext()
    {
        QFile f(mPath);
        QVERIFY(f.open(QIODevice::Append));
        // Opening in append mode needs the file to exist already. The added empty line holds no
        // key.
        QVERIFY(f.write("\n") == 1);
    }

    // Created once for the whole test case; every per-test file lives under it.
    QTemporaryDir mDir;
    QString mPath;
    // init increments this before each test function.
    int mCounter = 0;
};

QTEST_GUILESS_MAIN(TestSetting)
#include "tst_setting.moc"
