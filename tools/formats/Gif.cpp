/*
 * Drives giflib's encoder so that its output collects in memory. The Writer constructor opens the
 * encoder and writes the screen part, addFrame() adds images in order, and finish() closes the
 * encoder and hands over the bytes. The first failure is kept in error_, which makes later
 * addFrame() calls stop at once and finish() return nothing. shrinkColourTable() works apart from
 * this, on the bytes of a finished file.
 */
#include "Gif.h"

#include <algorithm>
#include <utility>

namespace formats::gif {

namespace {

int OutputToBytes(GifFileType* gif, const GifByteType* data, int length)
{
    // UserData is the address of the Writer's bytes_, given to EGifOpen, so the Writer must stay
    // in place while the encoder is open. Returning the full length reports that everything was
    // taken.
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

} // namespace

Writer::Writer(const Screen& screen)
{
    int error = 0;
    gif_ = EGifOpen(&bytes_, OutputToBytes, &error);
    if (!gif_) {
        error_ = QStringLiteral("cannot start the GIF: %1").arg(QString::fromUtf8(GifErrorString(error)));
        return;
    }
    // Without this giflib writes the older "GIF87a" signature.
    EGifSetGifVersion(gif_, true);
    std::vector<GifColorType> colours = screen.colours;
    ColorMapObject* map = GifMakeMapObject(int(colours.size()), colours.data());
    // giflib makes no map unless the count is a power of two from 2 to 256. The encoder stays open
    // here and is closed by finish() or the destructor.
    if (!map) {
        error_ = QStringLiteral("a global colour table of %1 entries").arg(colours.size());
        return;
    }
    const bool described =
        check(EGifPutScreenDesc(gif_, screen.size.width(), screen.size.height(), 8, screen.background, map),
              "screen descriptor");
    GifFreeMapObject(map); // the encoder keeps a copy
    if (described && screen.loopForever) {
        static const char kApplication[] = "NETSCAPE2.0";
        const GifByteType loop[3] = {1, 0, 0}; // sub-block 1: the loop count, 0 meaning for ever
        // The blocks must follow in this order, and the chain stops at the first failure. 11 is
        // the length of the name without its terminating null.
        if (check(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE), "application extension")
            && check(EGifPutExtensionBlock(gif_, 11, kApplication), "application extension")
            && check(EGifPutExtensionBlock(gif_, 3, loop), "loop count"))
            check(EGifPutExtensionTrailer(gif_), "application extension");
    }
}

Writer::~Writer()
{
    // Still set only if finish() was not called. Closing may write through the callback, which
    // works because bytes_ outlives this body.
    if (gif_) {
        int error = 0;
        EGifCloseFile(gif_, &error);
    }
}

bool Writer::check(int result, const char* what)
{
    if (result == GIF_OK)
        return true;
    if (error_.isEmpty())
        error_ = QStringLiteral("GIF %1 failed: %2")
                     .arg(QLatin1String(what), QString::fromUtf8(GifErrorString(gif_->Error)));
    return false;
}

bool Writer::addFrame(const Frame& frame)
{
    // Also covers a constructor that failed to open the encoder, where gif_ is null.
    if (!error_.isEmpty())
        return false;
    GraphicsControlBlock control{};
    control.DisposalMode = frame.disposal;
    control.UserInputFlag = false;
    control.DelayTime = frame.delay;
    control.TransparentColor = frame.transparent;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    // The extension applies to the image after it, so it has to be written before the descriptor.
    if (!check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension), "graphic control extension"))
        return false;

    const QRect& r = frame.rect;
    std::vector<GifColorType> colours = frame.colours;
    ColorMapObject* local = colours.empty() ? nullptr : GifMakeMapObject(int(colours.size()), colours.data());
    const int described = EGifPutImageDesc(gif_, r.x(), r.y(), r.width(), r.height(), frame.interlaced, local);
    GifFreeMapObject(local); // the encoder keeps a copy
    // Checked only after the map is freed, so a failure does not leak it.
    if (!check(described, "image descriptor"))
        return false;
    // giflib writes rows in the order given: an interlaced image stores every
    // 8th row from row 0, every 8th from row 4, every 4th from row 2, then
    // every 2nd from row 1.
    using Pass = std::pair<int, int>; // first row, step
    // For 10 rows the interlaced order is 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9. A pass that
    // starts beyond the height writes nothing.
    const std::vector<Pass> passes =
        frame.interlaced ? std::vector<Pass>{{0, 8}, {4, 8}, {2, 4}, {1, 2}} : std::vector<Pass>{{0, 1}};
    std::vector<GifPixelType> line(static_cast<std::size_t>(r.width()));
    for (const auto& [first, step] : passes) {
        for (int y = first; y < r.height(); y += step) {
            // giflib masks the codes in the line it is given: a copy keeps the frame's.
            std::copy_n(frame.pixels.begin() + std::ptrdiff_t(y) * r.width(), r.width(), line.begin());
            if (!check(EGifPutLine(gif_, line.data(), r.width()), "image data"))
                return false;
        }
    }
    return true;
}

std::optional<QByteArray> Writer::finish()
{
    if (!gif_)
        return std::nullopt;
    int error = 0;
    const int closed = EGifCloseFile(gif_, &error);
    // Keeps the destructor from closing twice and makes a second finish() return nothing. No frame
    // may be added from here on.
    gif_ = nullptr;
    if (closed != GIF_OK && error_.isEmpty())
        error_ = QStringLiteral("cannot finish the GIF: %1").arg(QString::fromUtf8(GifErrorString(error)));
    if (!error_.isEmpty())
        return std::nullopt;
    return std::move(bytes_);
}

std::optional<QByteArray> encode(const Screen& screen, const std::vector<Frame>& frames, QString* error)
{
    Writer writer(screen);
    for (const Frame& frame : frames) {
        if (!writer.addFrame(frame))
            break;
    }
    // Runs even after a refused frame: it closes the encoder, and the kept error makes it return
    // nothing.
    std::optional<QByteArray> bytes = writer.finish();
    if (error)
        *error = writer.error();
    return bytes;
}

bool shrinkColourTable(QByteArray& bytes, int colourCount)
{
    constexpr int kTableStart = 13; // after the header and the logical screen descriptor
    constexpr int kFullTable = 3 * 256;
    // In byte 10 the top bit marks a global table and the low three bits give its size as 2 <<
    // bits, so 7 means 256.
    if (bytes.size() < kTableStart + kFullTable || (quint8(bytes[10]) & 0x87) != 0x87)
        return false; // no global table of 256 colours
    int sizeBits = 0;
    // 16 colours give 3, as 2 << 3 is 16; 20 stops at 32 and is refused below. 512 would match as
    // well, hence the separate upper limit.
    while ((2 << sizeBits) < colourCount)
        ++sizeBits;
    if ((2 << sizeBits) != colourCount || colourCount > 256)
        return false;
    bytes[10] = char((quint8(bytes[10]) & ~0x07) | sizeBits);
    // For 16 colours this drops 720 bytes from position 61, so the data after the table moves up
    // to follow the shorter one.
    bytes.remove(kTableStart + 3 * colourCount, 3 * (256 - colourCount));
    return true;
}

} // namespace formats::gif
