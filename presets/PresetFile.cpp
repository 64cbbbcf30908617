/*
 * Converts between the device's preset images and the preset file format, which is compact JSON
 * whose group records are arrays of byte numbers, XORed with each byte's position before it
 * reaches disk. The writers take a snapshot through singleForWriting or wholeForWriting and build
 * the root object from key tables that the readers share. They save through QSaveFile. The readers
 * start from text that loadPresetFile has already unscrambled: readRoot checks its size, JSON
 * shape and fileType and fills the header, then readGroup fills heap-local group images, and only
 * a fully accepted image is handed to takeSingle or takeWhole. Two atomic counters record how each
 * whole-device write ended, for the command layer to watch.
 */
#include "presets/PresetFile.h"

#include "device/edits/PresetImages.h"
#include "device/link/CommandBuilders.h"
#include "device/model/ChannelRecords.h"
#include "device/model/MacModel.h"

#include "device/model/Limits.h"
#include "device/model/TimeStamp.h"
#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QSaveFile>
#include <atomic>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Upper bounds the reader applies: at most 16 records per music or output part, 7 groups in a
// whole file and 32 notes; names take 16 bytes and the system block 40.
constexpr int kSlots = 16;
constexpr int kGroups = 7;
constexpr int kNotes = 32;
constexpr int kNameBytes = 16;
constexpr int kSystemBytes = 40;
// Bytes written per record, and the most bytes takeBytes reads from one record; a longer array in
// a file is cut to this length.
constexpr int kInputSlotBytes = InputChannel::SlotSize;  // 288
constexpr int kOutputBytes = int(sizeof(OutputChannel)); // 296

// ---- header tables -------------------------------------------------------

struct CompanyKey {
    const char *key;
    QString PresetHeader::Company::*field;
};
// This one table drives both companyToJson and readCompany, so a key added here is written and
// read alike; the member pointer names the Company field behind each JSON key.
const CompanyKey kCompanyKeys[] = {
    {"company_brand", &PresetHeader::Company::company_brand},
    {"company_briefing_en", &PresetHeader::Company::company_briefing_en},
    {"company_briefing_zh", &PresetHeader::Company::company_briefing_zh},
    {"company_contacts", &PresetHeader::Company::company_contacts},
    {"company_name", &PresetHeader::Company::company_name},
    {"company_qq", &PresetHeader::Company::company_qq},
    {"company_tel", &PresetHeader::Company::company_tel},
    {"company_web", &PresetHeader::Company::company_web},
    {"company_weixin", &PresetHeader::Company::company_weixin},
};

struct TextKey {
    const char *key;
    QString PresetHeader::*field;
};
// Shared by dataInfoToJson and readDataInfo; on reading, a key's value is taken only when it is a
// JSON string.
const TextKey kInfoTextKeys[] = {
    {"data_android_version", &PresetHeader::data_android_version},
    {"data_car_brand", &PresetHeader::data_car_brand},
    {"data_car_type", &PresetHeader::data_car_type},
    {"data_eff_briefing", &PresetHeader::data_eff_briefing},
    {"data_encryption_bool", &PresetHeader::data_encryption_bool},
    {"data_group_name", &PresetHeader::data_group_name},
    {"data_ios_version", &PresetHeader::data_ios_version},
    {"data_json_version", &PresetHeader::data_json_version},
    {"data_machine_type", &PresetHeader::data_machine_type},
    {"data_mcu_version", &PresetHeader::data_mcu_version},
    {"data_pc_version", &PresetHeader::data_pc_version},
    {"data_upload_time", &PresetHeader::data_upload_time},
    {"data_user_info", &PresetHeader::data_user_info},
    {"data_user_mailbox", &PresetHeader::data_user_mailbox},
    {"data_user_name", &PresetHeader::data_user_name},
    {"data_user_tel", &PresetHeader::data_user_tel},
};

struct NumberKey {
    const char *key;
    qint32 PresetHeader::*field;
};
// On reading these are taken only when they are JSON numbers, through presetWholeNumber, so 3.5 or
// 1e12 become 0.
const NumberKey kInfoNumberKeys[] = {
    {"data_encryption_byte", &PresetHeader::data_encryption_byte},
    {"data_group_num", &PresetHeader::data_group_num},
    {"data_head_data", &PresetHeader::data_head_data},
};

// ---- writer --------------------------------------------------------------

