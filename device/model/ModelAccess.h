#pragma once
#include "device/model/MacModel.h"
#include <mutex>
#include <utility>

// Runs f(gMac) under the model's lock and returns what f returns. For
// whole-model inspection by tests and tools: what is read or set together
// inside f stays together against the worker and the transport. Widgets and
// pages never use it; they go through the snapshot reads and named edits of
// device/edits and device/link. Return copies, not references into gMac.
template <class F>
decltype(auto) withModel(F &&f)
{
    std::lock_guard<std::recursive_mutex> lock(gMac.macMutex);
    return std::forward<F>(f)(gMac);
}
