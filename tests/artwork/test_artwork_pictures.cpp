// The game's pictures are complete 24-bit Windows bitmaps on a white ground,
// with their drawings where the window expects them; the released button files
// are the built-in pictures themselves, the pressed ones visibly pressed, and
// the ten stage pictures build the gallows up one part at a time.

#include "BmpFile.h"
#include "Signs.h"
#include "TestFiles.h"

#include <QDir>
#include <QImage>
#include <QtTest>

namespace {

// Reads picture files byte by byte through BmpFile and compares their headers, padding and pixels
// with fixed expectations. Pictures come from two directories: the built-in ones under kArtwork,
// the files the game loads under kPictures. A slot ending in _data fills a table, and Qt Test runs
// the slot of the same name once per row. Pixel() does no range check, so a test calls
// CheckBitmapFormat on a picture before it trusts that picture's pixels. That helper can only
// leave itself on failure, so its callers ask currentTestFailed() where more pixel work follows.
const QString kArtwork = PathFromEnvironment("VORREL_ARTWORK_DIR");
const QString kPictures = PathFromEnvironment("VORREL_DATA_DIR");

// QRgb is laid out as alpha, red, green, blue. Pixel() builds its result with qRgb, which sets
// alpha to 255, so the ff in front is needed for an exact QCOMPARE with kWhite. PixelsNear ignores
// alpha.
constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kCream = 0xffdbdac5;
constexpr QRgb kHeadingBrown = 0xff5f3708;
constexpr QRgb kTitleBrown = 0xff643a08;

// Every field of the two headers, the file length and the row padding.
void CheckBitmapFormat(const BmpFile& bmp, QSize size)
{
    // `ok` also means at least 54 bytes were read, so every header field below lies within the
    // data.
    QVERIFY(bmp.ok);
    QCOMPARE(bmp.bytes.left(2), QByteArray("BM"));
    QCOMPARE(bmp.Width(), size.width());
    QCOMPARE(bmp.Height(), size.height()); // positive: rows bottom-up
    // Rows are padded to a multiple of four bytes: a width of 170 gives 510 bytes and a stride of
    // 512, a width of 255 gives 765 and 768, and a width of 200 gives 600 with no padding.
    const int dataSize = bmp.Stride() * size.height();
    // Must pass before the padding and pixel reads below, which rely on the length. For 170 x 50
    // it is 54 + 512 * 50 = 25654 bytes.
    QCOMPARE(bmp.bytes.size(), 54 + dataSize);
    QCOMPARE(bmp.U32(2), static_cast<std::uint32_t>(bmp.bytes.size()));
    QCOMPARE(bmp.U32(6), 0u);
    // The pixels start right after the 14-byte file header and the 40-byte info header, with no
    // colour table between. BmpFile::Pixel has the same 54 built in.
    QCOMPARE(bmp.U32(10), 54u);
    QCOMPARE(bmp.U32(14), 40u);
    QCOMPARE(bmp.U16(26), std::uint16_t{1});
    QCOMPARE(bmp.U16(28), std::uint16_t{24});
    // Compression 0 means plain, uncompressed rows, which is what Pixel() assumes.
    QCOMPARE(bmp.U32(30), 0u);
    QCOMPARE(bmp.U32(34), static_cast<std::uint32_t>(dataSize));
    // Pixels per metre, across and then down; 2834 is about 72 per inch.
    QCOMPARE(bmp.I32(38), 2834);
    QCOMPARE(bmp.I32(42), 2834);
    QCOMPARE(bmp.U32(46), 0u);
    QCOMPARE(bmp.U32(50), 0u);
    // Counts rows in file order, which does not matter as each row is visited. With a width of 255
    // the inner loop checks bytes 765 to 767 of a row; with 200 it has nothing to do.
    for (int row = 0; row < size.height(); ++row) {
        for (int pad = size.width() * 3; pad < bmp.Stride(); ++pad)
            QCOMPARE(bmp.bytes.at(54 + row * bmp.Stride() + pad), '\0');
    }
    // Exactly white, with no tolerance, so no drawing may touch a corner.
    const int r = size.width() - 1, b = size.height() - 1;
    for (QPoint corner : {QPoint(0, 0), QPoint(r, 0), QPoint(0, b), QPoint(r, b)})
        QCOMPARE(bmp.Pixel(corner.x(), corner.y()), kWhite);
}

// How many pixels are close to `colour` (each channel within 24).
int PixelsNear(const BmpFile& bmp, QRgb colour)
{
    // For kHeadingBrown (95, 55, 8) this accepts red 71 to 119, green 31 to 79 and blue up to 32.
    // For kWhite it accepts channels from 231 up, which is looser than BmpFile::Drawn with its
    // limit of 240.
    int n = 0;
    for (int y = 0; y < bmp.Height(); ++y) {
        for (int x = 0; x < bmp.Width(); ++x) {
            const QRgb c = bmp.Pixel(x, y);
            n += (std::abs(qRed(c) - qRed(colour)) <= 24 && std::abs(qGreen(c) - qGreen(colour)) <= 24
                  && std::abs(qBlue(c) - qBlue(colour)) <= 24)
                ? 1
                : 0;
        }
    }
    return n;
}

// Averages red + green + blue over the drawn pixels only, so the white ground does not dilute the
// result and a larger drawing does not raise it by its size. A blank picture gives 0.
double MeanBrightnessOfDrawing(const BmpFile& bmp)
{
    double sum = 0.0;
    int n = 0;
    for (int y = 0; y < bmp.Height(); ++y) {
        for (int x = 0; x < bmp.Width(); ++x) {
            const QRgb c = bmp.Pixel(x, y);
            if (BmpFile::Drawn(c)) {
                sum += qRed(c) + qGreen(c) + qBlue(c);
                ++n;
            }
        }
    }
    return n ? sum / n : 0.0;
}

// Compares the four edges one by one. An empty QRect has left and top 0, right and bottom -1, so
// two empty boxes match, but so does a speck near the top left corner if the tolerance allows it.
bool Near(const QRect& a, const QRect& b, int tolerance)
{
    return std::abs(a.left() - b.left()) <= tolerance && std::abs(a.right() - b.right()) <= tolerance
        && std::abs(a.top() - b.top()) <= tolerance && std::abs(a.bottom() - b.bottom()) <= tolerance;
}

QString Describe(const QRect& r)
{
    return QString("x %1..%2, y %3..%4").arg(r.left()).arg(r.right()).arg(r.top()).arg(r.bottom());
}

// Takes both horizontal edges first, then both vertical ones, in the order Describe prints them.
// The edges are inclusive: Area(15, 188, 7, 129) is 174 wide and 123 high.
QRect Area(int left, int right, int top, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

// Keeps no data members: each test opens its own files, so the tests can run singly or in any
// order.
class TestArtworkPictures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // clang-format off
    void builtInPictures_data()
    {
        // The values of a row must follow the order of these columns, and the names and types must
        // match the QFETCH lines of the test.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("drawn"); // empty: blank
        QTest::addColumn<QRgb>("ink");
        QTest::newRow("try button") << "Image2" << QSize(200, 130) << Area(15, 188, 7, 129) << kCream;
        QTest::newRow("wrong letters heading") << "Image3" << QSize(200, 50) << Area(12, 188, 10, 39) << kHeadingBrown;
        QTest::newRow("quit button") << "Image4" << QSize(170, 50) << Area(16, 161, 1, 48) << kCream;
        QTest::newRow("new word button") << "Image1" << QSize(255, 50) << Area(7, 250, 1, 49) << kCream;
        QTest::newRow("play again button") << "Image5" << QSize(255, 50) << Area(7, 250, 1, 49) << kCream;
        // The ink plays no part in this row, as the test returns after the check for a blank
        // picture.
        QTest::newRow("stage") << "Image7" << QSize(400, 400) << QRect() << kWhite;
        QTest::newRow("letter field heading") << "Image11" << QSize(200, 30) << Area(5, 194, 3, 25) << kHeadingBrown;
        QTest::newRow("start button") << "Image6" << QSize(170, 50) << Area(16, 161, 1, 48) << kCream;
        QTest::newRow("level heading") << "Image8" << QSize(200, 50) << Area(6, 194, 9, 40) << kHeadingBrown;
        QTest::newRow("name heading") << "Image9" << QSize(200, 50) << Area(10, 189, 9, 40) << kHeadingBrown;
        QTest::newRow("title") << "Image10" << QSize(400, 200) << Area(37, 362, 24, 165) << kTitleBrown;
    }
    // clang-format on

    void builtInPictures()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(QRect, drawn);
        QFETCH(QRgb, ink);
        const BmpFile bmp(kArtwork + "/" + name + ".bmp");
        // A failed check inside returns from the helper only. Without the test for failure that
        // follows, the pixel loops would run on a file of the wrong size.
        CheckBitmapFormat(bmp, size);
        if (QTest::currentTestFailed())
            return;
        const QRect area = bmp.DrawnArea();
        // Each edge may be off by 3 pixels. For the blank picture this alone would let a few marks
        // near the top left corner through, hence the count over the whole picture below.
        QVERIFY2(Near(area, drawn, 3), qPrintable("drawn area " + Describe(area) + ", expected " + Describe(drawn)));
        if (drawn.isEmpty()) {
            QCOMPARE(PixelsNear(bmp, kWhite), size.width() * size.height());
            return;
        }
        // The letters are in their colour: cream paint or brown ink.
        QVERIFY2(PixelsNear(bmp, ink) > 150, qPrintable(QString::number(PixelsNear(bmp, ink))));
    }

