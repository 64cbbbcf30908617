#pragma once
#include <chrono>
#include <functional>

// Wakes the protocol worker when something it waits for may have happened:
// an answer arrived, the link changed, or the worker is asked to quit. The
// state itself lives in atomics; this only shortens the wait for it.
class LinkWake {
public:
    using Clock = std::chrono::steady_clock;

    // Call after changing the state a waiter tests.
    static void notify();
    // Waits until pred() holds or the deadline passes; true when pred() holds.
    static bool waitUntil(Clock::time_point deadline, const std::function<bool()> &pred);
};
