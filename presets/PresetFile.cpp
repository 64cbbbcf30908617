#include "presets/PresetFile.h"

// Placeholder until the preset-file engine lands.
bool writeWholeFile(const QString &)
{
    return false;
}