    // clang-format off
    void highDensityVersions_data()
    {
        QTest::addColumn<QString>("name");
        for (int n = 1; n <= 11; ++n)
            QTest::newRow(qPrintable(QString("Image%1").arg(n))) << QString("Image%1").arg(n);
    }
    // clang-format on

    void highDensityVersions()
    {
        QFETCH(QString, name);
        const BmpFile normal(kArtwork + "/" + name + ".bmp");
        const BmpFile dense(kArtwork + "/" + name + "@2x.bmp");
        // The expected size comes from the normal picture, so a change to its size asks for a new
        // dense one too.
        CheckBitmapFormat(dense, QSize(normal.Width(), normal.Height()) * 2);
        if (QTest::currentTestFailed())
            return;
        // The same drawing, twice as large.
        const QRect expected = normal.DrawnArea().isEmpty()
            ? QRect()
            : QRect(normal.DrawnArea().topLeft() * 2, normal.DrawnArea().size() * 2);
        // The expected box doubles the position and the size, not the edges: columns 16 to 161 are
        // 146 wide and become 292 from column 32, ending at 323, since the last column turns into
        // two. The tolerance of 4 dense pixels equals 2 normal ones.
        QVERIFY2(Near(dense.DrawnArea(), expected, 4), qPrintable(Describe(dense.DrawnArea())));
    }

