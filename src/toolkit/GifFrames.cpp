/*
 * Decodes a GIF held in memory with giflib, one image per next() call, onto a canvas that persists
 * between calls. next() first carries out what the previous frame asked for its rectangle, then
 * draws the new rows with putIndices() or putLine(), depending on whether the canvas holds colour
 * indices or colours; blank_ tells the drawing helpers which kind it is. restart() rewinds the
 * bytes, so a caller loops by calling it once next() returns nothing.
 */
#include "GifFrames.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace toolkit {

GifFrames::GifFrames(QByteArray bytes) : bytes_(std::move(bytes))
{
    restart();
}

GifFrames::~GifFrames()
{
    close();
}

bool GifFrames::restart()
{
    close();
    offset_ = 0;
    int error = 0;
    // giflib calls read() during this very call to parse the header, so offset_ must already be 0.
    gif_ = DGifOpen(this, &GifFrames::read, &error);
    if (!gif_)
        return false;
    // Only marks the canvas for clearing; prepareCanvas() does it once the next frame's descriptor
    // has been read.
    fresh_ = true;
    // Otherwise the last frame's disposal would be applied to the first frame of the new cycle.
    disposal_ = DISPOSAL_UNSPECIFIED;
    return true;
}

std::optional<QRect> GifFrames::next()
{
    if (!gif_)
        return std::nullopt;
    // These defaults hold for an image that has no graphics control extension before it.
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    for (;;) {
        GifRecordType record;
        if (DGifGetRecordType(gif_, &record) == GIF_ERROR)
            return std::nullopt;
        if (record == TERMINATE_RECORD_TYPE)
            return std::nullopt;
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif_, &code, &block) == GIF_ERROR)
                return std::nullopt;
            if (code == GRAPHICS_EXT_FUNC_CODE && block)
                DGifExtensionToGCB(block[0], block + 1, &control);
            // All sub-blocks have to be read, up to the null one that ends them, before giflib can
            // find the next record.
            while (block)
                if (DGifGetExtensionNext(gif_, &block) == GIF_ERROR)
                    return std::nullopt;
            continue;
        }
        if (record == IMAGE_DESC_RECORD_TYPE)
            break;
    }
    if (DGifGetImageDesc(gif_) == GIF_ERROR)
        return std::nullopt;
    // Comes before disposal, because fill() and draw() depend on the canvas kind and on saved_
    // having the same format.
    prepareCanvas(control.TransparentColor);

    // What the frame before asked to be done with its rectangle.
    QRect changed;
    if (disposal_ == DISPOSE_BACKGROUND) {
        fill(lastRect_);
        changed = lastRect_;
    } else if (disposal_ == DISPOSE_PREVIOUS && !saved_.isNull()) {
        draw(lastRect_, saved_);
        changed = lastRect_;
    }
    const GifImageDesc& desc = gif_->Image;
    const QRect rect = QRect(desc.Left, desc.Top, desc.Width, desc.Height) & canvas_.rect();
    // Copied after the previous frame's disposal and before any row is drawn, so it holds exactly
    // what this frame is about to cover.
    saved_ = control.DisposalMode == DISPOSE_PREVIOUS ? canvas_.copy(rect) : QImage();
    disposal_ = control.DisposalMode;
    lastRect_ = rect;
    // GIF delays count hundredths of a second: 5 becomes 50 ms.
    delay_ = control.DelayTime * 10;

    // Indices past the colour table and the transparent one draw nothing.
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif_->SColorMap;
    // Entries start with alpha 0, which putLine() skips, so indices without a colour need no test
    // of their own.
    std::array<QRgb, 256> colours{};
    for (int i = 0; map && i < std::min(map->ColorCount, 256); ++i)
        colours[static_cast<std::size_t>(i)] = qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue);
    // Must follow the table copy, as the transparent index usually has an ordinary colour there
    // too.
    if (control.TransparentColor >= 0 && control.TransparentColor < 256)
        colours[static_cast<std::size_t>(control.TransparentColor)] = 0;
    std::vector<GifPixelType> line(static_cast<std::size_t>(std::max(desc.Width, 0)));
    // Interlaced rows arrive in four passes.
    static constexpr int kPassStart[] = {0, 4, 2, 1};
    // With a height of 10 the passes bring rows 0 and 8, then 4, then 2 and 6, then 1, 3, 5, 7 and
    // 9.
    static constexpr int kPassStep[] = {8, 8, 4, 2};
    const int passes = desc.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int first = desc.Interlace ? kPassStart[pass] : 0;
        const int step = desc.Interlace ? kPassStep[pass] : 1;
        for (int row = first; row < desc.Height; row += step) {
            // Rows outside the canvas are decoded at full width too, since the compressed data can
            // only be read in sequence; clipping is left to the put methods.
            if (DGifGetLine(gif_, line.data(), desc.Width) == GIF_ERROR)
                return std::nullopt;
            if (blank_ >= 0)
                putIndices(desc.Left, desc.Top + row, line, map ? map->ColorCount : 0);
            else
                putLine(desc.Left, desc.Top + row, line, colours);
        }
    }
    // The union is the bounding rectangle of both areas, so it may include pixels between them
    // that did not change.
    return changed | rect;
}

QSize GifFrames::screen() const
{
    // Without an open GIF this falls back to the last canvas, which is empty if no frame was
    // composed.
    return gif_ ? QSize(gif_->SWidth, gif_->SHeight) : canvas_.size();
}

