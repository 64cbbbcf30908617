/*
 * Defines the global model and the USB device table, fills the model with zeros when it is built,
 * and sets its starting state. initMacInfo writes the limits and resets the GUI selections, link
 * flags, receiver and preset-file headers. initMacData runs initMacInfo and then loads factory
 * settings into the working set. It copies that set into the device image and the backup set. Each
 * function holds macMutex while it changes gMac.
 */
#include "device/model/MacModel.h"
#include "device/model/ChannelRecords.h"

#include <cstring>

MacModel gMac;
qint32 usbDevCount = 0;
qint32 usbDevIndex = 0;
UsbDevEntry usbDevTable[10] = {};

namespace {

// GroupImage holds only byte arrays, integers and OutputChannel records, so an all-zero group is a
// valid empty one.
void zeroGroup(GroupImage &g) { std::memset(static_cast<void *>(&g), 0, sizeof g); }

// Preset-file header values written by a program that has read no file yet.
void fillHeaderDefaults(PresetHeader &h)
{
    // Every text in both company records and the data-info record is assigned here, so a header
    // filled twice ends the same.
    h.com.company_brand = QStringLiteral("XX");
    h.com.company_briefing_en = QStringLiteral(
        "We design and build digital sound processors and amplifiers for car audio.");
    h.com.company_briefing_zh = QStringLiteral("专业设计和生产汽车音响数字音频处理器与功放。");
    h.com.company_contacts = QStringLiteral("李先生");
    h.com.company_name = QStringLiteral("某某音响电子有限公司");
    h.com.company_qq = QStringLiteral("800000000");
    h.com.company_tel = QStringLiteral("020-80000000");
    h.com.company_web = QStringLiteral("www.example.com");
    h.com.company_weixin = QStringLiteral("caraudio_service");

    h.client.company_brand = QStringLiteral("2");
    h.client.company_briefing_en = QStringLiteral("Norvale Audio");
    h.client.company_briefing_zh = QStringLiteral("Norvale Audio");
    h.client.company_contacts = QStringLiteral("000-00000000");
    h.client.company_name = QStringLiteral("NA");
    h.client.company_qq = QStringLiteral("QQ");
    h.client.company_tel = QStringLiteral("000-00000000");
    h.client.company_web = QStringLiteral("www.example.org");
    h.client.company_weixin = QStringLiteral("WEIXIN");

    h.data_android_version = QStringLiteral("(Beta V1.02)");
    h.data_car_brand = QStringLiteral("2016-08-06");
    h.data_car_type = QStringLiteral("吉利博越");
    h.data_eff_briefing = QStringLiteral("木吉他");
    h.data_encryption_bool = QStringLiteral("0");
    h.data_encryption_byte = 0;
    h.data_group_name = QStringLiteral("share");
    h.data_group_num = 0;
    h.data_head_data = 94;
    h.data_ios_version = QStringLiteral("IOS-TQ-");
    h.data_json_version = QStringLiteral("JsonV1.00");
    h.data_machine_type = QStringLiteral("W730");
    h.data_mcu_version = QStringLiteral("XV1.00");
    h.data_pc_version = QStringLiteral("XV1.03");
    // Upload time and mailbox start empty; per the header's rule the writer refreshes the upload
    // time.
    h.data_upload_time.clear();
    h.data_user_info = QStringLiteral("ZW");
    h.data_user_mailbox.clear();
    h.data_user_name = QStringLiteral("Wei");
    h.data_user_tel = QStringLiteral("13800000000");
}

// Copies the header values but leaves the target's file type alone.
void copyHeader(PresetHeader &to, const PresetHeader &from)
{
    // Plain assignment would also copy fileType, so the target's own type is saved first and put
    // back afterwards.
    const QString keepType = to.fileType;
    to = from;
    to.fileType = keepType;
}

} // namespace

