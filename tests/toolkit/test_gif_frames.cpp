// The GIF decoder without a widget: each step composes one frame by its
// disposal and transparency, reports the rectangle it changed and the frame's
// delay, and after the last frame starts again from a transparent canvas.

#include "GifWriter.h"
#include "toolkit/GifFrames.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using toolkit::GifFrames;

namespace {

constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kBlue = 0xff0000ff;
constexpr QRgb kNothing = 0;

QByteArray Animation(const std::vector<Frame>& frames)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("test.gif");
    WriteGif(path, {8, 8}, frames);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Frame 0 red over the whole screen with the given disposal, then a blue
// quarter at the top left.
QByteArray RedThenBlue(int disposal)
{
    Frame red = Filled({0, 0, 8, 8}, 1, 2);
    red.disposal = disposal;
    return Animation({red, Filled({0, 0, 4, 4}, 2, 0)});
}

QRgb At(const GifFrames& frames, QPoint p)
{
    return frames.canvas().convertToFormat(QImage::Format_ARGB32).pixel(p);
}

} // namespace

class TestGifFrames : public QObject {
    Q_OBJECT
private slots:
    // clang-format off
    void composesEachFrame_data()
    {
        QTest::addColumn<QByteArray>("gif");
        QTest::addColumn<QList<QRect>>("changed");
        QTest::addColumn<QList<int>>("delays");
        QTest::addColumn<QRgb>("uncovered"); // at (6, 6) after the last frame
        QTest::newRow("left in place") << RedThenBlue(DISPOSE_DO_NOT)
            << QList<QRect>{{0, 0, 8, 8}, {0, 0, 4, 4}} << QList<int>{20, 0} << kRed;
        QTest::newRow("background restored") << RedThenBlue(DISPOSE_BACKGROUND)
            << QList<QRect>{{0, 0, 8, 8}, {0, 0, 8, 8}} << QList<int>{20, 0} << kNothing;
        QTest::newRow("previous restored") << RedThenBlue(DISPOSE_PREVIOUS)
            << QList<QRect>{{0, 0, 8, 8}, {0, 0, 8, 8}} << QList<int>{20, 0} << kNothing;
        QTest::newRow("clipped to the screen") << Animation({Filled({0, 0, 8, 8}, 255, 5), Filled({6, 6, 8, 8}, 1, 7)})
            << QList<QRect>{{0, 0, 8, 8}, {6, 6, 2, 2}} << QList<int>{50, 70} << kRed;
    }
    // clang-format on
    void composesEachFrame()
    {
        QFETCH(QByteArray, gif);
        QFETCH(QList<QRect>, changed);
        QFETCH(QList<int>, delays);
        QFETCH(QRgb, uncovered);
        GifFrames frames(gif);
        QCOMPARE(frames.screen(), QSize(8, 8));
        for (qsizetype i = 0; i < changed.size(); ++i) {
            QCOMPARE(frames.next(), std::optional<QRect>(changed[i]));
            QCOMPARE(frames.delay(), delays[i]);
        }
        QCOMPARE(At(frames, {6, 6}), uncovered);
        QCOMPARE(frames.next(), std::nullopt);

        // Again from a transparent canvas, not over the last frame.
        QVERIFY(frames.restart());
        QVERIFY(frames.next());
        GifFrames first(gif);
        first.next();
        QCOMPARE(frames.canvas().convertToFormat(QImage::Format_ARGB32),
                 first.canvas().convertToFormat(QImage::Format_ARGB32));
    }

    void bytesThatAreNoGifGiveNothing()
    {
        GifFrames frames(QByteArray("Dit is geen plaatje."));
        QVERIFY(!frames.restart());
        QCOMPARE(frames.next(), std::nullopt);
        QVERIFY(frames.screen().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestGifFrames)
#include "test_gif_frames.moc"
