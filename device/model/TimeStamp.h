#pragma once
#include <QString>

// The program's one clock format: local time as "yyyy/MM/dd-hh:mm:ss.zzz".
// Preset files carry it as their upload time; the log prefix wraps it.
QString timeStamp();
