#include "GifAnimator.h"

#include "Controls.h"
#include "GifFrames.h"
#include "Picture.h"

#include <QEvent>
#include <QFile>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QResource>
#include <QTimer>
#include <QWindow>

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

} // namespace

struct TJvGIFAnimator::Private {
    explicit Private(const QString& path) : frames(animationBytes(path)), firstPicture(PreparedPicture(path)) {}

    // Frame 0 is composed when it is first needed (painted, asked for, or
    // stepped from).
    void composeFirstFrame(TJvGIFAnimator* self)
    {
        if (std::exchange(firstPending, false)) {
            firstPicture = QImage();
            self->step();
        }
    }

    // Our timer drives the decoder, one frame per step; after the last frame
    // the decoder starts again at frame 0.
    GifFrames frames;
    // Frame 0 decoded when the program was built, if it was: shown until
    // the first step, so frame 0 is not decoded for the first paint.
    QImage firstPicture;
    bool firstPending = true;
    // No step before the control's first paint: frame 1 is decoded after
    // the frame that shows frame 0, not before it.
    bool painted = false;
    int frameNumber = -1;
    int delay = kFallbackDelayMs;
    // The first step comes without a wait.
    bool stepped = false;
    QTimer timer;
    // The window whose exposure pauses the animation, once it has one.
    QPointer<QWindow> window;
    // The siblings that covered the control when it last stood still for
    // them; their moves and hides may uncover it.
    std::vector<QPointer<QWidget>> covering;
};

TJvGIFAnimator::TJvGIFAnimator(QWidget* parent, const QString& path, int left, int top)
    : QWidget(parent), d(std::make_unique<Private>(path))
{
    // The control takes the size of the animation's logical screen.
    const QSize screen = d->frames.screen();
    setGeometry(left, top, screen.width(), screen.height());

    // A single-shot timer, restarted after each step with the delay of the
    // frame now shown. It runs on the GUI thread, so steps wait while that
    // thread is busy, and only while the control can be seen.
    d->timer.setSingleShot(true);
    d->timer.setTimerType(Qt::PreciseTimer);
    connect(&d->timer, &QTimer::timeout, this, [this] {
        if (!seen()) {
            updateRunning();
            return;
        }
        d->composeFirstFrame(this);
        step();
        d->stepped = true;
        d->timer.start(d->delay);
    });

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
    connect(handle, &QWindow::windowStateChanged, this, [this] { updateRunning(); });
    updateRunning();
}

bool TJvGIFAnimator::seen() const
{
    // Nothing of it can be seen while it or a parent is hidden, while the
    // window is unmapped or minimised, or while controls above it cover it.
    if (!isVisible())
        return false;
    const QWindow* handle = d->window;
    if (handle && (!handle->isExposed() || (handle->windowStates() & Qt::WindowMinimized)))
        return false;
    return !visibleRegion().isEmpty();
}

void TJvGIFAnimator::updateRunning()
{
    for (const QPointer<QWidget>& sibling : std::exchange(d->covering, {}))
        if (sibling)
            sibling->removeEventFilter(this);
    // It stands at the frame it shows and goes on from there, one delay later.
    if (d->painted && seen()) {
        if (!d->timer.isActive())
            d->timer.start(d->stepped ? d->delay : 0);
        return;
    }
    d->timer.stop();
    if (!isVisible() || !visibleRegion().isEmpty())
        return;
    // Covered: the controls above it (or above a parent) that overlap it may
    // move or hide.
    for (QWidget* level = this; !level->isWindow(); level = level->parentWidget()) {
        const QObjectList& siblings = level->parentWidget()->children();
        for (qsizetype i = siblings.indexOf(level) + 1; i < siblings.size(); ++i) {
            auto* above = qobject_cast<QWidget*>(siblings.at(i));
            if (above && !above->isWindow() && above->geometry().intersects(level->geometry())) {
                above->installEventFilter(this);
                d->covering.emplace_back(above);
            }
        }
    }
}

void TJvGIFAnimator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateRunning();
}

void TJvGIFAnimator::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    updateRunning();
}

bool TJvGIFAnimator::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window() && (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)) {
        if (QWindow* handle = window()->windowHandle())
            watchWindow(handle);
    } else if (watched == d->window && event->type() == QEvent::Expose) {
        updateRunning();
    } else if (watched != window()) {
        switch (event->type()) {
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            // After the sibling's change has taken effect.
            QTimer::singleShot(0, this, [this] { updateRunning(); });
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TJvGIFAnimator::paintEvent(QPaintEvent* event)
{
    if (!std::exchange(d->painted, true)) {
        // The first step comes as soon as the event loop runs again, after
        // this frame has gone to the screen, without a wait.
        updateRunning();
    }
    if (d->firstPending && !d->firstPicture.isNull() && devicePixelRatioF() == 1
        && d->firstPicture.size() == d->frames.screen()) {
        QPainter(this).drawImage(event->rect().topLeft(), d->firstPicture, event->rect());
        return;
    }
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
