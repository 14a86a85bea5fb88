/*
 * Reduces the colours of many frames to one palette and turns colours into its indices. Count adds
 * pixels to a grid of colour cells, Build splits the occupied cells into boxes and averages each
 * into an entry, and Map dithers a colour and finds the entry nearest to its cell. The calls must
 * run in that order, because Build reads the sums and prepares the lookup table that Map fills.
 * Pure white bypasses the grid and goes straight to kWhite.
 */
#include "Palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace artgen {

namespace {

constexpr int kChosen = 254; // every index but the two whites

// Keeps the top `bits` bits of each channel and packs them with red highest. With 6 bits, (255,
// 128, 4) becomes 63, 32 and 1, which is cell 63 * 4096 + 32 * 64 + 1 = 260097.
int Cell(int r, int g, int b, int bits)
{
    const int shift = 8 - bits;
    return ((r >> shift) << (2 * bits)) | ((g >> shift) << bits) | (b >> shift);
}

// One occupied cell, with the mean of the colours really counted in it rather than the cell's
// middle.
struct Entry {
    std::array<double, 3> mean;
    std::uint64_t count;
};

// A group of cells that will share one palette colour. The count, axis and range are cached, so
// Measure must run again after the entries change.
struct Box {
    std::vector<Entry> entries;
    std::uint64_t count = 0;
    int axis = 0;
    double range = 0.0;

    void Measure()
    {
        count = 0;
        std::array<double, 3> low{255, 255, 255}, high{0, 0, 0};
        for (const Entry& e : entries) {
            count += e.count;
            for (int c = 0; c < 3; ++c) {
                low[c] = std::min(low[c], e.mean[c]);
                high[c] = std::max(high[c], e.mean[c]);
            }
        }
        // Starting below zero lets a box without any spread still get axis 0 and range 0.
        range = -1.0;
        for (int c = 0; c < 3; ++c) {
            if (high[c] - low[c] > range) {
                range = high[c] - low[c];
                axis = c;
            }
        }
    }
    // Boxes with many pixels and a wide spread of colour are split first.
    double Priority() const { return entries.size() < 2 ? -1.0 : range * range * std::sqrt(double(count)); }
};

// Weights each entry by its pixels: three pixels at 10 and one at 50 average to 20. The box must
// not be empty, as its count is the divisor.
QRgb Average(const Box& box)
{
    std::array<double, 3> sum{};
    for (const Entry& e : box.entries) {
        for (int c = 0; c < 3; ++c)
            sum[c] += e.mean[c] * static_cast<double>(e.count);
    }
    const auto channel = [&](int c) { return static_cast<int>(std::lround(sum[c] / static_cast<double>(box.count))); };
    return qRgb(channel(0), channel(1), channel(2));
}

// Bayer's 8 x 8 ordered-dither matrix.
constexpr std::array<int, 64> kBayer = {0,  32, 8,  40, 2,  34, 10, 42, 48, 16, 56, 24, 50, 18, 58, 26,
                                        12, 44, 4,  36, 14, 46, 6,  38, 60, 28, 52, 20, 62, 30, 54, 22,
                                        3,  35, 11, 43, 1,  33, 9,  41, 51, 19, 59, 27, 49, 17, 57, 25,
                                        15, 47, 7,  39, 13, 45, 5,  37, 63, 31, 55, 23, 61, 29, 53, 21};

constexpr double kDitherSpread = 10.0;

} // namespace

void AnimationPalette::Count(const QImage& frame)
{
    const QImage rgb = frame.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = row[x] | 0xff000000U;
            if (c == 0xffffffffU)
                continue; // white has its own entries
            const int cell = Cell(qRed(c), qGreen(c), qBlue(c), kBits);
            ++counts_[cell];
            sums_[3 * cell] += qRed(c);
            sums_[3 * cell + 1] += qGreen(c);
            sums_[3 * cell + 2] += qBlue(c);
        }
    }
}

