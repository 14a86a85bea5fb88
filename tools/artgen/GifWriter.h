#pragma once
// Writes an endlessly looping GIF89a animation with one global palette.
// Every frame after the first stores only the box of pixels that changed; the
// unchanged pixels inside it are transparent, so each frame is left in place
// and drawn over the ones before it.

#include "Palette.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <memory>
#include <vector>

struct GifFileType;

namespace artgen {

class GifAnimationWriter {
public:
    /// `palette` must be built; white at its kWhite index is the background.
    GifAnimationWriter(QSize screen, AnimationPalette& palette);
    ~GifAnimationWriter();
    GifAnimationWriter(const GifAnimationWriter&) = delete;
    GifAnimationWriter& operator=(const GifAnimationWriter&) = delete;

    /// Adds the next frame, given as the whole picture it should leave on
    /// screen, shown for `delay` hundredths of a second.
    void AddFrame(const QImage& picture, int delay);

    /// Ends the file and returns all its bytes.
    QByteArray Finish();

private:
    void Check(int result, const char* what);

    QSize screen_;
    AnimationPalette& palette_;
    QByteArray bytes_;
    GifFileType* gif_ = nullptr;
    std::vector<std::uint8_t> previous_; // indices on screen after the last frame
    bool first_ = true;
};

} // namespace artgen
