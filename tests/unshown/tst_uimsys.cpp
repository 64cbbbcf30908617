// The system page hosted in a window of its own, wired to the real main
// window's slots, against the emulated amplifier.
#include "MainWindowFixture.h"
#include "common/DialogACK.h"
#include "common/DialogRunner.h"
#include "common/DialogShowMsg.h"
#include "device/edits/EffectEdits.h"
#include "device/edits/ServiceEdits.h"
#include "device/link/FirmwareFile.h"
#include "device/model/MacModel.h"
#include "device/model/ModelAccess.h"
#include "kit/Frames.h"
#include "presets/DialogInputStr.h"
#include "presets/PresetFile.h"
#include "unshown/UIInputMixerItem.h"
#include "unshown/UIMSYS.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>
#include <cstring>

namespace {

// A test window holding the page, its signals on the main window's slots.
struct Hosted {
    // The members are built in this order: the fixture, the temporary folder, and oldCwd. oldCwd
    // is read before the constructor body changes the working folder, so the destructor can put it
    // back.
    MainWindowFixture fx;
    QTemporaryDir dir;
    QString oldCwd = QDir::currentPath();
    QWidget window;
    UIMSYS *page = nullptr;
    // chosen is a queue of paths returned to the page's file choosers, one per call. captions,
    // folders and filters record every chooser call, including calls that found the queue empty.
    QStringList chosen; // files handed to the page's choosers, in order
    QStringList captions, folders, filters;

    // When amplifier is false, device 0 is unplugged before the fixture starts, so the window
    // comes up with no link.
    explicit Hosted(bool amplifier = true)
    {
        if (!amplifier)
            hidemu::unplug(0);
        // Plain copies land in the working folder.
        QDir::setCurrent(dir.path());
        // The fixture starts after the working folder moves. The page's plain copies then land in
        // the temporary folder, and the export rows expect that folder.
        fx.start();
        page = new UIMSYS(&window);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
        // The page is attached to the running main window before it is shown and refreshed, so its
        // first updateUI already reads the synced state.
        page->attachHost(fx.window());
        window.show();
        page->updateUI();
        // Each chooser call records its caption, folder and filter, then hands out the next queued
        // path. With an empty queue it returns an empty string. The boolean argument is ignored.
        DialogRunner::setFileAnswer(
            [this](const QString &caption, const QString &folder, const QString &filter, bool) {
                captions << caption;
                folders << folder;
                filters << filter;
                return chosen.isEmpty() ? QString() : chosen.takeFirst();
            });
    }
    // The page is deleted while the window still exists. The working folder is restored in the
    // body, before the QTemporaryDir member is destroyed and removes the folder.
    ~Hosted()
    {
        delete page;
        QDir::setCurrent(oldCwd);
    }

    template <class T>
    T *w(const char *name) const
    {
        // Lookup is by object name anywhere under the page. The result is null if no such child
        // exists.
        return page->findChild<T *>(QLatin1String(name));
    }
    QPushButton *button(const char *name) const { return w<QPushButton>(name); }
    void click(const char *name) const { MainWindowFixture::click(button(name)); }

    DialogShowMsg *message() const { return page->findChild<DialogShowMsg *>(); }
    QString messageText() const
    {
        // A hidden message reads as an empty string, so "no message" checks compare with isEmpty.
        return message()->isVisible() ? labelText(message(), "lbMsg") : QString();
    }
    // The page's message holds its gate for two seconds; tests move on at once.
    void dismiss() const { message()->hide(); }
    // This is true once nothing is transferring, no upgrade is running and the send queue is
    // empty, all within ms milliseconds (15 s by default).
    bool waitIdle(int ms = 15000) const
    {
        return MainWindowFixture::waitUntil(
            [] { return !gMac.transferring && !gMac.iapMode && sendQueueLength() == 0; }, ms);
    }
    QString path(const QString &name) const { return dir.filePath(name); }
};

// Bytes 250 and 251 are read as a little-endian 16-bit value. For example, 0x21 and 0x02 give
// 0x221, which is 545.
int readVolume(const quint8 *record) { return record[250] | (record[251] << 8); }

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so a missing file compares equal to an empty
    // QByteArray.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    // The path is returned so a written file can be queued in chosen in one expression.
    return path;
}

} // namespace

