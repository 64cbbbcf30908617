// Mixer cell: which record byte each source edits, the commits (typed, switch,
// wheel, Up/Down, limits, junk) and the Left/Right walk on both variants.
#include "device/model/MacModel.h"
#include "device/edits/MixEdits.h"
#include "kit/Input.h"
#include "mixer/UIMixItemI.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <cstring>

namespace {

constexpr int kParam = 31 * 8; // parameter block offset in the output record

// Byte off of the parameter block of output ch, returned by reference so tests can plant values;
// it is record byte kParam + off, as sourceBytes compares.
quint8 &recordByte(int ch, int off) { return gMac.workSet.output[ch].param[off]; }

QLineEdit *field(UIMixItemI &c) { return c.findChild<QLineEdit *>(QStringLiteral("leVal")); }

QPushButton *switchOf(UIMixItemI &c) { return c.findChild<QPushButton *>(QStringLiteral("btnSW")); }

// Reads the switch state from its picture: the icon, rendered at 40×20, is compared with the two
// resource images; any other picture gives a warning and counts as off.
bool switchIsOn(UIMixItemI &c)
{
    const QImage shown = switchOf(c)->icon().pixmap(40, 20).toImage();
    const QImage on = QIcon(QStringLiteral(":/images/2switch_press.png")).pixmap(40, 20).toImage();
    const QImage off =
        QIcon(QStringLiteral(":/images/1switch_normal.png")).pixmap(40, 20).toImage();
    if (shown == on)
        return true;
    if (shown != off)
        qWarning("switch shows neither icon");
    return false;
}

// One pair per sendOpt emission, in emission order, made of its two arguments (output, source).
QList<QPair<int, int>> signalsOf(const QSignalSpy &spy)
{
    QList<QPair<int, int>> out;
    for (const QList<QVariant> &args : spy)
        out.append({args.at(0).toInt(), args.at(1).toInt()});
    return out;
}

using Pos = QPair<int, int>;

} // namespace

class TestMixItem : public QObject {
    Q_OBJECT

private slots:
    // Every test starts from factory settings on variant 0; tests that need variant 1 set it
    // themselves.
    void init()
    {
        initMacData();
        gMac.deviceVariant = 0;
    }