QJsonArray byteArray(const quint8 *bytes, int count)
{
    // Each byte becomes a JSON integer from 0 to 255, which the reader turns back through
    // presetByte.
    QJsonArray a;
    for (int i = 0; i < count; ++i)
        a.append(int(bytes[i]));
    return a;
}

QJsonObject companyToJson(const PresetHeader::Company &c)
{
    QJsonObject o;
    for (const CompanyKey &k : kCompanyKeys)
        o.insert(QLatin1String(k.key), c.*k.field);
    return o;
}

QJsonObject dataInfoToJson(const PresetHeader &h, const QString &uploadTime)
{
    QJsonObject o;
    for (const TextKey &k : kInfoTextKeys)
        o.insert(QLatin1String(k.key), h.*k.field);
    for (const NumberKey &k : kInfoNumberKeys)
        o.insert(QLatin1String(k.key), h.*k.field);
    // Inserted after the table loop, this replaces the header's own data_upload_time, so a written
    // file carries the time passed in by rootObject.
    o.insert(QStringLiteral("data_upload_time"), uploadTime);
    QJsonArray notes;
    // Every entry of noteArr is written; the reader keeps at most 32 of them.
    for (const QString &n : h.noteArr)
        notes.append(n);
    o.insert(QStringLiteral("noteArr"), notes);
    o.insert(QStringLiteral("noteCar"), h.noteCar);
    return o;
}

// inputs and outputs limit how many slots are written, and the whole-device writer passes 16 for
// both. Each part is nested as an object holding an array under its own key, which is the shape
// readRecords looks for.
QJsonObject groupToJson(const GroupImage &g, int inputs, int outputs)
{
    QJsonArray music;
    for (int c = 0; c < inputs; ++c)
        music.append(byteArray(g.input[c], kInputSlotBytes));
    QJsonArray output;
    for (int c = 0; c < outputs; ++c)
        output.append(byteArray(g.output[c].bytes(), kOutputBytes));

    QJsonObject o;
    o.insert(QStringLiteral("group_name"), byteArray(g.name, kNameBytes));
    o.insert(QStringLiteral("music"), QJsonObject{{QStringLiteral("music"), music}});
    o.insert(QStringLiteral("output"), QJsonObject{{QStringLiteral("output"), output}});
    return o;
}

// data is one group object for a "single" file and an array of group objects for a "complete"
// file.
QJsonObject rootObject(const PresetHeader &h, const char *fileType, const quint8 *system,
                       const QJsonValue &data)
{
    QJsonObject root;
    root.insert(QStringLiteral("client"), companyToJson(h.client));
    root.insert(QStringLiteral("com"), companyToJson(h.com));
    root.insert(QStringLiteral("data"), data);
    root.insert(QStringLiteral("data_info"), dataInfoToJson(h, timeStamp()));
    root.insert(QStringLiteral("fileType"), QLatin1String(fileType));
    root.insert(QStringLiteral("system"), byteArray(system, kSystemBytes));
    return root;
}

// Through QSaveFile: an interrupted save never destroys the previous file.
bool writeScrambled(const QString &path, QByteArray bytes)
{
    // The same XOR that loadPresetFile applies, so this turns plain text into file bytes.
    scramblePresetBytes(bytes);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qDebug() << "preset file not opened:" << path << file.errorString();
        return false;
    }
    // A short write cancels the QSaveFile, so the target path keeps its old contents.
    if (file.write(bytes) != bytes.size()) {
        qDebug() << "preset file not written:" << path << file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        qDebug() << "preset file not saved:" << path << file.errorString();
        return false;
    }
    return true;
}

// ---- reader --------------------------------------------------------------

// Reader messages: the one-group reader logs the bare text, the whole-device
// reader the group index followed by the text with its "->" prefix.
struct GroupLog {
    // whole selects the whole-device wording and puts the group index in front of it.
    bool whole;
    int index;
    void line(const char *singleText, const char *wholeText) const
    {
        if (whole)
            qDebug() << index << wholeText;
        else
            qDebug() << singleText;
    }
    void line(const char *singleText, const char *wholeText, int value) const
    {
        if (whole)
            qDebug() << index << wholeText << value;
        else
            qDebug() << singleText << value;
    }
};

