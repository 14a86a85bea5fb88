#pragma once
// The application icon: a weathered board with a cream "V", hung from a nail
// by a yellow rope. Drawn as shapes, so every size comes from one design.

#include <QByteArray>
#include <QImage>

namespace artgen {

/// The icon at `size` x `size` pixels, with a transparent background.
QImage IconPicture(int size);

/// The 32 x 32, 16-colour icon file with its transparency mask.
QByteArray IconFile();

} // namespace artgen
