// Service flows end to end: factory reset, firmware upgrade, sound-data
// encryption, device lock, shutdown delay, and shutting down mid-upgrade.
#include "MainWindowFixture.h"
#include "app/DialogDeciphering.h"
#include "app/DialogEncryption.h"
#include "app/DialogShutDownDelay.h"
#include "app/DialogUpgrade.h"
#include "common/DialogACK.h"
#include "common/DialogShowMsg.h"
#include "common/UIDialogTitleBar.h"
#include "device/model/MacModel.h"
#include "device/model/OutputChannel.h"
#include "kit/Frames.h"
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cstring>

namespace {
// This writes bytes to name inside dir and returns the full path, ready for fx.answerFile.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Byte i is (i*37+5) truncated to a char, so the image starts 5, 42, 79. A non-constant,
// repeatable pattern makes a dropped or reordered packet show up in the installed-firmware
// comparison.
QByteArray testImage(int n)
{
    QByteArray image(n, '\0');
    for (int i = 0; i < n; ++i)
        image[i] = char(i * 37 + 5);
    return image;
}

// The returned answer clicks the named button. Name is kept as a raw pointer, so it must outlive
// the answer; every caller passes a string literal.
std::function<void(QDialog *)> clickButton(const char *name)
{
    return [name](QDialog *d) {
        MainWindowFixture::click(d->findChild<QPushButton *>(QLatin1String(name)));
    };
}

// Types the password(s) and presses OK in an encryption/deciphering dialog.
std::function<void(QDialog *)> typePasswords(const QString &first,
                                             const QString &second = QString())
{
    // The second field is filled only when the dialog has one. One-argument calls therefore suit a
    // single-field dialog, and an empty second is typed where a second field exists.
    return [first, second](QDialog *d) {
        d->findChild<QLineEdit *>(QStringLiteral("lePW"))->setText(first);
        if (auto *e2 = d->findChild<QLineEdit *>(QStringLiteral("lePW_2")))
            e2->setText(second);
        MainWindowFixture::click(d->findChild<QPushButton *>(QStringLiteral("BtnOK")));
    };
}

// This indexes the marker item in each output's byte array in emulator memory. The tests expect 0
// when the data is encrypted and 0x20 once it is cleared.
constexpr int kMarker = 248 + OutParam::EncMarker;
// For output k, bytes kWord and kWord+1 hold password characters 2k and 2k+1, so outputs 0 to 2
// together carry six characters.
constexpr int kWord = 248 + OutParam::Release;
} // namespace

class TestServices : public QObject {
    Q_OBJECT
private slots:
    void factoryReset()
    {
        MainWindowFixture fx;
        // A short restart delay keeps the reconnect after the reset within waitForSync's timeout.
        hidemu::setRestartMs(100);
        // Unplugging before start means the window never finds the amplifier, so the menu command
        // has to take the not-connected branch.
        hidemu::unplug(0);
        MainWindow *w = fx.start();
        // Disconnected: the message, no question.
        w->recUITitleBar_Signals_MenuOpt(MenuCommand::FactoryReset);
        QCOMPARE(fx.messageText(), QStringLiteral("设备未连接！"));
        // No dialog was opened, only the message.
        QVERIFY(fx.modals.isEmpty());
        hidemu::plug(0);
        QVERIFY(fx.waitForSync());

        size_t mark = hidemu::frames().size();
        fx.answerNext(clickButton("btnCancel"));
        w->recUITitleBar_Signals_MenuOpt(MenuCommand::FactoryReset);
        QCOMPARE(fx.modals.size(), 1);
        QCOMPARE(fx.modals[0].className, QStringLiteral("DialogACK"));
        // Waiting gives a reset frame time to arrive if Cancel had wrongly sent one. No frame with
        // the RESTORE_FACTORY_DEVICE channel may appear.
        QTest::qWait(300);
        for (const EmuFrame &f : kit::framesSince(mark, kit::isStatusPoll))
            QVERIFY(f.channelId != RESTORE_FACTORY_DEVICE);

        mark = hidemu::frames().size();
        fx.answerNext(clickButton("btnOK"));
        w->recUITitleBar_Signals_MenuOpt(MenuCommand::FactoryReset);
        // The acknowledgement arrives; the amplifier restarts (its link drops
        // and the window says so) and the window finds it again and syncs.
        QVERIFY(fx.waitForSync(10000));
        QVERIFY(gMac.usbConnected);
        // This counts reset frames of SYSTEM_TYPE since the mark; exactly one must have gone out
        // for the single OK.
        int resets = 0;
        for (const EmuFrame &f : kit::framesSince(mark, kit::isStatusPoll))
            resets += f.dataType == SYSTEM_TYPE && f.channelId == RESTORE_FACTORY_DEVICE;
        QCOMPARE(resets, 1);
        // The acknowledgement must have come back as an Answer event of type FRAME_ACK on the
        // reset channel, not merely been sent.
        bool acked = false;
        for (const MainWindowFixture::Event &e : fx.events)
            acked |= e.type == WorkerEvent::Answer && e.frameType == FRAME_ACK
                && e.channelId == RESTORE_FACTORY_DEVICE;
        QVERIFY(acked);
    }

