// The emulated amplifier behind the hidapi functions. Tests link this library
// in place of hidapi, so the real transport and worker run against it.
#include "HidEmu.h"
#include <hidapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

// One 64-byte input report; a read returns it only once its due time has passed.
struct Report {
    Clock::time_point due;
    std::vector<uint8_t> bytes;
};

// One emulated USB device. It drops out of enumeration and opens while unplugged or down for a
// restart. tick turns a pending restart into down at downAt, and brings the device back in
// backMode at backAt.
struct Device {
    std::string path;
    unsigned short vid = 0;
    unsigned short pid = 0;
    bool isAmp = false;
    bool nullText = false;
    bool plugged = true;
    bool openRefused = false; // listed, but may not be opened
    bool down = false;        // restarting
    bool restartPending = false;
    Clock::time_point downAt, backAt;
    EmuAmplifier::Mode backMode = EmuAmplifier::App;
    int iface = 0;
    EmuAmplifier amp;
    hidemu::Stats stats;
    // Every frame received, in order, for tests to inspect.
    std::vector<EmuFrame> frames;

    bool listed() const { return plugged && !down; }
};

// Fault settings for the whole emulator. Counters ending in Next are used up one per affected
// answer, write or open, and reset returns all of them to these defaults. A lateDuplicateMs below
// 0 turns the late duplicate off.
struct Faults {
    int latencyMs = 0;
    bool silent = false;
    int silenceNext = 0;
    int nakNext = 0;
    int badChecksumNext = 0;
    int badTailNext = 0;
    int shortAnswerNext = 0;
    int shortReportNext = 0;
    bool split = false;
    bool merged = false;
    int lateDuplicateMs = -1;
    int failWritesNext = 0;
    int failOpensNext = 0;
    int enumerateDelayMs = 0;
    int restartMs = 300;
    bool restartDropsLink = true;
    // When set, only frames for which it returns true get an answer; memory changes and restarts
    // happen either way.
    std::function<bool(const EmuFrame &)> answerFilter;
};

} // namespace

// The handle behind hid_device. Each open handle has its own inbox, so every answer is queued to
// all open handles of its device.
struct hid_device_ {
    std::shared_ptr<Device> dev;
    // Counts hidapi calls in progress on this handle; CallGuard aborts when it is not zero on
    // entry.
    std::atomic<int> busy{0};
    bool closed = false; // guarded by gm
    bool stale = false;  // the device went away under this handle
    bool quiet = false;  // writes vanish while the device is away
    int serial = 0;      // which open of its device made this handle
    // On a stale handle, reads discard reports due after this time.
    Clock::time_point staleAt;
    std::deque<Report> inbox;
};

