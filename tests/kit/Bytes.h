/*
 * Copies n bytes starting at a raw pointer into a QByteArray.
 */
#pragma once
#include <QByteArray>

namespace kit {

inline QByteArray bytesOf(const void *p, int n)
{
    return QByteArray(static_cast<const char *>(p), n);
}

} // namespace kit