    void factoryResetAnswer_data()
    {
        QTest::addColumn<int>("frameType");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("icon");
        QTest::newRow("ack") << int(FRAME_ACK)
                             << QStringLiteral("恢复出厂设置成功！等待重启，重新连接！")
                             << ":/images/success.png";
        // A FRAME_NAK answer must produce no message, so the expected text is empty and no icon is
        // checked.
        QTest::newRow("error answer") << int(FRAME_NAK) << QString() << QString();
    }

    void factoryResetAnswer()
    {
        QFETCH(int, frameType);
        QFETCH(QString, message);
        QFETCH(QString, icon);
        MainWindowFixture fx;
        MainWindow *w = fx.start();
        // This calls updateUI directly with the answer the worker would deliver, so no device
        // traffic is involved.
        w->updateUI(WorkerEvent::Answer, quint16(frameType), 0, SYSTEM_TYPE, RESTORE_FACTORY_DEVICE,
                    0);
        QCOMPARE(fx.messageText(), message);
        if (!icon.isEmpty())
            QCOMPARE(fx.dialog<DialogShowMsg>()->iconPath(), icon);
    }

    void firmwareUpgrade()
    {
        MainWindowFixture fx;
        QTemporaryDir dir;
        // This keeps the post-upgrade restart short, so the final waitForSync sees the device
        // again in time.
        hidemu::setRestartMs(200);
        MainWindow *w = fx.start();
        QVERIFY(fx.waitForSync());
        w->recUITitleBar_Signals_MenuOpt(MenuCommand::Upgrade);
        auto *up = fx.dialog<DialogUpgrade>();
        QVERIFY(up->isVisible());
        auto *load = fx.find<QPushButton>(QStringLiteral("BtnLoad"), up);
        auto *start = fx.find<QPushButton>(QStringLiteral("BtnMCU"), up);
        auto *percent = fx.find<QLabel>(QStringLiteral("lbp"), up);

        // Nothing loaded: refused, nothing queued, no fake 100 %.
        MainWindowFixture::click(start);
        QCOMPARE(fx.modals.last().text, QStringLiteral("未加载程序！"));
        QVERIFY(!gMac.iapMode);
        QVERIFY(percent->text() != QStringLiteral("100%"));

        // A 96-byte image (two whole packets) behind an 8-byte header.
        const QByteArray image = testImage(96);
        // The file is the 8 header bytes followed by the image, and the installed firmware is
        // later compared with the image alone. The loader therefore has to drop exactly those 8
        // bytes.
        fx.answerFile(writeFile(dir, QStringLiteral("fw.bin"), QByteArray(8, 'H') + image));
        MainWindowFixture::click(load);
        QVERIFY(up->imageReady());
        // A successful load records the file's path under SETTINGS_FILEPATHLAST in the settings
        // file.
        QCOMPARE(QSettings(fx.settingsFile(), QSettings::IniFormat)
                     .value("SETTINGS_FILEPATHLAST")
                     .toString(),
                 dir.filePath(QStringLiteral("fw.bin")));

        // Clearing the list makes first() the warning that the start itself shows.
        fx.modals.clear();
        MainWindowFixture::click(start);
        QCOMPARE(fx.modals.first().text, QStringLiteral("升级时间较长，请勿断电！"));
        // While it runs both buttons are ignored.
        QVERIFY(gMac.iapMode);
        // During the run, a file is offered to the load button and start is pressed again. The
        // modal count staying at 1 shows neither button produced anything.
        fx.answerFile(dir.filePath(QStringLiteral("fw.bin")));
        MainWindowFixture::click(load);
        MainWindowFixture::click(start);
        QCOMPARE(fx.modals.size(), 1);

        // The emulator must count exactly one finished upgrade, and iapMode must drop back to 0.
        QVERIFY(MainWindowFixture::waitUntil(
            [] { return hidemu::upgrades() == 1 && !gMac.iapMode; }, 15000));
        QVERIFY(MainWindowFixture::waitUntil(
            [&] { return percent->text() == QStringLiteral("100%"); }, 2000));
        // Byte for byte, the installed firmware must equal the 96-byte image, which proves both
        // packets arrived whole and in order.
        const std::vector<uint8_t> installed = hidemu::installedFirmware();
        QCOMPARE(
            QByteArray(reinterpret_cast<const char *>(installed.data()), int(installed.size())),
            image);
        // The link leaves upgrade mode and the last packet shows 100 % before
        // the window hears of the end.
        QVERIFY(MainWindowFixture::waitUntil(
            [&] { return fx.modals.last().text == QStringLiteral("升级成功！"); }, 5000));

        // The image is used up: a second start is refused and sends nothing.
        const size_t mark = hidemu::frames().size();
        // The image is consumed by the upgrade, so this start gets the nothing-loaded refusal. No
        // frame in the IAP_ENTER to DSP_IAP_END channel range may follow it.
        MainWindowFixture::click(start);
        QCOMPARE(fx.modals.last().text, QStringLiteral("未加载程序！"));
        QVERIFY(!gMac.iapMode);
        for (const EmuFrame &f : kit::framesSince(mark, kit::isStatusPoll))
            QVERIFY(f.channelId < IAP_ENTER || f.channelId > DSP_IAP_END);
        // The upgrade restarts the amplifier, so the test waits for the window to reconnect and
        // sync again.
        QVERIFY(fx.waitForSync(10000));
    }

