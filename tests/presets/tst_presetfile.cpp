// Preset files: scramble, number rule, writers, readers, apply and refusals.
#include "device/model/ChannelRecords.h"
#include "device/model/MacModel.h"
#include "device/model/ModelAccess.h"
#include "presets/PresetFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <functional>
#include <memory>
#include <mutex>

namespace {

// The engine logs a lot; keep the lines for assertions instead of printing.
QStringList gLog;
std::mutex gLogMutex;
void captureLog(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    std::lock_guard<std::mutex> l(gLogMutex);
    gLog.append(msg);
}
void clearLog()
{
    std::lock_guard<std::mutex> l(gLogMutex);
    gLog.clear();
}
bool logHas(const QString &text)
{
    std::lock_guard<std::mutex> l(gLogMutex);
    for (const QString &line : gLog)
        if (line.contains(text))
            return true;
    return false;
}
// A line that is the text, or the text followed by logged values.
bool logHasLine(const QString &text)
{
    std::lock_guard<std::mutex> l(gLogMutex);
    for (const QString &line : gLog)
        if (line == text || line.startsWith(text + QLatin1Char(' ')))
            return true;
    return false;
}

QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(PRESET_FIXTURES "/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fixture %s missing", name);
    return f.readAll();
}

QByteArray scrambled(QByteArray b)
{
    scramblePresetBytes(b);
    return b;
}

QByteArray editJson(const QByteArray &plain, const std::function<void(QJsonObject &)> &edit)
{
    QJsonObject root = QJsonDocument::fromJson(plain).object();
    edit(root);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// Replaces root.data (or root.data[group]) after an edit of the group object.
void editGroup(QJsonObject &root, int group, const std::function<void(QJsonObject &)> &edit)
{
    QJsonValue data = root.value("data");
    if (group < 0) {
        QJsonObject g = data.toObject();
        edit(g);
        root.insert("data", g);
    } else {
        QJsonArray a = data.toArray();
        QJsonObject g = a.at(group).toObject();
        edit(g);
        a.replace(group, g);
        root.insert("data", a);
    }
}

QByteArray dropUploadTime(const QByteArray &plain)
{
    QString s = QString::fromUtf8(plain);
    s.replace(QRegularExpression(QStringLiteral("\"data_upload_time\":\"[^\"]*\"")), QString());
    return s.toUtf8();
}

QByteArray readPlain(const QString &path)
{
    QByteArray plain;
    if (loadPresetFile(path, plain) != PresetLoad::Ok)
        return QByteArray();
    return plain;
}

// Deterministic bytes that differ from the factory values.
void fillBytes(quint8 *p, int n, quint32 seed)
{
    for (int i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        p[i] = quint8(seed >> 16);
    }
}

void fillWorkingSet(quint32 seed)
{
    withModel([seed](MacModel &m) {
        MacData &w = m.workSet;
        for (int c = 0; c < 16; ++c) {
            fillBytes(w.input[c].bytes(), InputChannel::SlotSize, seed + c);
            fillBytes(w.output[c].bytes(), 296, seed + 100 + c);
        }
        fillBytes(w.mainSourceRec, 8, seed + 200);
        fillBytes(w.mainVolumeRec, 8, seed + 201);
        fillBytes(w.speakerTypeRec1, 8, seed + 202);
        fillBytes(w.speakerTypeRec2, 8, seed + 203);
        fillBytes(w.auxRec, 8, seed + 204);
        static const quint8 name[16] = {178, 226, 202, 212}; // "测试" in GBK
        std::memcpy(w.groupNameRaw[0], name, 16);
    });
}

// The working-set bytes that a file carries: wire inputs, outputs, system block.
QByteArray soundBytes(const MacData &w, int inputs = 16, int outputs = 16)
{
    QByteArray b;
    quint8 wire[136];
    for (int c = 0; c < inputs; ++c) {
        inputSlotToWire(w.input[c], wire);
        b.append(reinterpret_cast<const char *>(wire), 136);
    }
    for (int c = 0; c < outputs; ++c)
        b.append(reinterpret_cast<const char *>(w.output[c].bytes()), 296);
    for (const quint8 *r :
         {w.mainSourceRec, w.mainVolumeRec, w.speakerTypeRec1, w.speakerTypeRec2, w.auxRec})
        b.append(reinterpret_cast<const char *>(r), 8);
    return b;
}

QByteArray groupBytes(const GroupImage &g)
{
    return QByteArray(reinterpret_cast<const char *>(&g), sizeof g);
}

QStringList headerTexts(const PresetHeader &h)
{
    QStringList s;
    for (const PresetHeader::Company *c : {&h.com, &h.client})
        s << c->company_brand << c->company_briefing_en << c->company_briefing_zh
          << c->company_contacts << c->company_name << c->company_qq << c->company_tel
          << c->company_web << c->company_weixin;
    s << h.data_android_version << h.data_car_brand << h.data_car_type << h.data_eff_briefing
      << h.data_encryption_bool << QString::number(h.data_encryption_byte) << h.data_group_name
      << QString::number(h.data_group_num) << QString::number(h.data_head_data)
      << h.data_ios_version << h.data_json_version << h.data_machine_type << h.data_mcu_version
      << h.data_pc_version << h.data_upload_time << h.data_user_info << h.data_user_mailbox
      << h.data_user_name << h.data_user_tel << h.noteCar << h.fileType;
    for (const QString &n : h.noteArr)
        s << n;
    return s;
}

// Everything a refused file must leave alone.
struct ModelSnapshot {
    MacData work;
    MacData dev;
    QStringList singleHeader;
    QByteArray singleGroup;
    QByteArray singleSystem;
    QStringList wholeHeader;
    QByteArray wholeGroups;
    QByteArray wholeSystem;
    qint32 maxGroup = 0;
    QStringList notes;

    void take()
    {
        withModel([this](MacModel &m) {
            notes.clear();
            for (const QString &n : m.notes)
                notes << n;
            notes << m.noteCar;
            work = m.workSet;
            dev = m.devImage;
            singleHeader = headerTexts(m.singleFile.header);
            singleGroup = groupBytes(m.singleFile.group);
            singleSystem = QByteArray(reinterpret_cast<const char *>(m.singleFile.system), 40);
            wholeHeader = headerTexts(m.wholeFile);
            wholeGroups.clear();
            for (const GroupImage &g : m.wholeDeviceBuf.group)
                wholeGroups += groupBytes(g);
            wholeSystem = QByteArray(reinterpret_cast<const char *>(m.wholeDeviceBuf.system), 40);
            maxGroup = m.maxGroup;
        });
    }
};

void resetFileImages()
{
    withModel([](MacModel &m) {
        std::memset(static_cast<void *>(&m.singleFile.group), 0, sizeof(GroupImage));
        std::memset(m.singleFile.system, 0, 40);
        for (GroupImage &g : m.wholeDeviceBuf.group)
            std::memset(static_cast<void *>(&g), 0, sizeof g);
        std::memset(m.wholeDeviceBuf.system, 0, 40);
        m.maxGroup = 0;
        for (QString &n : m.notes)
            n.clear();
        m.noteCar.clear();
    });
}

} // namespace

class TestPresetFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    bool writeRaw(const QString &p, const QByteArray &bytes) const
    {
        QFile f(p);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qInstallMessageHandler(captureLog);
        gMac.usbConnected = 0;
    }

    void init()
    {
        initMacData();
        resetFileImages();
        clearLog();
    }

    void scramble_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("abc") << QByteArray("abc") << QByteArray("aca");
        QTest::newRow("zeros") << QByteArray(4, '\0') << QByteArray("\x00\x01\x02\x03", 4);
        QByteArray wrap(258, '\0');
        QByteArray wrapped(258, '\0');
        for (int i = 0; i < 258; ++i)
            wrapped[i] = char(i & 0xFF);
        QTest::newRow("wraps at 256") << wrap << wrapped;
    }

    void scramble()
    {
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, expected);
        QByteArray b = plain;
        scramblePresetBytes(b);
        QCOMPARE(b, expected);
        scramblePresetBytes(b);
        QCOMPARE(b, plain);
    }

    // Position counts from the file start, also past a 32768-byte block.
    void scrambleAcrossBlocks()
    {
        QByteArray plain(70001, '\0');
        fillBytes(reinterpret_cast<quint8 *>(plain.data()), plain.size(), 7);
        QByteArray b = plain;
        scramblePresetBytes(b);
        for (int i : {0, 255, 256, 32767, 32768, 32769, 65535, 65536, 70000})
            QCOMPARE(quint8(b[i]), quint8(quint8(plain[i]) ^ quint8(i % 256)));
        for (int i = 0; i < b.size(); ++i)
            if (quint8(b[i]) != quint8(quint8(plain[i]) ^ quint8(i % 256)))
                QFAIL(qPrintable(QStringLiteral("byte %1").arg(i)));

        // The file reader undoes it the same way.
        const QString p = path("blocks.bin");
        QVERIFY(writeRaw(p, b));
        QCOMPARE(readPlain(p), plain);
    }

    void numberRule_data()
    {
        QTest::addColumn<QString>("literal");
        QTest::addColumn<int>("byte");
        QTest::newRow("300") << "300" << 44;
        QTest::newRow("-1") << "-1" << 255;
        QTest::newRow("2.5") << "2.5" << 0;
        QTest::newRow("256") << "256" << 0;
        QTest::newRow("2^31") << "2147483648" << 0;
        QTest::newRow("int32 max") << "2147483647" << 255;
        QTest::newRow("below int32") << "-2147483649" << 0;
        QTest::newRow("1e300") << "1e300" << 0;
        // Wider casts would keep 44, 255 and 255 here.
        QTest::newRow("2^32+300") << "4294967596" << 0;
        QTest::newRow("-2^31-257") << "-2147483905" << 0;
        QTest::newRow("255.5") << "255.5" << 0;
        QTest::newRow("12.0") << "12.0" << 12;
        QTest::newRow("1e3") << "1e3" << 232;
    }

    // The rule on the helper and through a record of a real file.
    void numberRule()
    {
        QFETCH(QString, literal);
        QFETCH(int, byte);

        const QByteArray doc = "[" + literal.toLatin1() + "]";
        const QJsonValue v = QJsonDocument::fromJson(doc).array().at(0);
        QVERIFY(v.isDouble());
        QCOMPARE(int(presetByte(v)), byte);

        const QByteArray text = QByteArray("{\"fileType\":\"single\",\"data\":{\"group_name\":[1],"
                                           "\"music\":{\"music\":[[")
            + literal.toLatin1() + "," + literal.toLatin1() + "]]},\"output\":{\"output\":[["
            + literal.toLatin1() + "]]}}}";
        QVERIFY(readSingleFile(text));
        const GroupImage g = withModel([](MacModel &m) { return m.singleFile.group; });
        QCOMPARE(int(g.input[0][0]), byte);
        QCOMPARE(int(g.input[0][1]), byte);
        QCOMPARE(int(g.output[0].bytes()[0]), byte);
    }

    void wholeNumbersInHeader()
    {
        const QByteArray text = editJson(fixture("whole_small.json"), [](QJsonObject &root) {
            QJsonObject info = root.value("data_info").toObject();
            info.insert("data_head_data", -5);
            info.insert("data_group_num", 2.5);
            info.insert("data_encryption_byte", 3e10);
            root.insert("data_info", info);
        });
        QVERIFY(readWholeFile(text));
        const PresetHeader h = withModel([](MacModel &m) { return m.wholeFile; });
        QCOMPARE(h.data_head_data, -5);
        QCOMPARE(h.data_group_num, 0);
        QCOMPARE(h.data_encryption_byte, 0);
    }

    // Factory sound, no file read: the layout of a one-group file.
    void singleFileLayout()
    {
        const QString p = path("layout.zves");
        QVERIFY(writeSingleFile(p));
        const QByteArray plain = readPlain(p);
        QVERIFY(!plain.isEmpty());
        QVERIFY(!plain.contains('\n'));
        // Compact: serialising the parsed text again gives the same bytes.
        QCOMPARE(QJsonDocument::fromJson(plain).toJson(QJsonDocument::Compact), plain);

        int last = -1;
        for (const char *key : {"{\"client\":", "\"com\":", "\"data\":", "\"data_info\":",
                                "\"fileType\":\"single\"", "\"system\":"}) {
            const int at = plain.indexOf(key);
            QVERIFY2(at > last, key);
            last = at;
        }
        QVERIFY(plain.startsWith("{\"client\":"));

        const QJsonObject root = QJsonDocument::fromJson(plain).object();
        const QJsonObject data = root.value("data").toObject();
        const QJsonArray music = data.value("music").toObject().value("music").toArray();
        const QJsonArray output = data.value("output").toObject().value("output").toArray();
        QCOMPARE(music.size(), 10);
        QCOMPARE(output.size(), 8);
        for (const QJsonValue &rec : music) {
            const QJsonArray a = rec.toArray();
            QCOMPARE(a.size(), 288);
            for (int i = 136; i < 288; ++i)
                QCOMPARE(a.at(i).toInt(-1), 0);
        }
        for (const QJsonValue &rec : output)
            QCOMPARE(rec.toArray().size(), 296);
        QCOMPARE(data.value("group_name").toArray().size(), 16);
        QCOMPARE(root.value("system").toArray().size(), 40);

        const QJsonObject info = root.value("data_info").toObject();
        QCOMPARE(info.value("noteArr").toArray().size(), 32);
        QCOMPARE(info.value("data_head_data").toInt(), 94);
        QCOMPARE(info.value("data_json_version").toString(), QStringLiteral("JsonV1.00"));
        QVERIFY(QRegularExpression(
                    QStringLiteral("^\\d{4}/\\d{2}/\\d{2}-\\d{2}:\\d{2}:\\d{2}\\.\\d{3}$"))
                    .match(info.value("data_upload_time").toString())
                    .hasMatch());
        QCOMPARE(root.value("com").toObject().value("company_brand").toString(),
                 QStringLiteral("XX"));
    }

    void wholeFileLayout()
    {
        const QString p = path("layout.zvea");
        QVERIFY(writeWholeFile(p));
        const QByteArray plain = readPlain(p);
        const QJsonObject root = QJsonDocument::fromJson(plain).object();
        QCOMPARE(root.value("fileType").toString(), QStringLiteral("complete"));
        const QJsonArray groups = root.value("data").toArray();
        QCOMPARE(groups.size(), 7);
        for (const QJsonValue &g : groups) {
            const QJsonObject o = g.toObject();
            QCOMPARE(o.value("music").toObject().value("music").toArray().size(), 16);
            QCOMPARE(o.value("output").toObject().value("output").toArray().size(), 16);
            QCOMPARE(o.value("group_name").toArray().size(), 16);
        }
        QVERIFY(logHas(QStringLiteral("整机 fileBytes.size(): %1 ,M: %2 ,L: %3")
                           .arg(plain.size())
                           .arg(plain.size() / 32768)
                           .arg(plain.size() % 32768)));
    }

    // program -> file -> program, and file -> program -> file.
    void roundTripSingle()
    {
        fillWorkingSet(1000);
        const QByteArray sent = withModel([](MacModel &m) { return soundBytes(m.workSet, 10, 8); });
        const QString first = path("trip1.zves");
        QVERIFY(writeSingleFile(first));

        initMacData(); // back to factory sound
        QVERIFY(withModel([](MacModel &m) { return soundBytes(m.workSet, 10, 8); }) != sent);
        QVERIFY(readSingleFile(readPlain(first)));
        applySingleFile();
        {
            QByteArray got, gotDev;
            GroupImage group;
            withModel([&](MacModel &m) {
                got = soundBytes(m.workSet, 10, 8);
                gotDev = soundBytes(m.devImage, 10, 8);
                group = m.singleFile.group;
            });
            // The system block of a one-group file is not applied.
            QCOMPARE(got.left(10 * 136 + 8 * 296), sent.left(10 * 136 + 8 * 296));
            QCOMPARE(gotDev.left(10 * 136 + 8 * 296), sent.left(10 * 136 + 8 * 296));
            static const quint8 name[4] = {178, 226, 202, 212};
            QCOMPARE(std::memcmp(group.name, name, 4), 0);
            QCOMPARE(int(group.musicCount), 10);
            QCOMPARE(int(group.outputCount), 8);
        }

        // The same sound written again gives the same file but for the time.
        const QString second = path("trip2.zves");
        withModel([](MacModel &m) {
            std::memcpy(m.workSet.groupNameRaw[0], m.singleFile.group.name, 16);
            // The system block is not applied from a one-group file; put it
            // back by hand so the second file can match the first.
            const int recs[5] = {MAIN_SOURCE_DATA, MAIN_VOLUME_DATA, SPEAKER_TYPE_DATA_1,
                                 SPEAKER_TYPE_DATA_2, AUX_DATA};
            for (int i = 0; i < 5; ++i)
                applyRecord(SYSTEM_TYPE, recs[i], m.singleFile.system + 8 * i);
        });
        initMacInfo(); // header defaults again, as before the first write
        QVERIFY(writeSingleFile(second));
        const QByteArray a = readPlain(first);
        const QByteArray b = readPlain(second);
        QVERIFY(a.contains("\"data_upload_time\":\""));
        QCOMPARE(dropUploadTime(b), dropUploadTime(a));
    }

    void roundTripWhole()
    {
        fillWorkingSet(2000);
        withModel([](MacModel &m) {
            for (int g = 1; g < 7; ++g) {
                GroupImage &img = m.wholeDeviceBuf.group[g];
                fillBytes(reinterpret_cast<quint8 *>(img.input), sizeof img.input, 3000 + g);
                fillBytes(reinterpret_cast<quint8 *>(img.output), sizeof img.output, 4000 + g);
                fillBytes(img.name, 15, 5000 + g);
                img.name[15] = 0;
            }
        });
        const QString first = path("trip1.zvea");
        QVERIFY(writeWholeFile(first));

        QByteArray sent;
        QByteArray bufferBefore;
        QByteArray systemBefore;
        withModel([&](MacModel &m) {
            sent = soundBytes(m.workSet, 16, 8);
            for (const GroupImage &g : m.wholeDeviceBuf.group)
                bufferBefore += QByteArray(reinterpret_cast<const char *>(&g.input), sizeof g.input)
                    + QByteArray(reinterpret_cast<const char *>(&g.output), sizeof g.output)
                    + QByteArray(reinterpret_cast<const char *>(&g.name), 16);
            systemBefore = QByteArray(reinterpret_cast<const char *>(m.wholeDeviceBuf.system), 40);
        });

        initMacData();
        resetFileImages();
        QVERIFY(readWholeFile(readPlain(first)));
        {
            auto buffer = std::make_unique<WholeDeviceBuffer>();
            qint32 maxGroup = 0;
            QString name0;
            withModel([&](MacModel &m) {
                *buffer = m.wholeDeviceBuf;
                maxGroup = m.maxGroup;
                name0 = m.workSet.groupName[0];
            });
            QByteArray bufferAfter;
            for (const GroupImage &g : buffer->group) {
                bufferAfter += QByteArray(reinterpret_cast<const char *>(&g.input), sizeof g.input)
                    + QByteArray(reinterpret_cast<const char *>(&g.output), sizeof g.output)
                    + QByteArray(reinterpret_cast<const char *>(&g.name), 16);
                QCOMPARE(int(g.musicCount), 16);
                QCOMPARE(int(g.outputCount), 16);
            }
            QCOMPARE(bufferAfter, bufferBefore);
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(buffer->system), 40), systemBefore);
            QCOMPARE(maxGroup, 7);
            QCOMPARE(name0, QStringLiteral("测试"));
        }

        applyWholeFile();
        {
            QByteArray work, dev;
            withModel([&](MacModel &m) {
                work = soundBytes(m.workSet, 16, 8);
                dev = soundBytes(m.devImage, 16, 8);
            });
            QCOMPARE(work, sent);
            QCOMPARE(dev, sent);
        }

        const QString second = path("trip2.zvea");
        withModel([](MacModel &m) {
            std::memcpy(m.workSet.groupNameRaw[0], m.wholeDeviceBuf.group[0].name, 16);
        });
        initMacInfo();
        QVERIFY(writeWholeFile(second));
        QCOMPARE(dropUploadTime(readPlain(second)), dropUploadTime(readPlain(first)));
    }

    // A file with fewer records than the device leaves the other channels be.
    void shortSingleFileKeepsOtherChannels()
    {
        fillWorkingSet(77);
        const MacData before = withModel([](MacModel &m) { return m.workSet; });
        QVERIFY(readSingleFile(fixture("single_small.json")));
        {
            const GroupImage g = withModel([](MacModel &m) { return m.singleFile.group; });
            QCOMPARE(int(g.musicCount), 2);
            QCOMPARE(int(g.outputCount), 1);
        }
        applySingleFile();

        const MacData w = withModel([](MacModel &m) { return m.workSet; });
        quint8 wire[136], wireBefore[136];
        inputSlotToWire(w.input[0], wire);
        inputSlotToWire(before.input[0], wireBefore);
        QCOMPARE(QByteArray(reinterpret_cast<char *>(wire), 4), QByteArray("\x01\x02\x03\x04", 4));
        QCOMPARE(std::memcmp(wire + 4, wireBefore + 4, 132), 0);
        inputSlotToWire(w.input[1], wire);
        QCOMPARE(QByteArray(reinterpret_cast<char *>(wire), 2), QByteArray("\x05\x06", 2));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(w.output[0].bytes()), 3),
                 QByteArray("\x07\x08\x09", 3));
        QCOMPARE(std::memcmp(w.output[0].bytes() + 3, before.output[0].bytes() + 3, 293), 0);
        for (int c = 2; c < 16; ++c)
            QCOMPARE(std::memcmp(w.input[c].bytes(), before.input[c].bytes(), 288), 0);
        for (int c = 1; c < 16; ++c)
            QCOMPARE(std::memcmp(w.output[c].bytes(), before.output[c].bytes(), 296), 0);
        // Neither the name of group 0 nor the system records come from the file.
        QCOMPARE(std::memcmp(w.groupNameRaw[0], before.groupNameRaw[0], 16), 0);
        QCOMPARE(std::memcmp(w.mainSourceRec, before.mainSourceRec, 8), 0);
    }

    // Connected, loading a file also queues it to the amplifier.
    void applyQueuesWhenConnected()
    {
        withModel([](MacModel &m) { m.sendQueue.clear(); });
        gMac.usbConnected = 1;
        QVERIFY(readSingleFile(fixture("single_small.json")));
        applySingleFile();
        const auto takeQueued = [] {
            return withModel([](MacModel &m) {
                const int n = m.sendQueue.size();
                m.sendQueue.clear();
                return n;
            });
        };
        int queued = takeQueued();
        // Name of group 0, every input and every output of the device.
        QCOMPARE(queued, 1 + gMac.InMaxCh + gMac.OutMaxCh);

        QVERIFY(readWholeFile(fixture("whole_small.json")));
        applyWholeFile();
        queued = takeQueued();
        gMac.usbConnected = 0;
        // Six names, every input of seven groups, the one output each group
        // gives, five system records.
        QCOMPARE(queued, 6 + 7 * gMac.InMaxCh + 7 * 1 + 5);
    }

    void refusedFiles_data()
    {
        QTest::addColumn<int>("kind"); // 0 one group, 1 whole device
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("logLine");

        const QByteArray single = fixture("single_small.json");
        const QByteArray whole = fixture("whole_small.json");

        QTest::newRow("single truncated")
            << 0 << scrambled(single.left(single.size() / 2)) << "jsonDoc.isNull QJsonParseError";
        QTest::newRow("whole truncated")
            << 1 << scrambled(whole.left(whole.size() - 2)) << "jsonDoc.isNull QJsonParseError";
        QTest::newRow("single not scrambled") << 0 << single << "jsonDoc.isNull QJsonParseError";
        QTest::newRow("whole not scrambled") << 1 << whole << "jsonDoc.isNull QJsonParseError";
        QTest::newRow("single empty") << 0 << QByteArray() << "jsonDoc.isNull QJsonParseError";
        QTest::newRow("whole empty") << 1 << QByteArray() << "jsonDoc.isNull QJsonParseError";
        QTest::newRow("root is an array") << 0 << scrambled("[1,2]") << "没有对象";

        QTest::newRow("single fileType complete")
            << 0
            << scrambled(editJson(single, [](QJsonObject &r) { r.insert("fileType", "complete"); }))
            << "单组文件类型出错:";
        QTest::newRow("single fileType capital")
            << 0
            << scrambled(editJson(single, [](QJsonObject &r) { r.insert("fileType", "Single"); }))
            << "单组文件类型出错:";
        QTest::newRow("whole fileType single")
            << 1
            << scrambled(editJson(whole, [](QJsonObject &r) { r.insert("fileType", "single"); }))
            << "单组文件类型出错:";
        QTest::newRow("single file as whole") << 1 << scrambled(single) << "单组文件类型出错:";

        QTest::newRow("single string in input record")
            << 0
            << scrambled(editJson(
                   single,
                   [](QJsonObject &r) {
                       editGroup(r, -1, [](QJsonObject &g) {
                           g.insert("music",
                                    QJsonObject{{"music", QJsonArray{QJsonArray{1, "x", 3}}}});
                       });
                   }))
            << "Music return false";
        QTest::newRow("whole null in output record")
            << 1
            << scrambled(editJson(
                   whole,
                   [](QJsonObject &r) {
                       editGroup(r, 4, [](QJsonObject &g) {
                           g.insert(
                               "output",
                               QJsonObject{{"output", QJsonArray{QJsonArray{1, QJsonValue()}}}});
                       });
                   }))
            << "4 ->output return false";
        QTest::newRow("whole string in group_name")
            << 1
            << scrambled(editJson(whole,
                                  [](QJsonObject &r) {
                                      editGroup(r, 2, [](QJsonObject &g) {
                                          g.insert("group_name", QJsonArray{65, "B"});
                                      });
                                  }))
            << "2 ->group_name return false";

        QTest::newRow("single missing group_name")
            << 0
            << scrambled(editJson(single,
                                  [](QJsonObject &r) {
                                      editGroup(r, -1,
                                                [](QJsonObject &g) { g.remove("group_name"); });
                                  }))
            << "get group_name return false";
        QTest::newRow("whole missing group_name")
            << 1
            << scrambled(editJson(whole,
                                  [](QJsonObject &r) {
                                      editGroup(r, 6,
                                                [](QJsonObject &g) { g.remove("group_name"); });
                                  }))
            << "6 ->get group_name return false";
        QTest::newRow("single missing output")
            << 0
            << scrambled(editJson(single,
                                  [](QJsonObject &r) {
                                      editGroup(r, -1, [](QJsonObject &g) { g.remove("output"); });
                                  }))
            << "get output return false";
        QTest::newRow("whole missing output") << 1 << scrambled(editJson(whole, [](QJsonObject &r) {
            editGroup(r, 5, [](QJsonObject &g) { g.remove("output"); });
        })) << "get output return false";
        QTest::newRow("single missing data")
            << 0 << scrambled(editJson(single, [](QJsonObject &r) { r.remove("data"); }))
            << "(data Object.contains(data))";

        QTest::newRow("whole system not an array")
            << 1
            << scrambled(editJson(whole, [](QJsonObject &r) { r.insert("system", QJsonObject()); }))
            << "(system Object is not Array!)";
        QTest::newRow("whole string in system")
            << 1
            << scrambled(editJson(whole,
                                  [](QJsonObject &r) {
                                      r.insert("system", QJsonArray{1, "2"});
                                  }))
            << "system return false";
        QTest::newRow("whole three groups") << 1 << scrambled(fixture("whole_three_groups.json"))
                                            << "data holds fewer than 7 groups";
        QTest::newRow("whole data not an array")
            << 1
            << scrambled(editJson(whole, [](QJsonObject &r) { r.insert("data", QJsonObject()); }))
            << "(data Object is not Array!)";
        QTest::newRow("whole group not an object")
            << 1
            << scrambled(editJson(whole,
                                  [](QJsonObject &r) {
                                      QJsonArray a = r.value("data").toArray();
                                      a.replace(1, 5);
                                      r.insert("data", a);
                                  }))
            << "1 data Object is Not Object!";
        QTest::newRow("whole music without array")
            << 1
            << scrambled(editJson(whole,
                                  [](QJsonObject &r) {
                                      editGroup(r, 3, [](QJsonObject &g) {
                                          g.insert("music", QJsonObject{{"music", 1}});
                                      });
                                  }))
            << "3 ->music is not an array";

        QTest::newRow("single oversize") << 0 << QByteArray("oversize") << "preset text too large:";
        QTest::newRow("whole oversize") << 1 << QByteArray("oversize") << "preset text too large:";
    }

    // Each refusal leaves the working set, device image and file images as
    // they were.
    void refusedFiles()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, file);
        QFETCH(QString, logLine);

        fillWorkingSet(4242);
        withModel([](MacModel &m) {
            m.devImage = m.workSet;
            fillBytes(m.singleFile.group.input[0], 288, 9);
            fillBytes(m.wholeDeviceBuf.group[3].output[2].bytes(), 296, 10);
            m.singleFile.header.data_user_name = QStringLiteral("kept-single");
            m.wholeFile.data_user_name = QStringLiteral("kept-whole");
            m.maxGroup = 3;
            m.notes[5] = QStringLiteral("kept-note");
            m.noteCar = QStringLiteral("kept-car");
        });
        ModelSnapshot before;
        before.take();

        const QString p = path("refused.bin");
        QByteArray plain;
        if (file == "oversize") {
            QFile f(p);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(f.resize(PresetFileMaxBytes + 1)); // sparse, nothing is read
            f.close();
            QCOMPARE(loadPresetFile(p, plain), PresetLoad::TooLarge);
            QVERIFY(plain.isEmpty());
            // The readers also refuse such a text when handed one directly.
            plain = QByteArray(PresetFileMaxBytes + 1, ' ');
        } else {
            QVERIFY(writeRaw(p, file));
            QCOMPARE(loadPresetFile(p, plain), PresetLoad::Ok);
        }
        const bool read = kind == 0 ? readSingleFile(plain) : readWholeFile(plain);
        QVERIFY(!read);
        QVERIFY2(logHasLine(logLine), qPrintable(logLine));

        ModelSnapshot after;
        after.take();
        QVERIFY(after.work.sameAs(before.work));
        QVERIFY(after.dev.sameAs(before.dev));
        QCOMPARE(after.singleHeader, before.singleHeader);
        QCOMPARE(after.singleGroup, before.singleGroup);
        QCOMPARE(after.singleSystem, before.singleSystem);
        QCOMPARE(after.wholeHeader, before.wholeHeader);
        QCOMPARE(after.wholeGroups, before.wholeGroups);
        QCOMPARE(after.wholeSystem, before.wholeSystem);
        QCOMPARE(after.maxGroup, before.maxGroup);
        QCOMPARE(after.notes, before.notes);
    }

    void missingFileNotOpened()
    {
        QByteArray plain;
        QCOMPARE(loadPresetFile(path("no-such-file.zves"), plain), PresetLoad::OpenFailed);
    }

    // Header records are kept per file kind, and travel to the next file of
    // that kind with a fresh upload time and the current notes.
    void headerKeptPerKind()
    {
        QVERIFY(readSingleFile(fixture("single_small.json")));
        QCOMPARE(gMac.notes[0], QStringLiteral("n1"));
        QCOMPARE(gMac.notes[2], QStringLiteral("n3"));
        QVERIFY(gMac.notes[3].isEmpty());
        QCOMPARE(gMac.noteCar, QStringLiteral("car-s"));

        const QString s1 = path("kind1.zves");
        const QString w1 = path("kind1.zvea");
        QVERIFY(writeSingleFile(s1));
        QVERIFY(writeWholeFile(w1));
        QJsonObject single = QJsonDocument::fromJson(readPlain(s1)).object();
        QJsonObject whole = QJsonDocument::fromJson(readPlain(w1)).object();
        QCOMPARE(single.value("com").toObject().value("company_name").toString(),
                 QStringLiteral("Single-Co"));
        // A mistyped header value is not taken: the key becomes empty text.
        QCOMPARE(single.value("com").toObject().value("company_web").toString(), QString());
        QCOMPARE(single.value("client").toObject().value("company_brand").toString(),
                 QStringLiteral("C2"));
        QJsonObject info = single.value("data_info").toObject();
        QCOMPARE(info.value("data_user_name").toString(), QStringLiteral("single-user"));
        QCOMPARE(info.value("data_head_data").toInt(), 7);
        QVERIFY(info.value("data_upload_time").toString()
                != QStringLiteral("2001/01/01-00:00:00.000"));
        QCOMPARE(info.value("noteArr").toArray().at(1).toString(), QStringLiteral("n2"));
        QCOMPARE(info.value("noteCar").toString(), QStringLiteral("car-s"));
        {
            // The writer takes the notes into the image but keeps its upload time.
            PresetHeader singleHeader, wholeHeader;
            withModel([&](MacModel &m) {
                singleHeader = m.singleFile.header;
                wholeHeader = m.wholeFile;
            });
            QCOMPARE(singleHeader.data_upload_time, QStringLiteral("2001/01/01-00:00:00.000"));
            QCOMPARE(singleHeader.noteArr[1], QStringLiteral("n2"));
            QCOMPARE(wholeHeader.noteCar, QStringLiteral("car-s"));
            QVERIFY(wholeHeader.data_upload_time.isEmpty());
        }
        QCOMPARE(whole.value("com").toObject().value("company_name").toString(),
                 QStringLiteral("某某音响电子有限公司"));
        QCOMPARE(whole.value("data_info").toObject().value("data_head_data").toInt(), 94);
        QCOMPARE(whole.value("data_info").toObject().value("noteCar").toString(),
                 QStringLiteral("car-s"));

        QVERIFY(readWholeFile(fixture("whole_small.json")));
        QCOMPARE(gMac.noteCar, QStringLiteral("car-w"));
        QVERIFY(gMac.notes[1].isEmpty());
        const QString s2 = path("kind2.zves");
        const QString w2 = path("kind2.zvea");
        QVERIFY(writeSingleFile(s2));
        QVERIFY(writeWholeFile(w2));
        single = QJsonDocument::fromJson(readPlain(s2)).object();
        whole = QJsonDocument::fromJson(readPlain(w2)).object();
        QCOMPARE(single.value("com").toObject().value("company_name").toString(),
                 QStringLiteral("Single-Co"));
        QCOMPARE(whole.value("com").toObject().value("company_name").toString(),
                 QStringLiteral("Whole-Co"));
        QCOMPARE(whole.value("data_info").toObject().value("data_user_name").toString(),
                 QStringLiteral("whole-user"));
        QCOMPARE(whole.value("data_info").toObject().value("noteArr").toArray().at(0).toString(),
                 QStringLiteral("w1"));
    }

    void notesCappedAt32()
    {
        const QByteArray text = editJson(fixture("single_small.json"), [](QJsonObject &r) {
            QJsonObject info = r.value("data_info").toObject();
            QJsonArray notes;
            for (int i = 0; i < 40; ++i)
                notes.append(QStringLiteral("note%1").arg(i));
            info.insert("noteArr", notes);
            r.insert("data_info", info);
        });
        QVERIFY(readSingleFile(text));
        QCOMPARE(gMac.notes[31], QStringLiteral("note31"));
        QCOMPARE(gMac.notes[0], QStringLiteral("note0"));
    }

    void wholeFileGroupsAndNames()
    {
        QVERIFY(readWholeFile(fixture("whole_small.json")));
        auto buffer = std::make_unique<WholeDeviceBuffer>();
        MacData work;
        qint32 maxGroup = 0;
        withModel([&](MacModel &m) {
            *buffer = m.wholeDeviceBuf;
            work = m.workSet;
            maxGroup = m.maxGroup;
        });
        static const char *names[7] = {"ABC", "流行", "摇滚", "爵士", "古典", "人声", "测试"};
        for (int g = 0; g < 7; ++g) {
            const GroupImage &img = buffer->group[g];
            QCOMPARE(work.groupName[g], QString::fromUtf8(names[g]));
            QCOMPARE(int(img.input[0][0]), g);
            QCOMPARE(int(img.input[1][1]), 2);
            QCOMPARE(int(img.output[0].bytes()[1]), 3);
            QCOMPARE(int(img.musicCount), 2);
            QCOMPARE(int(img.outputCount), 1);
            QCOMPARE(int(img.name[4]), 0);
        }
        QCOMPARE(int(buffer->system[0]), 3);
        QCOMPARE(int(buffer->system[8]), 20);
        // Bytes the file does not give keep the current system records.
        QCOMPARE(std::memcmp(buffer->system + 16, work.speakerTypeRec1, 8), 0);
        QCOMPARE(maxGroup, 7);
        // Group 0 records the file does not give start from the working set.
        quint8 wire[136];
        inputSlotToWire(work.input[5], wire);
        QCOMPARE(std::memcmp(buffer->group[0].input[5], wire, 136), 0);
    }

    void acceptedSingleFiles_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("musicCount");
        QTest::addColumn<bool>("nameFromFile");
        QTest::addColumn<bool>("slot0FromFile");

        const QByteArray single = fixture("single_small.json");
        auto group = [&](const std::function<void(QJsonObject &)> &edit) {
            return editJson(single, [&](QJsonObject &r) { editGroup(r, -1, edit); });
        };
        QTest::newRow("as written") << single << 2 << true << true;
        QTest::newRow("without fileType")
            << editJson(single, [](QJsonObject &r) { r.remove("fileType"); }) << 2 << true << true;
        QTest::newRow("system ignored")
            << editJson(single, [](QJsonObject &r) { r.insert("system", "x"); }) << 2 << true
            << true;
        QTest::newRow("group_name a string")
            << group([](QJsonObject &g) { g.insert("group_name", "ABC"); }) << 2 << false << true;
        QTest::newRow("music not nested") << group([](QJsonObject &g) {
            g.insert("music", QJsonArray{QJsonArray{1, 2}});
        }) << 0 << true << false;
        QTest::newRow("record not an array") << group([](QJsonObject &g) {
            g.insert("music", QJsonObject{{"music", QJsonArray{5, QJsonArray{1, 2}}}});
        }) << 2 << true << false;
    }

    // Shapes a one-group file may take; what the file does not give comes
    // from the current sound.
    void acceptedSingleFiles()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, musicCount);
        QFETCH(bool, nameFromFile);
        QFETCH(bool, slot0FromFile);

        fillWorkingSet(31);
        QVERIFY(readSingleFile(text));
        GroupImage g;
        MacData work;
        withModel([&](MacModel &m) {
            g = m.singleFile.group;
            work = m.workSet;
        });
        QCOMPARE(int(g.musicCount), musicCount);
        if (nameFromFile)
            QCOMPARE(int(g.name[0]), 206);
        else
            QCOMPARE(std::memcmp(g.name, work.groupNameRaw[0], 16), 0);
        quint8 wire[136];
        inputSlotToWire(work.input[0], wire);
        if (slot0FromFile)
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(g.input[0]), 4),
                     QByteArray("\x01\x02\x03\x04", 4));
        else
            QCOMPARE(std::memcmp(g.input[0], wire, 136), 0);
    }

    void headerLayout_data()
    {
        QTest::addColumn<bool>("whole");
        QTest::newRow("single") << false;
        QTest::newRow("whole") << true;
    }

    // Header keys, their order and the defaults of a program that has read
    // no file; group objects nest their records one level down.
    void headerLayout()
    {
        QFETCH(bool, whole);
        const QString p = path(whole ? "header.zvea" : "header.zves");
        QVERIFY(whole ? writeWholeFile(p) : writeSingleFile(p));
        const QByteArray plain = readPlain(p);
        const QJsonObject root = QJsonDocument::fromJson(plain).object();

        struct Entry {
            const char *key;
            const char *value; // exact JSON text; null: any text value
        };
        static const Entry info[] = {
            {"data_android_version", "\"(Beta V1.02)\""},
            {"data_car_brand", "\"2016-08-06\""},
            {"data_car_type", "\"吉利博越\""},
            {"data_eff_briefing", "\"木吉他\""},
            {"data_encryption_bool", "\"0\""},
            {"data_encryption_byte", "0"},
            {"data_group_name", "\"share\""},
            {"data_group_num", "0"},
            {"data_head_data", "94"},
            {"data_ios_version", "\"IOS-TQ-\""},
            {"data_json_version", "\"JsonV1.00\""},
            {"data_machine_type", "\"W730\""},
            {"data_mcu_version", "\"XV1.00\""},
            {"data_pc_version", "\"XV1.03\""},
            {"data_upload_time", nullptr},
            {"data_user_info", nullptr},
            {"data_user_mailbox", "\"\""},
            {"data_user_name", nullptr},
            {"data_user_tel", nullptr},
        };
        QCOMPARE(root.value("data_info").toObject().size(), 21);
        int at = plain.indexOf("\"data_info\":{");
        QVERIFY(at > 0);
        for (const Entry &e : info) {
            const QByteArray lead = QByteArray("\"") + e.key + "\":";
            const int next = plain.indexOf(lead, at);
            QVERIFY2(next > at, e.key);
            const QByteArray rest = plain.mid(next + lead.size());
            if (e.value)
                QVERIFY2(rest.startsWith(QByteArray(e.value) + ","), e.key);
            else
                QVERIFY2(rest.startsWith('"'), e.key);
            at = next;
        }
        const int notes = plain.indexOf("\"noteArr\":[", at);
        QVERIFY(notes > at);
        QVERIFY(plain.indexOf("\"noteCar\":\"", notes) > notes);

        static const char *companyKeys[] = {
            "company_brand",    "company_briefing_en", "company_briefing_zh",
            "company_contacts", "company_name",        "company_qq",
            "company_tel",      "company_web",         "company_weixin"};
        for (const char *which : {"com", "client"}) {
            const QJsonObject c = root.value(QLatin1String(which)).toObject();
            QCOMPARE(c.size(), 9);
            QStringList keys;
            for (const char *k : companyKeys) {
                QVERIFY2(c.value(QLatin1String(k)).isString(), k);
                keys << QLatin1String(k);
            }
            QCOMPARE(c.keys(), keys);
        }
        const QJsonObject com = root.value("com").toObject();
        const QJsonObject client = root.value("client").toObject();
        QCOMPARE(com.value("company_brand").toString(), QStringLiteral("XX"));
        QCOMPARE(client.value("company_brand").toString(), QStringLiteral("2"));
        QCOMPARE(client.value("company_qq").toString(), QStringLiteral("QQ"));
        QCOMPARE(client.value("company_weixin").toString(), QStringLiteral("WEIXIN"));

        const int name = plain.indexOf("{\"group_name\":[");
        QVERIFY(name > 0);
        const int music = plain.indexOf("],\"music\":{\"music\":[[", name);
        QVERIFY(music > name);
        QVERIFY(plain.indexOf("]]},\"output\":{\"output\":[[", music) > music);
    }

    void writerReportsFailure()
    {
        QVERIFY(!writeSingleFile(path("missing-folder/a.zves")));
        QVERIFY(!QFile::exists(path("missing-folder/a.zves")));
        QVERIFY(!writeWholeFile(path("missing-folder/a.zvea")));
        // A folder in the way: nothing written, the folder stays.
        QVERIFY(QDir(m_dir.path()).mkpath("dir.zves"));
        QVERIFY(!writeSingleFile(path("dir.zves")));
        QVERIFY(QFileInfo(path("dir.zves")).isDir());
    }

    void packChannelRecordLayout()
    {
        fillWorkingSet(55);
        const MacData w = withModel([](MacModel &m) { return m.workSet; });
        quint8 slot[288];
        std::memset(slot, 0xAB, sizeof slot);
        packChannelRecord(INPUT_TYPE, 3, slot);
        QCOMPARE(std::memcmp(slot, w.input[3].bytes(), 120), 0);
        QCOMPARE(std::memcmp(slot + 120, w.input[3].bytes() + 248, 8), 0);
        QCOMPARE(std::memcmp(slot + 128, w.input[3].bytes() + 280, 8), 0);
        QCOMPARE(int(slot[136]), 0xAB);
        QCOMPARE(int(slot[287]), 0xAB);

        quint8 sys[41];
        sys[40] = 0xCD;
        packChannelRecord(SYSTEM_TYPE, 0, sys);
        QCOMPARE(std::memcmp(sys + 8, w.mainVolumeRec, 8), 0);
        QCOMPARE(std::memcmp(sys + 32, w.auxRec, 8), 0);
        QCOMPARE(int(sys[40]), 0xCD);

        // Out-of-range channels and unknown types copy nothing.
        std::memset(slot, 0x11, sizeof slot);
        packChannelRecord(OUTPUT_TYPE, 16, slot);
        packChannelRecord(INPUT_TYPE, -1, slot);
        packChannelRecord(7, 0, slot);
        for (quint8 b : slot)
            QCOMPARE(int(b), 0x11);
    }
};

QTEST_GUILESS_MAIN(TestPresetFile)
#include "tst_presetfile.moc"
