#pragma once

#include <QIcon>
#include <QString>

// Icons decoded once and shared. A QIcon made from a file decodes the image
// at once, and the same few images sit on hundreds of buttons. GUI thread only.
class IconCache {
public:
    static QIcon icon(const QString &path);
};