namespace {

// gm guards every global here and every handle field except busy. gcv wakes readers when reports
// arrive or a handle goes stale.
std::mutex gm;
std::condition_variable gcv;
std::vector<std::shared_ptr<Device>> gDevices;
// Handles are never freed, so a pointer to a closed handle still names a live object and
// checkHandle can detect its reuse.
std::vector<std::unique_ptr<hid_device_>> gHandles; // every handle ever opened
// The raw pointers handed out, used to check that a handle came from hid_open_path.
std::set<const hid_device *> gKnown;
Faults gFaults;
// Protocol breaches seen by the emulator: malformed writes and frames that fail the receiver's
// checks.
std::vector<std::string> gViolations;
// Number of hid_init calls since start-up; reset does not clear it.
int gInitCount = 0;

// Ends the test process on misuse that cannot be reported through a return value.
[[noreturn]] void die(const char *what, const char *fn)
{
    std::fprintf(stderr, "hidemu: %s (%s)\n", what, fn);
    std::fflush(stderr);
    std::abort();
}

std::shared_ptr<Device> makeAmp(int n)
{
    auto d = std::make_shared<Device>();
    d->path = "emu-amp-" + std::to_string(n);
    d->vid = hidemu::kVendorId;
    d->pid = hidemu::kProductId;
    d->isAmp = true;
    return d;
}

// A non-amplifier device with its own ids, listed after the amplifiers; writes to it succeed and
// are ignored.
std::shared_ptr<Device> makeForeign()
{
    auto d = std::make_shared<Device>();
    d->path = "emu-other-0";
    d->vid = 0x046D;
    d->pid = 0xC52B;
    return d;
}

// Replaces the device list with amps amplifiers, numbered from 0, and one other device last.
// Handles already open keep their old Device alive, but enumeration, opens and ampAt see only the
// new devices.
void buildDevices(int amps)
{
    gDevices.clear();
    for (int i = 0; i < amps; ++i)
        gDevices.push_back(makeAmp(i));
    gDevices.push_back(makeForeign());
}

// The index counts amplifiers only, so the other device never shifts the numbering. An index past
// the last amplifier aborts. Callers hold gm.
std::shared_ptr<Device> ampAt(int amp)
{
    int k = 0;
    for (auto &d : gDevices)
        if (d->isAmp && k++ == amp)
            return d;
    die("no such amplifier", "control");
}

// Only open handles not yet stale are marked, so an earlier staleAt is kept.
void makeStale(const std::shared_ptr<Device> &d, Clock::time_point at)
{
    for (auto &h : gHandles) {
        if (h->dev == d && !h->closed && !h->stale) {
            h->stale = true;
            h->staleAt = at;
        }
    }
    gcv.notify_all();
}

// Applies restarts whose time has come.
void tick(Clock::time_point now)
{
    // Time moves only when some entry point calls this with the current clock; no thread drives
    // restarts.
    for (auto &d : gDevices) {
        if (d->restartPending && now >= d->downAt) {
            d->restartPending = false;
            d->down = true;
            // staleAt is set to downAt rather than now, so reports due before the restart stay
            // readable even when tick runs later.
            if (gFaults.restartDropsLink)
                makeStale(d, d->downAt);
        }
        if (d->down && now >= d->backAt) {
            d->down = false;
            d->amp.mode = d->backMode;
            // A boot loader always starts with no erase and no stored packets.
            if (d->backMode == EmuAmplifier::BootLoader) {
                d->amp.erased = false;
                d->amp.flash.clear();
            }
        }
    }
}

// Splits a byte stream into 64-byte reports, zero-padding the last; report k is due stepMs × k
// after due. An 80-byte stream gives two reports, the second holding 16 bytes and 48 zeros. An
// empty stream gives no reports.
std::vector<Report> chunk(const std::vector<uint8_t> &stream, Clock::time_point due, int stepMs)
{
    std::vector<Report> out;
    for (size_t off = 0; off < stream.size(); off += 64) {
        Report r;
        r.due = due + Ms(stepMs * int(out.size()));
        r.bytes.assign(64, 0);
        std::copy(stream.begin() + long(off),
                  stream.begin() + long(std::min(stream.size(), off + 64)), r.bytes.begin());
        out.push_back(std::move(r));
    }
    return out;
}

// Copies the reports to every open, non-stale handle of the device and wakes waiting readers.
void deliver(const std::shared_ptr<Device> &d, const std::vector<Report> &reports)
{
    for (auto &h : gHandles)
        if (h->dev == d && !h->closed && !h->stale)
            for (const Report &r : reports)
                h->inbox.push_back(r);
    gcv.notify_all();
}

// Turns one answer into reports, with the faults asked for; returns the time
// the last report is due (for a restart that follows the answer).
Clock::time_point answer(const std::shared_ptr<Device> &d, EmuFrame reply, Clock::time_point now)
{
    Faults &f = gFaults;
    // A silenced answer sends nothing, uses up no other counter and is not counted in
    // stats.answers.
    if (f.silent)
        return now;
    if (f.silenceNext > 0) {
        --f.silenceNext;
        return now;
    }
    // A NAK carries no data, so shortAnswerNext is then left for a later answer, as it is for
    // plain acknowledgements.
    if (f.nakNext > 0) {
        --f.nakNext;
        reply.frameType = 0x52;
        reply.data.clear();
    }
    if (f.shortAnswerNext > 0 && !reply.data.empty()) {
        --f.shortAnswerNext;
        // pack takes the length from the shortened data, so the frame stays well formed but
        // carries half the bytes: 24 become 12.
        reply.data.resize(reply.data.size() / 2);
    }
    std::vector<uint8_t> bytes = reply.pack();
    if (f.badChecksumNext > 0) {
        --f.badChecksumNext;
        // The second-to-last byte is the checksum and the last is the 0xAA tail.
        bytes[bytes.size() - 2] ^= 0x5A;
    }
    if (f.badTailNext > 0) {
        --f.badTailNext;
        bytes.back() = 0x55;
    }
    std::vector<uint8_t> stream;
    // 50 leading zero bytes push the frame across a report boundary, and the reports then come 2
    // ms apart.
    if (f.split)
        stream.assign(50, 0);
    stream.insert(stream.end(), bytes.begin(), bytes.end());
    // The frame appears twice back to back in one stream, so two frames may share a report.
    if (f.merged)
        stream.insert(stream.end(), bytes.begin(), bytes.end());
    const Clock::time_point due = now + Ms(f.latencyMs);
    // pack always yields at least 16 bytes, so reports is never empty and front and back are
    // valid.
    std::vector<Report> reports = chunk(stream, due, f.split ? 2 : 0);
    if (f.shortReportNext > 0) {
        --f.shortReportNext;
        // The first report of this answer reads back as 40 bytes.
        reports.front().bytes.resize(40);
    }
    deliver(d, reports);
    ++d->stats.answers;
    Clock::time_point last = reports.back().due;
    if (f.lateDuplicateMs >= 0) {
        // The duplicate carries the packed frame with its checksum and tail changes, but without
        // the split padding or the merge. It is due lateDuplicateMs after the original.
        std::vector<Report> dup = chunk(bytes, due + Ms(f.lateDuplicateMs), 0);
        deliver(d, dup);
    }
    // The due time of the main stream's last report, not the duplicate's.
    return last;
}

hid_device_ *checkHandle(hid_device *dev, const char *fn)
{
    std::lock_guard<std::mutex> lk(gm);
    // Unknown pointers, and handles already closed, abort instead of returning an error.
    if (!dev || !gKnown.count(dev))
        die("unknown handle", fn);
    if (dev->closed)
        die("closed handle used", fn);
    return dev;
}

// Aborts when two hidapi calls run on one handle at the same time.
struct CallGuard {
    hid_device_ *h;
    const char *fn;
    // The handle is checked and busy is raised before gm is taken. A write that starts while a
    // read on the same handle waits in gcv is therefore caught.
    CallGuard(hid_device *dev, const char *name) : h(checkHandle(dev, name)), fn(name)
    {
        if (h->busy.fetch_add(1) != 0)
            die("two hidapi calls overlap on one handle", fn);
    }
    ~CallGuard() { h->busy.fetch_sub(1); }
};

// A malloc'd copy with its terminator, released by free in hid_free_enumeration.
wchar_t *wdup(const std::wstring &s)
{
    auto *p = static_cast<wchar_t *>(std::malloc((s.size() + 1) * sizeof(wchar_t)));
    std::wmemcpy(p, s.c_str(), s.size() + 1);
    return p;
}

// A static instance, so that one amplifier and the other device exist before any test code runs.
struct Init {
    Init() { buildDevices(1); }
} gInit;

} // namespace