    void firmwareFileErrors()
    {
        MainWindowFixture fx;
        QTemporaryDir dir;
        MainWindow *w = fx.start();
        QVERIFY(fx.waitForSync());
        w->recUITitleBar_Signals_MenuOpt(MenuCommand::Upgrade);
        auto *up = fx.dialog<DialogUpgrade>();
        auto *load = fx.find<QPushButton>(QStringLiteral("BtnLoad"), up);
        auto *start = fx.find<QPushButton>(QStringLiteral("BtnMCU"), up);

        // Larger than any firmware: refused before it is read.
        fx.answerFile(writeFile(dir, QStringLiteral("big.bin"),
                                QByteArray(DialogUpgrade::MaxImageBytes + 1, 'x')));
        // One byte over MaxImageBytes is enough to get the too-large message, and no image becomes
        // ready.
        MainWindowFixture::click(load);
        QCOMPARE(fx.modals.last().text, QStringLiteral("固件文件过大！"));
        QVERIFY(!up->imageReady());

        // Missing file.
        fx.answerFile(dir.filePath(QStringLiteral("none.bin")));
        MainWindowFixture::click(load);
        // For a missing file, the failure shows in the message title rather than its text.
        QCOMPARE(fx.modals.last().title, QStringLiteral("打开失败"));

        // Exactly the header: an empty image, nothing queued.
        fx.answerFile(writeFile(dir, QStringLiteral("hdr.bin"), QByteArray(8, 'H')));
        // A file holding only the 8 header bytes loads an empty image, and start treats it as
        // nothing loaded.
        MainWindowFixture::click(load);
        MainWindowFixture::click(start);
        QCOMPARE(fx.modals.last().text, QStringLiteral("未加载程序！"));
        QVERIFY(!gMac.iapMode);

        // Cancelled choice changes nothing.
        const int before = fx.modals.size();
        // No file answer is queued, so the choice comes back empty and no message is added.
        MainWindowFixture::click(load);
        QCOMPARE(fx.modals.size(), before);

        // An error answer to the end record.
        gMac.iapMode = 1;
        // iapMode is set by hand to stand for a running upgrade. A FRAME_NAK to IAP_END must clear
        // it and show the failure message.
        up->showUpgradeState(WorkerEvent::Answer, FRAME_NAK, 0, SYSTEM_TYPE, IAP_END, 0);
        QVERIFY(!gMac.iapMode);
        QCOMPARE(fx.modals.last().text, QStringLiteral("本次升级失败！"));
    }