int GifFrames::read(GifFileType* gif, GifByteType* buffer, int length)
{
    auto* self = static_cast<GifFrames*>(gif->UserData);
    // Near the end giflib gets fewer bytes than it asked for, finally 0, and treats the shortfall
    // as a read error.
    const qsizetype count = std::min<qsizetype>(length, self->bytes_.size() - self->offset_);
    std::memcpy(buffer, self->bytes_.constData() + self->offset_, static_cast<std::size_t>(count));
    self->offset_ += count;
    return static_cast<int>(count);
}

void GifFrames::close()
{
    if (gif_)
        DGifCloseFile(gif_, nullptr);
    gif_ = nullptr;
}

// Sets the canvas up for the frame just described: at the first frame of a
// cycle a fresh one of the kind the frame allows, later a change to colours
// when the frame does not fit an index canvas.
void GifFrames::prepareCanvas(int transparent)
{
    // An index canvas needs one index to mean "nothing drawn", the same in each frame. If frame 0
    // has transparent index 5 and a later one has 7, the later one forces the change to colours.
    const bool fitsIndices = !gif_->Image.ColorMap && gif_->SColorMap && transparent >= 0 && transparent < 256
        && (fresh_ || transparent == blank_);
    const QSize screen(gif_->SWidth, gif_->SHeight);
    if (fresh_) {
        fresh_ = false;
        const QImage::Format format = fitsIndices ? QImage::Format_Indexed8 : QImage::Format_ARGB32_Premultiplied;
        if (canvas_.size() != screen || canvas_.format() != format)
            canvas_ = QImage(screen, format);
        if (fitsIndices) {
            // Filled to 256 entries because the transparent index may lie past the end of the
            // GIF's own table.
            QList<QRgb> table(256, qRgb(0, 0, 0));
            const ColorMapObject* map = gif_->SColorMap;
            for (int i = 0; i < std::min(map->ColorCount, 256); ++i)
                table[i] = qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue);
            table[transparent] = 0;
            canvas_.setColorTable(table);
            blank_ = transparent;
            canvas_.fill(uint(blank_));
        } else {
            blank_ = -1;
            canvas_.fill(Qt::transparent);
        }
    } else if (blank_ >= 0 && !fitsIndices) {
        // The blank index has colour 0 in the table, so undrawn pixels turn transparent. saved_ is
        // converted along with the canvas because draw() copies raw bytes between them.
        canvas_ = canvas_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (!saved_.isNull())
            saved_ = saved_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        blank_ = -1;
    }
}

// One row of the frame on an index canvas; the transparent index and
// indices past the colour table draw nothing.
void GifFrames::putIndices(int left, int y, const Line& line, int colourCount)
{
    if (y < 0 || y >= canvas_.height())
        return;
    // For left = -3, a line of 20 and a canvas 10 wide, from is 3 and to is 13, which lands on
    // pixels 0 to 9.
    const int from = std::max(0, -left);
    const int to = std::min(static_cast<int>(line.size()), canvas_.width() - left);
    const GifPixelType* indices = line.data() + from;
    uchar* pixels = canvas_.scanLine(y) + left + from;
    // A local copy, since writes through a uchar pointer could alias the member and force a reload
    // for each pixel.
    const int blank = blank_;
    for (int i = 0; i < to - from; ++i) {
        const int index = indices[i];
        // Every pixel is written (with itself where nothing is drawn), so
        // the compiler can handle many at once.
        pixels[i] = index != blank && index < colourCount ? uchar(index) : pixels[i];
    }
}

// One row of the frame, clipped to the canvas; transparent pixels keep what lies beneath.
void GifFrames::putLine(int left, int y, const Line& line, const std::array<QRgb, 256>& colours)
{
    if (y < 0 || y >= canvas_.height())
        return;
    auto* pixels = reinterpret_cast<QRgb*>(canvas_.scanLine(y));
    const int from = std::max(0, -left);
    const int to = std::min(static_cast<int>(line.size()), canvas_.width() - left);
    for (int i = from; i < to; ++i) {
        const QRgb colour = colours[line[static_cast<std::size_t>(i)]];
        // Colours here are either opaque or 0, so a plain store needs no blending and is already
        // premultiplied.
        if (qAlpha(colour))
            pixels[left + i] = colour;
    }
}

// Clears a rectangle of the canvas to "nothing drawn".
void GifFrames::fill(const QRect& rect)
{
    // An empty rectangle has its bottom above its top, so nothing is cleared.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        if (blank_ >= 0)
            std::memset(canvas_.scanLine(y) + rect.left(), blank_, static_cast<std::size_t>(rect.width()));
        else
            std::fill_n(reinterpret_cast<QRgb*>(canvas_.scanLine(y)) + rect.left(), rect.width(), 0u);
    }
}

void GifFrames::draw(const QRect& rect, const QImage& part)
{
    // 1 byte per pixel on an index canvas, 4 on a colour one; part must have the canvas's format.
    const int bytes = canvas_.depth() / 8;
    for (int y = 0; y < part.height(); ++y)
        std::memcpy(canvas_.scanLine(rect.top() + y) + rect.left() * bytes, part.constScanLine(y),
                    static_cast<std::size_t>(part.width() * bytes));
}

} // namespace toolkit