extern "C" {

int hid_init(void)
{
    std::lock_guard<std::mutex> lk(gm);
    ++gInitCount;
    return 0;
}

int hid_exit(void) { return 0; }

struct hid_device_info *hid_enumerate(unsigned short vendor_id, unsigned short product_id)
{
    // The delay is read under gm but slept without it, so other calls go on during the scan.
    int delayMs = 0;
    {
        std::lock_guard<std::mutex> lk(gm);
        delayMs = gFaults.enumerateDelayMs;
    }
    // A slow bus scan keeps nothing else waiting: opens, reads and writes go on.
    if (delayMs > 0)
        std::this_thread::sleep_for(Ms(delayMs));
    std::lock_guard<std::mutex> lk(gm);
    tick(Clock::now());
    hid_device_info *head = nullptr;
    hid_device_info **tail = &head;
    for (auto &d : gDevices) {
        if (!d->listed())
            continue;
        // A zero vendor or product id matches any device.
        if ((vendor_id && d->vid != vendor_id) || (product_id && d->pid != product_id))
            continue;
        auto *info = static_cast<hid_device_info *>(std::calloc(1, sizeof(hid_device_info)));
        info->path = strdup(d->path.c_str());
        info->vendor_id = d->vid;
        info->product_id = d->pid;
        // calloc left the three text pointers null, so nullText devices report them as null.
        if (!d->nullText) {
            info->serial_number = wdup(L"EMU" + std::wstring(d->path.begin(), d->path.end()));
            info->manufacturer_string = wdup(L"Emulated Audio");
            info->product_string = wdup(L"Emulated DSP Amplifier");
        }
        info->release_number = 0x0100;
        info->usage_page = 0xFF00;
        info->usage = 1;
        info->interface_number = d->iface;
        info->bus_type = HID_API_BUS_USB;
        *tail = info;
        // tail keeps the list in gDevices order.
        tail = &info->next;
    }
    return head;
}

void hid_free_enumeration(struct hid_device_info *devs)
{
    while (devs) {
        hid_device_info *next = devs->next;
        std::free(devs->path);
        std::free(devs->serial_number);
        std::free(devs->manufacturer_string);
        std::free(devs->product_string);
        std::free(devs);
        devs = next;
    }
}

hid_device *hid_open_path(const char *path)
{
    std::lock_guard<std::mutex> lk(gm);
    tick(Clock::now());
    if (!path)
        return nullptr;
    // A failing open is used up before the path is looked up, so it applies even to an unknown
    // path.
    if (gFaults.failOpensNext > 0) {
        --gFaults.failOpensNext;
        return nullptr;
    }
    for (auto &d : gDevices) {
        if (d->path == path && d->listed()) {
            if (d->openRefused) {
                ++d->stats.refusedOpens;
                return nullptr;
            }
            auto h = std::make_unique<hid_device_>();
            h->dev = d;
            hid_device *raw = h.get();
            gKnown.insert(raw);
            ++d->stats.opens;
            // serial is 1 for the first open of a device and 2 for the next. It is copied into
            // EmuFrame::link of every frame written through this handle.
            h->serial = d->stats.opens;
            gHandles.push_back(std::move(h));
            return raw;
        }
    }
    return nullptr;
}

hid_device *hid_open(unsigned short vendor_id, unsigned short product_id, const wchar_t *)
{
    std::string path;
    {
        std::lock_guard<std::mutex> lk(gm);
        // The path is found first and gm released before hid_open_path takes gm again, since
        // std::mutex is not recursive.
        for (auto &d : gDevices)
            if (d->listed() && d->vid == vendor_id && d->pid == product_id) {
                path = d->path;
                break;
            }
    }
    return path.empty() ? nullptr : hid_open_path(path.c_str());
}

int hid_write(hid_device *dev, const unsigned char *data, size_t length)
{
    CallGuard g(dev, "hid_write");
    std::lock_guard<std::mutex> lk(gm);
    const Clock::time_point now = Clock::now();
    tick(now);
    Device &d = *dev->dev;
    // A write must be 65 bytes: report id 0 followed by one 64-byte report.
    if (length != 65 || !data || data[0] != 0) {
        gViolations.push_back("write of " + std::to_string(length) + " bytes, report ID "
                              + std::to_string(data ? data[0] : -1));
        ++d.stats.failedWrites;
        return -1;
    }
    // After unplug with writesFail false, writes on the old handle report success and vanish.
    if (dev->stale && dev->quiet && !d.plugged) {
        ++d.stats.swallowedWrites;
        return 65;
    }
    // A failing write uses up failWritesNext only on a live handle; a stale handle fails without
    // consuming it.
    if (dev->stale || gFaults.failWritesNext > 0) {
        if (!dev->stale)
            --gFaults.failWritesNext;
        ++d.stats.failedWrites;
        return -1;
    }
    ++d.stats.writes;
    // The other device accepts writes but never answers.
    if (!d.isAmp)
        return 65;
    std::vector<EmuFrame> got;
    std::vector<std::string> problems;
    // data + 1 skips the report id. A preamble is counted but gets no answer.
    if (d.amp.feedReport(data + 1, got, problems))
        ++d.stats.preambles;
    for (auto &p : problems)
        gViolations.push_back(d.path + ": " + p);
    for (EmuFrame &f : got) {
        f.link = dev->serial;
        f.at = now;
        ++d.stats.frames;
        d.frames.push_back(f);
        EmuAmplifier::Outcome o = d.amp.handle(f);
        Clock::time_point last = now;
        // When the filter suppresses the answer, last stays at now, so a restart is still
        // scheduled from this moment.
        if (o.answer && (!gFaults.answerFilter || gFaults.answerFilter(f)))
            last = answer(dev->dev, o.reply, now);
        if (o.restart != EmuAmplifier::NoRestart) {
            ++d.stats.restarts;
            d.restartPending = true;
            // The device goes down 2 ms after its last answer report is due, so the host can read
            // the answer first. With no latency and the default 300 ms restart, a frame written at
            // T is answered at T, goes down at T+2 ms and is back at T+302 ms.
            d.downAt = last + Ms(2);
            d.backAt = d.downAt + Ms(gFaults.restartMs);
            d.backMode = o.restart == EmuAmplifier::RestartToBoot ? EmuAmplifier::BootLoader
                                                                  : EmuAmplifier::App;
        }
    }
    return 65;
}

int hid_read_timeout(hid_device *dev, unsigned char *data, size_t length, int milliseconds)
{
    CallGuard g(dev, "hid_read_timeout");
    std::unique_lock<std::mutex> lk(gm);
    ++dev->dev->stats.reads;
    // A negative timeout waits up to 3,600,000 ms.
    const Clock::time_point deadline = Clock::now() + Ms(milliseconds < 0 ? 3600000 : milliseconds);
    for (;;) {
        const Clock::time_point now = Clock::now();
        tick(now);
        // Reports due after staleAt are dropped and earlier ones are still returned; -1 comes once
        // the inbox is empty.
        if (dev->stale) {
            // Reports the host had already received before the device left.
            while (!dev->inbox.empty() && dev->inbox.front().due > dev->staleAt)
                dev->inbox.pop_front();
            if (dev->inbox.empty())
                return -1;
        }
        Clock::time_point wake = deadline;
        if (!dev->inbox.empty()) {
            Report &r = dev->inbox.front();
            // Only the front report is considered, so reports come out in queue order. Up to
            // length bytes are copied: 64 normally, 40 after shortReportNext.
            if (r.due <= now) {
                const size_t n = std::min(length, r.bytes.size());
                std::memcpy(data, r.bytes.data(), n);
                dev->inbox.pop_front();
                return int(n);
            }
            wake = std::min(wake, r.due);
        }
        // A zero timeout returns 0 after one check when nothing is due.
        if (now >= deadline)
            return 0;
        // Wakes at the front report's due time, at the deadline, or when deliver or makeStale
        // notify.
        gcv.wait_until(lk, wake);
    }
}

int hid_read(hid_device *dev, unsigned char *data, size_t length)
{
    return hid_read_timeout(dev, data, length, -1);
}

int hid_set_nonblocking(hid_device *dev, int)
{
    // Blocking mode is ignored, but the call still checks the handle.
    CallGuard g(dev, "hid_set_nonblocking");
    return 0;
}

void hid_close(hid_device *dev)
{
    if (!dev)
        return;
    CallGuard g(dev, "hid_close");
    std::lock_guard<std::mutex> lk(gm);
    // The handle stays in gHandles and gKnown, so a second close or any later call aborts. Queued
    // reports are dropped.
    dev->closed = true;
    dev->inbox.clear();
    ++dev->dev->stats.closes;
}

const wchar_t *hid_error(hid_device *) { return L"emulated hidapi error"; }

} // extern "C"

