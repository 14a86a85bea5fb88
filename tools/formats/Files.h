#pragma once
// Writing a finished file in one piece.

#include <QByteArray>
#include <QString>

namespace formats {

/// Writes `bytes` to `path`, replacing the file; false when it could not.
bool writeFile(const QString& path, const QByteArray& bytes);

} // namespace formats
