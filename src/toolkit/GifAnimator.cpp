#include "GifAnimator.h"

#include "Controls.h"

#include <QEvent>
#include <QFile>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QResource>
#include <QTimer>
#include <QWindow>

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace toolkit {

namespace {
// Used when a frame gives no delay of its own.
constexpr int kFallbackDelayMs = 100;

// The bytes of the animation: read in place when it is stored uncompressed
// among the resources, otherwise a copy.
QByteArray animationBytes(const QString& path)
{
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
        return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size());
    if (resource.isValid())
        return resource.uncompressedData();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads the frames of a GIF one after the other with giflib and composes
// them by the GIF89a rules on a canvas of the logical screen's size, which
// starts transparent. Each step touches only the frame's own rectangle. The
// canvas holds colour indices (a quarter of the memory) while every frame
// draws from the global colour table with one and the same transparent index,
// which then stands for "nothing drawn"; it holds colours from the first frame
// that does not.
class GifFrames {
public:
    explicit GifFrames(QByteArray bytes) : bytes_(std::move(bytes)) { restart(); }
    ~GifFrames() { close(); }
    GifFrames(const GifFrames&) = delete;
    GifFrames& operator=(const GifFrames&) = delete;

    /// Goes back before frame 0 with a transparent canvas; false when the
    /// file is not a GIF.
    bool restart()
    {
        close();
        offset_ = 0;
        int error = 0;
        gif_ = DGifOpen(this, &GifFrames::read, &error);
        if (!gif_)
            return false;
        fresh_ = true;
        disposal_ = DISPOSAL_UNSPECIFIED;
        return true;
    }

    /// Composes the next frame and returns the rectangle of the canvas that
    /// changed; nothing after the last frame or at a damaged one.
    std::optional<QRect> next()
    {
        if (!gif_)
            return std::nullopt;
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
        saved_ = control.DisposalMode == DISPOSE_PREVIOUS ? canvas_.copy(rect) : QImage();
        disposal_ = control.DisposalMode;
        lastRect_ = rect;
        delay_ = control.DelayTime * 10;

        // Indices past the colour table and the transparent one draw nothing.
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif_->SColorMap;
        std::array<QRgb, 256> colours{};
        for (int i = 0; map && i < std::min(map->ColorCount, 256); ++i)
            colours[static_cast<std::size_t>(i)] = qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue);
        if (control.TransparentColor >= 0 && control.TransparentColor < 256)
            colours[static_cast<std::size_t>(control.TransparentColor)] = 0;
        std::vector<GifPixelType> line(static_cast<std::size_t>(std::max(desc.Width, 0)));
        // Interlaced rows arrive in four passes.
        static constexpr int kPassStart[] = {0, 4, 2, 1};
        static constexpr int kPassStep[] = {8, 8, 4, 2};
        const int passes = desc.Interlace ? 4 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            const int first = desc.Interlace ? kPassStart[pass] : 0;
            const int step = desc.Interlace ? kPassStep[pass] : 1;
            for (int row = first; row < desc.Height; row += step) {
                if (DGifGetLine(gif_, line.data(), desc.Width) == GIF_ERROR)
                    return std::nullopt;
                if (blank_ >= 0)
                    putIndices(desc.Left, desc.Top + row, line, map ? map->ColorCount : 0);
                else
                    putLine(desc.Left, desc.Top + row, line, colours);
            }
        }
        return changed | rect;
    }

    /// The size of the logical screen, read from the header: known before
    /// any frame is composed; empty when the file is not a GIF.
    QSize screen() const { return gif_ ? QSize(gif_->SWidth, gif_->SHeight) : canvas_.size(); }
    const QImage& canvas() const { return canvas_; }
    /// The delay of the frame last composed, in milliseconds (0: none given).
    int delay() const { return delay_; }

private:
    static int read(GifFileType* gif, GifByteType* buffer, int length)
    {
        auto* self = static_cast<GifFrames*>(gif->UserData);
        const qsizetype count = std::min<qsizetype>(length, self->bytes_.size() - self->offset_);
        std::memcpy(buffer, self->bytes_.constData() + self->offset_, static_cast<std::size_t>(count));
        self->offset_ += count;
        return static_cast<int>(count);
    }

    void close()
    {
        if (gif_)
            DGifCloseFile(gif_, nullptr);
        gif_ = nullptr;
    }

    // Sets the canvas up for the frame just described: at the first frame of a
    // cycle a fresh one of the kind the frame allows, later a change to colours
    // when the frame does not fit an index canvas.
    void prepareCanvas(int transparent)
    {
        const bool fitsIndices = !gif_->Image.ColorMap && gif_->SColorMap && transparent >= 0 && transparent < 256
            && (fresh_ || transparent == blank_);
        const QSize screen(gif_->SWidth, gif_->SHeight);
        if (fresh_) {
            fresh_ = false;
            const QImage::Format format = fitsIndices ? QImage::Format_Indexed8 : QImage::Format_ARGB32_Premultiplied;
            if (canvas_.size() != screen || canvas_.format() != format)
                canvas_ = QImage(screen, format);
            if (fitsIndices) {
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
            canvas_ = canvas_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            if (!saved_.isNull())
                saved_ = saved_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            blank_ = -1;
        }
    }

    // One row of the frame on an index canvas; the transparent index and
    // indices past the colour table draw nothing.
    void putIndices(int left, int y, const std::vector<GifPixelType>& line, int colourCount)
    {
        if (y < 0 || y >= canvas_.height())
            return;
        const int from = std::max(0, -left);
        const int to = std::min(static_cast<int>(line.size()), canvas_.width() - left);
        const GifPixelType* indices = line.data() + from;
        uchar* pixels = canvas_.scanLine(y) + left + from;
        const int blank = blank_;
        for (int i = 0; i < to - from; ++i) {
            const int index = indices[i];
            // Every pixel is written (with itself where nothing is drawn), so
            // the compiler can handle many at once.
            pixels[i] = index != blank && index < colourCount ? uchar(index) : pixels[i];
        }
    }

    // One row of the frame, clipped to the canvas; transparent pixels keep what lies beneath.
    void putLine(int left, int y, const std::vector<GifPixelType>& line, const std::array<QRgb, 256>& colours)
    {
        if (y < 0 || y >= canvas_.height())
            return;
        auto* pixels = reinterpret_cast<QRgb*>(canvas_.scanLine(y));
        const int from = std::max(0, -left);
        const int to = std::min(static_cast<int>(line.size()), canvas_.width() - left);
        for (int i = from; i < to; ++i) {
            const QRgb colour = colours[line[static_cast<std::size_t>(i)]];
            if (qAlpha(colour))
                pixels[left + i] = colour;
        }
    }

    // Clears a rectangle of the canvas to "nothing drawn".
    void fill(const QRect& rect)
    {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            if (blank_ >= 0)
                std::memset(canvas_.scanLine(y) + rect.left(), blank_, static_cast<std::size_t>(rect.width()));
            else
                std::fill_n(reinterpret_cast<QRgb*>(canvas_.scanLine(y)) + rect.left(), rect.width(), 0u);
        }
    }

    void draw(const QRect& rect, const QImage& part)
    {
        const int bytes = canvas_.depth() / 8;
        for (int y = 0; y < part.height(); ++y)
            std::memcpy(canvas_.scanLine(rect.top() + y) + rect.left() * bytes, part.constScanLine(y),
                        static_cast<std::size_t>(part.width() * bytes));
    }

    QByteArray bytes_;
    qsizetype offset_ = 0;
    GifFileType* gif_ = nullptr;
    QImage canvas_;
    QImage saved_; // what a frame that restores the previous picture covered
    QRect lastRect_;
    int disposal_ = DISPOSAL_UNSPECIFIED;
    int delay_ = 0;
    bool fresh_ = true; // the next frame is the first of a cycle
    int blank_ = -1; // on an index canvas: the index of "nothing drawn"; -1 on a colour canvas
};

} // namespace