// Takes the first up to maxCount elements as bytes; false on a non-number.
bool takeBytes(const QJsonArray &a, int maxCount, quint8 *dest)
{
    // Elements past maxCount are ignored, and a shorter array fills only the first bytes of dest,
    // leaving the rest as they were. On a non-number, the bytes before it are already stored.
    const int n = std::min(a.size(), maxCount);
    for (int i = 0; i < n; ++i) {
        const QJsonValue v = a.at(i);
        if (!v.isDouble())
            return false;
        // Keeps the low 8 bits of a whole number: 300 gives 44, -1 gives 255 and 2.5 gives 0.
        dest[i] = presetByte(v);
    }
    return true;
}

// Reads the `music` or `output` part of a group. `strict` refuses anything
// but an object holding an array under the same key.
struct RecordPart {
    // Each message pair is {one-group text, whole-device text}; a null whole-device text makes
    // readRecords print the one-group text bare from both readers.
    const char *key;
    int recordBytes;
    const char *missing[2];
    const char *size[2];
    const char *len[2];
    const char *bad[2];
    const char *shape[2];
};

const RecordPart kMusicPart = {
    "music",
    kInputSlotBytes,
    {"get Music return false", "->get Music return false"},
    {"music Object nSize：", "->music Object nSize："},
    {"music len ：", "->music len ："},
    {"Music return false", "->Music return false"},
    {"music is not an array", "->music is not an array"},
};
const RecordPart kOutputPart = {
    "output",
    kOutputBytes,
    {"get output return false", nullptr},
    {"output Object nSize：", "->output Object nSize："},
    {"output len ：", "->output len ："},
    {"output return false", "->output return false"},
    {"output is not an array", "->output is not an array"},
};

// Returns false on a missing key, on a wrong shape in strict mode, or on a non-number byte. count
// is set to the number of records taken, and slot maps a record index to its storage in img.
bool readRecords(const QJsonObject &group, const RecordPart &part, const GroupLog &log, bool strict,
                 quint8 *(*slot)(GroupImage &, int), GroupImage &img, qint32 &count)
{
    const QString key = QLatin1String(part.key);
    if (!group.contains(key)) {
        if (part.missing[1])
            log.line(part.missing[0], part.missing[1]);
        else
            qDebug() << part.missing[0]; // same bare line from both readers
        return false;
    }
    const QJsonValue outer = group.value(key);
    // inner stays undefined when outer is not an object, so that case takes the same path as a
    // non-array.
    const QJsonValue inner = outer.isObject() ? outer.toObject().value(key) : QJsonValue();
    if (!inner.isArray()) {
        if (strict) {
            log.line(part.shape[0], part.shape[1]);
            return false;
        }
        // In non-strict mode count keeps its value, and the slots keep what the caller put there.
        return true; // another shape is passed over
    }
    const QJsonArray records = inner.toArray();
    log.line(part.size[0], part.size[1], records.size());
    // Example: 20 records give a count of 16 and the last 4 are ignored; 3 records give 3, and
    // slots 3 to 15 are left untouched.
    count = std::min(records.size(), kSlots);
    for (int c = 0; c < count; ++c) {
        const QJsonValue rec = records.at(c);
        // A skipped record still counts toward count.
        if (!rec.isArray())
            continue; // slot stays as it was
        const QJsonArray bytes = rec.toArray();
        log.line(part.len[0], part.len[1], bytes.size());
        if (!takeBytes(bytes, part.recordBytes, slot(img, c))) {
            log.line(part.bad[0], part.bad[1]);
            return false;
        }
    }
    return true;
}

// These adapters let one readRecords fill either the raw input slots or the output channel
// storage.
quint8 *inputSlot(GroupImage &g, int c) { return g.input[c]; }
quint8 *outputSlot(GroupImage &g, int c) { return g.output[c].bytes(); }

// One group object into one group image. nameGiven tells whether the file
// carried the name bytes.
bool readGroup(const QJsonObject &group, GroupImage &img, const GroupLog &log, bool strict,
               bool &nameGiven)
{
    nameGiven = false;
    const QJsonValue name = group.value(QStringLiteral("group_name"));
    // A missing name refuses the group. A name that is present but not an array is passed over,
    // leaving nameGiven false and the name bytes as they were.
    if (name.isUndefined()) {
        log.line("get group_name return false", "->get group_name return false");
        return false;
    }
    if (name.isArray()) {
        const QJsonArray a = name.toArray();
        log.line("group_name Object nSize：", "->group_name Object nSize：", a.size());
        // A shorter name ends with zeros, never with the tail of the old one.
        std::memset(img.name, 0, sizeof img.name);
        if (!takeBytes(a, kNameBytes, img.name)) {
            log.line("group_name return false", "->group_name return false");
            return false;
        }
        nameGiven = true;
        if (log.whole)
            qDebug() << log.index << "->解码整机音效名：" << groupNameText(img.name);
    }
    // Music is read before output, and output is not read at all once music fails.
    if (!readRecords(group, kMusicPart, log, strict, inputSlot, img, img.musicCount))
        return false;
    return readRecords(group, kOutputPart, log, strict, outputSlot, img, img.outputCount);
}