    // clang-format off
    void releasedButtonFilesAreTheBuiltInPictures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("builtIn");
        // Released() is used as a complete file name, while Control() is a bare name to which the
        // test adds ".bmp".
        for (const Sign& sign : kSigns)
            QTest::newRow(sign.label) << sign.Released() << sign.Control();
    }
    // clang-format on

    void releasedButtonFilesAreTheBuiltInPictures()
    {
        QFETCH(QString, file);
        QFETCH(QString, builtIn);
        const BmpFile released(kPictures + "/" + file);
        const BmpFile original(kArtwork + "/" + builtIn + ".bmp");
        // Needed before the comparison: two files that cannot be opened both have empty bytes and
        // would count as equal.
        QVERIFY(released.ok && original.ok);
        QVERIFY(released.bytes == original.bytes);
    }

    // clang-format off
    void pressedButtonFilesLookPressed_data()
    {
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QString>("released");
        for (const Sign& sign : kSigns)
            QTest::newRow(sign.label) << sign.Pressed() << sign.Released();
    }
    // clang-format on

    void pressedButtonFilesLookPressed()
    {
        QFETCH(QString, pressed);
        QFETCH(QString, released);
        const BmpFile down(kPictures + "/" + pressed);
        const BmpFile up(kPictures + "/" + released);
        CheckBitmapFormat(down, QSize(up.Width(), up.Height()));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(down.bytes != up.bytes);
        // Pushed in towards the lower right, and darker.
        const QRect a = up.DrawnArea();
        const QRect b = down.DrawnArea();
        // Only the left and top edges are compared. A drawing that already reaches the last row,
        // as the built-in try button does at row 129 of 130, has no room to move its bottom edge
        // down. With a left edge at 16, the pressed one must be at 17 to 19.
        QVERIFY2(b.left() - a.left() >= 1 && b.left() - a.left() <= 3, qPrintable(Describe(a) + " / " + Describe(b)));
        QVERIFY2(b.top() - a.top() >= 1 && b.top() - a.top() <= 3, qPrintable(Describe(a) + " / " + Describe(b)));
        QVERIFY(MeanBrightnessOfDrawing(down) < MeanBrightnessOfDrawing(up));
    }

    void stagePicturesBuildTheGallowsUp()
    {
        QRect previousArea;
        // Starting from 0 means that even the first stage must have something drawn.
        int previousCount = 0;
        for (int wrong = 0; wrong < 10; ++wrong) {
            const QString name = QString("try%1.bmp").arg(wrong);
            const BmpFile stage(kPictures + "/" + name);
            QVERIFY2(stage.ok, qPrintable(name));
            QCOMPARE(stage.Width(), 400);
            // Both heights are accepted; a file of 385 rows simply skips the loop over the rows
            // below the control.
            QVERIFY(stage.Height() == 400 || stage.Height() == 385);
            CheckBitmapFormat(stage, QSize(400, stage.Height()));
            if (QTest::currentTestFailed())
                return;
            // The stage control shows the top 385 rows only: below them, nothing.
            for (int y = 385; y < stage.Height(); ++y) {
                // Asks for exact white, where Drawn() would let channels from 240 up pass.
                for (int x = 0; x < 400; ++x)
                    QCOMPARE(stage.Pixel(x, y), kWhite);
            }
            const int count = stage.DrawnCount();
            QVERIFY2(count > previousCount, qPrintable(name));
            if (wrong > 0) {
                // Everything of the step before is still there.
                const BmpFile before(kPictures + QString("/try%1.bmp").arg(wrong - 1));
                // `before` passed the format check one round earlier, so its 385 rows are there.
                // Only being drawn is compared: a later part may repaint a pixel in another
                // colour, but not turn it back to near white.
                for (int y = 0; y < 385; ++y) {
                    for (int x = 0; x < 400; ++x) {
                        if (BmpFile::Drawn(before.Pixel(x, y)))
                            QVERIFY2(BmpFile::Drawn(stage.Pixel(x, y)),
                                     qPrintable(QString("%1 at %2,%3").arg(name).arg(x).arg(y)));
                    }
                }
            }
            // Updated only after the comparisons above. When the loop ends, previousArea holds the
            // last stage, which the check after it uses.
            previousCount = count;
            previousArea = stage.DrawnArea();
            if (wrong == 0) {
                // The base alone, low on the stage.
                QVERIFY2(previousArea.top() > 250, qPrintable(Describe(previousArea)));
            }
        }
        // Complete: from the beam at the top to the base at the bottom.
        QVERIFY2(previousArea.top() < 100 && previousArea.bottom() > 350, qPrintable(Describe(previousArea)));
    }

    void emptyStageAndNotice()
    {
        const BmpFile empty(kPictures + "/leeg.bmp");
        CheckBitmapFormat(empty, QSize(400, 400));
        QCOMPARE(PixelsNear(empty, kWhite), 400 * 400);
        // Tighter than the count above: that one takes channels down to 231 as white, while an
        // empty area needs 240 or more in each.
        QCOMPARE(empty.DrawnArea(), QRect());

        const BmpFile notice(kPictures + "/vorrel5.bmp");
        CheckBitmapFormat(notice, QSize(200, 130));
        QVERIFY(notice.DrawnCount() > 1000);
        QVERIFY(notice.bytes != BmpFile(kPictures + "/trybutton1.bmp").bytes);
    }

    void applicationIcon()
    {
        const BmpFile ico(kArtwork + "/MAINICON.ico"); // reads the bytes; the fields are the icon's own
        // The icon header takes 6 bytes and its single entry 16, which covers the reads up to
        // U32(18).
        QVERIFY(ico.bytes.size() > 22);
        const QByteArray& b = ico.bytes;
        QCOMPARE(ico.U16(0), std::uint16_t{0});
        QCOMPARE(ico.U16(2), std::uint16_t{1}); // an icon
        QCOMPARE(ico.U16(4), std::uint16_t{1}); // one picture
        QCOMPARE(static_cast<unsigned char>(b[6]), 32);
        QCOMPARE(static_cast<unsigned char>(b[7]), 32);
        QCOMPARE(static_cast<unsigned char>(b[8]), 16); // colours
        QCOMPARE(ico.U16(10), std::uint16_t{1});
        QCOMPARE(ico.U16(12), std::uint16_t{4});
        QCOMPARE(ico.U32(18), 22u);
        // A row of 32 pixels takes 16 bytes at 4 bits each and 4 bytes in the one-bit mask; both
        // are multiples of four, so neither has padding.
        constexpr int kColourRows = 32 * 16, kMaskRows = 32 * 4;
        QCOMPARE(ico.U32(14), static_cast<std::uint32_t>(40 + 16 * 4 + kColourRows + kMaskRows));
        // 766 bytes in all, of which the picture takes 744. The palette, colour and mask offsets
        // used below depend on this length.
        QCOMPARE(b.size(), 22 + 40 + 16 * 4 + kColourRows + kMaskRows);
        QCOMPARE(ico.U32(22), 40u);
        QCOMPARE(ico.I32(26), 32);
        QCOMPARE(ico.I32(30), 64); // colour rows and mask rows
        QCOMPARE(ico.U16(34), std::uint16_t{1});
        QCOMPARE(ico.U16(36), std::uint16_t{4});
        QCOMPARE(ico.U32(38), 0u);
        // The mask: some pixels show the desktop, most show the picture; those
        // that show the desktop hold colour 0 so nothing is drawn over it.
        const int colours = 22 + 40 + 16 * 4;
        // The colour rows start at byte 126 and the mask at 638. Both store their rows in the same
        // order, so one row number addresses matching pixels in the two.
        const int mask = colours + kColourRows;
        int clear = 0;
        for (int row = 0; row < 32; ++row) {
            for (int x = 0; x < 32; ++x) {
                // The leftmost pixel is the highest bit: x = 10 is in byte 1, shifted right by 5.
                const bool transparent = (static_cast<unsigned char>(b[mask + row * 4 + x / 8]) >> (7 - x % 8)) & 1;
                // Two pixels share a byte, the left one in the high half: x = 10 is byte 5 shifted
                // by 4, x = 11 the same byte unshifted.
                const int index = (static_cast<unsigned char>(b[colours + row * 16 + x / 2]) >> (x % 2 ? 0 : 4)) & 0x0f;
                if (transparent) {
                    ++clear;
                    QCOMPARE(index, 0);
                }
            }
        }
        QVERIFY2(clear > 32 && clear < 32 * 32 / 2, qPrintable(QString::number(clear)));
        // Qt's own reader must accept the file as well; a picture that fails to load has size 0 x
        // 0 and fails here.
        const QImage picture(kArtwork + "/MAINICON.ico");
        QCOMPARE(picture.size(), QSize(32, 32));
    }

    // clang-format off
    void desktopIcons_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {16, 32, 48, 64, 128, 256})
            QTest::newRow(qPrintable(QString("%1").arg(size))) << size;
    }
    // clang-format on

    void desktopIcons()
    {
        QFETCH(int, size);
        // Both %2 marks are filled by the one size, giving for example 48x48. VORREL_APP_ID has to
        // be a quoted string literal, as it is joined to its neighbours at compile time.
        const QImage icon(QString("%1/icons/hicolor/%2x%2/apps/" VORREL_APP_ID ".png").arg(kArtwork).arg(size));
        QCOMPARE(icon.size(), QSize(size, size));
        QVERIFY(icon.hasAlphaChannel());
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
        // A point in the middle, two thirds of the way down, must be fully opaque: (24, 32) in the
        // icon of 48.
        QCOMPARE(qAlpha(icon.pixel(size / 2, size * 2 / 3)), 255);
    }
};

// The moc output is included after this because the Q_OBJECT class is declared in a .cpp file, not
// in a header.
QTEST_MAIN(TestArtworkPictures)
#include "test_artwork_pictures.moc"
