#pragma once
#include <QObject>
#include <QString>

namespace kit {

// A named child that must exist: a missing one stops the test run.
template <class T>
T *child(const QObject *parent, const QString &name)
{
    T *c = parent->findChild<T *>(name);
    if (!c)
        qFatal("no child %s", qPrintable(name));
    return c;
}

} // namespace kit
