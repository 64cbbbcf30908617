#pragma once
#include <QString>

// Writes the whole-device preset file; called by the receiver when a
// whole-device read completes. Returns false when the file was not written.
bool writeWholeFile(const QString &path);
