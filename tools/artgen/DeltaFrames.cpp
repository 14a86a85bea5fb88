/*
 * Turns whole pictures into palette indices and passes the GIF writer only the box that differs
 * from the picture before. The constructor copies the palette's colours into the writer, so the
 * palette has to be built first. AddFrame compares each picture with the indices kept from the
 * previous call, so frames must be added in playing order, and Finish comes last. A writer error
 * ends the program with exit code 1.
 */
#include "DeltaFrames.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace artgen {

namespace {

// A GIF that cannot be written must never reach the build.
[[noreturn]] void Fail(const QString& error)
{
    std::fprintf(stderr, "artgen: %s\n", qPrintable(error));
    std::exit(1);
}

formats::gif::Screen LoopingScreen(QSize size, const AnimationPalette& palette)
{
    formats::gif::Screen screen{size, {}, AnimationPalette::kWhite, true};
    for (QRgb c : palette.Colours())
        screen.colours.push_back({static_cast<GifByteType>(qRed(c)), static_cast<GifByteType>(qGreen(c)),
                                  static_cast<GifByteType>(qBlue(c))});
    return screen;
}

} // namespace

DeltaFrames::DeltaFrames(QSize screen, AnimationPalette& palette)
    : screen_(screen), palette_(palette),
      writer_(std::make_unique<formats::gif::Writer>(LoopingScreen(screen, palette)))
{
    if (!writer_->error().isEmpty())
        Fail(writer_->error());
}

void DeltaFrames::AddFrame(const QImage& picture, int delay)
{
    const int w = screen_.width();
    const int h = screen_.height();
    // The rows are read as four-byte QRgb values below, so other formats are converted first. The
    // picture must be at least as large as the screen.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    std::vector<std::uint8_t> now(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < w; ++x)
            now[static_cast<std::size_t>(y) * w + x] = palette_.Map(row[x], x, y);
    }

    // The box of changed pixels; the first frame covers the whole screen.
    int left = 0, top = 0, right = w - 1, bottom = h - 1;
    if (!first_) {
        // The box starts inside out, so the first changed pixel sets all four sides. Changes at
        // (5, 3) and (9, 7) give columns 5 to 9 and rows 3 to 7.
        left = w;
        top = h;
        right = -1;
        bottom = -1;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * w + x;
                if (now[i] != previous_[i]) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        if (right < 0) {
            // Nothing changed: one transparent pixel still makes a valid frame.
            left = right = top = bottom = 0;
        }
    }

    formats::gif::Frame frame{QRect(QPoint(left, top), QPoint(right, bottom)), {}, delay};
    frame.disposal = DISPOSE_DO_NOT;
    frame.transparent = AnimationPalette::kTransparent;
    frame.interlaced = true;
    frame.pixels.reserve(static_cast<std::size_t>(frame.rect.width()) * frame.rect.height());
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            // The first_ test must come first, as previous_ is still empty then.
            frame.pixels.push_back((!first_ && now[i] == previous_[i]) ? AnimationPalette::kTransparent : now[i]);
        }
    }
    if (!writer_->addFrame(frame))
        Fail(writer_->error());
    // Replaced only now, because the loops above still compare against the old indices.
    previous_ = std::move(now);
    first_ = false;
}

QByteArray DeltaFrames::Finish()
{
    std::optional<QByteArray> bytes = writer_->finish();
    if (!bytes)
        Fail(writer_->error());
    return *bytes;
}

} // namespace artgen
