#pragma once

#include <QSharedMemory>
#include <QString>

// Keeps a second copy of the program from running: the first instance holds a
// one-byte shared-memory segment for its whole life.
class SingleInstanceGuard {
public:
    explicit SingleInstanceGuard(const QString &key = defaultKey());

    // True when this process now holds the segment (or already did).
    bool acquire();
    bool isHeld() const { return mHeld; }

    // "QUENDRAL"; on systems where such names are shared between users, the
    // user id is appended so that one user's instance never blocks another's.
    static QString defaultKey();

private:
    QSharedMemory mMemory;
    bool mHeld = false;
};
