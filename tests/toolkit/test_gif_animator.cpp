// The animation control shows frame 0 at once, steps on right after its first
// paint and then once per frame delay, loops for ever, stands still while it
// cannot be seen (hidden, covered, its window minimised) and goes on from
// there, and paints the frames composed over its parent's colour by each
// frame's disposal.

#include "GifWriter.h"
#include "toolkit/GifAnimator.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPaintEvent>
#include <QRegion>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <QtTest>

using toolkit::TJvGIFAnimator;

namespace {

const QString kStartAnimation = QStringLiteral(":/artwork/vorrel.gif");

// Steps the event loop until the animation shows another frame (or a few seconds pass).
int NextFrameShown(const TJvGIFAnimator& animator)
{
    const int from = animator.CurrentFrame();
    QElapsedTimer clock;
    clock.start();
    while (animator.CurrentFrame() == from && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return animator.CurrentFrame();
}

// Shows the window and waits for the first step, which comes with the event
// loop's first pass after the control's first paint.
void ShowUntilFirstStep(QWidget& window, const TJvGIFAnimator& animator)
{
    window.show();
    QElapsedTimer clock;
    clock.start();
    while (animator.CurrentFrame() == 0 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    QCOMPARE(animator.CurrentFrame(), 1);
}

// A parent whose green shows wherever a frame leaves the control uncovered.
struct GreenParent : QWidget {
    GreenParent()
    {
        resize(40, 40);
        QPalette green = palette();
        green.setColor(QPalette::Window, Qt::green);
        setPalette(green);
        setAutoFillBackground(true);
    }
};

// The control as the player sees it: painted over its parent.
QImage Shown(QWidget& parent, const TJvGIFAnimator& animator)
{
    return parent.grab(animator.geometry()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The parts of a widget painted since the log was last cleared.
struct PaintLog : QObject {
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

int NonWhitePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) != qRgb(255, 255, 255);
    return count;
}

} // namespace

class TestGifAnimator : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsFrameZeroAtItsPlaceAndSize()
    {
        QWidget parent;
        parent.resize(800, 700);
        TJvGIFAnimator animator(&parent, kStartAnimation, 168, 168);
        QCOMPARE(animator.CurrentFrame(), 0);
        QCOMPARE(animator.geometry(), QRect(168, 168, 400, 400));
        QCOMPARE(animator.parentWidget(), &parent);
        // Frame 0 of the start animation is an opaque white square.
        const QImage shown = Shown(parent, animator);
        QCOMPARE(shown.size(), QSize(400, 400));
        for (QPoint p : {QPoint(0, 0), QPoint(200, 200), QPoint(399, 399), QPoint(60, 360)})
            QCOMPARE(shown.pixel(p), qRgb(255, 255, 255));
    }

    // Frame 1 is left for the first step, which comes with the first pass of
    // the event loop after the control was first painted, without a wait.
    void firstStepComesRightAfterTheFirstPaint()
    {
        QWidget parent;
        parent.resize(400, 400);
        TJvGIFAnimator animator(&parent, kStartAnimation, 0, 0);
        struct FirstPaint : QObject {
            QElapsedTimer at;
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::Paint && !at.isValid())
                    at.start();
                return false;
            }
        } firstPaint;
        animator.installEventFilter(&firstPaint);
        QCoreApplication::processEvents();
        QTest::qWait(150);
        QVERIFY(!firstPaint.at.isValid());
        QCOMPARE(animator.CurrentFrame(), 0);

        ShowUntilFirstStep(parent, animator);
        QVERIFY(firstPaint.at.isValid());
        // No wait after that paint: well before a frame delay has passed.
        QVERIFY2(firstPaint.at.elapsed() < 100, qPrintable(QString::number(firstPaint.at.elapsed())));
    }

    void stepsAboutTenTimesASecond()
    {
        QWidget parent;
        TJvGIFAnimator animator(&parent, kStartAnimation, 0, 0);
        ShowUntilFirstStep(parent, animator);
        const int start = animator.CurrentFrame();
        QElapsedTimer clock;
        clock.start();
        QTest::qWait(1500);
        const double elapsed = static_cast<double>(clock.elapsed());
        const int steps = animator.CurrentFrame() - start;
        // Never faster than the 100 ms delay; on a busy machine it may lag behind.
        QVERIFY2(steps <= elapsed / 100.0 + 1.0, qPrintable(QString::number(steps)));
        QVERIFY2(steps >= elapsed / 100.0 / 2.0, qPrintable(QString::number(steps)));
    }

