#pragma once
// Where the built-in artwork lives among the program's resources.

#include <QString>

namespace artwork {

/// The resource path of a built-in file, e.g. Path("Image2.bmp") is ":/artwork/Image2.bmp".
QString Path(const QString& fileName);

} // namespace artwork