struct TJvGIFAnimator::Private {
    explicit Private(const QString& path) : frames(animationBytes(path)) {}

    // Frame 0 is composed when it is first needed (painted, asked for, or
    // stepped from), which is after the window is on screen: decoding the
    // largest frame does not hold up the start.
    void composeFirstFrame(TJvGIFAnimator* self)
    {
        if (std::exchange(firstPending, false))
            self->step();
    }

    // Our timer drives the decoder, one frame per step; after the last frame
    // the decoder starts again at frame 0.
    GifFrames frames;
    bool firstPending = true;
    int frameNumber = -1;
    int delay = kFallbackDelayMs;
    QTimer timer;
    // The window whose exposure pauses the animation, once it has one.
    QPointer<QWindow> window;
    bool mappedOnce = false;
    bool paused = false;
};

TJvGIFAnimator::TJvGIFAnimator(QWidget* parent, const QString& path, int left, int top)
    : QWidget(parent), d(std::make_unique<Private>(path))
{
    // The control takes the size of the animation's logical screen.
    const QSize screen = d->frames.screen();
    setGeometry(left, top, screen.width(), screen.height());

    // A single-shot timer, restarted after each step with the delay of the
    // frame now shown. It runs on the GUI thread, so steps wait while that
    // thread is busy, and it keeps going while the control is not on screen.
    d->timer.setSingleShot(true);
    d->timer.setTimerType(Qt::PreciseTimer);
    connect(&d->timer, &QTimer::timeout, this, [this] {
        d->composeFirstFrame(this);
        step();
        d->timer.start(d->delay);
    });
    // The first step comes as soon as the event loop runs, without a wait.
    d->timer.start(0);

    // The window is made when it is first shown: watch it from then on.
    window()->installEventFilter(this);
    if (QWindow* handle = window()->windowHandle())
        watchWindow(handle);

    PlaceDrawnControl(this);
}