    // Every source, the byte it edits (several are shared with another source
    // or with the limiter) and what the factory settings show on outputs 1..8.
    void sourceBytes_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("byte");
        QTest::addColumn<QString>("factory");
        // Each factory string lists outputs 1 to 8 in order. Sources that share a byte share a
        // string: for example 4 AUX1 and 12 both read byte 28 and show hi0.
        const QString hi0 = "100 0 0 0 100 0 0 0", hi1 = "0 100 0 0 0 100 0 0",
                      hi2 = "0 0 100 0 0 0 100 0", hi3 = "0 0 0 100 0 0 0 100",
                      btL = "100 0 100 0 100 0 100 0", btR = "0 100 0 100 0 100 0 100",
                      zero = "0 0 0 0 0 0 0 0", marker = "32 32 32 32 32 32 32 32";
        QTest::newRow("0 Hi.Level 1") << 0 << 16 << hi0;
        QTest::newRow("1 Hi.Level 2") << 1 << 17 << hi1;
        QTest::newRow("2 Hi.Level 3") << 2 << 18 << hi2;
        QTest::newRow("3 Hi.Level 4") << 3 << 19 << hi3;
        QTest::newRow("4 AUX1") << 4 << 28 << hi0;
        QTest::newRow("5 AUX2") << 5 << 29 << hi1;
        QTest::newRow("6 AUX3") << 6 << 30 << hi2;
        QTest::newRow("7 AUX4") << 7 << 31 << hi3;
        QTest::newRow("8 BT-L") << 8 << 26 << btL;
        QTest::newRow("9 BT-R") << 9 << 27 << btR;
        QTest::newRow("10 Hi.Level 11 = BT-L") << 10 << 26 << btL;
        QTest::newRow("11 Hi.Level 12 = BT-R") << 11 << 27 << btR;
        QTest::newRow("12 Hi.Level 13 = AUX1") << 12 << 28 << hi0;
        QTest::newRow("13 Hi.Level 14 = AUX2") << 13 << 29 << hi1;
        QTest::newRow("14 Hi.Level 15 = AUX3") << 14 << 30 << hi2;
        QTest::newRow("15 Hi.Level 16 = AUX4") << 15 << 31 << hi3;
        QTest::newRow("16 AUX-L = threshold") << 16 << 38 << zero;
        QTest::newRow("17 AUX-R") << 17 << 39 << zero;
        // Sources 18 and 19 edit the low and high byte of the 16-bit word at p+32; its factory
        // bytes 20 and 0 make the word 20.
        QTest::newRow("18 BT-L word low") << 18 << 32 << "20 20 20 20 20 20 20 20";
        QTest::newRow("19 BT-R word high") << 19 << 33 << zero;
        QTest::newRow("20 SPDIF-L = attack low") << 20 << 34 << "1 1 1 1 1 1 1 1";
        QTest::newRow("21 SPDIF-R = attack high") << 21 << 35 << zero;
        QTest::newRow("22 Atoms FL") << 22 << 41 << marker;
        QTest::newRow("23 Atoms FR") << 23 << 42 << marker;
        QTest::newRow("24 Atoms Center") << 24 << 43 << marker;
        QTest::newRow("25 Atoms SURR L") << 25 << 44 << marker;
        QTest::newRow("26 Atoms SURR R") << 26 << 45 << marker;
        QTest::newRow("27 Atoms SUBW L") << 27 << 46 << marker;
        QTest::newRow("28 Atoms SUBW R") << 28 << 47 << zero;
    }
    void sourceBytes()
    {
        QFETCH(int, id);
        QFETCH(int, byte);
        QFETCH(QString, factory);

        // mixByteOffset must match the table before any widget is involved.
        QCOMPARE(MixEdits::mixByteOffset(id), byte);
        QStringList shown;
        for (int ch = 0; ch < 8; ++ch) {
            // A fresh cell for each output, so each text comes from setPos reading the model and
            // not from a previous cell.
            UIMixItemI c;
            c.setPos(ch, id);
            c.show();
            shown << field(c)->text();
        }
        QCOMPARE(shown.join(' '), factory);

        // A typed level lands in exactly that byte of that output.
        quint8 before[16][sizeof(OutputChannel)];
        for (int ch = 0; ch < 16; ++ch)
            std::memcpy(before[ch], gMac.workSet.output[ch].bytes(), sizeof(OutputChannel));
        UIMixItemI c;
        c.show();
        c.setPos(3, id);
        QLineEdit *le = field(c);
        // The whole text is selected first, so the typed digits replace the shown value instead of
        // being added to it.
        le->selectAll();
        QTest::keyClicks(le, "57");
        QTest::keyClick(le, Qt::Key_Return);
        before[3][kParam + byte] = 57;
        for (int ch = 0; ch < 16; ++ch)
            QVERIFY2(std::memcmp(before[ch], gMac.workSet.output[ch].bytes(), sizeof(OutputChannel))
                         == 0,
                     qPrintable(QString("output %1 differs").arg(ch)));
    }

    // A source sharing a byte shows the other's edit at the next refresh.
    void sharedBytesShowTogether()
    {
        UIMixItemI bt, hi11;
        bt.show();
        hi11.show();
        bt.setPos(5, 8);
        hi11.setPos(5, 10);
        MixEdits::setMixLevel(5, 10, 40);
        bt.updateUI();
        QCOMPARE(field(bt)->text(), QString("40"));
        // The 16-bit word at p+32: one byte written, the other left alone.
        gMac.workSet.output[5].setU16(32, 0x1234);
        MixEdits::setMixLevel(5, 19, 7);
        // Source 19 writes byte 33 only: 0x1234, stored as 34 12, becomes 34 07 and reads back as
        // 0x0734, so the low byte of the word comes first.
        QCOMPARE(gMac.workSet.output[5].u16(32), quint16(0x0734));
    }

    void outsideTable()
    {
        const quint8 keep = recordByte(0, 16);
        // Source ids run from 0 to 28 and outputs from 0 to 15, so id 29, id -1 and output 16 have
        // no byte; every call returns 0 and writes nothing.
        QCOMPARE(MixEdits::mixByteOffset(29), -1);
        QCOMPARE(MixEdits::mixByteOffset(-1), -1);
        QCOMPARE(MixEdits::mixLevel(0, 29), 0);
        QCOMPARE(MixEdits::mixLevel(16, 0), 0);
        QCOMPARE(MixEdits::setMixLevel(16, 0, 5), 0);
        QCOMPARE(MixEdits::toggleMixLevel(-1, 0), 0);
        QCOMPARE(recordByte(0, 16), keep);
        UIMixItemI c;
        c.show();
        // A cell placed on an unknown source shows 0, and its switch edits no byte.
        c.setPos(0, 40);
        QCOMPARE(field(c)->text(), QString("0"));
        QTest::mouseClick(switchOf(c), Qt::LeftButton);
        QCOMPARE(recordByte(0, 16), keep);
    }

    // How each way of editing commits, where it stops, and what it announces.
    void commits_data()
    {
        QTest::addColumn<int>("stored"); // byte before
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("text"); // typed text for the typing actions
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("announced");
        // Typed values are clamped to 0..100, so 250 gives 100. An empty or lettered entry keeps
        // the stored byte, and "-5" stores 5 because the sign is refused.
        QTest::newRow("type Return") << 0 << "return"
                                     << "57" << 57 << "57" << false;
        QTest::newRow("type above 100") << 0 << "return"
                                        << "250" << 100 << "100" << false;
        QTest::newRow("type 100") << 3 << "return"
                                  << "100" << 100 << "100" << false;
        QTest::newRow("type 0") << 30 << "return"
                                << "0" << 0 << "0" << false;
        QTest::newRow("cleared field") << 40 << "return"
                                       << "" << 40 << "40" << false;
        QTest::newRow("letters refused") << 40 << "return"
                                         << "ab" << 40 << "40" << false;
        QTest::newRow("sign refused") << 40 << "return"
                                      << "-5" << 5 << "5" << false;
        // "1234" ends up as 100, the clamp of whatever digits the field keeps.
        QTest::newRow("four digits cut") << 40 << "return"
                                         << "1234" << 100 << "100" << false;
        // setText enters the text without key presses, so "x9" reaches the commit and leaves the
        // byte at 40.
        QTest::newRow("junk that got in") << 40 << "junk"
                                          << "x9" << 40 << "40" << false;
        QTest::newRow("type, leave") << 0 << "leave"
                                     << "7" << 7 << "7" << false;
        // Nothing is typed, so the focus-out must not write the shown 40 over the 41 planted
        // behind the field.
        QTest::newRow("leave untouched") << 40 << "leave" << QString() << 41 << "40" << false;
        // Only the switch and the wheel announce through sendOpt; typing and the Up/Down keys
        // change the byte without announcing.
        QTest::newRow("switch on") << 0 << "switch"
                                   << "" << 100 << "100" << true;
        QTest::newRow("switch off") << 40 << "switch"
                                    << "" << 0 << "0" << true;
        // The switch turns off from any value, even 200, which lies above the 0..100 range.
        QTest::newRow("switch off from 200") << 200 << "switch"
                                             << "" << 0 << "0" << true;
        QTest::newRow("wheel up") << 99 << "wheel+"
                                  << "" << 100 << "100" << true;
        QTest::newRow("wheel up at 100") << 100 << "wheel+"
                                         << "" << 100 << "100" << true;
        QTest::newRow("wheel down") << 1 << "wheel-"
                                    << "" << 0 << "0" << true;
        QTest::newRow("wheel down at 0") << 0 << "wheel-"
                                         << "" << 0 << "0" << true;
        // From the out-of-range 200, going up clamps straight to 100 while going down steps to
        // 199; the Up and Down keys behave the same way.
        QTest::newRow("wheel up from 200") << 200 << "wheel+"
                                           << "" << 100 << "100" << true;
        QTest::newRow("wheel down from 200") << 200 << "wheel-"
                                             << "" << 199 << "199" << true;
        QTest::newRow("wheel with Ctrl") << 50 << "ctrlwheel"
                                         << "" << 50 << "50" << false;
        QTest::newRow("Up") << 5 << "up"
                            << "" << 6 << "6" << false;
        QTest::newRow("Up at 100") << 100 << "up"
                                   << "" << 100 << "100" << false;
        QTest::newRow("Up from 200") << 200 << "up"
                                     << "" << 100 << "100" << false;
        QTest::newRow("Down from 200") << 200 << "down"
                                       << "" << 199 << "199" << false;
        QTest::newRow("Down at 0") << 0 << "down"
                                   << "" << 0 << "0" << false;
    }
    void commits()
    {
        QFETCH(int, stored);
        QFETCH(QString, action);
        QFETCH(QString, text);
        QFETCH(int, result);
        QFETCH(QString, shown);
        QFETCH(bool, announced);

        const int ch = 2, id = 1; // p+17
        gMac.curOutCh = quint16(ch);
        gMac.curMixCh = quint16(id);
        recordByte(ch, 17) = quint8(stored);
        UIMixItemI c;
        c.show();
        c.setPos(ch, id);
        QCOMPARE(field(c)->text(), QString::number(stored));
        // The switch shows on for any nonzero byte, including 200.
        QCOMPARE(switchIsOn(c), stored != 0);
        QSignalSpy spy(&c, &UIMixItemI::sendOpt);
        QLineEdit *le = field(c);

        if (action == "return" || (action == "leave" && !text.isNull())) {
            le->selectAll();
            // An empty text types nothing; Backspace then removes the selected text and leaves the
            // field empty.
            QTest::keyClicks(le, text.isEmpty() ? QString() : text);
            if (text.isEmpty())
                QTest::keyClick(le, Qt::Key_Backspace);
            if (action == "return")
                QTest::keyClick(le, Qt::Key_Return);
            else
                kit::focusOut(le);
        } else if (action == "leave") {
            // Nothing typed: a byte changed behind the field must survive.
            recordByte(ch, 17) = quint8(stored + 1);
            kit::focusOut(le);
        } else if (action == "junk") {
            le->setText(text);
            QTest::keyClick(le, Qt::Key_Return);
        } else if (action == "switch") {
            QTest::mouseClick(switchOf(c), Qt::LeftButton);
        } else if (action == "wheel+") {
            kit::wheel(&c, 120);
        } else if (action == "wheel-") {
            kit::wheel(&c, -120);
        } else if (action == "ctrlwheel") {
            kit::wheel(&c, 120, Qt::ControlModifier);
        } else if (action == "up") {
            QTest::keyClick(le, Qt::Key_Up);
        } else if (action == "down") {
            QTest::keyClick(le, Qt::Key_Down);
        }

        QCOMPARE(int(recordByte(ch, 17)), result);
        QCOMPARE(le->text(), shown);
        // The switch must agree with the shown text: on for anything except "0".
        QCOMPARE(switchIsOn(c), shown != "0");
        QCOMPARE(signalsOf(spy), announced ? (QList<Pos>{{ch, id}}) : QList<Pos>());
        // Byte p+16 of output 2 is 0 in factory settings (the third entry of hi0), so any spill
        // into it shows up.
        QCOMPARE(int(recordByte(ch, 16)), 0); // neighbour untouched
    }

    // Return keeps the edit flag: a later focus-out commits the same text once
    // more; a second focus-out commits nothing.
    void returnThenLeave()
    {
        UIMixItemI c;
        c.show();
        c.setPos(1, 0);
        QLineEdit *le = field(c);
        le->selectAll();
        QTest::keyClicks(le, "33");
        QTest::keyClick(le, Qt::Key_Return);
        QCOMPARE(int(recordByte(1, 16)), 33);
        // 60 and then 61 are planted behind the field to show whether each focus-out wrote: the
        // first restores 33, the second leaves 61.
        recordByte(1, 16) = 60;
        kit::focusOut(le);
        QCOMPARE(int(recordByte(1, 16)), 33);
        recordByte(1, 16) = 61;
        kit::focusOut(le);
        QCOMPARE(int(recordByte(1, 16)), 61);
    }

    void mousePressSelects()
    {
        UIMixItemI c;
        c.setPos(2, 0);
        c.show();
        QSignalSpy spy(&c, &UIMixItemI::sendOpt);
        gMac.curOutCh = 2;
        gMac.curMixCh = 0;
        QTest::mousePress(field(c), Qt::LeftButton);
        QTest::mouseRelease(field(c), Qt::LeftButton);
        QCOMPARE(spy.count(), 0); // already the selected cell

        // Once the global selection moves away, the same press announces the cell and selects all
        // of its text; QTRY_COMPARE retries while events run, in case the selection arrives later.
        gMac.curOutCh = 0;
        QTest::mousePress(field(c), Qt::LeftButton);
        QTest::mouseRelease(field(c), Qt::LeftButton);
        QCOMPARE(signalsOf(spy), (QList<Pos>{{2, 0}}));
        QTRY_COMPARE(field(c)->selectedText(), field(c)->text());
    }

    // Left/Right from the global selection, whichever cell has the keys.
    void keyWalk_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<int>("out");
        QTest::addColumn<int>("src");
        QTest::addColumn<bool>("right");
        QTest::addColumn<int>("toOut");
        QTest::addColumn<int>("toSrc");
        // Variant 0 walks sources 0 to 9 across outputs 0 to 7 and wraps at both ends; variant 1
        // skips sources 6 and 7 and has only outputs 0 to 3.
        QTest::newRow("next source") << 0 << 0 << 0 << true << 0 << 1;
        QTest::newRow("AUX3 follows AUX2") << 0 << 2 << 5 << true << 2 << 6;
        QTest::newRow("last source, next output") << 0 << 0 << 9 << true << 1 << 0;
        QTest::newRow("last cell wraps") << 0 << 7 << 9 << true << 0 << 0;
        QTest::newRow("back a source") << 0 << 3 << 5 << false << 3 << 4;
        QTest::newRow("back from BT-L to AUX4") << 0 << 2 << 8 << false << 2 << 7;
        QTest::newRow("first source, previous output") << 0 << 2 << 0 << false << 1 << 9;
        QTest::newRow("first cell wraps") << 0 << 0 << 0 << false << 7 << 9;
        QTest::newRow("v1 skips AUX3, AUX4") << 1 << 0 << 5 << true << 0 << 8;
        QTest::newRow("v1 back over them") << 1 << 0 << 8 << false << 0 << 5;
        QTest::newRow("v1 next output") << 1 << 1 << 9 << true << 2 << 0;
        QTest::newRow("v1 wraps after OUT4") << 1 << 3 << 9 << true << 0 << 0;
        QTest::newRow("v1 previous output") << 1 << 1 << 0 << false << 0 << 9;
        QTest::newRow("v1 wraps before OUT1") << 1 << 0 << 0 << false << 3 << 9;
    }
    void keyWalk()
    {
        QFETCH(int, variant);
        QFETCH(int, out);
        QFETCH(int, src);
        QFETCH(bool, right);
        QFETCH(int, toOut);
        QFETCH(int, toSrc);

        gMac.deviceVariant = quint8(variant);
        gMac.curOutCh = quint16(out);
        gMac.curMixCh = quint16(src);
        UIMixItemI c;
        c.show();
        c.setPos(5, 2); // the walk does not start from the cell's own place
        QSignalSpy spy(&c, &UIMixItemI::sendOpt);
        QTest::keyClick(field(c), right ? Qt::Key_Right : Qt::Key_Left);
        QCOMPARE(signalsOf(spy), (QList<Pos>{{toOut, toSrc}}));
        // The walk announces the new cell and also moves the global selection to it.
        QCOMPARE(int(gMac.curOutCh), toOut);
        QCOMPARE(int(gMac.curMixCh), toSrc);
        // p+18 is the byte of source 2, which is the cell's own place.
        QCOMPARE(int(recordByte(5, 18)), 0); // the walk edits nothing
    }
};

QTEST_MAIN(TestMixItem)
#include "tst_mixitem.moc"
