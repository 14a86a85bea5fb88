#pragma once
// The start animation as the GIF writer takes it: an endlessly looping
// animation over one global palette, where every frame after the first
// stores only the box of pixels that changed; the unchanged pixels inside it
// are transparent, so each frame is left in place and drawn over the ones
// before it.

#include "Palette.h"
#include "formats/Gif.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <memory>
#include <vector>

namespace artgen {

class DeltaFrames {
public:
    /// `palette` must be built; white at its kWhite index is the background.
    DeltaFrames(QSize screen, AnimationPalette& palette);

    /// Adds the next frame, given as the whole picture it should leave on
    /// screen, shown for `delay` hundredths of a second.
    void AddFrame(const QImage& picture, int delay);

    /// Ends the file and returns all its bytes.
    QByteArray Finish();

private:
    QSize screen_;
    AnimationPalette& palette_;
    std::unique_ptr<formats::gif::Writer> writer_;
    std::vector<std::uint8_t> previous_; // indices on screen after the last frame
    bool first_ = true;
};

} // namespace artgen
