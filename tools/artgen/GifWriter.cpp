/*
 * Encodes a series of pictures as an endlessly looping GIF in memory, storing for each frame only
 * the pixels that differ from the one before. The constructor writes the header, AddFrame must
 * then be called in display order because it compares with the previous frame, and Finish
 * completes the stream and hands out the bytes. Output from giflib arrives through a callback that
 * appends to bytes_. Errors reported by the library end the program, so callers have no failure to
 * handle.
 */
#include "GifWriter.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace artgen {

namespace {

// UserData is the address of bytes_ given to EGifOpen, so the writer must stay at the same place
// in memory while the GIF is open. Returning the full length tells giflib that the write
// succeeded.
int OutputToBytes(GifFileType* gif, const GifByteType* data, int length)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

} // namespace

GifAnimationWriter::GifAnimationWriter(QSize screen, AnimationPalette& palette) : screen_(screen), palette_(palette)
{
    int error = 0;
    gif_ = EGifOpen(&bytes_, OutputToBytes, &error);
    if (!gif_) {
        std::fprintf(stderr, "artgen: cannot start the GIF: %s\n", GifErrorString(error));
        std::exit(1);
    }
    // Without this giflib writes the older "GIF87a" signature.
    EGifSetGifVersion(gif_, true);
    const std::vector<QRgb>& table = palette_.Colours();
    std::array<GifColorType, 256> colours{};
    for (int i = 0; i < 256; ++i)
        colours[i] = {static_cast<GifByteType>(qRed(table[i])), static_cast<GifByteType>(qGreen(table[i])),
                      static_cast<GifByteType>(qBlue(table[i]))};
    // giflib accepts only powers of two as map sizes, and the palette must supply all 256 entries.
    // The screen descriptor keeps its own copy, so the map can be freed right after.
    ColorMapObject* map = GifMakeMapObject(256, colours.data());
    Check(EGifPutScreenDesc(gif_, screen.width(), screen.height(), 8, AnimationPalette::kWhite, map),
          "screen descriptor");
    GifFreeMapObject(map);
    // Loop for ever.
    static const char kApplication[] = "NETSCAPE2.0";
    // The 1 marks the loop count; the other two bytes are the count, low byte first, and zero
    // means without end.
    const GifByteType loop[3] = {1, 0, 0};
    Check(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE), "application extension");
    Check(EGifPutExtensionBlock(gif_, 11, kApplication), "application extension");
    Check(EGifPutExtensionBlock(gif_, 3, loop), "loop count");
    Check(EGifPutExtensionTrailer(gif_), "application extension");
}

GifAnimationWriter::~GifAnimationWriter()
{
    // Finish sets gif_ to null, so this closes only a GIF that was never finished and nothing is
    // closed twice.
    if (gif_) {
        int error = 0;
        EGifCloseFile(gif_, &error);
    }
}

void GifAnimationWriter::Check(int result, const char* what)
{
    if (result != GIF_OK) {
        std::fprintf(stderr, "artgen: GIF %s failed: %s\n", what, GifErrorString(gif_->Error));
        std::exit(1);
    }
}

// The picture must be at least as large as the screen, and the delay is in hundredths of a second.
// Frames are compared by palette index, so a colour change that maps to the same index counts as
// no change.
void GifAnimationWriter::AddFrame(const QImage& picture, int delay)
{
    const int w = screen_.width();
    const int h = screen_.height();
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
        // The box starts inside out, so the first changed pixel sets all four sides and right
        // stays -1 if there is none. Changes at (10, 5) and (40, 20) give a box of 31 by 16.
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

    GraphicsControlBlock control{};
    // The earlier picture has to stay on screen, since transparent pixels rely on it showing
    // through.
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delay;
    control.TransparentColor = AnimationPalette::kTransparent;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    Check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension), "graphic control extension");

    const int fw = right - left + 1;
    const int fh = bottom - top + 1;
    Check(EGifPutImageDesc(gif_, left, top, fw, fh, true, nullptr), "image descriptor");
    // giflib writes rows in the order given: hand them over in the four passes of interlacing.
    std::vector<GifPixelType> line(static_cast<std::size_t>(fw));
    // For a box 10 rows high the passes send rows 0 and 8, then 4, then 2 and 6, then the odd
    // ones: each row once.
    static constexpr int kStart[4] = {0, 4, 2, 1};
    static constexpr int kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = kStart[pass]; y < fh; y += kStep[pass]) {
            for (int x = 0; x < fw; ++x) {
                const std::size_t i = static_cast<std::size_t>(top + y) * w + left + x;
                // Unchanged pixels inside the box become transparent, giving longer runs that
                // compress better. The test of first_ comes first because previous_ is still empty
                // then.
                line[x] = (!first_ && now[i] == previous_[i]) ? AnimationPalette::kTransparent : now[i];
            }
            Check(EGifPutLine(gif_, line.data(), fw), "image data");
        }
    }
    previous_ = std::move(now);
    first_ = false;
}

QByteArray GifAnimationWriter::Finish()
{
    int error = 0;
    // Closing writes the end of the stream through the callback, so bytes_ is complete only after
    // this call. No frame can be added afterwards.
    if (EGifCloseFile(gif_, &error) != GIF_OK) {
        gif_ = nullptr;
        std::fprintf(stderr, "artgen: cannot finish the GIF: %s\n", GifErrorString(error));
        std::exit(1);
    }
    gif_ = nullptr;
    return bytes_;
}

} // namespace artgen
