// Decoding a bitmap file: every kind a player may drop in decodes to the
// right pixels, also when Qt is handed a large picture in pieces. What a file
// that cannot be read gives the player is the picture's own test.

#include "BmpWriter.h"
#include "TestFiles.h"
#include "toolkit/BitmapReader.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Picture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <functional>
#include <unistd.h>

using namespace bmpwriter;
using toolkit::TPicture;

namespace {

// Builds bitmap files in memory and checks what the toolkit makes of them, in two ways. The
// decodes test writes each file into a temporary folder, loads it by name through TPicture and
// compares the size and a few chosen pixels with expected colours. The piecesMeet test hands
// noise-filled files straight to ReadBitmap and demands the same image whatever the piece size.
// The temporary folder becomes the current one before any test runs, so the plain file names used
// later land there.
constexpr QRgb kGrey = 0xff808080;

// A pixel to look at, counted from the top left of the decoded picture whatever the row order in
// the file, and the colour expected there within the tolerance of near().
struct Probe {
    int x;
    int y;
    QRgb color;
};
using Probes = QList<Probe>;

// Run-length codes as plain numbers: taking ints spares a cast for values above 127. Each is cut
// to its low byte.
QByteArray rle(std::initializer_list<int> codes)
{
    QByteArray bytes;
    for (int code : codes)
        bytes.append(char(code));
    return bytes;
}

// The picture of plain24() as seen, top row first. Several rows below store it in different
// layouts and must all give these pixels.
const Probes kPlain24Probes = {{0, 0, kRed},   {1, 0, kGreen}, {2, 0, kBlue},
                               {0, 1, kWhite}, {1, 1, kBlack}, {2, 1, kYellow}};

// Reproducible noise for pixel data and colour tables.
QByteArray noise(qsizetype length, quint32 seed)
{
    QByteArray bytes(length, '\0');
    for (char& byte : bytes) {
        // The unsigned product wraps at 32 bits, which is well defined. The top byte is used
        // because the low bits of such a generator repeat after a short period. Seed 1 becomes
        // 1015568748, whose top byte is 60.
        seed = seed * 1664525u + 1013904223u;
        byte = char(seed >> 24);
    }
    return bytes;
}

// Channels within 8 of each other: 5-bit channels widen to 248 or 255.
bool near(QRgb a, QRgb b)
{
    // Only the alpha of the first argument is checked, so the decoded pixel must be passed first;
    // it has to be fully opaque.
    return qAbs(qRed(a) - qRed(b)) <= 8 && qAbs(qGreen(a) - qGreen(b)) <= 8 && qAbs(qBlue(a) - qBlue(b)) <= 8
        && qAlpha(a) == 255;
}

} // namespace

// Lets a test column hold a probe list. The macro specialises a Qt template, so it has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Probes)

class TestBitmapReader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void decodes_data();
    void decodes();
    void piecesMeet_data();
    void piecesMeet();

private:
    // Lives as long as the test object and removes the folder with its files when destroyed.
    QTemporaryDir dir_;
};

void TestBitmapReader::initTestCase()
{
    QVERIFY(dir_.isValid());
    QVERIFY(QDir::setCurrent(dir_.path()));
}

