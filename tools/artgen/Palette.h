#pragma once
// One palette of 256 colours for a whole animation, chosen by median cut
// from the colours of all its frames, and the mapping of a colour to it.

#include <QImage>
#include <QRgb>

#include <cstdint>
#include <vector>

namespace artgen {

class AnimationPalette {
public:
    /// Two entries the GIF reserves, both white: the background, which also
    /// stands for every opaque white pixel, and the transparent index.
    static constexpr int kWhite = 88;
    static constexpr int kTransparent = 255;

    /// Counts the colours of one frame.
    void Count(const QImage& frame);

    /// Chooses the colours from everything counted. Call once, after counting.
    void Build();

    /// The 256 colours, in index order.
    const std::vector<QRgb>& Colours() const { return colours_; }

    /// The index for `colour` at pixel (x, y). A fixed ordered-dither pattern
    /// smooths gradients, and the same colour at the same place always gets
    /// the same index, so unchanged pixels stay unchanged between frames.
    /// Opaque pixels never get the transparent index.
    std::uint8_t Map(QRgb colour, int x, int y);

private:
    static constexpr int kBits = 6;
    static constexpr int kCells = 1 << (3 * kBits);

    std::vector<std::uint64_t> counts_ = std::vector<std::uint64_t>(kCells);
    std::vector<std::uint64_t> sums_ = std::vector<std::uint64_t>(3 * kCells);
    std::vector<QRgb> colours_;
    std::vector<std::int16_t> nearest_; // cell -> index, filled as cells are met
};

} // namespace artgen
