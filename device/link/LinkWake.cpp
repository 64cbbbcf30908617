#include "device/link/LinkWake.h"
#include <condition_variable>
#include <mutex>

namespace {
std::mutex &wakeMutex()
{
    static std::mutex m;
    return m;
}
std::condition_variable &wakeCv()
{
    static std::condition_variable cv;
    return cv;
}
} // namespace

void LinkWake::notify()
{
    // Taking the lock orders the state change before a waiter's test, so a
    // waiter that has just found the state unchanged cannot miss this call.
    {
        std::lock_guard<std::mutex> lock(wakeMutex());
    }
    wakeCv().notify_all();
}

bool LinkWake::waitUntil(Clock::time_point deadline, const std::function<bool()> &pred)
{
    std::unique_lock<std::mutex> lock(wakeMutex());
    return wakeCv().wait_until(lock, deadline, pred);
}