namespace hidemu {

// Open handles go stale at the earliest possible time, so every queued report is dropped, reads on
// them return -1 and writes no longer reach an amplifier; they must be reopened. Faults and
// violations return to their defaults, and the device list returns to one amplifier.
void reset()
{
    std::lock_guard<std::mutex> lk(gm);
    for (auto &h : gHandles)
        if (!h->closed) {
            h->stale = true;
            h->staleAt = Clock::time_point::min();
        }
    gFaults = Faults();
    gViolations.clear();
    buildDevices(1);
}

void setAmplifierCount(int n)
{
    std::lock_guard<std::mutex> lk(gm);
    buildDevices(n);
}

void setNullTextFields(int amp, bool on)
{
    std::lock_guard<std::mutex> lk(gm);
    ampAt(amp)->nullText = on;
}

// quiet is set before makeStale, which only touches handles not yet stale. writesFail chooses
// between writes that fail and writes that report success and vanish.
void unplug(int amp, bool writesFail)
{
    std::lock_guard<std::mutex> lk(gm);
    auto d = ampAt(amp);
    d->plugged = false;
    for (auto &h : gHandles)
        if (h->dev == d && !h->closed && !h->stale)
            h->quiet = !writesFail;
    makeStale(d, Clock::now());
}

// Only makes the device listed again. Handles made stale by the unplug stay stale, so the host
// must open a new one.
void plug(int amp)
{
    std::lock_guard<std::mutex> lk(gm);
    ampAt(amp)->plugged = true;
}

void setOpenRefused(int amp, bool on)
{
    std::lock_guard<std::mutex> lk(gm);
    ampAt(amp)->openRefused = on;
}

std::string pathOf(int amp)
{
    std::lock_guard<std::mutex> lk(gm);
    return ampAt(amp)->path;
}

int openHandleCount(int amp)
{
    std::lock_guard<std::mutex> lk(gm);
    // A negative amp counts open handles of every device, including devices replaced by
    // setAmplifierCount.
    std::shared_ptr<Device> d = amp < 0 ? nullptr : ampAt(amp);
    return int(
        std::count_if(gHandles.begin(), gHandles.end(), [&](const std::unique_ptr<hid_device_> &h) {
            return (!d || h->dev == d) && !h->closed;
        }));
}

int hidInitCount()
{
    std::lock_guard<std::mutex> lk(gm);
    return gInitCount;
}

// Generates one setter per fault field, each taking gm.
#define HIDEMU_SET(name, field, type)                                                              \
    void name(type v)                                                                              \
    {                                                                                              \
        std::lock_guard<std::mutex> lk(gm);                                                        \
        gFaults.field = v;                                                                         \
    }
HIDEMU_SET(setLatencyMs, latencyMs, int)
HIDEMU_SET(setSilent, silent, bool)
HIDEMU_SET(silenceNext, silenceNext, int)
HIDEMU_SET(nakNext, nakNext, int)
HIDEMU_SET(badChecksumNext, badChecksumNext, int)
HIDEMU_SET(badTailNext, badTailNext, int)
HIDEMU_SET(shortAnswerNext, shortAnswerNext, int)
HIDEMU_SET(shortReportNext, shortReportNext, int)
HIDEMU_SET(setSplitAnswers, split, bool)
HIDEMU_SET(setMergedAnswers, merged, bool)
HIDEMU_SET(setLateDuplicateMs, lateDuplicateMs, int)
HIDEMU_SET(failWritesNext, failWritesNext, int)
HIDEMU_SET(failOpensNext, failOpensNext, int)
HIDEMU_SET(setEnumerateDelayMs, enumerateDelayMs, int)
HIDEMU_SET(setRestartMs, restartMs, int)
#undef HIDEMU_SET

void setRestartDropsLink(bool on)
{
    std::lock_guard<std::mutex> lk(gm);
    gFaults.restartDropsLink = on;
}

// Queues a packed frame to the device's open handles, bypassing the amplifier, the fault settings
// and stats.answers.
void injectAnswer(const EmuFrame &frame, int delayMs, int amp)
{
    std::lock_guard<std::mutex> lk(gm);
    deliver(ampAt(amp), chunk(frame.pack(), Clock::now() + Ms(delayMs), 0));
}

void injectReport(const std::vector<uint8_t> &bytes, int delayMs, int amp)
{
    std::lock_guard<std::mutex> lk(gm);
    // At most 64 bytes are sent, zero-padded to a full report by chunk; empty bytes deliver
    // nothing.
    std::vector<uint8_t> r(bytes.begin(), bytes.begin() + long(std::min<size_t>(bytes.size(), 64)));
    deliver(ampAt(amp), chunk(r, Clock::now() + Ms(delayMs), 0));
}

void setAnswerFilter(const std::function<bool(const EmuFrame &)> &answered)
{
    std::lock_guard<std::mutex> lk(gm);
    gFaults.answerFilter = answered;
}

// A copy taken under gm, so it never reflects a write half applied.
EmuMemory memory(int amp)
{
    std::lock_guard<std::mutex> lk(gm);
    return ampAt(amp)->amp.mem;
}

// fn runs while gm is held, so it must not call back into hidemu.
void editMemory(const std::function<void(EmuMemory &)> &fn, int amp)
{
    std::lock_guard<std::mutex> lk(gm);
    fn(ampAt(amp)->amp.mem);
}

// Texts longer than 16 bytes are cut, and a 16-byte text has no terminator.
void setVersionText(const std::string &text, int amp)
{
    std::lock_guard<std::mutex> lk(gm);
    EmuMemory &m = ampAt(amp)->amp.mem;
    std::memset(m.version, 0, sizeof m.version);
    std::memcpy(m.version, text.data(), std::min(text.size(), sizeof m.version));
}

void setMainSource(uint8_t source, int amp)
{
    std::lock_guard<std::mutex> lk(gm);
    // Byte 0 of system record 2, which status reads copy into their own byte 0.
    ampAt(amp)->amp.mem.system[2][0] = source;
}

EmuAmplifier::Mode mode(int amp)
{
    std::lock_guard<std::mutex> lk(gm);
    // Applies due restarts first, so the mode reflects a restart whose time has passed even if no
    // hidapi call has run since.
    tick(Clock::now());
    return ampAt(amp)->amp.mode;
}

std::vector<uint8_t> installedFirmware(int amp)
{
    std::lock_guard<std::mutex> lk(gm);
    return ampAt(amp)->amp.installed;
}

int upgrades(int amp)
{
    std::lock_guard<std::mutex> lk(gm);
    return ampAt(amp)->amp.upgrades;
}

Stats stats(int amp)
{
    std::lock_guard<std::mutex> lk(gm);
    return ampAt(amp)->stats;
}

std::vector<EmuFrame> frames(int amp)
{
    std::lock_guard<std::mutex> lk(gm);
    return ampAt(amp)->frames;
}

std::vector<std::string> violations()
{
    std::lock_guard<std::mutex> lk(gm);
    return gViolations;
}

} // namespace hidemu
