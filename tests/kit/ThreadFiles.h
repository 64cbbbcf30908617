#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace kit {

// Calls f(name, tid, text) for each thread of this process, with the text of
// its file `file` under /proc/self/task/<tid>/ (Linux; no call elsewhere).
template <class F>
void forEachThreadFile(const QString &file, F f)
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
        QFile data(tasks.filePath(tid + QLatin1Char('/') + file));
        if (!comm.open(QIODevice::ReadOnly) || !data.open(QIODevice::ReadOnly))
            continue;
        f(QString::fromUtf8(comm.readAll().trimmed()), tid, data.readAll());
    }
}

} // namespace kit