    void upgradeDialogCentresOnWindow()
    {
        MainWindowFixture fx;
        MainWindow *w = fx.start();
        QVERIFY(fx.waitForSync());
        // One position lies partly off-screen at negative coordinates and one near the origin. The
        // dialog must centre on the window in both.
        for (const QPoint at : {QPoint(-400, -300), QPoint(50, 40)}) {
            w->move(at);
            // The pause lets the move settle before the window's geometry is read.
            QTest::qWait(250);
            w->recUITitleBar_Signals_MenuOpt(MenuCommand::Upgrade);
            auto *up = fx.dialog<DialogUpgrade>();
            const QPoint centre = w->mapToGlobal(QPoint(w->width() / 2, w->height() / 2));
            // The dialog's top-left must be the window's global centre minus half the dialog's
            // size.
            QCOMPARE(up->pos(), centre - QPoint(up->width() / 2, up->height() / 2));
            // The dialog is hidden so the next iteration opens it afresh at the new position.
            up->hide();
        }
    }

    void encryptionThroughCode100()
    {
        MainWindowFixture fx;
        MainWindow *w = fx.start();
        QVERIFY(fx.waitForSync());
        QVERIFY(!gMac.dataEncrypted);

        // Refused entries leave the dialog open with the message.
        const QList<QPair<QString, QString>> refused = {
            {QStringLiteral("12345"), QStringLiteral("12345")},             // five
            {QStringLiteral("12\u00e9456"), QStringLiteral("12\u00e9456")}, // not ASCII
            {QString(), QString()},
        };
        // The refused dialog stays open, so the check runs inside the answer. The loop opens the
        // dialog again for each entry.
        for (const auto &r : refused) {
            fx.answerNext([&, r](QDialog *d) {
                typePasswords(r.first, r.second)(d);
                QVERIFY(d->isVisible());
                QCOMPARE(fx.messageText(), QStringLiteral("请输入6位数字密码！"));
            });
            w->recUITitleBar_Signals_MenuOpt(MenuCommand::Encrypt);
        }
        fx.answerNext([&](QDialog *d) {
            // Mismatched entries get their own message, and the data stays unencrypted.
            typePasswords(QStringLiteral("123"), QStringLiteral("123456"))(d);
            QCOMPARE(fx.messageText(), QStringLiteral("两次密码输入不一致！"));
        });
        w->recUITitleBar_Signals_MenuOpt(MenuCommand::Encrypt);
        QVERIFY(!gMac.dataEncrypted);

        // Set: the three password words, then the marker, in that order.
        const size_t mark = hidemu::frames().size();
        // A mixed letter-and-digit password of six ASCII characters is accepted, so the input
        // check is about length and ASCII rather than digits only.
        fx.answerNext(typePasswords(QStringLiteral("a1B2c3"), QStringLiteral("a1B2c3")));
        w->recUITitleBar_Signals_MenuOpt(MenuCommand::Encrypt);
        QCOMPARE(fx.modals.last().className, QStringLiteral("DialogEncryption"));
        QVERIFY(gMac.dataEncrypted);
        QVERIFY(MainWindowFixture::waitUntil(
            [] { return hidemu::memory().output[0][0][kMarker] == 0; }, 3000));
        std::vector<std::pair<int, int>> order;
        // Only OUTPUT_TYPE writes of items 35 and 36 are kept. They must be item 35 on outputs 0,
        // 1 and 2, then item 36 on output 0, with the marker last.
        for (const EmuFrame &f : kit::framesSince(mark, kit::isStatusPoll))
            if (f.dataType == OUTPUT_TYPE && (f.dataId == 35 || f.dataId == 36))
                order.push_back({f.channelId, f.dataId});
        const std::vector<std::pair<int, int>> want = {{0, 35}, {1, 35}, {2, 35}, {0, 36}};
        QVERIFY(order == want);
        const EmuMemory mem = hidemu::memory();
        const char *typed = "a1B2c3";
        // For example, k = 1 checks that output 1 holds 'B' at kWord and '2' at kWord+1.
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(char(mem.output[0][k][kWord]), typed[2 * k]);
            QCOMPARE(char(mem.output[0][k][kWord + 1]), typed[2 * k + 1]);
        }