class TestUIMSYS : public QObject {
    Q_OBJECT
private slots:
    void groupModes()
    {
        Hosted h;
        QVERIFY(h.fx.waitForSync());
        QVERIFY(h.waitIdle());
        // Group 2, channel 0 in the emulator gets volume 0x221. The call is expected to bring
        // exactly this value into the working set's output[0].
        hidemu::editMemory([](EmuMemory &m) {
            m.output[2][0][250] = 0x21;
            m.output[2][0][251] = 0x02;
        });

        // Call: group 2 comes into the working set.
        h.click("btnEffCall");
        // btnEffCall only selects the mode. The numbered group button performs the call and starts
        // a transfer.
        QCOMPARE(h.page->groupOperation(), UIMSYS::GroupOp::Call);
        h.click("btnEff_2");
        QCOMPARE(gMac.curGroup, 2);
        QVERIFY(gMac.transferring);
        QVERIFY(h.waitIdle());
        QCOMPARE(withModel([](MacModel &m) {
                     return readVolume(reinterpret_cast<const quint8 *>(&m.workSet.output[0]));
                 }),
                 0x221);

        // Save under a name: the dialog opens with the current name.
        h.click("btnEffSave");
        h.click("btnEff_4");
        auto *names = h.page->findChild<DialogInputStr *>();
        QVERIFY(names->isVisible());
        auto *entry = names->findChild<QLineEdit *>(QStringLiteral("leStr"));
        QCOMPARE(
            entry->text(),
            QString::fromLatin1(reinterpret_cast<const char *>(hidemu::memory().groupName[4])));
        QVERIFY(!h.page->canOperate());
        entry->setText(QStringLiteral("Rock"));
        MainWindowFixture::click(names->findChild<QPushButton *>(QStringLiteral("BtnOK")));
        QCOMPARE(h.button("btnEff_4")->text(), QStringLiteral("Rock"));
        // The name is stored as 16 bytes: "Rock" followed by 12 zero bytes.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(gMac.workSet.groupNameRaw[4]), 16),
                 QByteArray("Rock", 4) + QByteArray(12, '\0'));
        QVERIFY(h.waitIdle());
        const EmuMemory mem = hidemu::memory();
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(mem.groupName[4]), 16),
                 QByteArray("Rock", 4) + QByteArray(12, '\0'));
        // Saving copies the working set into group 4. Channel 1's 296-byte record in the emulator
        // must equal the working one, and the current group remains 2.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(mem.output[4][1]), 296),
                 QByteArray(reinterpret_cast<const char *>(&gMac.workSet.output[1]), 296));
        QCOMPARE(gMac.curGroup, 2);

        // Delete asks first; cancel sends nothing.
        h.click("btnEffDelete");
        // The frame count is marked before the cancelled delete. After the 200 ms wait, the frames
        // since the mark are checked to show the cancel sent nothing.
        size_t mark = hidemu::frames().size();
        h.fx.answerNext([](QDialog *d) {
            MainWindowFixture::click(d->findChild<QPushButton *>(QStringLiteral("btnCancel")));
        });
        h.click("btnEff_3");
        QCOMPARE(h.fx.modals.last().className, QStringLiteral("DialogACK"));
        QCOMPARE(h.fx.modals.last().text, QStringLiteral("是否删除此组场景！"));
        QTest::qWait(200);
        QVERIFY(kit::framesSince(mark, kit::isStatusPoll).empty());
        QCOMPARE(
            h.button("btnEff_3")->text(),
            QString::fromLatin1(reinterpret_cast<const char *>(hidemu::memory().groupName[3])));

        // The confirmed delete resets the button to its default label, and the emulator's name
        // must become all 16 zero bytes.
        h.fx.answerNext([](QDialog *d) {
            MainWindowFixture::click(d->findChild<QPushButton *>(QStringLiteral("btnOK")));
        });
        h.click("btnEff_3");
        QCOMPARE(h.button("btnEff_3")->text(), QStringLiteral("预置3"));
        QVERIFY(MainWindowFixture::waitUntil([] { return hidemu::memory().groupName[3][0] == 0; }));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(hidemu::memory().groupName[3]), 16),
                 QByteArray(16, '\0'));

        // The link goes while a name is being typed: said so, no transfer.
        h.click("btnEffSave");
        h.click("btnEff_6");
        QVERIFY(names->isVisible());
        // The link is dropped while the name dialog is open. Confirming then reports the missing
        // device, and no transfer starts.
        h.fx.window()->usbdisconnect();
        entry->setText(QStringLiteral("Late"));
        MainWindowFixture::click(names->findChild<QPushButton *>(QStringLiteral("BtnOK")));
        QCOMPARE(h.messageText(), QStringLiteral("设备未连接！"));
        QVERIFY(!gMac.transferring);
    }

    void groupWithoutLink()
    {
        // With no amplifier, a call still records group 5 as selected but shows the not-connected
        // message. The current group stays 0, and nothing is queued or transferred.
        Hosted h(false);
        h.click("btnEffCall");
        h.click("btnEff_5");
        QCOMPARE(h.messageText(), QStringLiteral("设备未连接！"));
        QCOMPARE(h.page->selectedGroupId(), 5);
        QCOMPARE(gMac.curGroup, 0);
        QVERIFY(!gMac.transferring);
        QCOMPARE(sendQueueLength(), 0);
    }

    void singleFileRoundTrip()
    {
        Hosted h;
        QVERIFY(h.fx.waitForSync());
        QVERIFY(h.waitIdle());
        // The volume of channel 3 is written little-endian. For example, 480 (0x1E0) stores 0xE0
        // at byte 250 and 0x01 at byte 251.
        const auto setVolume = [](int v) {
            withModel([v](MacModel &m) {
                auto *r = reinterpret_cast<quint8 *>(&m.workSet.output[3]);
                r[250] = quint8(v);
                r[251] = quint8(v >> 8);
            });
        };
        setVolume(480);
        QVERIFY(h.waitIdle());

        // Export: the first family's extension, the working folder.
        h.chosen << h.path(QStringLiteral("mine.zves"));
        h.click("btnEff_9");
        QCOMPARE(h.messageText(), QStringLiteral("保存成功！"));
        QCOMPARE(h.filters.last(), QStringLiteral("*.zves"));
        QCOMPARE(h.folders.last(), QDir::currentPath());
        QVERIFY(QFileInfo::exists(h.path(QStringLiteral("mine.zves"))));
        h.dismiss();

        // Import while connected: applied, sent as the current sound, no message.
        setVolume(300);
        QVERIFY(h.waitIdle());
        h.chosen << h.path(QStringLiteral("mine.zves"));
        h.click("btnEff_7");
        QVERIFY(h.messageText().isEmpty());
        QVERIFY(gMac.transferring);
        QVERIFY(h.waitIdle());
        QCOMPARE(readVolume(hidemu::memory().output[0][3]), 480);
        // The plain copy: the unscrambled file, for the owner only.
        const QString copy = h.path(QStringLiteral("single.zves"));
        // Applying scramblePresetBytes to the saved file must give exactly the bytes of
        // single.zves. So one call turns the stored form into the plain copy.
        QByteArray plain = fileBytes(h.path(QStringLiteral("mine.zves")));
        scramblePresetBytes(plain);
        QCOMPARE(fileBytes(copy), plain);
        // The copy must have none of the group-read, other-read or other-write permission bits.
        QCOMPARE(QFileInfo(copy).permissions()
                     & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());

        // The chosen file itself named like the copy is never replaced.
        const QByteArray scrambled = fileBytes(h.path(QStringLiteral("mine.zves")));
        // Here the chosen file is single.zves itself, holding the scrambled bytes. Importing it
        // must leave its contents as they were.
        writeFile(copy, scrambled);
        h.chosen << copy;
        h.click("btnEff_7");
        QVERIFY(h.waitIdle());
        QCOMPARE(fileBytes(copy), scrambled);

        // Not connected: applied to the working set, and said so.
        h.fx.window()->usbdisconnect();
        QVERIFY(!gMac.usbConnected);
        setVolume(111);
        h.chosen << h.path(QStringLiteral("mine.zves"));
        h.click("btnEff_7");
        QCOMPARE(h.messageText(), QStringLiteral("加载成功！"));
        QCOMPARE(readVolume(reinterpret_cast<const quint8 *>(&gMac.workSet.output[3])), 480);
        h.dismiss();

        // A file that is no preset: refused, nothing applied.
        setVolume(111);
        // Content that is not a preset is refused. The working volume stays 111.
        h.chosen << writeFile(h.path(QStringLiteral("bad.zves")), QByteArray("garbage"));
        h.click("btnEff_7");
        QCOMPARE(h.messageText(), QStringLiteral("加载失败！"));
        QCOMPARE(readVolume(reinterpret_cast<const quint8 *>(&gMac.workSet.output[3])), 111);
    }

    void wholeFileRoundTrip()
    {
        Hosted h;
        QVERIFY(h.fx.waitForSync());
        QVERIFY(h.waitIdle());
        // The count of whole-file writes is read first. The export is finished only when the count
        // moves, which can take up to 20 s.
        const quint32 written = wholeFilesWritten();
        h.chosen << h.path(QStringLiteral("all.zvea"));
        h.click("btnEff_10");
        QCOMPARE(h.filters.last(), QStringLiteral("*.zvea"));
        QVERIFY(gMac.transferring);
        QVERIFY(
            MainWindowFixture::waitUntil([&] { return wholeFilesWritten() != written; }, 20000));
        QVERIFY(h.waitIdle());
        QVERIFY(MainWindowFixture::waitUntil(
            [&] { return h.messageText() == QStringLiteral("保存成功！"); }, 2000));
        h.dismiss();
        // The language state went to the settings through the main window.
        QCOMPARE(QSettings(h.fx.settingsFile(), QSettings::IniFormat)
                     .value("SETTINGS_LANGUAGE")
                     .toString(),
                 QStringLiteral("0"));

        const EmuMemory before = hidemu::memory();
        // Group 5's name and one volume byte in the emulator are altered. XOR with 0x5A always
        // changes the byte, so the import must visibly restore both.
        hidemu::editMemory([](EmuMemory &m) {
            std::memcpy(m.groupName[5], "changed\0\0\0\0\0\0\0\0", 16);
            m.output[5][2][250] ^= 0x5A;
        });
        h.chosen << h.path(QStringLiteral("all.zvea"));
        h.click("btnEff_8");
        QVERIFY(h.messageText().isEmpty());
        QVERIFY(h.waitIdle(20000));
        const EmuMemory after = hidemu::memory();
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(after.groupName[5]), 16),
                 QByteArray(reinterpret_cast<const char *>(before.groupName[5]), 16));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(after.output[5][2]), 296),
                 QByteArray(reinterpret_cast<const char *>(before.output[5][2]), 296));
        // The whole-file import also leaves a plain copy named whole.zvea in the working folder.
        // Button 5 shows the restored name.
        QVERIFY(QFileInfo::exists(h.path(QStringLiteral("whole.zvea"))));
        QCOMPARE(h.button("btnEff_5")->text(),
                 QString::fromLatin1(reinterpret_cast<const char *>(before.groupName[5])));
    }

    void wholeFileWithoutLink()
    {
        Hosted h(false);
        // Both whole-file buttons refuse before any chooser opens, so captions stays empty. chosen
        // is refilled on each pass so an unused queue cannot leak into the next button.
        for (const char *b : {"btnEff_8", "btnEff_10"}) {
            h.chosen = QStringList{h.path(QStringLiteral("x.zvea"))};
            h.click(b);
            QCOMPARE(h.messageText(), QStringLiteral("设备未连接！"));
            QVERIFY(h.captions.isEmpty());
            h.dismiss();
        }
    }

    void firmwareUpgrade()
    {
        Hosted h;
        // The emulator's restart after an upgrade is shortened to 200 ms, which keeps the waits
        // below short.
        hidemu::setRestartMs(200);
        QVERIFY(h.fx.waitForSync());
        QVERIFY(h.waitIdle());
        h.click("BtnMCU");
        QCOMPARE(h.messageText(), QStringLiteral("未加载程序！"));
        h.dismiss();

        // The image is a non-constant 1016-byte pattern, so a shifted or truncated install would
        // not compare equal. Adding the 8-byte header makes the file 1024 bytes, the size the info
        // box reports.
        QByteArray image(1016, '\0');
        for (int i = 0; i < image.size(); ++i)
            image[i] = char(i * 31 + 7);
        const QString fw = writeFile(h.path(QStringLiteral("fw.bin")), QByteArray(8, 'H') + image);
        h.chosen << fw;
        h.click("BtnLoad");
        QCOMPARE(h.filters.last(), QStringLiteral("程序文件(*.bin *.BIN)"));
        QCOMPARE(h.w<QTextBrowser>("tbProgramInfo")->toPlainText(),
                 QStringLiteral("文件路径：%1\n文件大小：1024字节\n").arg(fw));
        QVERIFY(h.page->programReady());

        h.click("BtnMCU");
        QCOMPARE(h.messageText(), QStringLiteral("升级时间较长，请勿断电！"));
        QVERIFY(gMac.iapMode);
        QVERIFY(!h.page->canOperate());
        // A second start while one runs is ignored.
        h.message()->hide();
        h.click("BtnMCU");
        QVERIFY(h.message()->isHidden());
        h.message()->show();

        QVERIFY(MainWindowFixture::waitUntil(
            [] { return hidemu::upgrades() == 1 && !gMac.iapMode; }, 20000));
        // Only the image after the 8-byte header is installed. Anything beyond its 1016 bytes is
        // padding, so just the leading part is compared.
        const std::vector<uint8_t> installed = hidemu::installedFirmware();
        // The image, padded to whole packets.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(installed.data()), int(installed.size()))
                     .left(image.size()),
                 image);
        // The upgrade message goes once the upgrade is over; the page works again.
        QVERIFY(MainWindowFixture::waitUntil([&] { return h.message()->isHidden(); }, 3000));
        QVERIFY(h.fx.waitForSync(10000));
        QVERIFY(h.waitIdle());
        QVERIFY(h.page->canOperate());
    }

    void firmwareFiles_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("message");
        // A header-only file counts as loaded, but the start finds nothing to install and reports
        // that. The other rows never load, and -1 means no file is written at all.
        QTest::newRow("header only") << 8 << true << QStringLiteral("未加载程序！");
        QTest::newRow("over the cap")
            << int(FirmwareFile::MaxBytes + 1) << false << QStringLiteral("固件文件过大！");
        QTest::newRow("missing") << -1 << false
                                 << QStringLiteral(
                                        "抱歉!未能打开此文件, 这可能是由于没有足够的权限造成的。");
    }

    void firmwareFiles()
    {
        QFETCH(int, size);
        QFETCH(bool, loaded);
        QFETCH(QString, message);
        Hosted h;
        QVERIFY(h.fx.waitForSync());
        QVERIFY(h.waitIdle());
        const QString fw = h.path(QStringLiteral("fw.bin"));
        if (size >= 0)
            writeFile(fw, QByteArray(size, 'x'));
        h.chosen << fw;
        h.click("BtnLoad");
        QCOMPARE(h.page->programReady(), loaded);
        if (loaded) {
            h.click("BtnMCU");
        }
        // Whatever the row, no upgrade mode and no transfer may be left behind.
        QCOMPARE(h.messageText(), message);
        QVERIFY(!gMac.iapMode);
        QVERIFY(!gMac.transferring);
    }

    void noiseGateEntry()
    {
        Hosted h;
        QVERIFY(h.fx.waitForSync());
        QVERIFY(h.waitIdle());
        auto *entry = h.w<QLineEdit>("leNoise");
        // In each row, start is the stored byte, byte is the value expected after the action, and
        // shown is the entry's text. The rows imply that the shown dB equals the byte minus 145
        // for bytes 26 to 125. For example, -60 dB is 85 and -20 dB is 125. Bytes up to 25 show
        // OFF. Typed values above -20 clamp to 125, a fraction such as -60.5 gives 25, and
        // unparseable text keeps the old byte.
        struct Row {
            int start;
            const char *action; // "t:<text>" typed, "k:<key>", "w:<+|-|c>" wheel (c: Ctrl held)
            int byte;
            const char *shown;
        } rows[] = {
            {50, "", 50, "-95dB"},          {50, "t:-60dB", 85, "-60dB"},
            {50, "t:-60.5", 25, "OFF"},     {50, "t:-10", 125, "-20dB"},
            {50, "t:0", 125, "-20dB"},      {50, "t:-119", 26, "-119dB"},
            {70, "t:-", 70, "-75dB"},       {70, "t:5-3", 70, "-75dB"},
            {25, "k:down", 25, "OFF"},      {25, "k:up", 26, "-119dB"},
            {25, "w:-", 25, "OFF"},         {125, "k:up", 125, "-20dB"},
            {125, "k:right", 125, "-20dB"}, {125, "w:+", 125, "-20dB"},
            {100, "k:left", 99, "-46dB"},   {10, "", 10, "OFF"},
            {10, "k:up", 11, "OFF"},        {10, "k:down", 25, "OFF"},
            {60, "w:c", 60, "-85dB"},       {60, "w:+", 61, "-84dB"},
        };
        for (const Row &r : rows) {
            const QByteArray tag = QByteArray::number(r.start) + " " + r.action;
            setNoiseGate(r.start);
            h.page->updateUI();
            const QString a = QString::fromLatin1(r.action);
            if (a.startsWith(QLatin1String("t:"))) {
                // Typing moves the current page to the noise entry. The next test depends on this
                // to take the arrow keys away from other items.
                MainWindowFixture::typeAndReturn(entry, a.mid(2));
                QCOMPARE(gMac.curPage, quint16(PAGE_FUN_NOISE_ENTRY));
            } else if (a.startsWith(QLatin1String("k:"))) {
                const QString k = a.mid(2);
                // Up and Left step the byte by one, and limits hold it at 125. Below 25, Down
                // jumps to 25, as the rows with start 10 show.
                QTest::keyClick(entry,
                                k == QLatin1String("up")         ? Qt::Key_Up
                                    : k == QLatin1String("down") ? Qt::Key_Down
                                    : k == QLatin1String("left") ? Qt::Key_Left
                                                                 : Qt::Key_Right);
            } else if (a.startsWith(QLatin1String("w:"))) {
                const QChar d = a.at(2);
                // Over an empty part of the page.
                const QPoint at(5, h.page->height() - 5);
                QWheelEvent ev(at, h.page->mapToGlobal(at), QPoint(),
                               QPoint(0, d == QLatin1Char('-') ? -120 : 120), Qt::NoButton,
                               d == QLatin1Char('c') ? Qt::ControlModifier : Qt::NoModifier,
                               Qt::NoScrollPhase, false);
                QApplication::sendEvent(h.page, &ev);
            }
            QVERIFY2(sysNoiseGateIs(r.byte), tag.constData());
            QVERIFY2(entry->text() == QLatin1String(r.shown),
                     (tag + " shows " + entry->text().toUtf8()).constData());
        }
        // The last value reaches the amplifier through the compare pass.
        QVERIFY(MainWindowFixture::waitUntil([] { return hidemu::memory().system[5][5] == 61; }));
    }

    // Typing in the noise-gate entry takes the arrow keys from the effects
    // page: a surround item's keys change nothing until it is used again.
    void noiseEntryTakesKeysFromSurroundItems()
    {
        // No amplifier is needed here. The item is a separate widget on channel 0, set to volume
        // 600, and a click plus Up raises it to 601.
        Hosted h(false);
        UIInputMixerItem item;
        item.setChannel(0);
        EffectEdits::setAtomsVolume(0, 600);
        item.updateUI();
        auto *vol = item.findChild<QLineEdit *>("leOutVol");
        QTest::mouseClick(vol, Qt::LeftButton);
        QTest::keyClick(vol, Qt::Key_Up);
        QCOMPARE(int(EffectEdits::atomsChannel(0).volume), 601);

        MainWindowFixture::typeAndReturn(h.w<QLineEdit>("leNoise"), QStringLiteral("-30"));
        QCOMPARE(gMac.curPage, quint16(PAGE_FUN_NOISE_ENTRY));
        // After the noise entry is used, the item's Up changes nothing. Clicking the item again
        // gives it the keys back, and 601 becomes 602.
        QTest::keyClick(vol, Qt::Key_Up);
        QCOMPARE(int(EffectEdits::atomsChannel(0).volume), 601);

        QTest::mouseClick(vol, Qt::LeftButton);
        QTest::keyClick(vol, Qt::Key_Up);
        QCOMPARE(int(EffectEdits::atomsChannel(0).volume), 602);
    }

    void operationGate_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::newRow("transfer") << QStringLiteral("transferring");
        QTest::newRow("upgrade") << QStringLiteral("iapMode");
        QTest::newRow("message") << QStringLiteral("message");
    }

    void operationGate()
    {
        // Each row blocks the page a different way: a transfer, an upgrade, or a shown message.
        // Every one must make canOperate false.
        QFETCH(QString, flag);
        Hosted h(false);
        QVERIFY(h.page->canOperate());
        if (flag == QLatin1String("transferring"))
            gMac.transferring = 1;
        else if (flag == QLatin1String("iapMode"))
            gMac.iapMode = 1;
        else
            h.page->showMsg(MessageKind::Alert, QStringLiteral("提示"), QStringLiteral("x"));
        QVERIFY(!h.page->canOperate());
        const int modals = h.fx.modals.size();
        h.chosen << h.path(QStringLiteral("any.zves"));
        // The presses cover a group call, a group button, the file buttons, firmware load and
        // start, language, and the advanced function, all while blocked.
        for (const char *b : {"btnEffCall", "btnEff_1", "btnEff_7", "btnEff_9", "btnEff_10",
                              "BtnLoad", "BtnMCU", "btnLanEn", "btnAdvFun_4"})
            h.click(b);
        setNoiseGate(50);
        MainWindowFixture::typeAndReturn(h.w<QLineEdit>("leNoise"), QStringLiteral("-30"));
        // The operation is still Save and no group is selected, so the ignored btnEffCall press
        // did not switch modes. No chooser, language change or modal happened, and the gate stays
        // 50 although the entry keeps the typed "-30".
        QCOMPARE(h.page->groupOperation(), UIMSYS::GroupOp::Save);
        QCOMPARE(h.page->selectedGroupId(), 0);
        QVERIFY(h.captions.isEmpty());
        QCOMPARE(gMac.var.language, quint16(0));
        QCOMPARE(h.fx.modals.size(), modals);
        QCOMPARE(::noiseGate(), quint8(50));
        QCOMPARE(h.w<QLineEdit>("leNoise")->text(), QStringLiteral("-30"));
        if (flag == QLatin1String("message"))
            QCOMPARE(labelText(h.message(), "lbMsg"), QStringLiteral("x"));
        else
            QVERIFY(h.message()->isHidden());

        // Open again: the same press works.
        gMac.transferring = 0;
        gMac.iapMode = 0;
        h.dismiss();
        h.click("btnEffCall");
        QCOMPARE(h.page->groupOperation(), UIMSYS::GroupOp::Call);
    }

    void languages()
    {
        Hosted h;
        QVERIFY(h.fx.waitForSync());
        QCOMPARE(h.button("btnEffCall")->text(), QStringLiteral("调用"));
        QCOMPARE(h.w<QLabel>("lbNoise")->text(), QStringLiteral("噪声门限"));

        // The language button saves its choice to the settings file at once. The page texts change
        // only at the next updateUI.
        h.click("btnLanEn");
        QCOMPARE(gMac.var.language, quint16(1));
        QCOMPARE(gMac.languageAuto, quint16(0));
        QCOMPARE(QSettings(h.fx.settingsFile(), QSettings::IniFormat)
                     .value("SETTINGS_LANGUAGE")
                     .toString(),
                 QStringLiteral("1"));
        QCOMPARE(h.button("btnEffCall")->text(),
                 QStringLiteral("调用")); // until the host refreshes it
        h.page->updateUI();
        QCOMPARE(h.button("btnEffCall")->text(), QStringLiteral("Call"));
        QCOMPARE(h.w<QLabel>("lbEffTitle")->text(), QStringLiteral("Built-in sound effects"));
        QCOMPARE(h.button("btnAdvFun_4")->text(), QStringLiteral("Restore factory settings"));
        QCOMPARE(h.w<QLabel>("lbMAC")->text(), QStringLiteral("QUENDRAL"));
        grab(h, "en");

        // Automatic: follows the system locale; pressed again it stays put.
        h.click("btnLanAtuo");
        QCOMPARE(gMac.languageAuto, quint16(1));
        QCOMPARE(gMac.var.language,
                 quint16(QLocale::system().name() == QLatin1String("zh_CN") ? 0 : 1));
        QCOMPARE(QSettings(h.fx.settingsFile(), QSettings::IniFormat)
                     .value("SETTINGS_LANGUAGEAUTO")
                     .toString(),
                 QStringLiteral("1"));
        const quint16 lang = gMac.var.language;
        h.click("btnLanAtuo");
        QCOMPARE(gMac.languageAuto, quint16(0));
        QCOMPARE(gMac.var.language, lang);

        h.click("btnLanCh");
        QCOMPARE(gMac.var.language, quint16(0));
        h.page->updateUI();
        QCOMPARE(h.button("btnEff_10")->text(), QStringLiteral("导出整机音效"));
        grab(h, "zh");

        // Advanced buttons reach the main window's flows: factory reset asks.
        h.fx.answerNext([](QDialog *d) {
            MainWindowFixture::click(d->findChild<QPushButton *>(QStringLiteral("btnCancel")));
        });
        h.click("btnAdvFun_4");
        QCOMPARE(h.fx.modals.last().text, QStringLiteral("是否恢复出厂设置? 所有数据会丢失！"));
        QVERIFY(h.w<QWidget>("groupBox_21")->isHidden());
        QVERIFY(h.w<QWidget>("groupBox_23")->isHidden());
    }

private:
    // The byte is compared after truncation to quint8, the type noiseGate returns.
    static bool sysNoiseGateIs(int v) { return ::noiseGate() == quint8(v); }

    // With QUENDRAL_SHOTS set, the hosted page is saved there for a look.
    static void grab(Hosted &h, const char *tag)
    {
        // Pictures are saved only when the environment variable is set. The short wait lets the
        // layouts follow the new texts before the window is grabbed.
        const QString dir = qEnvironmentVariable("QUENDRAL_SHOTS");
        QTest::qWait(50); // let the layouts follow the new texts
        if (!dir.isEmpty())
            h.window.grab().save(
                QDir(dir).filePath(QStringLiteral("uimsys_%1.png").arg(QLatin1String(tag))));
    }
};

QTEST_MAIN(TestUIMSYS)
#include "tst_uimsys.moc"
