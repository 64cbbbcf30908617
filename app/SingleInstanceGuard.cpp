#include "app/SingleInstanceGuard.h"

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

SingleInstanceGuard::SingleInstanceGuard(const QString &key) : mMemory(key) {}

QString SingleInstanceGuard::defaultKey()
{
#if defined(Q_OS_UNIX)
    return QStringLiteral("QUENDRAL-%1").arg(static_cast<qulonglong>(::getuid()));
#else
    return QStringLiteral("QUENDRAL");
#endif
}

bool SingleInstanceGuard::acquire()
{
    if (mHeld)
        return true;
#if defined(Q_OS_UNIX)
    // A System V segment outlives a crashed owner. Attaching and detaching
    // removes it when nobody else is attached; a live instance keeps it.
    if (mMemory.attach())
        mMemory.detach();
#endif
    mHeld = mMemory.create(1, QSharedMemory::ReadWrite);
#if defined(Q_OS_UNIX)
    // With its key file gone from the temporary folder the attach above
    // fails, yet the file create() makes again can map to the dead owner's
    // segment. Now that the file exists, the same attach and detach clear it.
    if (!mHeld && mMemory.attach()) {
        mMemory.detach();
        mHeld = mMemory.create(1, QSharedMemory::ReadWrite);
    }
#endif
    return mHeld;
}
