#pragma once
// Waits of the link tests, worked out from the link's own timing so that they
// follow it. Time-outs give the link about twice what it needs: the tests also
// run under sanitizers on a loaded machine, and a time-out only costs time when
// the test fails anyway. Fixed pauses (quiet checks) stay as short as their
// purpose allows, since they must end before the next thing the link does.
#include "device/link/COMThread.h"
#include "device/link/USBThread.h"

namespace linktime {

// What the link itself takes.
constexpr int answerMs = COMThread::AnswerTicks * COMThread::WaitStepMs; // one send unanswered
constexpr int failMs = COMThread::MaxSends * answerMs;                   // a frame given up
constexpr int upgradeAnswerMs =
    COMThread::UpgradeAnswerTicks * COMThread::WaitStepMs; // during an upgrade
constexpr int idleMs = COMThread::IdlePauseMs;             // status poll to poll
constexpr int enumMs = USBThread::EnumIntervalMs;          // search to search
constexpr int eraseMs = COMThread::ErasePauseMs;           // the flash being erased

constexpr int slack = 2;

// Time-outs, by what is awaited.
constexpr int pollMs = slack * answerMs;            // a status poll answered and reported
constexpr int failedMs = slack * failMs;            // three unanswered sends reported; a reconnect
constexpr int syncMs = failedMs + slack * answerMs; // connect and read the whole amplifier
constexpr int inStepMs = failMs + answerMs;         // the frames of one edit delivered
constexpr int queueMs = failMs + slack * answerMs;  // a group of frames sent and answered
constexpr int upgradeMs = eraseMs + slack * upgradeAnswerMs; // an upgrade step across the erase

// A quiet check of `polls` status-poll pauses.
constexpr int quietMs(int polls) { return polls * idleMs; }

} // namespace linktime