        // A wrong password is refused; the right one clears the mark.
        fx.answerNext([&](QDialog *d) {
            // Once the data is encrypted the menu opens DialogDeciphering. The wrong password
            // leaves it open and keeps the data encrypted.
            typePasswords(QStringLiteral("a1B2c4"))(d);
            QVERIFY(d->isVisible());
            QCOMPARE(fx.messageText(), QStringLiteral("请输入正确密码！"));
        });
        w->recUITitleBar_Signals_MenuOpt(MenuCommand::Encrypt);
        QCOMPARE(fx.modals.last().className, QStringLiteral("DialogDeciphering"));
        QVERIFY(gMac.dataEncrypted);
        fx.answerNext(typePasswords(QStringLiteral("a1B2c3")));
        w->recUITitleBar_Signals_MenuOpt(MenuCommand::Encrypt);
        QVERIFY(!gMac.dataEncrypted);
        // The correct password clears dataEncrypted, and the marker on output 0 becomes 0x20.
        QVERIFY(MainWindowFixture::waitUntil(
            [] { return hidemu::memory().output[0][0][kMarker] == 0x20; }, 3000));
    }

    // The dialog has written the password words (or cleared the mark) into the
    // working set when it closes; the worker's compare pass then runs before
    // the window queues the encryption list. Nothing of it may go out twice,
    // nor the mark ahead of the words.
    void encryptionWordsOnceAcrossComparePass_data()
    {
        QTest::addColumn<bool>("encrypt");
        QTest::newRow("set the password") << true;
        QTest::newRow("clear the mark") << false;
    }

    void encryptionWordsOnceAcrossComparePass()
    {
        QFETCH(bool, encrypt);
        const char *typed = "a1B2c3";
        MainWindowFixture fx;
        // For the clear row, emulator memory starts with marker 0 and the password words already
        // written, so the first sync reads the data as encrypted.
        if (!encrypt)
            hidemu::editMemory([typed](EmuMemory &m) {
                m.output[0][0][kMarker] = 0;
                for (int k = 0; k < 3; ++k) {
                    m.output[0][k][kWord] = quint8(typed[2 * k]);
                    m.output[0][k][kWord + 1] = quint8(typed[2 * k + 1]);
                }
            });
        MainWindow *w = fx.start();
        QVERIFY(fx.waitForSync());
        QCOMPARE(bool(gMac.dataEncrypted), !encrypt);

        const size_t mark = hidemu::frames().size();
        // The answer holds the dialog's close until two status polls have gone by after the click.
        // This makes the compare pass run in between, which is the overlap under test.
        fx.answerNext([&](QDialog *d) {
            typePasswords(QLatin1String(typed), QLatin1String(typed))(d);
            // The second status poll after the click ends a compare pass
            // that began after it.
            const size_t clicked = hidemu::frames().size();
            QVERIFY(MainWindowFixture::waitUntil(
                [clicked] {
                    const std::vector<EmuFrame> all = hidemu::frames();
                    return std::count_if(all.begin() + qint64(clicked), all.end(),
                                         kit::isStatusPoll)
                        >= 2;
                },
                3000));
        });
        w->recUITitleBar_Signals_MenuOpt(MenuCommand::Encrypt);
        QCOMPARE(fx.modals.last().className,
                 encrypt ? QStringLiteral("DialogEncryption")
                         : QStringLiteral("DialogDeciphering"));
        QCOMPARE(bool(gMac.dataEncrypted), encrypt);
        // The marker the emulator must reach: 0 after setting, 0x20 after clearing.
        const int marker = encrypt ? 0 : 0x20;
        QVERIFY(MainWindowFixture::waitUntil(
            [marker] {
                return hidemu::memory().output[0][0][kMarker] == marker && sendQueueLength() == 0;
            },
            3000));
        QStringList sent; // output/item of every output write
        for (const EmuFrame &f : kit::framesSince(mark, kit::isStatusPoll))
            if (f.dataType == OUTPUT_TYPE)
                sent << QStringLiteral("%1/%2").arg(f.channelId).arg(f.dataId);
        // Both rows expect the same four writes exactly once, in this order. Even clearing
        // rewrites the three words before the marker.
        QCOMPARE(sent, (QStringList{"0/35", "1/35", "2/35", "0/36"}));
    }

    void deviceLockWithMasterCodeSetting()
    {
        MainWindowFixture fx;
        // The unlock code is written to the settings file before start, so the window reads it
        // when it starts.
        QSettings(fx.settingsFile(), QSettings::IniFormat)
            .setValue("SETTINGS_UNLOCKCODE", "135790");
        MainWindow *w = fx.start();
        QVERIFY(fx.waitForSync());
        // Locking with a six-character password must store it in the emulator's lock password.
        fx.answerNext(typePasswords(QStringLiteral("zyx987"), QStringLiteral("zyx987")));
        w->recUIMSYS_Signals_Fun_MenuOPT(MenuCommand::Lock);
        QVERIFY(MainWindowFixture::waitUntil(
            [] { return std::memcmp(hidemu::memory().lockPassword, "zyx987", 6) == 0; }, 3000));
        // The built-in code is not the configured one.
        fx.answerNext(typePasswords(QStringLiteral("472039")));
        // A code other than the configured one is refused in DialogDeciphering.
        w->recUIMSYS_Signals_Fun_MenuOPT(MenuCommand::Lock);
        QCOMPARE(fx.modals.last().className, QStringLiteral("DialogDeciphering"));
        QCOMPARE(fx.messageText(), QStringLiteral("请输入正确密码！"));
        fx.answerNext(typePasswords(QStringLiteral("135790")));
        w->recUIMSYS_Signals_Fun_MenuOPT(MenuCommand::Lock);
        // Entering the configured code unlocks the device, and the emulator's lock password reads
        // as six zero bytes.
        QVERIFY(MainWindowFixture::waitUntil(
            [] { return std::memcmp(hidemu::memory().lockPassword, "\0\0\0\0\0\0", 6) == 0; },
            3000));
        // Other system-page codes do nothing.
        const int before = fx.modals.size();
        // NoiseGate goes through the same handler but must open no dialog.
        w->recUIMSYS_Signals_Fun_MenuOPT(MenuCommand::NoiseGate);
        QCOMPARE(fx.modals.size(), before);
    }

    void shutdownDelayDialog()
    {
        MainWindowFixture fx;
        hidemu::unplug(0);
        MainWindow *w = fx.start();
        w->recUITitleBar_Signals_MenuOpt(MenuCommand::ShutdownDelay);
        // As with factory reset, a disconnected device gets the message instead of the dialog.
        QCOMPARE(fx.messageText(), QStringLiteral("设备未连接！"));
        hidemu::plug(0);
        QVERIFY(fx.waitForSync());
        w->recUITitleBar_Signals_MenuOpt(MenuCommand::ShutdownDelay);
        auto *dlg = fx.dialog<DialogShutDownDelay>();
        QVERIFY(dlg->isVisible());
        // Setting the slider updates the line edit's text, with the unit appended.
        fx.find<QSlider>(QStringLiteral("hsVol"), dlg)->setValue(30);
        QCOMPARE(fx.find<QLineEdit>(QStringLiteral("leVol"), dlg)->text(), QStringLiteral("30秒"));
        MainWindowFixture::click(fx.find<QPushButton>(QStringLiteral("btnVolInc"), dlg));
        // One press of the increment button after 30 must leave 31 in the emulator's system byte
        // [5][7].
        QVERIFY(
            MainWindowFixture::waitUntil([] { return hidemu::memory().system[5][7] == 31; }, 3000));
    }

    // Closing while the worker sits in the upgrade's pre-erase pause: the
    // window waits for both threads, then everything is freed (ASan run).
    void shutdownDuringErasePause()
    {
        MainWindowFixture fx;
        QTemporaryDir dir;
        MainWindow *w = fx.start();
        QVERIFY(fx.waitForSync());
        w->recUITitleBar_Signals_MenuOpt(MenuCommand::Upgrade);
        auto *up = fx.dialog<DialogUpgrade>();
        // Given the two 48-byte packets implied above, 960 bytes make twenty packets, enough that
        // the upgrade is still running when the window closes.
        fx.answerFile(
            writeFile(dir, QStringLiteral("fw.bin"), QByteArray(8, 'H') + testImage(960)));
        MainWindowFixture::click(fx.find<QPushButton>(QStringLiteral("BtnLoad"), up));
        MainWindowFixture::click(fx.find<QPushButton>(QStringLiteral("BtnMCU"), up));
        // The IAP_ENTER frame marks the upgrade's start. The 100 ms pause that follows is meant to
        // land inside the pre-erase pause.
        QVERIFY(MainWindowFixture::waitUntil(
            [] {
                for (const EmuFrame &f : hidemu::frames())
                    if (f.channelId == IAP_ENTER)
                        return true;
                return false;
            },
            5000));
        QTest::qWait(100);
        // Destroying the window must wait for both threads to finish. The checks that follow show
        // that no upgrade was completed and that no device handle was left open.
        fx.destroyWindow();
        QCOMPARE(hidemu::upgrades(), 0);
        QCOMPARE(hidemu::openHandleCount(), 0);
    }
};

// This builds the QApplication and runs the slots, feeding each data-driven test its rows.
QTEST_MAIN(TestServices)
#include "tst_services.moc"
