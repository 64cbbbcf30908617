#pragma once
#include "device/model/FrameHead.h"
#include "device/model/GuiState.h"
#include "device/model/MacData.h"
#include "device/model/PresetHeader.h"
#include "device/model/ProtocolConstants.h"
#include "device/model/SingleFileImage.h"
#include "device/model/WholeDeviceBuffer.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <mutex>

using Flag = std::atomic<quint8>;

// The program's complete image of the amplifier and the state shared around
// it. One global instance, gMac; the field order (GuiState's part first) is
// kept stable on purpose.
//
// Who owns what. Three threads touch gMac: the GUI thread, the protocol
// worker (COMThread) and the transport (USBThread, which also runs the
// receiver and the reply handling).
// - Shared by all three, touched only inside device/ and only under
//   macMutex: the data sets, the file images and the whole-device buffer,
//   the texts and status readings the transport stores, polledSource, the
//   firmware image and transfer counters, frameDesc and the send queue.
//   Product code outside device/ reaches them through snapshot reads and
//   named edits (device/edits, device/link), which take the lock themselves;
//   it never locks macMutex.
// - Flags (Flag and the other atomics): read by any thread without the lock.
// - Limits: written by initMacInfo before any thread starts, only read after,
//   by any thread and without the lock.
// - Receiver fields (rx*): the transport thread's; tests reset and read them
//   while no transport runs.
// - lastSource: the worker's.
// - Edit settings (output link, lock, link direction and partners, volume
//   sync, delay groups, saved band gains, position group, subwoofer volume):
//   GUI thread only, touched through device/edits; they need no lock.
// - Language and notes: GUI thread only (speaker-type names read the
//   language on the GUI thread).
// - Selections, the key owner, the current page and the window's own values:
//   GUI thread only and never locked; they are the GuiState part.
struct MacModel : GuiState {
    // 1. Header and limits (initMacInfo).
    quint16 GroupMax = 0;
    quint16 DevAddr = 0;
    quint16 InMaxCh = 0;
    quint16 InMaxBand = 0;
    quint16 InGainSpan = 0;
    quint16 InGainMin = 0;
    quint16 MainVolMax = 0;
    quint16 OutVolMax = 0;
    quint16 SurroundVolMax = 0;
    quint16 DelayMax = 0;
    quint16 OutMaxCh = 0;
    quint16 MixMaxSrc = 0;
    quint16 OutMaxBand = 0;
    quint16 OutGainSpan = 0;
    quint16 OutGainMin = 0;

    // 2. Data sets.
    MacData workSet;
    MacData devImage;
    MacData backupSet;

    // Serialises the data sets, frameDesc, sendQueue and wholeDeviceBuf
    // between the GUI, worker and transport threads. Recursive: a reply
    // handler may call a command builder.
    std::recursive_mutex macMutex;

    // 3. Link flags.
    Flag frameReceived{0};
    Flag frameQueued{0};
    Flag syncDone{0};
    Flag usbConnected{0};
    Flag autoConnectOff{0};
    // Set by the factory-reset acknowledgement; until the next sync has
    // completed the compare pass sends nothing to the freshly reset amplifier.
    Flag factoryResetPending{0};
    // Number of the current USB link; changes with every open, loss and
    // resume of the link (markLinkChanged).
    std::atomic<quint32> linkId{0};

    // 4. Frame receiver state.
    // Set while the transport feeds a report to the receiver and while a frame
    // is left incomplete at the end of one: an answer can be followed by a
    // copy, and the worker acts on an answer only once the burst is whole.
    Flag rxBusy{0};
    quint8 rxInFrame = 0;
    qint16 rxSyncCount = 0;
    quint16 rxIndex = 0;
    FrameHead rxHead;
    quint8 rxData[512] = {};
    quint8 rxRaw[512] = {};
    qint32 rxXor = 0;
    qint32 rxTail = 0;

    // 5. Output link and lock (the selections are GuiState's).
    quint8 outLinkOn = 0;
    quint8 outConfigLocked = 0;
    quint8 linkDirection = 0; // 0 left to right, 1 right to left
    struct Link {
        qint32 partner = 0;
        quint8 linked = 0;
    } linkArr[16];
    quint8 outVolLink[16] = {};

    // 6. Status poll and connection results.
    qint32 lastSource = 0;
    qint32 polledSource = 0;
    std::atomic<qint32> curGroup{0};
    Flag dataEncrypted{0};

    // 7. Settings mirror (languageAuto is GuiState's).
    struct {
        quint16 language = 0; // 0 Chinese, 1 English
    } var;
    QString notes[32];
    QString noteCar;

    // 8. Delay groups and subwoofer volume.
    quint16 outDelayGroup[32] = {};
    quint16 subVolume = 0;

    // 9. Firmware upgrade and transfers.
    Flag iapMode{0};
    qint32 transferTotal = 0;
    qint32 iapPacketCount = 0;
    QByteArray firmwareImage;
    Flag firmwareOk{0};
    Flag deviceVariant{0};

    // 10. Preset files.
    PresetHeader fileHeader;
    SingleFileImage singleFile;
    PresetHeader wholeFile;
    WholeDeviceBuffer wholeDeviceBuf;
    qint32 maxGroup = 0;
    Flag wholeReadActive{0};
    QString wholeSavePath;

    // 11. Transfers (the window's centre and scale are GuiState's).
    Flag transferring{0};

    // 12. Texts read at connection; never logged.
    QString mcuVersionText;
    QString superPasswordText;
    QString softwarePasswordText;
    QString encryptionPasswordText;

    // 13. Keyboard ownership: GuiState's.

    // 14. Band gains kept for bypass and restore.
    qint32 outEqStore[16][31] = {};
    qint32 inEqStore[16][31] = {};

    // 15. Status poll readings.
    qint32 statusBits = 0;
    qint32 voltage = 0;
    quint8 outLed[8] = {};

    // 16. Frame descriptor and send queue.
    FrameHead frameDesc;
    QList<QByteArray> sendQueue;
    quint64 sendQueueHeadSeq = 0; // sequence number of sendQueue's first frame
    quint64 linkFirstSeq = 0;     // frames numbered below were queued for an earlier link

    // Position-group choice of the output-settings dialog; never sent.
    qint32 speakerGroup = 0;

    MacModel();
    MacModel(const MacModel &) = delete;
    MacModel &operator=(const MacModel &) = delete;
};

extern MacModel gMac;

// Plain globals of the USB transport's device table.
struct UsbDevEntry {
    char path[257];
    quint16 vendorId;
    quint16 productId;
    wchar_t serialNumber[257];
    quint16 releaseNumber;
    wchar_t manufacturer[257];
    wchar_t product[257];
    quint16 usagePage;
    quint16 usage;
    qint32 interfaceNumber;
};
extern qint32 usbDevCount;
extern qint32 usbDevIndex;
extern UsbDevEntry usbDevTable[10];

void initMacInfo();
void initMacData();