void AnimationPalette::Build()
{
    std::vector<Box> boxes(1);
    for (int cell = 0; cell < kCells; ++cell) {
        const std::uint64_t n = counts_[cell];
        if (n == 0)
            continue;
        const double d = static_cast<double>(n);
        boxes[0].entries.push_back({{sums_[3 * cell] / d, sums_[3 * cell + 1] / d, sums_[3 * cell + 2] / d}, n});
    }
    boxes[0].Measure();
    // Frames that are entirely white count nothing; without this, Average would divide by zero.
    if (boxes[0].entries.empty())
        boxes.clear();
    while (static_cast<int>(boxes.size()) < kChosen) {
        auto widest = std::max_element(boxes.begin(), boxes.end(),
                                       [](const Box& a, const Box& b) { return a.Priority() < b.Priority(); });
        // A negative priority for the best box means that no box has two entries left to split.
        if (widest == boxes.end() || widest->Priority() < 0.0)
            break;
        // This refers into the vector, so its last use must come before the push_back below, which
        // may move the boxes.
        Box& box = *widest;
        const int axis = box.axis;
        std::sort(box.entries.begin(), box.entries.end(),
                  [axis](const Entry& a, const Entry& b) { return a.mean[axis] < b.mean[axis]; });
        // Split at the weighted median, keeping at least one entry on each side.
        std::uint64_t half = 0;
        // Counts {5, 1, 1, 1} split after the first entry, since 5 * 2 >= 8. Counts {1, 1, 1, 5}
        // run to the limit and split into three and one.
        std::size_t at = 1;
        for (; at < box.entries.size() - 1; ++at) {
            half += box.entries[at - 1].count;
            if (half * 2 >= box.count)
                break;
        }
        Box upper;
        upper.entries.assign(box.entries.begin() + static_cast<std::ptrdiff_t>(at), box.entries.end());
        box.entries.resize(at);
        box.Measure();
        upper.Measure();
        boxes.push_back(std::move(upper));
    }

    // The reserved entries are skipped below and so keep this white.
    colours_.assign(256, qRgb(255, 255, 255));
    int next = 0;
    for (const Box& box : boxes) {
        // Boxes 0 to 87 keep their number as index, box 88 moves to 89, and box 253 ends at 254.
        while (next == kWhite || next == kTransparent)
            ++next;
        colours_[next++] = Average(box);
    }
    // Unused entries (a picture with few colours) repeat black.
    for (; next < 256; ++next) {
        if (next != kWhite && next != kTransparent)
            colours_[next] = qRgb(0, 0, 0);
    }
    // -1 marks a cell whose nearest entry has not been looked up yet.
    nearest_.assign(kCells, -1);
}

std::uint8_t AnimationPalette::Map(QRgb colour, int x, int y)
{
    colour |= 0xff000000U;
    if (colour == 0xffffffffU)
        return kWhite;
    // The matrix values 0 to 63 give shifts from about -4.92 to +4.92, centred on zero so that
    // average brightness holds. All three channels move together, which avoids tinting.
    const double shift = ((kBayer[(y & 7) * 8 + (x & 7)] + 0.5) / 64.0 - 0.5) * kDitherSpread;
    const auto channel = [&](int v) { return std::clamp(static_cast<int>(std::lround(v + shift)), 0, 255); };
    const int r = channel(qRed(colour)), g = channel(qGreen(colour)), b = channel(qBlue(colour));
    const int cell = Cell(r, g, b, kBits);
    if (nearest_[cell] < 0) {
        // Nearest entry to the middle of the cell; white (kWhite) may win, the transparent index never.
        const int step = 1 << (8 - kBits);
        // A cell is 4 levels wide, so its middle is 2 above its start: 63 becomes 254. Using the
        // middle rather than the colour itself makes the cached answer independent of which pixel
        // asked first.
        const int cr = (cell >> (2 * kBits)) * step + step / 2;
        const int cg = ((cell >> kBits) & ((1 << kBits) - 1)) * step + step / 2;
        const int cb = (cell & ((1 << kBits) - 1)) * step + step / 2;
        int best = kWhite;
        long bestDistance = std::numeric_limits<long>::max();
        for (int i = 0; i < 256; ++i) {
            if (i == kTransparent)
                continue;
            const QRgb e = colours_[i];
            // Weighted as the eye sees: green counts most, blue least.
            const long d = 3L * (qRed(e) - cr) * (qRed(e) - cr) + 4L * (qGreen(e) - cg) * (qGreen(e) - cg)
                + 2L * (qBlue(e) - cb) * (qBlue(e) - cb);
            // On equal distance the lowest index wins, which keeps the result repeatable.
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        nearest_[cell] = static_cast<std::int16_t>(best);
    }
    return static_cast<std::uint8_t>(nearest_[cell]);
}

} // namespace artgen