    void aBlockedGuiThreadHoldsTheAnimationWithoutCatchingUp()
    {
        QWidget parent;
        TJvGIFAnimator animator(&parent, kStartAnimation, 0, 0);
        ShowUntilFirstStep(parent, animator);
        const int before = NextFrameShown(animator);
        QThread::msleep(450); // as a sound that plays to its end would
        QCOMPARE(animator.CurrentFrame(), before);
        QCoreApplication::processEvents();
        QCOMPARE(animator.CurrentFrame(), before + 1);
    }

    void loopsFromTheLastFrameToFrameZero()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("three.gif");
        WriteGif(path, {4, 4}, {Filled({0, 0, 4, 4}, 0, 2), Filled({0, 0, 2, 2}, 1, 2), Filled({2, 2, 2, 2}, 2, 2)});
        QWidget parent;
        parent.resize(40, 40);
        TJvGIFAnimator animator(&parent, path, 0, 0);
        std::vector<int> seen{animator.CurrentFrame()};
        parent.show();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 3000 && seen.size() < 8) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            if (animator.CurrentFrame() != seen.back())
                seen.push_back(animator.CurrentFrame());
        }
        const std::vector<int> expected = {0, 1, 2, 0, 1, 2, 0, 1};
        QCOMPARE(seen, expected);
    }

    // Starting again at frame 0 clears the canvas: the whole control is
    // painted again, so nothing of the last cycle outside frame 0 stays on
    // screen.
    void loopingPaintsTheWholeControlAgain()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("corners.gif");
        // Frame 0 in the top-left corner, frame 1 in the bottom-right one,
        // each shown for half a second.
        WriteGif(path, {8, 8}, {Filled({0, 0, 2, 2}, 1, 50), Filled({4, 4, 4, 4}, 2, 50)});
        GreenParent parent;
        TJvGIFAnimator animator(&parent, path, 10, 10);
        PaintLog log;
        animator.installEventFilter(&log);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QTRY_COMPARE(animator.CurrentFrame(), 1);
        QTRY_VERIFY((QRegion(4, 4, 4, 4) - log.painted).isEmpty());

        log.painted = QRegion();
        QCOMPARE(NextFrameShown(animator), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!log.painted.isEmpty(), 300);
        QCOMPARE(animator.CurrentFrame(), 0);
        QVERIFY2((QRegion(animator.rect()) - log.painted).isEmpty(), "only frame 0's rectangle was painted");
        QCOMPARE(Shown(parent, animator).pixel(5, 5), qRgb(0, 255, 0));
    }

    // A frame that gives no delay shows for 100 ms, not for none.
    void aFrameWithoutADelayShowsForTheDefaultTime()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("nodelay.gif");
        WriteGif(path, {4, 4}, {Filled({0, 0, 4, 4}, 0, 0), Filled({0, 0, 2, 2}, 1, 0), Filled({2, 2, 2, 2}, 2, 500)});
        QWidget parent;
        parent.resize(40, 40);
        TJvGIFAnimator animator(&parent, path, 0, 0);
        ShowUntilFirstStep(parent, animator);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(NextFrameShown(animator), 2);
        // A timer never fires early, however busy the machine.
        QVERIFY2(clock.elapsed() >= 90, qPrintable(QString::number(clock.elapsed())));
    }

    // Hidden with its panel it stands still; shown again it goes on from the
    // frame it showed, not from frame 0.
    void standsStillWhileItsPanelIsHidden()
    {
        QWidget window;
        window.resize(600, 600);
        QWidget panel(&window);
        panel.setGeometry(0, 0, 580, 580);
        TJvGIFAnimator animator(&panel, kStartAnimation, 168, 168);
        ShowUntilFirstStep(window, animator);
        NextFrameShown(animator);
        panel.hide();
        const int hiddenAt = animator.CurrentFrame();
        QTest::qWait(500); // five frame delays
        QCOMPARE(animator.CurrentFrame(), hiddenAt);
        panel.show();
        QCOMPARE(NextFrameShown(animator), hiddenAt + 1);
    }

    // Covered by a control above it, it stands still until the cover goes.
    void standsStillWhileCovered()
    {
        QWidget window;
        window.resize(600, 600);
        TJvGIFAnimator animator(&window, kStartAnimation, 100, 100);
        QWidget cover(&window);
        cover.setAutoFillBackground(true); // opaque: nothing of the control shows through
        cover.setGeometry(50, 50, 500, 500);
        cover.hide();
        ShowUntilFirstStep(window, animator);
        cover.show();
        QCoreApplication::processEvents();
        NextFrameShown(animator); // a step already on its way
        const int coveredAt = animator.CurrentFrame();
        QTest::qWait(500);
        QCOMPARE(animator.CurrentFrame(), coveredAt);

        cover.move(560, 560); // half of it still covers nothing of the control
        QCOMPARE(NextFrameShown(animator), coveredAt + 1);
        cover.move(50, 50);
        QTest::qWait(300);
        const int coveredAgainAt = animator.CurrentFrame();
        QTest::qWait(500);
        QCOMPARE(animator.CurrentFrame(), coveredAgainAt);
        cover.hide();
        QCOMPARE(NextFrameShown(animator), coveredAgainAt + 1);
    }

    // Minimised, the window stays exposed here, as it does on Wayland with
    // the toolkit's own decorations: only its state tells that nothing of it
    // shows. A maximised window keeps that state beside the minimised one.
    // clang-format off
    void standsStillWhileMinimisedAndGoesOnFromTheFrameItShowed_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("from a normal window") << "normal";
        QTest::newRow("from a maximised window") << "maximised";
    }
    // clang-format on
    void standsStillWhileMinimisedAndGoesOnFromTheFrameItShowed()
    {
        QFETCH(QString, before);
        QWidget window;
        window.resize(600, 600);
        QWidget panel(&window);
        TJvGIFAnimator animator(&panel, kStartAnimation, 0, 0);
        if (before == QLatin1String("maximised"))
            window.showMaximized();
        else
            window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        NextFrameShown(animator);
        NextFrameShown(animator);

        window.showMinimized();
        QCoreApplication::processEvents();
        QVERIFY(window.windowHandle()->windowStates() & Qt::WindowMinimized);
        QVERIFY2(window.windowHandle()->isExposed(), "the minimised window was unexposed: its state goes untested");
        const int shown = animator.CurrentFrame();
        const int builtBefore = NonWhitePixels(Shown(panel, animator));
        QTest::qWait(500); // five frame delays
        QCOMPARE(animator.CurrentFrame(), shown);

        window.showNormal();
        QCOMPARE(NextFrameShown(animator), shown + 1);
        // The base fades in further; a restart would have shown the blank frame 0.
        QVERIFY(builtBefore > 0);
        QVERIFY(NonWhitePixels(Shown(panel, animator)) >= builtBefore);
    }

    // clang-format off
    void disposalDecidesWhatTheNextFrameDrawsOver_data()
    {
        QTest::addColumn<int>("disposal");
        QTest::addColumn<QRgb>("uncovered");
        QTest::newRow("leave in place") << int(DISPOSE_DO_NOT) << qRgb(255, 0, 0);
        QTest::newRow("restore background") << int(DISPOSE_BACKGROUND) << qRgb(0, 255, 0);
        QTest::newRow("restore previous") << int(DISPOSE_PREVIOUS) << qRgb(0, 255, 0);
    }
    // clang-format on

    void disposalDecidesWhatTheNextFrameDrawsOver()
    {
        QFETCH(int, disposal);
        QFETCH(QRgb, uncovered);
        QTemporaryDir dir;
        const QString path = dir.filePath("disposal.gif");
        // Frame 0: red over the whole screen; frame 1: blue in the top-left quarter.
        Frame first = Filled({0, 0, 8, 8}, 1, 2);
        first.disposal = disposal;
        WriteGif(path, {8, 8}, {first, Filled({0, 0, 4, 4}, 2, 200)});

        GreenParent parent;
        TJvGIFAnimator animator(&parent, path, 10, 10);
        QCOMPARE(Shown(parent, animator).pixel(6, 6), qRgb(255, 0, 0));
        ShowUntilFirstStep(parent, animator);
        const QImage shown = Shown(parent, animator);
        QCOMPARE(shown.pixel(1, 1), qRgb(0, 0, 255));
        QCOMPARE(shown.pixel(6, 6), uncovered);
    }

    void aFrameWithAnotherTransparentIndexDrawsThatIndexAndKeepsTheRest()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("two-transparents.gif");
        // Frame 0: red with a transparent left column. Frame 1 makes red (1)
        // its transparent index and draws white (255) as a colour.
        Frame first = Filled({0, 0, 8, 8}, 1, 2);
        for (int y = 0; y < 8; ++y)
            first.pixels[static_cast<std::size_t>(y * 8)] = 255;
        Frame second = Filled({4, 4, 4, 4}, 2, 200);
        second.transparent = 1;
        second.pixels[0] = 255;
        second.pixels[5] = 1;
        WriteGif(path, {8, 8}, {first, second});

        GreenParent parent;
        TJvGIFAnimator animator(&parent, path, 10, 10);
        ShowUntilFirstStep(parent, animator);
        const QImage shown = Shown(parent, animator);
        QCOMPARE(shown.pixel(0, 0), qRgb(0, 255, 0)); // nothing drawn there yet
        QCOMPARE(shown.pixel(4, 4), qRgb(255, 255, 255)); // index 255 is a colour now
        QCOMPARE(shown.pixel(5, 5), qRgb(255, 0, 0)); // transparent: frame 0 shows
        QCOMPARE(shown.pixel(6, 6), qRgb(0, 0, 255));
    }

    void transparentPixelsShowTheParentAndFramesBuildUp()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("layers.gif");
        // Frame 0: red on the left, transparent on the right; frame 1 adds a
        // blue square across the middle of the top and leaves the rest as it was.
        Frame first = Filled({0, 0, 8, 8}, 255, 2);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 4; ++x)
                first.pixels[static_cast<std::size_t>(y * 8 + x)] = 1;
        }
        Frame second = Filled({2, 0, 4, 4}, 2, 200);
        second.pixels[0] = 255; // a transparent pixel keeps the red beneath
        second.pixels[3] = 255; // and the parent's colour
        WriteGif(path, {8, 8}, {first, second});

        GreenParent parent;
        TJvGIFAnimator animator(&parent, path, 10, 10);
        QCOMPARE(animator.size(), QSize(8, 8));
        QImage shown = Shown(parent, animator);
        QCOMPARE(shown.pixel(1, 1), qRgb(255, 0, 0));
        QCOMPARE(shown.pixel(6, 6), qRgb(0, 255, 0));

        ShowUntilFirstStep(parent, animator);
        shown = Shown(parent, animator);
        QCOMPARE(shown.pixel(1, 1), qRgb(255, 0, 0));
        QCOMPARE(shown.pixel(2, 0), qRgb(255, 0, 0));
        QCOMPARE(shown.pixel(3, 0), qRgb(0, 0, 255));
        QCOMPARE(shown.pixel(5, 0), qRgb(0, 255, 0));
        QCOMPARE(shown.pixel(5, 1), qRgb(0, 0, 255));
        QCOMPARE(shown.pixel(6, 1), qRgb(0, 255, 0));
        QCOMPARE(shown.pixel(6, 6), qRgb(0, 255, 0));
    }

    // A repaint of part of the control (the rectangle a frame changed) must
    // show that part as a whole repaint does: the part's own rows and columns.
    void aPartPaintedOnItsOwnMatchesTheWhole_data()
    {
        QTest::addColumn<QRect>("part");
        // clang-format off
        QTest::newRow("inside one band of rows") << QRect(5, 3, 6, 9);
        QTest::newRow("across bands")            << QRect(7, 1, 20, 37);
        QTest::newRow("to the far edges")        << QRect(33, 20, 7, 20);
        // clang-format on
    }

    void aPartPaintedOnItsOwnMatchesTheWhole()
    {
        QFETCH(QRect, part);
        QTemporaryDir dir;
        const QString path = dir.filePath("pattern.gif");
        // Red, blue and white in a pattern that differs along rows and columns.
        Frame pattern = Filled({0, 0, 40, 40}, 0, 2);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x)
                pattern.pixels[static_cast<std::size_t>(y * 40 + x)] = GifPixelType((x + 2 * y) % 3);
        }
        WriteGif(path, {40, 40}, {pattern});

        GreenParent parent;
        parent.resize(60, 60);
        TJvGIFAnimator animator(&parent, path, 10, 10);
        const QImage whole = Shown(parent, animator);
        const QImage alone =
            parent.grab(part.translated(animator.pos())).toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(alone, whole.copy(part));
    }
};

QTEST_MAIN(TestGifAnimator)
#include "test_gif_animator.moc"