// A missing or non-object record is only logged and never refuses the file; only string values
// overwrite fields, so other fields keep the values already in c.
void readCompany(const QJsonObject &root, const char *key, PresetHeader::Company &c,
                 const char *shown, const char *notObject, const char *missing)
{
    const QString k = QLatin1String(key);
    if (!root.contains(k)) {
        qDebug() << missing;
        return;
    }
    const QJsonValue v = root.value(k);
    if (!v.isObject()) {
        qDebug() << notObject;
        return;
    }
    const QJsonObject o = v.toObject();
    for (const CompanyKey &ck : kCompanyKeys) {
        const QJsonValue t = o.value(QLatin1String(ck.key));
        if (t.isString())
            c.*ck.field = t.toString();
    }
    qDebug() << shown << c.company_brand << c.company_briefing_en << c.company_briefing_zh
             << c.company_contacts << c.company_name << c.company_qq << c.company_tel
             << c.company_web << c.company_weixin;
}

// The data-info record. True when it was an object: its notes then replace
// those of gMac once the whole file has been accepted.
bool readDataInfo(const QJsonObject &root, PresetHeader &h)
{
    const QString k = QStringLiteral("data_info");
    if (!root.contains(k)) {
        qDebug() << "(data_infoObject.contains(data_info))";
        return false;
    }
    const QJsonValue v = root.value(k);
    if (!v.isObject()) {
        qDebug() << "data_infoObject is Not Object!";
        return false;
    }
    const QJsonObject o = v.toObject();
    for (const TextKey &tk : kInfoTextKeys) {
        const QJsonValue t = o.value(QLatin1String(tk.key));
        if (t.isString())
            h.*tk.field = t.toString();
    }
    for (const NumberKey &nk : kInfoNumberKeys) {
        const QJsonValue t = o.value(QLatin1String(nk.key));
        // presetWholeNumber turns fractions and out-of-range values into 0 rather than refusing
        // the file.
        if (t.isDouble())
            h.*nk.field = presetWholeNumber(t);
    }
    const QJsonValue car = o.value(QStringLiteral("noteCar"));
    if (car.isString())
        h.noteCar = car.toString();

    const QJsonValue notes = o.value(QStringLiteral("noteArr"));
    if (notes.isArray()) {
        const QJsonArray a = notes.toArray();
        qDebug() << "data_info noteArr nSize：" << a.size();
        // Example: 40 notes keep only the first 32; a non-string entry leaves that note as it was
        // in h.
        const int n = std::min(a.size(), kNotes);
        for (int i = 0; i < n; ++i) {
            const QJsonValue t = a.at(i);
            qDebug() << t;
            if (t.isString())
                h.noteArr[i] = t.toString();
        }
    } else if (notes.isUndefined()) {
        qDebug() << "data_info 没有 noteArr";
    } else {
        qDebug() << "data_info noteArr 不是数组";
    }

    qDebug() << "data_info Object:" << h.data_android_version << h.data_car_brand << h.data_car_type
             << h.data_eff_briefing << h.data_encryption_bool << h.data_encryption_byte
             << h.data_group_name << h.data_group_num << h.data_head_data << h.data_ios_version
             << h.data_json_version << h.data_machine_type << h.data_mcu_version
             << h.data_pc_version << h.data_upload_time << h.data_user_info << h.data_user_mailbox
             << h.data_user_name << h.data_user_tel << h.noteCar;
    return true;
}

