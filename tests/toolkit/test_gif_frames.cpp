// The GIF decoder without a widget: each step composes one frame by its
// disposal and transparency, on a canvas of colour indices or of colours,
// reports the rectangle it changed and the frame's delay, and after the last
// frame starts again from a transparent canvas.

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

// A 6 x 6 animation of these frames.
QByteArray Six(const std::vector<Frame>& frames, int colourCount = 256)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("test.gif");
    WriteGif(path, {6, 6}, frames, colourCount);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// `index` over `rect`, with its transparent index (-1: none, which makes
// the canvas one of colours) and disposal.
Frame Made(QRect rect, GifPixelType index, int transparent = 255, int disposal = DISPOSE_DO_NOT)
{
    Frame frame = Filled(rect, index, 2);
    frame.transparent = transparent;
    frame.disposal = disposal;
    return frame;
}

// White inside (1, 1, 4, 4) with its diagonal in the transparent index 1 (red).
Frame WhiteWithTransparentDiagonal()
{
    Frame frame = Made({1, 1, 4, 4}, 0, 1);
    for (int i = 0; i < 4; ++i)
        frame.pixels[static_cast<std::size_t>(i * 4 + i)] = 1;
    return frame;
}

// Blue over the screen with its top row in index 5, past a table of four.
Frame BlueBelowIndicesPastTheTable(int transparent)
{
    Frame frame = Made({0, 0, 6, 6}, 2, transparent);
    for (int x = 0; x < 6; ++x)
        frame.pixels[static_cast<std::size_t>(x)] = 5;
    return frame;
}

// Blue over the screen with a red diagonal, every row another, its rows
// stored in the four passes of an interlaced image.
Frame InterlacedDiagonal()
{
    Frame frame = Made({0, 0, 6, 6}, 2);
    for (int i = 0; i < 6; ++i)
        frame.pixels[static_cast<std::size_t>(i * 6 + i)] = 1;
    frame.interlaced = true;
    return frame;
}

// The top half in index 1 of a table of its own, where 1 is blue.
Frame TopHalfInItsOwnColours()
{
    Frame frame = Made({0, 0, 6, 3}, 1);
    frame.colours = {{255, 255, 255}, {0, 0, 255}, {255, 0, 0}, {255, 255, 255}};
    return frame;
}

// The canvas as rows of letters: r red, b blue, w white, . nothing drawn,
// ? any other colour.
QStringList Letters(const GifFrames& frames)
{
    const QImage canvas = frames.canvas().convertToFormat(QImage::Format_ARGB32);
    QStringList rows;
    for (int y = 0; y < canvas.height(); ++y) {
        QString row;
        for (int x = 0; x < canvas.width(); ++x) {
            const QRgb pixel = canvas.pixel(x, y);
            row += pixel == kRed      ? 'r'
                : pixel == kBlue      ? 'b'
                : pixel == 0xffffffff ? 'w'
                : pixel == kNothing   ? '.'
                                      : '?';
        }
        rows << row;
    }
    return rows;
}

} // namespace

class TestGifFrames : public QObject {
    Q_OBJECT
private Q_SLOTS:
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

    // The picture after the last frame, on either kind of canvas: one of
    // colour indices (every frame from the global table with one transparent
    // index) or one of colours (a first frame without a transparent index, or
    // a change to colours when a frame has a table or a transparent index of
    // its own).
    // clang-format off
    void composesOnEitherCanvas_data()
    {
        QTest::addColumn<QByteArray>("gif");
        QTest::addColumn<QStringList>("picture");
        QTest::newRow("transparent pixels over colours")
            << Six({Made({0, 0, 6, 6}, 2, -1), WhiteWithTransparentDiagonal()})
            << QStringList{"bbbbbb",
                           "bbwwwb",
                           "bwbwwb",
                           "bwwbwb",
                           "bwwwbb",
                           "bbbbbb"};
        for (const int transparent : {255, -1}) {
            const QByteArray canvas = transparent < 0 ? "colours" : "indices";
            QTest::addRow("background restored to its last row and column, %s", canvas.constData())
                << Six({Made({1, 1, 4, 4}, 1, transparent, DISPOSE_BACKGROUND), Made({0, 0, 1, 1}, 2, transparent)})
                << QStringList{"b.....",
                               "......",
                               "......",
                               "......",
                               "......",
                               "......"};
            QTest::addRow("indices past the colour table draw nothing, %s", canvas.constData())
                << Six({Made({0, 0, 6, 6}, 1, transparent), BlueBelowIndicesPastTheTable(transparent)}, 4)
                << QStringList{"rrrrrr",
                               "bbbbbb",
                               "bbbbbb",
                               "bbbbbb",
                               "bbbbbb",
                               "bbbbbb"};
            QTest::addRow("interlaced rows in their places, %s", canvas.constData())
                << Six({Made({0, 0, 6, 6}, 0, transparent), InterlacedDiagonal()})
                << QStringList{"rbbbbb",
                               "brbbbb",
                               "bbrbbb",
                               "bbbrbb",
                               "bbbbrb",
                               "bbbbbr"};
        }
        QTest::newRow("a frame's own colour table")
            << Six({Made({0, 0, 6, 6}, 1), TopHalfInItsOwnColours()})
            << QStringList{"bbbbbb",
                           "bbbbbb",
                           "bbbbbb",
                           "rrrrrr",
                           "rrrrrr",
                           "rrrrrr"};
        // The picture a frame covered, kept on the index canvas, comes back
        // on the canvas of colours the next frame changes to.
        QTest::newRow("previous picture restored after a change to colours")
            << Six({Made({0, 0, 6, 6}, 1), Made({0, 0, 3, 3}, 2, 255, DISPOSE_PREVIOUS), Made({5, 5, 1, 1}, 0, 254)})
            << QStringList{"rrrrrr",
                           "rrrrrr",
                           "rrrrrr",
                           "rrrrrr",
                           "rrrrrr",
                           "rrrrrw"};
    }
    // clang-format on
    void composesOnEitherCanvas()
    {
        QFETCH(QByteArray, gif);
        QFETCH(QStringList, picture);
        GifFrames frames(gif);
        QVERIFY(frames.next());
        while (frames.next()) {}
        QCOMPARE(Letters(frames), picture);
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