TJvGIFAnimator::~TJvGIFAnimator() = default;

int TJvGIFAnimator::CurrentFrame() const
{
    d->composeFirstFrame(const_cast<TJvGIFAnimator*>(this));
    return d->frameNumber;
}

void TJvGIFAnimator::step()
{
    // Loop for ever, whatever loop count the file gives.
    std::optional<QRect> changed = d->frames.next();
    if (!changed) {
        if (!d->frames.restart() || !(changed = d->frames.next()))
            return; // not a readable animation: stay on the frame shown
        d->frameNumber = -1;
        changed = rect();
    }
    ++d->frameNumber;
    const int delay = d->frames.delay();
    d->delay = delay > 0 ? delay : kFallbackDelayMs;
    // Only the part that changed is painted again.
    update(*changed);
}

void TJvGIFAnimator::watchWindow(QWindow* handle)
{
    if (d->window == handle)
        return;
    if (d->window)
        d->window->removeEventFilter(this);
    d->window = handle;
    handle->installEventFilter(this);
    connect(handle, &QWindow::windowStateChanged, this, [this] { updatePause(); });
    updatePause();
}

void TJvGIFAnimator::updatePause()
{
    // Nothing of the window can be seen while it is unmapped or minimised:
    // the animation stands at the frame it showed and goes on from there.
    // Before the window is first mapped it runs, so the first step is not held.
    const QWindow* handle = d->window;
    const bool unseen =
        handle && handle->isVisible() && (!handle->isExposed() || (handle->windowStates() & Qt::WindowMinimized));
    if (unseen == d->paused)
        return;
    if (unseen && !d->mappedOnce)
        return;
    d->paused = unseen;
    if (unseen)
        d->timer.stop();
    else
        d->timer.start(d->delay);
}

bool TJvGIFAnimator::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window() && (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)) {
        if (QWindow* handle = window()->windowHandle())
            watchWindow(handle);
    } else if (watched == d->window && event->type() == QEvent::Expose) {
        if (d->window->isExposed())
            d->mappedOnce = true;
        updatePause();
    }
    return QWidget::eventFilter(watched, event);
}

void TJvGIFAnimator::paintEvent(QPaintEvent* event)
{
    d->composeFirstFrame(this);
    // At its own size from the top-left corner; transparent pixels leave the parent's colour.
    const QImage& canvas = d->frames.canvas();
    const QRect part = event->rect() & canvas.rect();
    QPainter painter(this);
    if (devicePixelRatioF() != 1) {
        // Scaled smoothly, never to a grid of enlarged pixels. The part is
        // turned with a margin of one pixel, so the smoothing at its edges
        // blends with the pixels beside it, as a whole paint would.
        const QRect source = part.adjusted(-1, -1, 1, 1) & canvas.rect();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(source.topLeft(), canvas.copy(source).convertToFormat(QImage::Format_ARGB32_Premultiplied));
        return;
    }
    if (canvas.format() != QImage::Format_Indexed8) {
        painter.drawImage(part.topLeft(), canvas, part);
        return;
    }
    // The painter would turn the whole index canvas into colours at each
    // frame, in a new picture of its size. Only the part to paint is turned,
    // a band of rows at a time through one small buffer.
    std::array<QRgb, 256> colours{};
    const QList<QRgb> table = canvas.colorTable();
    for (qsizetype i = 0; i < std::min<qsizetype>(table.size(), 256); ++i)
        colours[static_cast<std::size_t>(i)] = qPremultiply(table[i]);
    constexpr int kBandRows = 16;
    QImage band(part.width(), kBandRows, QImage::Format_ARGB32_Premultiplied);
    for (int top = part.top(); top <= part.bottom(); top += kBandRows) {
        const int rows = std::min(kBandRows, part.bottom() + 1 - top);
        for (int row = 0; row < rows; ++row) {
            const uchar* indices = canvas.constScanLine(top + row) + part.left();
            auto* pixels = reinterpret_cast<QRgb*>(band.scanLine(row));
            for (int x = 0; x < part.width(); ++x)
                pixels[x] = colours[indices[x]];
        }
        painter.drawImage(QPoint(part.left(), top), band, QRect(0, 0, part.width(), rows));
    }
}

} // namespace toolkit