// Each row gives a file name, its bytes, the expected size and the probes. Within a block the same
// Bitmap is changed step by step, so a row inherits what the rows before it set; moving one can
// change its file.
void TestBitmapReader::decodes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Probes>("probes");
    const QString name = QStringLiteral("picture.bmp");

    {
        Bitmap b;
        b.width = 3;
        b.height = 2;
        b.bitCount = 1;
        b.colors = {kBlue, kRed};
        // Rows are listed as the picture looks, top first: 1 0 1 is expected on top as red, blue,
        // red.
        b.pixels = packRows(1, stored({{1, 0, 1}, {0, 0, 1}}));
        QTest::newRow("1 bpp") << name << encode(b) << QSize(3, 2)
                               << Probes{{0, 0, kRed}, {1, 0, kBlue}, {2, 0, kRed}, {0, 1, kBlue}, {2, 1, kRed}};
        // The pixels stay as they were but the table shrinks to one colour, so index 0 turns green
        // and index 1 has no entry.
        b.colorsUsed = 1;
        b.colors = {kGreen};
        QTest::newRow("1 bpp, one colour used: index 1 is black")
            << name << encode(b) << QSize(3, 2) << Probes{{0, 0, kBlack}, {1, 0, kGreen}, {2, 1, kBlack}};
    }
    {
        Bitmap b;
        b.width = 3;
        b.height = 2;
        b.bitCount = 4;
        for (int i = 0; i < 16; ++i)
            b.colors.append(qRgb(i * 16, 255 - i * 16, i));
        b.pixels = packRows(4, stored({{2, 15, 7}, {0, 1, 2}}));
        QTest::newRow("4 bpp, odd width")
            << name << encode(b) << QSize(3, 2)
            << Probes{{0, 0, b.colors[2]}, {1, 0, b.colors[15]}, {2, 0, b.colors[7]}, {0, 1, b.colors[0]}};
    }
    {
        Bitmap b;
        b.width = 2;
        b.height = 2;
        b.bitCount = 8;
        b.colorsUsed = 2;
        b.colors = {kRed, kGreen};
        // Index 200 lies far past the two colours in the table.
        b.pixels = packRows(8, stored({{0, 1}, {200, 1}}));
        QTest::newRow("8 bpp, short colour table: index past it is black")
            << name << encode(b) << QSize(2, 2) << Probes{{0, 0, kRed}, {1, 0, kGreen}, {0, 1, kBlack}};
    }
    {
        Bitmap b;
        b.width = 3;
        b.height = 1;
        b.bitCount = 16;
        b.pixels = packRows(16, {{0x7c00, 0x03e0, 0x001f}});
        QTest::newRow("16 bpp, 5-5-5") << name << encode(b) << QSize(3, 1)
                                       << Probes{{0, 0, kRed}, {1, 0, kGreen}, {2, 0, kBlue}};
        b.compression = BitFields;
        // Green gets six bits here. Read as 5-5-5, the first pixel, 0xf800, would not be pure red.
        b.masks = {0xf800, 0x07e0, 0x001f, 0};
        b.pixels = packRows(16, {{0xf800, 0x07e0, 0xffff}});
        QTest::newRow("16 bpp, bit fields 5-6-5")
            << name << encode(b) << QSize(3, 1) << Probes{{0, 0, kRed}, {1, 0, kGreen}, {2, 0, kWhite}};
    }
    QTest::newRow("24 bpp, bottom-up") << name << encode(plain24()) << QSize(3, 2) << kPlain24Probes;
    {
        Bitmap b = plain24();
        // A negative height means the top row is stored first; the picture still measures 3 by 2.
        b.height = -2;
        b.pixels = packRows(
            24, stored({{bgr(kRed), bgr(kGreen), bgr(kBlue)}, {bgr(kWhite), bgr(kBlack), bgr(kYellow)}}, true));
        QTest::newRow("24 bpp, top-down") << name << encode(b) << QSize(3, 2) << kPlain24Probes;
    }
    QTest::newRow("capital extension") << QStringLiteral("PICTURE.BMP") << encode(plain24()) << QSize(3, 2)
                                       << kPlain24Probes;
    {
        Bitmap b;
        b.width = 2;
        b.height = 1;
        b.bitCount = 32;
        // The fourth bytes are 0 and 0x7f. Taken as alpha they would make the pixels transparent,
        // which near() rejects.
        b.pixels = packRows(32, {{0x00ff0000, 0x7f0000ff}});
        QTest::newRow("32 bpp, the fourth byte ignored")
            << name << encode(b) << QSize(2, 1) << Probes{{0, 0, kRed}, {1, 0, kBlue}};
        b.compression = BitFields;
        // The channels sit one byte higher than usual, so 0x0000ff00 means red; a reader that
        // ignored the masks would see green.
        b.masks = {0x0000ff00, 0x00ff0000, 0xff000000, 0};
        b.pixels = packRows(32, {{0x0000ff00, 0xff000000}});
        QTest::newRow("32 bpp, bit fields") << name << encode(b) << QSize(2, 1) << Probes{{0, 0, kRed}, {1, 0, kBlue}};
        b.header = Header::V5;
        // This time there is an alpha mask, and both pixels hold 0 under it, yet they must come
        // out opaque.
        b.masks = {0x0000ff00, 0x00ff0000, 0xff000000, 0x000000ff};
        b.pixels = packRows(32, {{0x0000ff00, 0x00ff0000}});
        QTest::newRow("V5 header, bit fields in the header, alpha ignored")
            << name << encode(b) << QSize(2, 1) << Probes{{0, 0, kRed}, {1, 0, kGreen}};
    }
    {
        Bitmap b = plain24();
        b.header = Header::V4;
        QTest::newRow("V4 header") << name << encode(b) << QSize(3, 2) << kPlain24Probes;
    }
    {
        Bitmap b;
        b.header = Header::Core;
        b.width = 2;
        b.height = 2;
        b.bitCount = 8;
        // A core header has no field for the number of colours, so the table is full. Index 255
        // shows that entries are stepped by 3 bytes: it starts at byte 765 of the table, not 1020.
        b.colors.fill(kGrey, 256);
        b.colors[1] = kYellow;
        b.colors[255] = kBlue;
        b.pixels = packRows(8, stored({{1, 255}, {0, 1}}));
        QTest::newRow("core header, 3-byte colours")
            << name << encode(b) << QSize(2, 2) << Probes{{0, 0, kYellow}, {1, 0, kBlue}, {0, 1, kGrey}};
        Bitmap c = plain24();
        c.header = Header::Core;
        QTest::newRow("core header, 24 bpp") << name << encode(c) << QSize(3, 2) << kPlain24Probes;
    }
    {
        Bitmap b = plain24();
        // The headers take 14 + 40 = 54 bytes; the pixels start 20 bytes later, so a reader that
        // assumed they follow at once would go wrong.
        b.pixelOffset = 54 + 20;
        QTest::newRow("pixels at the offset the header gives") << name << encode(b) << QSize(3, 2) << kPlain24Probes;
        // Keeping no more than 4000 bytes leaves nothing at the offset.
        b.pixelOffset = 4000;
        QTest::newRow("offset past the end: all black")
            << name << encode(b).left(4000) << QSize(3, 2) << Probes{{0, 0, kBlack}, {2, 1, kBlack}};
    }
    QTest::newRow("ends right after its headers: all black")
        << name << encode(plain24()).left(14 + 40) << QSize(3, 2) << Probes{{0, 0, kBlack}, {2, 1, kBlack}};
    {
        Bitmap b;
        b.bitCount = 8;
        b.colorsUsed = 2;
        b.colors = {kRed, kGreen};
        QTest::newRow("ends right after its colour table: all black")
            << name << encode(b) << QSize(1, 1) << Probes{{0, 0, kBlack}};
        // Exactly 16 MiB as 4-byte pixels; one column more is refused.
        b.width = 2048;
        // The file still holds no pixel bytes, so the limit is met by the header's width and
        // height alone, and the far corner must be black too.
        b.height = 2048;
        QTest::newRow("exactly the largest picture")
            << name << encode(b) << QSize(2048, 2048) << Probes{{0, 0, kBlack}, {2047, 2047, kBlack}};
    }
    {
        Bitmap b;
        b.width = 3;
        b.height = 3;
        // A row is 9 bytes plus 3 of padding, 36 for the picture. Cutting 19 leaves 17: the bottom
        // row and 5 bytes of the middle one. The pixel with only two of its three bytes must turn
        // black, not half coloured.
        b.pixels = packRows(24,
                            stored({{bgr(kRed), bgr(kRed), bgr(kRed)},
                                    {bgr(kGreen), bgr(kGreen), bgr(kGreen)},
                                    {bgr(kBlue), bgr(kBlue), bgr(kBlue)}}));
        // The bottom row, then one pixel and two thirds of the middle row.
        QTest::newRow("cut off in the pixels, bottom-up: the rest black")
            << name << encode(b).chopped(12 + 7) << QSize(3, 3)
            << Probes{{0, 2, kBlue}, {2, 2, kBlue}, {0, 1, kGreen}, {1, 1, kBlack}, {2, 1, kBlack}, {0, 0, kBlack}};
    }
    {
        Bitmap b;
        b.width = 4;
        b.height = -3;
        b.bitCount = 8;
        b.colorsUsed = 2;
        b.colors = {kRed, kGreen};
        // Four 1-byte pixels need no padding, so 6 of the 12 bytes remain: the top row and two
        // pixels of the next. Here the missing part is at the bottom.
        b.pixels = packRows(8, stored({{1, 1, 1, 1}, {0, 1, 0, 1}, {1, 1, 1, 1}}, true));
        QTest::newRow("cut off in the pixels, top-down")
            << name << encode(b).chopped(6) << QSize(4, 3)
            << Probes{{3, 0, kGreen}, {0, 1, kRed}, {1, 1, kGreen}, {2, 1, kBlack}, {0, 2, kBlack}};
    }
    {
        Bitmap b;
        b.width = 4;
        b.height = 3;
        b.bitCount = 8;
        b.compression = Rle8;
        b.colorsUsed = 4;
        b.colors = {kWhite, kRed, kGreen, kBlue};
        // The codes fill the picture from the bottom row up. Pixels no code touches must be black,
        // not colour 0, which is white here to tell the two apart.
        b.pixels = rle({3, 1, 0, 0, // a run of three, end of line
                        0, 3, 2, 3, 1, 0, 0, 0, // three literal pixels, padded; end of line
                        0, 2, 2, 0, 1, 2, // move right by two; one pixel
                        1, 9, // an index past the colour table
                        0, 1});
        QTest::newRow("RLE8") << name << encode(b) << QSize(4, 3)
                              << Probes{{0, 2, kRed},   {2, 2, kRed},   {3, 2, kBlack}, {0, 1, kGreen},
                                        {1, 1, kBlue},  {2, 1, kRed},   {3, 1, kBlack}, {0, 0, kBlack},
                                        {1, 0, kBlack}, {2, 0, kGreen}, {3, 0, kBlack}};
        // The same codes now fill from the top row down, so the expected rows are mirrored.
        b.height = -3;
        QTest::newRow("RLE8, top-down") << name << encode(b) << QSize(4, 3)
                                        << Probes{{0, 0, kRed}, {3, 0, kBlack}, {1, 1, kBlue}, {2, 2, kGreen}};
        b.height = 3;
        // The run promises three literals and the file ends after two: those two are kept and the
        // third stays black.
        b.pixels = rle({3, 1, 0, 0, 0, 3, 2, 3});
        QTest::newRow("RLE8, cut off in a literal run")
            << name << encode(b) << QSize(4, 3) << Probes{{2, 2, kRed}, {0, 1, kGreen}, {1, 1, kBlue}, {2, 1, kBlack}};
        // After the first pixel the position is column 1 of the bottom row; the move adds one to
        // each, so blue lands at (2, 1). Counted from the start of the row it would land at (1,
        // 1), which is probed as black.
        b.pixels = rle({1, 1, // one pixel
                        0, 2, 1, 1, // from the middle of the row: one right and one up
                        1, 3, // one pixel there
                        0, 1});
        QTest::newRow("RLE8, a move from the middle of a row")
            << name << encode(b) << QSize(4, 3)
            << Probes{{0, 2, kRed}, {1, 2, kBlack}, {0, 1, kBlack}, {1, 1, kBlack}, {2, 1, kBlue}, {3, 1, kBlack}};
    }
    {
        Bitmap b;
        b.width = 5;
        b.height = 3;
        b.bitCount = 4;
        b.compression = Rle4;
        for (int i = 0; i < 16; ++i)
            b.colors.append(qRgb(i * 17, 0, 255 - i * 17));
        // The high half of a byte is the left pixel, so the literals read 3 4 5 1 2 and the last
        // half byte is unused. Three bytes are odd, hence the padding zero.
        b.pixels = rle({5, 0x12, 0,    0, // 1 2 1 2 1, end of line
                        0, 5,    0x34, 0x51, 0x20, 0,    0, 0, // five literal pixels in three bytes, padded
                        0, 2,    3,    0,    2,    0x66, // move right by three; two pixels
                        0, 1});
        QTest::newRow("RLE4") << name << encode(b) << QSize(5, 3)
                              << Probes{{0, 2, b.colors[1]}, {1, 2, b.colors[2]}, {4, 2, b.colors[1]},
                                        {0, 1, b.colors[3]}, {2, 1, b.colors[5]}, {4, 1, b.colors[2]},
                                        {2, 0, kBlack},      {3, 0, b.colors[6]}, {4, 0, b.colors[6]}};
    }
}

