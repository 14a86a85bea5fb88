#include "GifAnimator.h"

#include "Controls.h"

#include <QEvent>
#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <cstring>

namespace toolkit {

namespace {
// Used when a frame gives no delay of its own.
constexpr int kFallbackDelayMs = 100;

// The smallest rectangle holding every pixel in which two images of one size
// and format differ; empty when they are equal.
QRect changedRect(const QImage& before, const QImage& after)
{
    if (before.size() != after.size() || before.format() != after.format() || before.depth() != 32)
        return after.rect();
    const int width = after.width();
    const auto rowBytes = static_cast<std::size_t>(width) * 4;
    int top = -1, bottom = -1, left = width, right = -1;
    for (int y = 0; y < after.height(); ++y) {
        const auto* a = reinterpret_cast<const quint32*>(before.constScanLine(y));
        const auto* b = reinterpret_cast<const quint32*>(after.constScanLine(y));
        if (std::memcmp(a, b, rowBytes) == 0)
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        int x = 0;
        while (x < left && a[x] == b[x])
            ++x;
        left = std::min(left, x);
        x = width - 1;
        while (x > right && a[x] == b[x])
            --x;
        right = std::max(right, x);
    }
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}
} // namespace

struct TJvGIFAnimator::Private {
    explicit Private(const QString& path) : path(path), reader(path) {}

    // Qt's GIF decoder composes the frames by the GIF's disposal rules and
    // keeps only the current composed frame; our timer drives it, one frame
    // per step, and a new reader starts the cycle again at frame 0.
    QString path;
    QImageReader reader;
    QImage frame;
    int frameNumber = -1;
    int delay = kFallbackDelayMs;
    QTimer timer;
    // The window whose exposure pauses the animation, once it has one.
    QPointer<QWindow> window;
    bool mappedOnce = false;
    bool paused = false;
};

TJvGIFAnimator::TJvGIFAnimator(QWidget* parent, const QString& resourcePath, int left, int top)
    : QWidget(parent), d(std::make_unique<Private>(resourcePath))
{
    step();
    // The control takes the size of the animation's logical screen.
    setGeometry(left, top, d->frame.width(), d->frame.height());

    // A single-shot timer, restarted after each step with the delay of the
    // frame now shown. It runs on the GUI thread, so steps wait while that
    // thread is busy, and it keeps going while the control is not on screen.
    d->timer.setSingleShot(true);
    d->timer.setTimerType(Qt::PreciseTimer);
    connect(&d->timer, &QTimer::timeout, this, [this] {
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
    return d->frameNumber;
}

void TJvGIFAnimator::step()
{
    QImage next;
    // Loop for ever, whatever loop count the file gives.
    if (!d->reader.read(&next)) {
        d->reader.setFileName(d->path);
        d->frameNumber = -1;
        if (!d->reader.read(&next))
            return; // not a readable animation: stay on the frame shown
    }
    ++d->frameNumber;
    const int delay = d->reader.nextImageDelay();
    d->delay = delay > 0 ? delay : kFallbackDelayMs;
    // Only the part that changed is painted again.
    const QRect changed = changedRect(d->frame, next);
    d->frame = std::move(next);
    if (!changed.isEmpty())
        update(changed);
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
    const bool unseen = handle && handle->isVisible()
        && (!handle->isExposed() || (handle->windowStates() & Qt::WindowMinimized));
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
    // Unscaled from the top-left corner; transparent pixels leave the parent's colour.
    QPainter painter(this);
    painter.drawImage(event->rect(), d->frame, event->rect());
}

} // namespace toolkit
