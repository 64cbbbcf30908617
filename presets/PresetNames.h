#pragma once

#include <QString>

// Caption of preset group 1..6 while it has no name ("预置1" .. "预置6"),
// before translation; empty for other numbers.
inline QString presetDefaultName(int group)
{
    static const char *const names[6] = {"预置1", "预置2", "预置3", "预置4", "预置5", "预置6"};
    return (group >= 1 && group <= 6) ? QString::fromUtf8(names[group - 1]) : QString();
}
