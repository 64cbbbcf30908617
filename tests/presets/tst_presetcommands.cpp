// The four preset-file commands without the link: chooser, remembered folder,
// messages, plain copies and the gate. The whole-device round trip through
// the amplifier is in the main-window tests.
#include "PanelTestKit.h"

#include "common/Setting.h"
#include "common/Theme.h"
#include "device/edits/SystemRecordEdits.h"
#include "presets/PresetFile.h"
#include "presets/PresetFileCommands.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

using namespace paneltest;

namespace {

struct Msg {
    int type;
    QString title, text;
};

struct ChooserCall {
    bool save;
    QString title, folder, filter;
};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool ownerOnly(const QString &file)
{
    const QFileDevice::Permissions p = QFile::permissions(file);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
        | QFileDevice::ExeOther;
    return (p & QFileDevice::ReadOwner) && !(p & others);
}

} // namespace

class TestPresetCommands : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    QString oldCwd;
    QWidget window;
    QVector<Msg> msgs;
    int progress = 0;
    int refreshes = 0;
    QVector<ChooserCall> calls;
    QString answer;
    PresetFileCommands *cmds = nullptr;

    QString path(const QString &name) const { return tmp.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(tmp.isValid());
        oldCwd = QDir::currentPath();
        QVERIFY(QDir::setCurrent(tmp.path()));
        Setting::setFilePathOverride(path(QStringLiteral("settings.ini")));
        PresetFileCommands::Host host;
        host.showMsg = [this](MessageKind type, const QString &title, const QString &text) {
            msgs << Msg{int(type), title, text};
        };
        host.showProgress = [this] { ++progress; };
        host.refreshAll = [this] { ++refreshes; };
        host.choose = [this](QWidget *parent, bool save, const QString &title,
                             const QString &folder, const QString &filter) {
            Q_ASSERT(parent == &window);
            calls << ChooserCall{save, title, folder, filter};
            return answer;
        };
        cmds = new PresetFileCommands(&window, host);
    }
    void cleanupTestCase()
    {
        Setting::setFilePathOverride(QString());
        QDir::setCurrent(oldCwd);
    }
    void init()
    {
        freshModel();
        msgs.clear();
        calls.clear();
        progress = refreshes = 0;
        answer.clear();
        Setting().remove(QStringLiteral("SETTINGS_FILEPATHLAST"));
    }

    void startFolder_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("folder");
        QTest::newRow("nothing stored") << QString() << QDir::rootPath();
        QTest::newRow("a path") << QStringLiteral("D:/presets/car1")
                                << QStringLiteral("D:/presets/");
        QTest::newRow("no slash") << QStringLiteral("car1") << QStringLiteral("car1/");
    }
    void startFolder()
    {
        QFETCH(QString, stored);
        QFETCH(QString, folder);
        if (!stored.isEmpty())
            Setting().write(QStringLiteral("SETTINGS_FILEPATHLAST"), stored);
        gMac.usbConnected = 1;
        cmds->saveLocalScene();
        cmds->loadLocalScene();
        cmds->saveWholeScene();
        cmds->loadWholeScene();
        gMac.usbConnected = 0;
        QCOMPARE(calls.size(), 4);
        for (const ChooserCall &c : calls)
            QCOMPARE(c.folder, folder);
        QCOMPARE(calls[0].filter, QStringLiteral("*.zves"));
        QCOMPARE(calls[2].filter, QStringLiteral("*.zvea"));
        QCOMPARE(calls[0].title, QStringLiteral("保存本地场景"));
        QCOMPARE(calls[3].title, QStringLiteral("加载整机场景"));
        QVERIFY(calls[0].save && !calls[1].save && calls[2].save && !calls[3].save);
        // Cancelled: nothing stored, shown or written.
        QCOMPARE(Setting().read(QStringLiteral("SETTINGS_FILEPATHLAST")), stored);
        QVERIFY(msgs.isEmpty());
        QCOMPARE(progress, 0);
        QVERIFY(!QFile::exists(QStringLiteral("single.zves")));
    }

    void defaultChooserIsQtsOwnDialog()
    {
        PresetFileCommands plain(&window, PresetFileCommands::Host{});
        bool seen = false;
        bool nonNative = false;
        // Polled, so the dialog is closed whenever its modal loop is up.
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *fd = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!fd)
                return;
            poll.stop();
            seen = true;
            nonNative = fd->testOption(QFileDialog::DontUseNativeDialog);
            QCOMPARE(fd->nameFilters(), QStringList{QStringLiteral("*.zves")});
            fd->reject();
        });
        poll.start();
        plain.loadLocalScene();
        QVERIFY(seen);
        QVERIFY(nonNative);
    }

    void extensionsByVariant()
    {
        gMac.deviceVariant = 1;
        QCOMPARE(PresetFileCommands::extension(false), QStringLiteral("zvds"));
        QCOMPARE(PresetFileCommands::plainCopyName(true), QStringLiteral("whole.zvda"));
        gMac.deviceVariant = 0;
        QCOMPARE(PresetFileCommands::plainCopyName(false), QStringLiteral("single.zves"));
    }

    void oneGroupSaveThenLoad()
    {
        withModel([](MacModel &m) { m.workSet.output[3].setU16(OutParam::Volume, 512); });
        answer = path(QStringLiteral("car.zves"));
        cmds->saveLocalScene();
        QCOMPARE(msgs.size(), 1);
        QCOMPARE(msgs[0].text, QStringLiteral("保存成功！"));
        QCOMPARE(msgs[0].type, int(MessageKind::Success));
        QCOMPARE(Setting().read(QStringLiteral("SETTINGS_FILEPATHLAST")), answer);
        const QByteArray saved = readAll(answer);
        QVERIFY(!saved.isEmpty());

        // Change everything, load, and the sound is back (a one-group file
        // carries the channels; the system records stay as they are).
        freshModel();
        cmds->loadLocalScene();
        QCOMPARE(msgs.last().text, QStringLiteral("加载成功！"));
        QCOMPARE(msgs.last().type, int(MessageKind::Success));
        QCOMPARE(refreshes, 1);
        QCOMPARE(progress, 0);
        QCOMPARE(withModel([](MacModel &m) { return m.workSet.output[3].u16(OutParam::Volume); }),
                 quint16(512));
        // The plain copy is the unscrambled file, for the owner only.
        QByteArray plain = saved;
        scramblePresetBytes(plain);
        QCOMPARE(readAll(QStringLiteral("single.zves")), plain);
        QVERIFY(ownerOnly(QStringLiteral("single.zves")));
        // Saving the loaded sound again gives the same bytes but the time stamp.
        answer = path(QStringLiteral("car2.zves"));
        cmds->saveLocalScene();
        QCOMPARE(readAll(answer).size(), saved.size());
    }

    void plainCopyNeverReplacesChosenFile()
    {
        answer = path(QStringLiteral("single.zves")); // in the working folder, named like the copy
        cmds->saveLocalScene();
        const QByteArray saved = readAll(answer);
        QVERIFY(!saved.isEmpty());
        cmds->loadLocalScene();
        QCOMPARE(msgs.last().text, QStringLiteral("加载成功！"));
        QCOMPARE(readAll(answer), saved); // still the scrambled file
        // Through a link to it, the same.
        const QString link = path(QStringLiteral("whole.zvea"));
        QFile other(path(QStringLiteral("other.zvea")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("keep");
        other.close();
        QVERIFY(QFile::link(path(QStringLiteral("other.zvea")), link));
        QVERIFY(!PresetFileCommands::writePlainCopy(path(QStringLiteral("other.zvea")),
                                                    QStringLiteral("whole.zvea"), "x"));
        QCOMPARE(readAll(path(QStringLiteral("other.zvea"))), QByteArray("keep"));
        QFile::remove(link);
        // A stale copy with wide permissions is replaced by an owner-only one.
        QFile stale(QStringLiteral("whole.zvea"));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("old");
        stale.close();
        stale.setPermissions(QFileDevice::Permissions(0x0666));
        QVERIFY(PresetFileCommands::writePlainCopy(path(QStringLiteral("x.zvea")),
                                                   QStringLiteral("whole.zvea"), "new"));
        QCOMPARE(readAll(QStringLiteral("whole.zvea")), QByteArray("new"));
        QVERIFY(ownerOnly(QStringLiteral("whole.zvea")));
    }

    // A preset of the user's named like the copy, in the working folder, is
    // never replaced by another file's plain copy.
    void plainCopyKeepsAPresetOfThatName()
    {
        answer = path(QStringLiteral("single.zves"));
        cmds->saveLocalScene();
        const QByteArray users = readAll(answer);
        QVERIFY(!users.isEmpty());
        withModel([](MacModel &m) { m.workSet.output[1].setU16(OutParam::Volume, 77); });
        answer = path(QStringLiteral("other.zves"));
        cmds->saveLocalScene();
        cmds->loadLocalScene();
        QCOMPARE(msgs.last().text, QStringLiteral("加载成功！"));
        QCOMPARE(readAll(path(QStringLiteral("single.zves"))), users);
    }

    void refusalsAndFailures_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("file"); // written before the command, empty: none
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        const QString noFolder = QStringLiteral("missing/dir/a.zves");
        QTest::newRow("save into a missing folder")
            << "saveLocal" << noFolder << QByteArray() << 0 << QStringLiteral("提示")
            << QStringLiteral("保存失败！");
        QTest::newRow("save failed, English")
            << "saveLocal" << noFolder << QByteArray() << 1 << QStringLiteral("Tips")
            << QStringLiteral("Save failed!");
        QTest::newRow("load a missing file")
            << "loadLocal" << QStringLiteral("gone.zves") << QByteArray() << 0
            << QStringLiteral("打开失败")
            << QStringLiteral("抱歉!未能打开此文件, 这可能是由于没有足够的权限造成的。");
        QTest::newRow("load an empty file")
            << "loadLocal" << QStringLiteral("empty.zves") << QByteArray("") << 0
            << QStringLiteral("提示") << QStringLiteral("加载失败！");
        QTest::newRow("load garbage, English")
            << "loadLocal" << QStringLiteral("bad.zves") << QByteArray("xyz") << 1
            << QStringLiteral("Tips") << QStringLiteral("Loading failed!");
        QTest::newRow("whole save without link")
            << "saveWhole" << QString() << QByteArray() << 0 << QStringLiteral("提示")
            << QStringLiteral("设备未连接！");
        QTest::newRow("whole load without link, English")
            << "loadWhole" << QString() << QByteArray() << 1 << QStringLiteral("Tips")
            << QStringLiteral("The device is not connected !");
    }
    void refusalsAndFailures()
    {
        QFETCH(QString, command);
        QFETCH(QString, file);
        QFETCH(QByteArray, contents);
        QFETCH(int, language);
        QFETCH(QString, title);
        QFETCH(QString, text);
        if (!file.isEmpty()) {
            answer = path(file);
            if (!contents.isNull()) {
                QFile f(answer);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(contents);
            }
        }
        gMac.var.language = quint16(language);
        if (command == "saveLocal")
            cmds->saveLocalScene();
        else if (command == "loadLocal")
            cmds->loadLocalScene();
        else if (command == "saveWhole")
            cmds->saveWholeScene();
        else
            cmds->loadWholeScene();
        gMac.var.language = 0;
        QCOMPARE(msgs.size(), 1);
        QCOMPARE(msgs[0].title, title);
        QCOMPARE(msgs[0].text, text);
        QVERIFY(msgs[0].type != int(MessageKind::Success));
        QCOMPARE(refreshes, 0);
        if (command.endsWith(QLatin1String("Whole"))) {
            QCOMPARE(msgs[0].type, int(MessageKind::Usb));
            QVERIFY(calls.isEmpty()); // no chooser without a link
        }
    }

    void gateDuringTransferOrUpgrade_data()
    {
        QTest::addColumn<bool>("upgrade");
        QTest::newRow("transfer") << false;
        QTest::newRow("upgrade") << true;
    }
    void gateDuringTransferOrUpgrade()
    {
        QFETCH(bool, upgrade);
        gMac.usbConnected = 1;
        (upgrade ? gMac.iapMode : gMac.transferring) = 1;
        answer = path(QStringLiteral("gate.zves"));
        cmds->saveLocalScene();
        cmds->loadLocalScene();
        cmds->saveWholeScene();
        cmds->loadWholeScene();
        gMac.iapMode = 0;
        gMac.transferring = 0;
        gMac.usbConnected = 0;
        QVERIFY(calls.isEmpty());
        QVERIFY(msgs.isEmpty());
        QVERIFY(!QFile::exists(answer));
        QVERIFY(takeQueue().isEmpty());
    }

    void wholeSaveThatEndsWithoutFileSaysSo()
    {
        gMac.usbConnected = 1;
        answer = path(QStringLiteral("all.zvea"));
        cmds->saveWholeScene();
        QCOMPARE(progress, 1);
        QVERIFY(cmds->wholeSavePending());
        QVERIFY(!takeQueue().isEmpty()); // the reads of every group
        QCOMPARE(withModel([](MacModel &m) { return m.wholeSavePath; }), answer);
        // The link goes before the last answer.
        gMac.usbConnected = 0;
        QTRY_VERIFY(!cmds->wholeSavePending());
        QCOMPARE(msgs.size(), 1);
        QCOMPARE(msgs[0].text, QStringLiteral("保存失败！"));
        QVERIFY(!QFile::exists(answer));
        gMac.wholeReadActive = 0;

        // The receiver's write fails (folder missing): the failure is reported too.
        gMac.usbConnected = 1;
        answer = path(QStringLiteral("nowhere/all.zvea"));
        cmds->saveWholeScene();
        takeQueue();
        QVERIFY(!writeWholeFile(answer));
        QTRY_VERIFY(!cmds->wholeSavePending());
        QCOMPARE(msgs.last().text, QStringLiteral("保存失败！"));
        // And a written file is reported as saved.
        answer = path(QStringLiteral("all.zvea"));
        cmds->saveWholeScene();
        takeQueue();
        QVERIFY(writeWholeFile(answer));
        QTRY_VERIFY(!cmds->wholeSavePending());
        QCOMPARE(msgs.last().text, QStringLiteral("保存成功！"));
        gMac.usbConnected = 0;
        gMac.wholeReadActive = 0;
    }
};

QTEST_MAIN(TestPresetCommands)
#include "tst_presetcommands.moc"
