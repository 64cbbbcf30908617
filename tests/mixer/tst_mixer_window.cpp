// The mixer page in the running program: a cell edit reaches the emulated
// amplifier, and the second variant's amplifier shows its smaller matrix.
#include "HidEmu.h"
#include "MainWindowFixture.h"
#include "device/model/MacModel.h"
#include "device/model/ProtocolConstants.h"
#include "mixer/UIMMIX.h"
#include "mixer/UIMixItemI.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include "common/PageStack.h"
#include <QtTest>

namespace {

// Offset of the parameter block in an output record; the indexes below are this offset plus a byte
// offset.
constexpr int kParam = 31 * 8;

// Clicks the mixer's function button and returns the page only if the page stack now shows it;
// otherwise it returns null, which fails the callers' QVERIFY.
UIMMIX *openMixerPage(MainWindowFixture &fx)
{
    MainWindowFixture::click(fx.find<QPushButton>(QStringLiteral("btnFun_1")));
    auto *stack = fx.window()->findChild<PageStack *>();
    auto *page = fx.window()->findChild<UIMMIX *>();
    if (!stack || !page || stack->currentWidget() != page)
        return nullptr;
    return page;
}

QLineEdit *field(UIMMIX *page, int ch, int id)
{
    UIMixItemI *c = page->cellAt(ch, id);
    return c ? c->findChild<QLineEdit *>(QStringLiteral("leVal")) : nullptr;
}

// Counts single-item writes to one output's item: OUTPUT_TYPE frames with exactly 8 data bytes.
// Frames that carry a whole record are not counted.
int writesOf(int channel, int item)
{
    int n = 0;
    for (const EmuFrame &f : hidemu::frames())
        if (f.dataType == OUTPUT_TYPE && f.channelId == channel && f.dataId == item
            && f.data.size() == 8)
            ++n;
    return n;
}

} // namespace

class TestMixerWindow : public QObject {
    Q_OBJECT

private slots:
    void cellEditReachesAmplifier()
    {
        MainWindowFixture fx;
        fx.start();
        QVERIFY(fx.waitForSync());
        UIMMIX *page = openMixerPage(fx);
        QVERIFY(page);
        QCOMPARE(gMac.curPage, quint16(PAGE_FUN_NONE));

        // The page shows what the amplifier holds.
        const EmuMemory before = hidemu::memory();
        QLineEdit *le = field(page, 2, 1); // OUT3, Hi.Level 2: p+17
        QVERIFY(le && le->isVisible());
        QCOMPARE(le->text(), QString::number(before.output[0][2][kParam + 17]));

        // Uses 57 unless the byte already holds 57, in which case it uses 58, so the edit always
        // changes the byte.
        const quint8 want = before.output[0][2][kParam + 17] == 57 ? 58 : 57;
        // Item 33, because 248 + 16 = 264 = 33 × 8, so byte p+17 falls in the item that starts at
        // p+16.
        const int writesBefore = writesOf(2, 33);
        MainWindowFixture::click(le);
        MainWindowFixture::typeAndReturn(le, QString::number(want));
        QVERIFY(MainWindowFixture::waitUntil(
            [&] { return hidemu::memory().output[0][2][kParam + 17] == want; }));
        QVERIFY(writesOf(2, 33) > writesBefore); // one 8-byte item: p+16..p+23

        // Only that byte changed in the amplifier's outputs.
        EmuMemory expect = before;
        // The whole of output[0] is compared, so a write that spilled into a neighbouring byte or
        // output would fail the test.
        expect.output[0][2][kParam + 17] = want;
        QCOMPARE(
            QByteArray(reinterpret_cast<const char *>(hidemu::memory().output[0]),
                       sizeof expect.output[0]),
            QByteArray(reinterpret_cast<const char *>(expect.output[0]), sizeof expect.output[0]));

        // The switch of a cell turns its source off on the amplifier too.
        QTest::mouseClick(page->cellAt(2, 1)->findChild<QPushButton *>(QStringLiteral("btnSW")),
                          Qt::LeftButton);
        QVERIFY(MainWindowFixture::waitUntil(
            [&] { return hidemu::memory().output[0][2][kParam + 17] == 0; }));
        // Clicking the cell's switch also makes that cell the global selection.
        QCOMPARE(int(gMac.curOutCh), 2);
        QCOMPARE(int(gMac.curMixCh), 1);
    }

    void secondVariantShowsItsMatrix()
    {
        MainWindowFixture fx;
        // With this version text, the model sets deviceVariant to 1 during sync.
        hidemu::setVersionText("KEVU-DV1.00");
        fx.start();
        QVERIFY(fx.waitForSync());
        QCOMPARE(int(gMac.deviceVariant), 1);
        UIMMIX *page = openMixerPage(fx);
        QVERIFY(page);
        QStringList rows, cols;
        // Collects only the visible rows among the 29 source group boxes and the visible columns
        // among the 16 output labels.
        for (int i = 1; i <= 29; ++i)
            if (page->findChild<QGroupBox *>(QString("gbMixCh_%1").arg(i))->isVisible())
                rows << QString::number(i);
        for (int j = 1; j <= 16; ++j)
            if (page->findChild<QLabel *>(QString("lbch_%1").arg(j))->isVisible())
                cols << QString::number(j);
        // Variant 1 shows just eight source rows (7, 8 and 11 to 29 hidden) and output columns 1
        // to 4.
        QCOMPARE(rows.join(','), QString("1,2,3,4,5,6,9,10"));
        QCOMPARE(cols.join(','), QString("1,2,3,4"));
    }
};

QTEST_MAIN(TestMixerWindow)
#include "tst_mixer_window.moc"