// Steps shared by both readers up to the file type and header records.
// Returns false when the text is refused.
bool readRoot(const QByteArray &json, const char *fileType, QJsonObject &root, PresetHeader &h,
              bool &notesGiven)
{
    notesGiven = false;
    // Checked again here because the readers take any QByteArray, not only text that has passed
    // through loadPresetFile.
    if (json.size() > PresetFileMaxBytes) {
        qDebug() << "preset text too large:" << json.size();
        return false;
    }
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    // isEmpty also refuses an empty object or array, so "{}" is not accepted as a preset.
    if (err.error != QJsonParseError::NoError || doc.isNull() || doc.isEmpty()) {
        qDebug() << "jsonDoc.isNull QJsonParseError" << err.errorString();
        return false;
    }
    if (!doc.isObject()) {
        qDebug() << "没有对象";
        return false;
    }
    root = doc.object();

    const QJsonValue type = root.value(QStringLiteral("fileType"));
    // A file without fileType is accepted. A fileType that is not a string becomes empty, which
    // never equals the expected type, so that file is refused.
    if (!type.isUndefined()) {
        h.fileType = type.isString() ? type.toString() : QString();
        qDebug() << "fileType:" << h.fileType;
        if (h.fileType != QLatin1String(fileType)) {
            qDebug() << "单组文件类型出错:" << h.fileType;
            return false;
        }
    }
    // The company and data-info records are optional: from here on readRoot returns true.
    readCompany(root, "com", h.com, "comObject:", "comObject is Not Object!",
                "(comObject.contains(com))");
    readCompany(root, "client", h.client, "clientObject:", "clientObject is Not Object!",
                "(clientObject.contains(client))");
    notesGiven = readDataInfo(root, h);
    return true;
}

// Kept on the heap by its reader and parsed into before anything in gMac is touched, so a refused
// file leaves the device state as it was.
struct SingleImage {
    PresetHeader header;
    GroupImage group;
};

struct WholeImage {
    PresetHeader header;
    GroupImage group[kGroups];
    quint8 system[kSystemBytes];
    // One flag per group, filled by readGroup and handed to takeWhole.
    bool nameGiven[kGroups];
};

} // namespace

// ---- format --------------------------------------------------------------

void scramblePresetBytes(QByteArray &bytes)
{
    // Example: byte 1 is XORed with 1, byte 256 with 0 and byte 257 with 1, so the pattern repeats
    // every 256 bytes.
    char *p = bytes.data();
    const int n = bytes.size();
    for (int i = 0; i < n; ++i)
        p[i] = char(quint8(p[i]) ^ quint8(i & 0xFF));
}

qint32 presetWholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const double d = value.toDouble();
    // NaN, infinities and values with a fraction all give 0; 7.0 gives 7.
    if (!std::isfinite(d) || d != std::trunc(d))
        return 0;
    // The bounds are exactly the int32 range, so the static_cast below cannot overflow.
    if (d < -2147483648.0 || d > 2147483647.0)
        return 0;
    return static_cast<qint32>(d);
}

quint8 presetByte(const QJsonValue &value)
{
    // Going through quint32 keeps the two's-complement bits, so -1 becomes 0xFFFFFFFF and then
    // 255.
    return quint8(quint32(presetWholeNumber(value)) & 0xFFu);
}

PresetLoad loadPresetFile(const QString &path, QByteArray &plain)
{
    // Cleared first, so that every failure path returns with plain empty.
    plain.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return PresetLoad::OpenFailed;
    // The reported size refuses a large file before any of it is read.
    const qint64 size = file.size();
    if (size > PresetFileMaxBytes) {
        qDebug() << "preset file too large:" << path << size;
        return PresetLoad::TooLarge;
    }
    // A file that grows while being read is still cut off at the limit + 1.
    plain = file.read(PresetFileMaxBytes + 1);
    // A file that has grown past the limit is refused and its partial bytes dropped.
    if (plain.size() > PresetFileMaxBytes) {
        plain.clear();
        qDebug() << "preset file too large:" << path;
        return PresetLoad::TooLarge;
    }
    scramblePresetBytes(plain);
    return PresetLoad::Ok;
}

// ---- writers -------------------------------------------------------------

namespace {
// Written on the USB reader thread, read on the GUI thread.
std::atomic<quint32> gWholeWritten{0};
std::atomic<quint32> gWholeFailed{0};
} // namespace

bool writeSingleFile(const QString &path)
{
    // The image is large, so it goes on the heap rather than the stack.
    auto snapshot = std::make_unique<SingleFileImage>();
    int inputs = 0;
    int outputs = 0;
    // singleForWriting fills the snapshot and also reports how many input and output slots
    // groupToJson should write.
    singleForWriting(*snapshot, inputs, outputs);

    const QJsonObject root = rootObject(snapshot->header, "single", snapshot->system,
                                        groupToJson(snapshot->group, inputs, outputs));
    return writeScrambled(path, QJsonDocument(root).toJson(QJsonDocument::Compact));
}

