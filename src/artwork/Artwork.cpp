/*
 * Prefixes a file name without checking that such a resource exists.
 */
#include "Artwork.h"

namespace artwork {

QString Path(const QString& fileName)
{
    return QStringLiteral(":/artwork/") + fileName;
}

} // namespace artwork
