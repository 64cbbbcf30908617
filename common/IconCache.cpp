/*
 * Returns the icon for a path, building it on first request and reusing it afterwards.
 */
#include "common/IconCache.h"

#include <QHash>

QIcon IconCache::icon(const QString &path)
{
    static QHash<QString, QIcon> icons;
    auto it = icons.constFind(path);
    if (it == icons.constEnd())
        it = icons.insert(path, QIcon(path));
    return *it;
}