bool writeWholeFile(const QString &path)
{
    auto snapshot = std::make_unique<WholeDeviceBuffer>();
    PresetHeader header;
    wholeForWriting(*snapshot, header);

    QJsonArray groups;
    for (const GroupImage &g : snapshot->group)
        groups.append(groupToJson(g, kSlots, kSlots));
    const QJsonObject root = rootObject(header, "complete", snapshot->system, groups);
    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Compact);
    // M and L split the size into 32768-byte blocks: 270000 bytes give M 8 and L 7856.
    qDebug() << "整机 fileBytes.size():" << bytes.size() << ",M:" << bytes.size() / 32768
             << ",L:" << bytes.size() % 32768;
    const bool ok = writeScrambled(path, bytes);
    (ok ? gWholeWritten : gWholeFailed).fetch_add(1);
    return ok;
}

quint32 wholeFilesWritten() { return gWholeWritten.load(); }

quint32 wholeFilesFailed() { return gWholeFailed.load(); }

// ---- readers -------------------------------------------------------------

bool readSingleFile(const QByteArray &json)
{
    // The group is passed to singleStart before parsing, so the slots the file does not fill keep
    // what singleStart put there.
    auto img = std::make_unique<SingleImage>();
    singleStart(img->group);

    QJsonObject root;
    bool notesGiven = false;
    if (!readRoot(json, "single", root, img->header, notesGiven))
        return false;

    const QJsonValue data = root.value(QStringLiteral("data"));
    if (data.isUndefined()) {
        qDebug() << "(data Object.contains(data))";
        return false;
    }
    if (!data.isObject()) {
        qDebug() << "data Object is Not Object!";
        return false;
    }
    bool nameGiven = false;
    // Non-strict: a music or output part of another shape is passed over instead of refusing the
    // file.
    if (!readGroup(data.toObject(), img->group, GroupLog{false, 0}, false, nameGiven))
        return false;

    // Reached only when the root, header and group were all accepted.
    takeSingle(img->header, img->group, notesGiven);
    return true;
}

bool readWholeFile(const QByteArray &json)
{
    auto img = std::make_unique<WholeImage>();
    wholeStart(img->group, img->system);

    QJsonObject root;
    bool notesGiven = false;
    if (!readRoot(json, "complete", root, img->header, notesGiven))
        return false;

    const QString systemKey = QStringLiteral("system");
    // A missing system array is only logged, and the system bytes keep the values wholeStart gave
    // them.
    if (!root.contains(systemKey)) {
        qDebug() << "(system Object.contains(system))";
    } else {
        const QJsonValue sys = root.value(systemKey);
        if (!sys.isArray()) {
            qDebug() << "(system Object is not Array!)";
            return false;
        }
        const QJsonArray a = sys.toArray();
        qDebug() << "system nSize：" << a.size();
        // More than 40 elements are cut off; fewer fill only the first bytes.
        const int n = std::min(a.size(), kSystemBytes);
        for (int i = 0; i < n; ++i) {
            const QJsonValue v = a.at(i);
            if (!v.isDouble()) {
                qDebug() << "system return false";
                return false;
            }
            img->system[i] = presetByte(v);
            qDebug() << i << img->system[i] << "->system";
        }
    }

    const QJsonValue data = root.value(QStringLiteral("data"));
    if (data.isUndefined()) {
        qDebug() << "(data Object.contains(data))";
        return false;
    }
    // Only a complete set of seven groups is taken: applying a partial file
    // would overwrite the amplifier's stored groups with whatever the buffer
    // holds.
    if (!data.isArray()) {
        qDebug() << "(data Object is not Array!)";
        return false;
    }
    const QJsonArray groups = data.toArray();
    qDebug() << "data 用户组数据：" << groups.size();
    // Groups past the seventh are ignored.
    if (groups.size() < kGroups) {
        qDebug() << "data holds fewer than 7 groups";
        return false;
    }
    for (int g = 0; g < kGroups; ++g) {
        const QJsonValue v = groups.at(g);
        if (!v.isObject()) {
            qDebug() << g << "data Object is Not Object!";
            return false;
        }
        // Strict: each group must hold its music and output parts as arrays.
        if (!readGroup(v.toObject(), img->group[g], GroupLog{true, g}, true, img->nameGiven[g]))
            return false;
    }

    // Reached only after all seven groups were accepted.
    takeWhole(img->header, img->group, img->nameGiven, img->system, notesGiven);
    return true;
}
