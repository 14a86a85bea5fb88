/*
 * Opens the path, emptying it, and succeeds only if write() accepts every byte.
 */
#include "Files.h"

#include <QFile>

namespace formats {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace formats
