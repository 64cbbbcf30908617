/*
 * Tests application startup: the font size table, the GL environment default, and the
 * single-instance guard both inside this process and across runs of the probe program named by
 * STARTUP_PROBE. Each cross-process test takes a fresh key from uniqueKey and its own ini path in
 * mDir, so no two runs share a guard or settings. The probe gets a mode (fonts, run or crash), the
 * key and the ini path. In run mode the tests wait for READY on its output, then end it by closing
 * its standard input or by terminate, and check its exit code, output lines and error log.
 */
#include "app/AppStartup.h"
#include "app/SingleInstanceGuard.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSettings>
#include <QSharedMemory>
#include <QSystemSemaphore>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(mDir.isValid()); }

    void fontSizeTable_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("points");
        // The bands include their upper end: 1.25 still gives 8 while 1.2501 gives 7. Scales of
        // 1.0 and below, zero included, give 9, and so does 2.5.
        QTest::newRow("96 dpi") << 1.0 << 9;
        QTest::newRow("100 dpi") << 100 / 96.0 << 8;
        QTest::newRow("120 dpi") << 1.25 << 8;
        QTest::newRow("just above 1.25") << 1.2501 << 7;
        QTest::newRow("144 dpi") << 1.5 << 7;
        QTest::newRow("1.75") << 1.75 << 6;
        QTest::newRow("192 dpi") << 2.0 << 5;
        QTest::newRow("2.25") << 2.25 << 4;
        QTest::newRow("240 dpi") << 2.5 << 9;
        QTest::newRow("72 dpi") << 0.75 << 9;
        QTest::newRow("zero") << 0.0 << 9;
    }
    void fontSizeTable()
    {
        QFETCH(double, scale);
        QFETCH(int, points);
        QCOMPARE(fontPointSizeForScale(scale), points);
    }

    // No OpenGL is loaded unless the user asked for a GL integration.
    void glIntegrationOffUnlessSet()
    {
        // Both whether the variable was set and its value are saved, so the test leaves the
        // environment as it found it.
        const QByteArray saved = qgetenv("QT_XCB_GL_INTEGRATION");
        const bool wasSet = qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION");
        // With the variable unset, prepareApplicationEnvironment sets it to none. A value already
        // set, such as xcb_glx, is kept.
        qunsetenv("QT_XCB_GL_INTEGRATION");
        prepareApplicationEnvironment();
        QCOMPARE(qgetenv("QT_XCB_GL_INTEGRATION"), QByteArray("none"));
        qputenv("QT_XCB_GL_INTEGRATION", "xcb_glx");
        prepareApplicationEnvironment();
        QCOMPARE(qgetenv("QT_XCB_GL_INTEGRATION"), QByteArray("xcb_glx"));
        if (wasSet)
            qputenv("QT_XCB_GL_INTEGRATION", saved);
        else
            qunsetenv("QT_XCB_GL_INTEGRATION");
    }

    // Every widget is built under the program's font: a page button keeps its
    // face when the first page click re-styles it.
    void pageButtonsKeepTheirFace()
    {
        const QString key = uniqueKey();
        QProcess probe;
        // The fonts mode prints a line starting with "BEFORE " and a second line with a
        // six-character prefix. The text after the two prefixes must be equal.
        probe.start(QStringLiteral(STARTUP_PROBE),
                    {QStringLiteral("fonts"), key, mDir.filePath(key + QStringLiteral(".ini"))});
        QVERIFY(probe.waitForFinished(30000));
        QCOMPARE(probe.exitCode(), 0);
        const QStringList lines =
            QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'));
        QVERIFY(lines.size() >= 2);
        QVERIFY2(lines[0].startsWith(QLatin1String("BEFORE ")), qPrintable(lines[0]));
        QCOMPARE(lines[0].mid(7), lines[1].mid(6));
    }

    void guardInOneProcess()
    {
        const QString key = uniqueKey();
        SingleInstanceGuard first(key);
        QVERIFY(first.acquire());
        // acquire on a guard that is already held returns true again. A second guard with the same
        // key in the same process is refused and is not marked as held.
        QVERIFY(first.acquire()); // holding it already
        SingleInstanceGuard second(key);
        QVERIFY(!second.acquire());
        QVERIFY(!second.isHeld());
    }

    void secondStartIsRefused_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("chinese") << "0" << QStringLiteral("打开程序失败")
                                 << QStringLiteral("程序已经运行，无法重复打开！");
        QTest::newRow("english")
            << "1" << QStringLiteral("Failure to open program")
            << QStringLiteral("The program has been run and cannot be opened repeatedly!");
        // A language value other than 0 or 1 gives the Chinese texts, as 0 does.
        QTest::newRow("bad value") << "2" << QStringLiteral("打开程序失败")
                                   << QStringLiteral("程序已经运行，无法重复打开！");
    }
    void secondStartIsRefused()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, text);
        const QString key = uniqueKey();
        const QString ini = mDir.filePath(key + QStringLiteral(".ini"));
        {
            // The refused second run takes the language for its message from this file.
            QSettings s(ini, QSettings::IniFormat);
            s.setValue(QStringLiteral("SETTINGS_LANGUAGE"), language);
        }

        QProcess first;
        first.start(QStringLiteral(STARTUP_PROBE), {QStringLiteral("run"), key, ini});
        QVERIFY(first.waitForStarted());
        QByteArray firstOut;
        // QTRY reruns the whole expression, so output is gathered across tries until READY
        // appears; by then the first run holds the guard.
        QTRY_VERIFY_WITH_TIMEOUT((firstOut += first.readAllStandardOutput()).contains("READY"),
                                 30000);

        QProcess second;
        second.start(QStringLiteral(STARTUP_PROBE), {QStringLiteral("run"), key, ini});
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 255); // -1 as a process exit status
        const QStringList lines =
            QString::fromUtf8(second.readAllStandardOutput()).split(QLatin1Char('\n'));
        // The refused run prints REFUSED, then the title, then the text, each on its own line.
        QVERIFY(lines.size() >= 3);
        QCOMPARE(lines[0], QStringLiteral("REFUSED"));
        QCOMPARE(lines[1], title);
        QCOMPARE(lines[2], text);

        // the first instance keeps running, and ends normally
        QCOMPARE(first.state(), QProcess::Running);
        // Closing the first run's standard input ends it, with exit code 0 expected.
        first.closeWriteChannel();
        QVERIFY(first.waitForFinished(30000));
        QCOMPARE(first.exitCode(), 0);

        // once it has ended, the next start goes ahead
        SingleInstanceGuard after(key);
        QVERIFY(after.acquire());
    }

    // A settings file the program cannot read never stops it: the file is set
    // aside, the defaults are used and the log says so.
    void damagedSettingsStartWithDefaults_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("setAside");
        QTest::newRow("serialised variant")
            << QByteArray("a=@Variant(\0\0\0\x7f\0\0\0", 18) << true;
        QByteArray junk("SETTINGS_LANGUAGE=1\n");
        // 300 bytes from a fixed formula follow a valid first line, so the junk is the same on
        // every run.
        for (int i = 0; i < 300; ++i)
            junk.append(char((i * 151 + 7) & 0xff));
        QTest::newRow("binary junk") << junk << true;
        // An empty file is readable and must not be set aside.
        QTest::newRow("empty file") << QByteArray() << false;
        // One 3 MiB value, three times the size that Setting refuses to write.
        QTest::newRow("huge line") << QByteArray("SETTINGS_LANGUAGE=1\nSETTINGS_NOTE1=")
                + QByteArray(3 * 1024 * 1024, 'x')
                + "\n" << true;
    }
    void damagedSettingsStartWithDefaults()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, setAside);
        const QString key = uniqueKey();
        QDir dir(mDir.filePath(key));
        // Each row gets its own folder, so only one row's set-aside copy can match the pattern
        // below.
        QVERIFY(dir.mkpath(QStringLiteral(".")));
        const QString ini = dir.filePath(QStringLiteral("settings.ini"));
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(content), qint64(content.size()));
        }

        QProcess run;
        run.start(QStringLiteral(STARTUP_PROBE), {QStringLiteral("run"), key, ini});
        QVERIFY(run.waitForStarted());
        QByteArray out;
        QTRY_VERIFY_WITH_TIMEOUT((out += run.readAllStandardOutput()).contains("READY"), 30000);
        // Starting from defaults means language 0 in the READY line.
        QVERIFY2(out.contains("READY language 0"), out.constData());
        run.closeWriteChannel();
        QVERIFY(run.waitForFinished(30000));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), 0);

        // The set-aside copy keeps the settings.ini name plus a damaged- suffix.
        const QStringList aside =
            dir.entryList({QStringLiteral("settings.ini.damaged-*")}, QDir::Files);
        const QByteArray err = run.readAllStandardError();
        if (setAside) {
            QCOMPARE(aside.size(), 1);
            QVERIFY(!QFile::exists(ini));
            QVERIFY2(err.contains("settings file unreadable"), err.constData());
            QFile kept(dir.filePath(aside.first()));
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), content); // kept for the user, unchanged
        } else {
            QVERIFY(aside.isEmpty());
        }
    }

    void segmentOfCrashedRunDoesNotLockOut()
    {
        const QString key = uniqueKey();
        const QString ini = mDir.filePath(key + QStringLiteral(".ini"));
        QProcess crashed;
        // The crash mode must still exit with code 0. What it leaves behind must not keep the next
        // guard out.
        crashed.start(QStringLiteral(STARTUP_PROBE), {QStringLiteral("crash"), key, ini});
        QVERIFY(crashed.waitForFinished(30000));
        QCOMPARE(crashed.exitCode(), 0);

        {
            SingleInstanceGuard next(key);
            QVERIFY(next.acquire());
        }
        // the dead run's lock semaphore stays behind; take it over to remove it
        QSystemSemaphore leftover(key, 1, QSystemSemaphore::Create);
    }

    // A segment left by a dead run whose key file the temporary folder lost:
    // the file made again maps to the old segment's key. Only a live holder
    // keeps the next start out.
    void segmentWithoutKeyFile_data()
    {
        QTest::addColumn<bool>("holderRuns");
        QTest::newRow("holder died") << false;
        QTest::newRow("holder runs") << true;
    }
    void segmentWithoutKeyFile()
    {
#if !defined(Q_OS_UNIX)
        QSKIP("key files exist only for System V segments");
#endif
        QFETCH(bool, holderRuns);
        const QString key = uniqueKey();
        const QString ini = mDir.filePath(key + QStringLiteral(".ini"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The holder and the next run get the same extra environment variable.
        env.insert(QStringLiteral("QUENDRAL_PROBE_KEYS_BY_NAME"), QStringLiteral("1"));

        QProcess holder;
        holder.setProcessEnvironment(env);
        holder.start(QStringLiteral(STARTUP_PROBE),
                     {holderRuns ? QStringLiteral("run") : QStringLiteral("crash"), key, ini});
        QVERIFY(holder.waitForStarted());
        if (holderRuns) {
            QByteArray out;
            QTRY_VERIFY_WITH_TIMEOUT((out += holder.readAllStandardOutput()).contains("READY"),
                                     30000);
        } else {
            QVERIFY(holder.waitForFinished(30000));
            QCOMPARE(holder.exitCode(), 0);
        }
        // nativeKey of a QSharedMemory made with the same key gives the key file's path. Removing
        // it leaves a segment whose key file the temporary folder has lost.
        const QString keyFile = QSharedMemory(key).nativeKey();
        QVERIFY2(QFile::remove(keyFile), qPrintable(keyFile));

        QProcess next;
        next.setProcessEnvironment(env);
        next.start(QStringLiteral(STARTUP_PROBE), {QStringLiteral("run"), key, ini});
        QVERIFY(next.waitForStarted());
        if (holderRuns) {
            QVERIFY(next.waitForFinished(30000));
            // 255 is the refusal exit code, as in secondStartIsRefused.
            QCOMPARE(next.exitCode(), 255);
            QVERIFY(next.readAllStandardOutput().startsWith("REFUSED\n"));
            QCOMPARE(holder.state(), QProcess::Running);
            holder.closeWriteChannel();
            QVERIFY(holder.waitForFinished(30000));
            QCOMPARE(holder.exitCode(), 0);
        } else {
            QByteArray out;
            // Waiting also stops if next exits, so a refused run fails the READY check below
            // instead of running out the timeout.
            QTRY_VERIFY_WITH_TIMEOUT((out += next.readAllStandardOutput()).contains("READY")
                                         || next.state() == QProcess::NotRunning,
                                     30000);
            QVERIFY2(out.contains("READY"), out.constData());
            next.closeWriteChannel();
            QVERIFY(next.waitForFinished(30000));
            QCOMPARE(next.exitCode(), 0);
        }
    }

    // SIGTERM (a logout, a service manager) ends the run as the close button
    // does: the window closes, the threads are waited for, the guard is freed.
    void terminateEndsCleanly()
    {
        const QString key = uniqueKey();
        const QString ini = mDir.filePath(key + QStringLiteral(".ini"));
        QProcess run;
        run.start(QStringLiteral(STARTUP_PROBE), {QStringLiteral("run"), key, ini});
        QVERIFY(run.waitForStarted());
        QByteArray out;
        QTRY_VERIFY_WITH_TIMEOUT((out += run.readAllStandardOutput()).contains("READY"), 30000);
        const QString keyFile = QSharedMemory(key).nativeKey();
        QVERIFY(QFile::exists(keyFile));

        // On Unix, QProcess::terminate sends SIGTERM. The probe must still exit normally with code
        // 0 and print ENDED 0.
        run.terminate();
        QVERIFY(run.waitForFinished(30000));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), 0);
        out += run.readAllStandardOutput();
        QVERIFY2(out.contains("ENDED 0"), out.constData());
        const QByteArray err = run.readAllStandardError();
        QVERIFY2(err.contains("SIGTERM: closing"), err.constData());
        // the segment is gone: its key file goes with the last detach
        QVERIFY(!QFile::exists(keyFile));
    }

private:
    static QString uniqueKey()
    {
        // A 12-character slice of a random UUID keeps keys short and distinct between tests and
        // between runs of the suite.
        return QStringLiteral("quendral-test-")
            + QUuid::createUuid().toString(QUuid::Id128).left(12);
    }
    // Holds the per-test ini files and folders, and is removed with the test object.
    QTemporaryDir mDir;
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