// Value-initialising each MacData zeroes its byte arrays and leaves its QStrings empty; the file
// images below have no member initialisers and are zeroed by hand.
MacModel::MacModel()
{
    // Value-initialised: every byte zero, every text empty.
    workSet = MacData();
    devImage = MacData();
    backupSet = MacData();
    std::memset(rxData, 0, sizeof rxData);
    std::memset(rxRaw, 0, sizeof rxRaw);
    // Every output starts with no partner and no link.
    for (Link &l : linkArr) {
        l.partner = 0;
        l.linked = 0;
    }
    zeroGroup(singleFile.group);
    std::memset(singleFile.system, 0, sizeof singleFile.system);
    for (GroupImage &g : wholeDeviceBuf.group)
        zeroGroup(g);
    std::memset(wholeDeviceBuf.system, 0, sizeof wholeDeviceBuf.system);
}

void initMacInfo()
{
    // One lock covers every change below, so a thread reading under macMutex sees either none of
    // them or all of them.
    std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);

    gMac.GroupMax = 6;
    gMac.DevAddr = 1;
    gMac.InMaxCh = 10;
    gMac.InMaxBand = 15;
    gMac.InGainSpan = 240;
    gMac.InGainMin = 480;
    gMac.MainVolMax = 66;
    gMac.OutVolMax = 600;
    gMac.SurroundVolMax = 660;
    // 960 is also Limits::DefaultDelayMax, so Limits::delayMax() gives 960 both before and after
    // this call.
    gMac.DelayMax = 960;
    gMac.OutMaxCh = 8;
    gMac.MixMaxSrc = 10;
    gMac.OutMaxBand = 31;
    gMac.OutGainSpan = 240;
    gMac.OutGainMin = 480;

    // Only the selections go back to their first entries; delay unit, page, window and key owner
    // are kept.
    gMac.resetGuiState();

    // Link flags go back to the disconnected, unsynchronised state.
    gMac.frameReceived = 0;
    gMac.frameQueued = 0;
    gMac.syncDone = 0;
    gMac.usbConnected = 0;

    gMac.rxInFrame = 0;
    gMac.rxSyncCount = 0;
    gMac.rxIndex = 0;
    // The receiver is cleared so that a frame left half-read before this call does not go on with
    // the next bytes.
    gMac.rxHead = FrameHead();
    std::memset(gMac.rxData, 0, sizeof gMac.rxData);
    std::memset(gMac.rxRaw, 0, sizeof gMac.rxRaw);
    gMac.rxXor = 0;
    gMac.rxTail = 0;

    gMac.deviceVariant = 0;
    gMac.firmwareOk = 1;

    fillHeaderDefaults(gMac.fileHeader);
    // The 32 notes and the car note are copied into the header that the files then copy.
    for (int i = 0; i < 32; ++i)
        gMac.fileHeader.noteArr[i] = gMac.notes[i];
    gMac.fileHeader.noteCar = gMac.noteCar;

    // The one-group file header and the whole-device file header start with the same values but
    // keep their own file types.
    copyHeader(gMac.singleFile.header, gMac.fileHeader);
    copyHeader(gMac.wholeFile, gMac.fileHeader);
}

void initMacData()
{
    // initMacInfo takes and releases macMutex itself; the lock below is a second, separate hold.
    initMacInfo();

    std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
    loadFactoryDefaults();

    // Starting speaker-type bytes for outputs 1..8 (record 6); record 7, for outputs 9..16, is
    // zeroed.
    static const quint8 startTypes[8] = {6, 12, 15, 18, 22, 23, 1, 3};
    std::memcpy(gMac.workSet.speakerTypeRec1, startTypes, 8);
    std::memset(gMac.workSet.speakerTypeRec2, 0, 8);

    // All three sets start byte-equal, so sameAs finds them the same until an edit or a read
    // changes one of them.
    gMac.devImage = gMac.workSet;
    gMac.backupSet = gMac.workSet;
}