void TestBitmapReader::decodes()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, file);
    QFETCH(QSize, size);
    QFETCH(Probes, probes);
    QVERIFY(writeFile(name, file));

    TPicture picture;
    // An exception that left the slot would not be reported as this row's failure with its
    // message.
    try {
        picture.LoadFromFile(name.toStdString());
    } catch (const toolkit::Exception& e) {
        QFAIL(qPrintable(e.Message()));
    }
    const QImage& image = picture.Image();
    // Has to come before the probes: a mismatch returns here, so no probe reads outside a picture
    // that is too small.
    QCOMPARE(image.size(), size);
    for (const Probe& probe : probes) {
        const QRgb got = image.pixel(probe.x, probe.y);
        if (!near(got, probe.color))
            QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is #%3, expected #%4")
                                 .arg(probe.x)
                                 .arg(probe.y)
                                 .arg(got, 8, 16, QLatin1Char('0'))
                                 .arg(probe.color, 8, 16, QLatin1Char('0'))));
    }
}

void TestBitmapReader::piecesMeet_data()
{
    QTest::addColumn<QByteArray>("file");

    struct Kind {
        const char* title;
        quint16 bitCount;
        quint32 compression;
        int width;
        int height;
        int cut; // bytes cut off the end
    };
    // Each cut ends inside a row, not between two. At 24 bpp a row takes 96 bytes, so cutting 100
    // removes the last row, then 3 bytes of padding and one byte of a pixel.
    const Kind kinds[] = {
        {"1 bpp", 1, Rgb, 77, 9, 0},
        {"1 bpp, cut off", 1, Rgb, 77, 9, 29},
        {"4 bpp", 4, Rgb, 37, 11, 0},
        {"8 bpp", 8, Rgb, 29, 13, 0},
        {"8 bpp, cut off", 8, Rgb, 29, 13, 45},
        {"16 bpp", 16, Rgb, 23, 7, 0},
        {"24 bpp", 24, Rgb, 31, 9, 0},
        {"24 bpp, cut off", 24, Rgb, 31, 9, 100},
        {"32 bpp, bit fields", 32, BitFields, 19, 10, 0},
    };
    // Raised before each use, so every table and pixel block gets noise of its own, the same in
    // every run.
    quint32 seed = 1;
    for (const Kind& kind : kinds) {
        for (bool topDown : {false, true}) {
            Bitmap b;
            b.width = kind.width;
            b.height = topDown ? -kind.height : kind.height;
            b.bitCount = kind.bitCount;
            b.compression = kind.compression;
            // Ten bits for each channel, red lowest: the fields cross byte borders and must be
            // narrowed to 8 bits.
            b.masks = {0x000003ff, 0x000ffc00, 0x3ff00000, 0};
            if (kind.bitCount <= 8) {
                // Four bytes for each colour, of which three are used: 8 bytes at 1 bpp, 1024 at 8
                // bpp.
                const QByteArray table = noise(4 << kind.bitCount, ++seed);
                for (int i = 0; i < (1 << kind.bitCount); ++i)
                    b.colors.append(qRgb(uchar(table[4 * i]), uchar(table[4 * i + 1]), uchar(table[4 * i + 2])));
            }
            // Rows are rounded up to whole 32-bit words: 77 pixels at 1 bpp need 10 bytes and take
            // 12.
            const int stride = (kind.width * kind.bitCount + 31) / 32 * 4;
            // The noise is used in file order as it is and fills the row padding too.
            b.pixels = noise(qsizetype(stride) * kind.height, ++seed);
            const QByteArray file = encode(b).chopped(kind.cut);
            QTest::addRow("%s%s", kind.title, topDown ? ", top-down" : "") << file;
        }
    }
}

// Large pictures reach Qt in pieces: pieces of any size give the picture
// that one piece gives.
void TestBitmapReader::piecesMeet()
{
    QFETCH(QByteArray, file);
    const QImage whole = toolkit::ReadBitmap(file);
    // All are below the 161 pixels of the smallest picture, 23 by 7, so none fits in one piece.
    // The first two are also smaller than the narrowest row, 19 pixels; 100 covers several rows of
    // the narrow pictures.
    for (qint64 tilePixels : {8, 13, 40, 100}) {
        toolkit::BitmapLimits limits;
        limits.tilePixels = tilePixels;
        // Compares whole images without tolerance, since both come from the same bytes and only
        // the splitting differs.
        if (toolkit::ReadBitmap(file, limits) != whole)
            QFAIL(qPrintable(QStringLiteral("pieces of %1 pixels give another picture").arg(tilePixels)));
    }
}

// QImage works without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TestBitmapReader)
#include "test_bitmap_reader.moc"
