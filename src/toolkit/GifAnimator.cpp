#include "GifAnimator.h"

#include "Controls.h"

#include <QMovie>
#include <QPainter>
#include <QTimer>

namespace toolkit {

namespace {
// Used when a frame gives no delay of its own.
constexpr int kFallbackDelayMs = 100;
} // namespace

struct TJvGIFAnimator::Private {
    explicit Private(const QString& path) : movie(path) {}

    // QMovie decodes and composes the frames by the GIF's disposal rules; it
    // keeps only the current composed frame (no cache), and its own timer is
    // never started: our timer drives it, one frame per step.
    QMovie movie;
    QTimer timer;
};

TJvGIFAnimator::TJvGIFAnimator(QWidget* parent, const QString& path, int left, int top)
    : QWidget(parent), d(std::make_unique<Private>(path))
{
    d->movie.setCacheMode(QMovie::CacheNone);
    d->movie.jumpToFrame(0);
    // The control takes the size of the animation's logical screen.
    setGeometry(left, top, d->movie.currentPixmap().width(), d->movie.currentPixmap().height());

    // A single-shot timer, restarted after each step with the delay of the
    // frame now shown. It runs on the GUI thread, so steps wait while that
    // thread is busy, and it keeps going while the control is not on screen.
    d->timer.setSingleShot(true);
    d->timer.setTimerType(Qt::PreciseTimer);
    connect(&d->timer, &QTimer::timeout, this, [this] {
        const int count = d->movie.frameCount();
        const bool atEnd = count > 0 && d->movie.currentFrameNumber() >= count - 1;
        // Loop for ever, whatever loop count the file gives.
        if (atEnd || !d->movie.jumpToNextFrame())
            d->movie.jumpToFrame(0);
        update();
        const int delay = d->movie.nextFrameDelay();
        d->timer.start(delay > 0 ? delay : kFallbackDelayMs);
    });
    // The first step comes as soon as the event loop runs, without a wait.
    d->timer.start(0);

    PlaceDrawnControl(this);
}

TJvGIFAnimator::~TJvGIFAnimator() = default;

int TJvGIFAnimator::CurrentFrame() const
{
    return d->movie.currentFrameNumber();
}

void TJvGIFAnimator::paintEvent(QPaintEvent*)
{
    // Unscaled from the top-left corner; transparent pixels leave the parent's colour.
    QPainter painter(this);
    painter.drawPixmap(0, 0, d->movie.currentPixmap());
}

} // namespace toolkit
