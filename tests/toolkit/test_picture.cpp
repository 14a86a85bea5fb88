// Loading a picture file into a picture: the exception and message the player
// reads for every cause of failure, the picture shown before kept, no file
// left open, the file read again at every load as far as its pixels reach,
// and files in place of a picture that no read may wait for or hold whole.

#include "BmpWriter.h"
#include "HostileFiles.h"
#include "TestFiles.h"
#include "toolkit/BitmapReader.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Picture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <algorithm>
#include <climits>
#include <functional>
#include <optional>
#include <unistd.h>

using namespace bmpwriter;
using toolkit::TPicture;

namespace {

// Bitmap files, most of them broken in one chosen way, are written to a temporary working
// directory and loaded into a TPicture. The refuses rows pair each cause with an exception and
// message; this helper turns whatever the load throws into a class name and text to compare, and
// lets exceptions it does not list escape to fail the test. Each refused load follows a good one,
// so the kept image, change count and open descriptors can be checked. The last test rewrites and
// then removes one file between loads.
QString exceptionClass(const std::function<void()>& action, QString* message)
{
    try {
        action();
    } catch (const toolkit::EFOpenError& e) {
        *message = e.Message();
        return QStringLiteral("EFOpenError");
    } catch (const toolkit::EInvalidGraphic& e) {
        *message = e.Message();
        return QStringLiteral("EInvalidGraphic");
    } catch (const toolkit::EReadError& e) {
        *message = e.Message();
        return QStringLiteral("EReadError");
    } catch (const toolkit::EOSError& e) {
        *message = e.Message();
        return e.ErrorCode == ENOMEM ? QStringLiteral("EOSError") : QStringLiteral("EOSError with another code");
    }
    return QStringLiteral("no exception");
}

} // namespace

class TestPicture : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void refuses_data();
    void refuses();
    void readsTheFileAgainOnEveryLoad();
    void hostileFiles_data();
    void hostileFiles();
    void fileReadsAsItsBytes_data();
    void fileReadsAsItsBytes();

private:
    long baselineKb();

    QTemporaryDir dir_;
    long baselineKb_ = -1;
};

void TestPicture::initTestCase()
{
    QVERIFY(dir_.isValid());
    QVERIFY(QDir::setCurrent(dir_.path()));
}

// Runs after every test and data row, also one that stopped early. The observer set in
// readsTheFileAgainOnEveryLoad refers to a local list, so leaving it in place would let a later
// load write to a destroyed object.
void TestPicture::cleanup()
{
    toolkit::SetPictureLoadObserver({});
}

void TestPicture::refuses_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("make"); // "file", "none", "directory" or "unreadable"
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("exception");
    QTest::addColumn<QString>("message"); // %1: the working directory

    const QString invalid = QStringLiteral("Bitmap image is not valid");
    const QString readError = QStringLiteral("Stream read error");
    const QString bmp = QStringLiteral("broken.bmp");
    const QByteArray good = encode(plain24());

    QTest::newRow("missing file") << QStringLiteral("missing.bmp") << "none" << QByteArray() << "EFOpenError"
                                  << "Cannot open file \"%1/missing.bmp\". No such file or directory";
    QTest::newRow("directory") << QStringLiteral("folder.bmp") << "directory" << QByteArray() << "EFOpenError"
                               << "Cannot open file \"%1/folder.bmp\". Is a directory";
    QTest::newRow("no permission") << QStringLiteral("locked.bmp") << "unreadable" << good << "EFOpenError"
                                   << "Cannot open file \"%1/locked.bmp\". Permission denied";
    QTest::newRow("names match case") << QStringLiteral("Picture.bmp") << "none" << QByteArray() << "EFOpenError"
                                      << "Cannot open file \"%1/Picture.bmp\". No such file or directory";
    QTest::newRow("unknown extension") << QStringLiteral("picture.xyz") << "file" << good << "EInvalidGraphic"
                                       << "Unknown picture file extension (.xyz)";
    QTest::newRow("text file") << bmp << "file" << QByteArray("Dit is geen plaatje.\nEcht niet.\n") << "EInvalidGraphic"
                               << invalid;
    QTest::newRow("10 bytes") << bmp << "file" << good.left(10) << "EReadError" << readError;
    QTest::newRow("signature with the second byte wrong")
        << bmp << "file" << QByteArray(good).replace(1, 1, "A") << "EInvalidGraphic" << invalid;
    QTest::newRow("signature with the first byte wrong")
        << bmp << "file" << QByteArray(good).replace(0, 1, "C") << "EInvalidGraphic" << invalid;
    QTest::newRow("ends inside the information header")
        << bmp << "file" << good.left(30) << "EInvalidGraphic" << invalid;

    const auto row = [&](const char* title, const Bitmap& b, const QString& exception, const QString& message,
                         qsizetype keep = -1) {
        const QByteArray bytes = encode(b);
        QTest::newRow(title) << bmp << "file" << (keep < 0 ? bytes : bytes.left(keep)) << exception << message;
    };
    Bitmap b = plain24();
    b.planes = 2;
    row("two planes", b, "EInvalidGraphic", invalid);
    b = plain24();
    b.headerSize = 64;
    row("unknown header size", b, "EInvalidGraphic", invalid);
    b = plain24();
    b.width = 0;
    row("zero width", b, "EInvalidGraphic", invalid);
    b = plain24();
    b.height = 0;
    row("zero height", b, "EInvalidGraphic", invalid);
    b = plain24();
    b.compression = Rle8;
    row("RLE8 at 24 bpp", b, "EInvalidGraphic", invalid);
    b = plain24();
    b.bitCount = 7;
    row("7 bpp", b, "EInvalidGraphic", invalid);
    b = plain24();
    b.compression = 4; // JPEG inside
    row("JPEG compression", b, "EInvalidGraphic", invalid);

    b = Bitmap();
    b.bitCount = 8;
    b.colors.fill(kRed, 256);
    b.pixels = QByteArray(4, '\0');
    row("ends inside the colour table", b, "EReadError", readError, 14 + 40 + 255 * 4 + 2);
    b.colorsUsed = 2;
    row("ends inside a short colour table", b, "EReadError", readError, 14 + 40 + 7);
    b = Bitmap();
    b.bitCount = 16;
    b.compression = BitFields;
    b.masks = {0xf800, 0x07e0, 0x001f, 0};
    row("ends inside the masks", b, "EReadError", readError, 14 + 40 + 10);
    b.masks = {0xffffffff, 0x07e0, 0x001f, 0};
    row("a mask of all 32 bits", b, "EInvalidGraphic", invalid);

    const QString noMemory = QStringLiteral("System Error.  Code: %1.\nCannot allocate memory").arg(ENOMEM);
    b = plain24();
    b.width = 8193;
    b.height = 8192;
    row("more than 256 MiB", b, "EOSError", noMemory);
    b.width = 2049;
    b.height = 2048;
    row("one column past the picture bound", b, "EOSError", noMemory);
    b.width = INT_MAX;
    b.height = INT_MIN;
    row("largest dimensions", b, "EOSError", noMemory);
}

void TestPicture::refuses()
{
    QFETCH(QString, name);
    QFETCH(QString, make);
    QFETCH(QByteArray, file);
    QFETCH(QString, exception);
    QFETCH(QString, message);

    if (make == QLatin1String("file") || make == QLatin1String("unreadable"))
        QVERIFY(writeFile(name, file));
    if (make == QLatin1String("directory"))
        QVERIFY(QDir().mkpath(name));
    // Unreadable to everyone, root too: the capabilities that override file
    // permissions are given up for the load.
    std::optional<WithoutFilePermissionOverride> asEveryone;
    if (make == QLatin1String("unreadable")) {
        QVERIFY(QFile::setPermissions(name, QFileDevice::Permissions()));
        asEveryone.emplace();
        QVERIFY2(asEveryone->Given(), "cannot give up the capabilities that override file permissions");
    }

    // A picture already shown stays, and no repaint is asked for.
    QVERIFY(writeFile(QStringLiteral("shown.bmp"), encode(plain24())));
    TPicture picture;
    int changes = 0;
    picture.OnChange = [&] { ++changes; };
    picture.LoadFromFile("shown.bmp");
    const QImage shown = picture.Image();

    QString got;
    const qsizetype descriptors = OpenDescriptorCount();
    QCOMPARE(exceptionClass([&] { picture.LoadFromFile(name.toStdString()); }, &got), exception);
    QCOMPARE(got, QString(message).replace(QLatin1String("%1"), QDir::currentPath()));
    QCOMPARE(OpenDescriptorCount(), descriptors);
    QCOMPARE(picture.Image(), shown);
    QCOMPARE(changes, 1);
}

void TestPicture::readsTheFileAgainOnEveryLoad()
{
    QStringList loads;
    toolkit::SetPictureLoadObserver([&](const toolkit::AnsiString& name) { loads.append(QString::fromStdString(name)); });
    TPicture picture;
    int changes = 0;
    picture.OnChange = [&] {
        ++changes;
        // A failed comparison returns from the lambda only; the failure is recorded while the load
        // carries on.
        QCOMPARE(picture.Image().size(), QSize(3, 2)); // replaced before the owner hears of it
    };

    QVERIFY(writeFile(QStringLiteral("again.bmp"), encode(plain24())));
    picture.LoadFromFile("again.bmp");
    QCOMPARE(picture.Image().pixel(0, 0), kRed);
    QCOMPARE(changes, 1);

    Bitmap b = plain24();
    // Same name and size, other colours: the first row listed is the top one, so pixel (0, 0)
    // turns from red to yellow only if the file is read anew.
    b.pixels = packRows(24, stored({{bgr(kYellow), bgr(kGreen), bgr(kBlue)}, {bgr(kWhite), bgr(kBlack), bgr(kRed)}}));
    QVERIFY(writeFile(QStringLiteral("again.bmp"), encode(b)));
    picture.LoadFromFile("again.bmp");
    QCOMPARE(picture.Image().pixel(0, 0), kYellow);
    QCOMPARE(changes, 2);

    QVERIFY(QFile::remove(QStringLiteral("again.bmp")));
    QVERIFY_THROWS_EXCEPTION(toolkit::EFOpenError, picture.LoadFromFile("again.bmp"));
    // The failed third load is observed too, though it does not raise changes above 2.
    QCOMPARE(loads, QStringList({"again.bmp", "again.bmp", "again.bmp"}));
    QCOMPARE(changes, 2);
}

// A file in place of a picture that no read may wait for or hold whole is
// refused at once; a picture's size is checked from its header before its
// pixels are read, and only the bytes its pixels take are read. A report
// names the folder the game was in, also once that folder is removed or
// renamed. A link to a real picture still loads.
void TestPicture::hostileFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("outcome"); // %1: the working directory
    const qint64 bound = toolkit::BitmapLimits().maxFileBytes;
    const QString noMemory = QStringLiteral("EOSError: System Error.  Code: %1.\nCannot allocate memory").arg(ENOMEM);
    const QString denied = QStringLiteral("EFOpenError: Cannot open file \"%1/try0.bmp\". Permission denied");
    const QByteArray small = encode(plain24());
    Bitmap b = plain24();
    b.width = b.height = 20000;
    b.pixels.clear();
    const QByteArray huge = encode(b);
    b.width = b.height = 65535;
    const QByteArray largest = encode(b);
    // RLE8 pictures that hold nothing but their end: a file of a few bytes
    // that decodes whole, at the picture bound and one column past it.
    Bitmap rle;
    rle.bitCount = 8;
    rle.compression = Rle8;
    rle.colors = {kBlack};
    rle.colorsUsed = 1;
    rle.pixels = QByteArray("\x00\x01", 2);
    rle.width = rle.height = 2048;
    const QByteArray atPictureBound = encode(rle);
    rle.width = 2049;
    const QByteArray pastPictureBound = encode(rle);

    QTest::newRow("FIFO without a writer") << "fifo" << QByteArray() << qint64(0) << denied;
    QTest::newRow("link to /dev/zero") << "zero" << QByteArray() << qint64(0) << denied;
    QTest::newRow("over the bound") << "sparse" << small << bound + 1 << noMemory;
    QTest::newRow("1 GB, 65535 x 65535") << "sparse" << largest << (qint64(1) << 30) << noMemory;
    QTest::newRow("too large by its header") << "sparse" << huge << bound - 1 << noMemory;
    QTest::newRow("small picture, long file") << "sparse" << small << bound - 1 << "3 x 2";
    QTest::newRow("RLE8 at the picture bound") << "file" << atPictureBound << qint64(0) << "2048 x 2048";
    QTest::newRow("RLE8 past the picture bound") << "file" << pastPictureBound << qint64(0) << noMemory;
    QTest::newRow("link to a picture") << "link" << small << qint64(0) << "3 x 2";
    QTest::newRow("folder removed")
        << "removed" << small << qint64(0)
        << "EFOpenError: Cannot open file \"%1/gone/try0.bmp\". No such file or directory";
    QTest::newRow("folder renamed")
        << "renamed" << small << qint64(0)
        << "EFOpenError: Cannot open file \"%1/gone/missing.bmp\". No such file or directory";
}

// In a child process: loads try0.bmp (for "removed" and "renamed", first from
// the folder "gone" in `here`, which then goes) and tells what came of it.
static QString LoadHostile(const QString& kind, const QString& here)
{
    const bool moved = kind == QLatin1String("removed") || kind == QLatin1String("renamed");
    TPicture picture;
    QString message;
    // In the child: the game stands in the folder and has loaded from
    // it before the folder goes.
    if (moved) {
        if (!QDir::setCurrent("gone"))
            return QStringLiteral("(no folder)");
        picture.LoadFromFile("try0.bmp");
        const bool gone = kind == QLatin1String("removed") ? QDir(here + "/gone").removeRecursively()
                                                           : QDir(here).rename("gone", "elsewhere");
        if (!gone)
            return QStringLiteral("(folder stays)");
    }
    const QString name = kind == QLatin1String("renamed") ? "missing.bmp" : "try0.bmp";
    const QString thrown = exceptionClass([&] { picture.LoadFromFile(name.toStdString()); }, &message);
    if (thrown != QLatin1String("no exception"))
        return thrown + ": " + message;
    return QStringLiteral("%1 x %2").arg(picture.Image().width()).arg(picture.Image().height());
}

static bool MakeHostilePicture(const QString& kind, const QByteArray& bytes, qint64 size)
{
    QDir("gone").removeRecursively();
    QDir("elsewhere").removeRecursively();
    if (kind == QLatin1String("removed") || kind == QLatin1String("renamed"))
        return QDir().mkpath("gone") && writeFile(QStringLiteral("gone/try0.bmp"), bytes);
    return MakeHostileFile("try0.bmp", kind, bytes, size, "real.bmp");
}

// What loading a small picture from a folder that then goes takes in this
// build (the sanitizers' bookkeeping grows it), measured in this run: a
// hostile file may cost no more than that and its own picture.
long TestPicture::baselineKb()
{
    if (baselineKb_ < 0) {
        if (!MakeHostilePicture(QStringLiteral("removed"), encode(plain24()), 0))
            return -1;
        const QString here = QDir::currentPath();
        const BoundedCall call = RunBounded([&] { return LoadHostile(QStringLiteral("removed"), here); }, 10);
        QDir("gone").removeRecursively();
        if (!call.outcome.startsWith(QLatin1String("EFOpenError")))
            return -1;
        baselineKb_ = std::max(call.peakGrowthKb, 0L);
    }
    return baselineKb_;
}

void TestPicture::hostileFiles()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, size);
    QFETCH(QString, outcome);
    const long baseline = baselineKb();
    QVERIFY2(baseline >= 0, "the load of a small picture failed");
    QVERIFY(MakeHostilePicture(kind, bytes, size));
    const QString here = QDir::currentPath();
    const BoundedCall call = RunBounded([&] { return LoadHostile(kind, here); }, 10);
    QCOMPARE(call.outcome, QString(outcome).replace(QLatin1String("%1"), here));
    QVERIFY2(call.seconds < 5, qPrintable(QString::number(call.seconds)));
    // A picture that loads costs its own pixels.
    const QStringList size2 = call.outcome.split(QLatin1String(" x "));
    const long pictureKb = size2.size() == 2 ? size2[0].toLong() * size2[1].toLong() * 4 / 1024 : 0;
    QVERIFY2(call.peakGrowthKb < baseline + pictureKb + 4096,
             qPrintable(QStringLiteral("%1 kB, %2 kB for a small picture").arg(call.peakGrowthKb).arg(baseline)));
    QFile::remove("try0.bmp");
    QDir("gone").removeRecursively();
    QDir("elsewhere").removeRecursively();
}


// A picture read from its file, which stops where its pixels end, is the
// picture its bytes make in memory, for every layout of rows.
void TestPicture::fileReadsAsItsBytes_data()
{
    // Larger than the headers and a full colour table, so the pixels are
    // read after the headers.
    QList<QList<quint32>> rows;
    for (int y = 0; y < 12; ++y) {
        rows.append(QList<quint32>());
        for (int x = 0; x < 40; ++x)
            rows.back().append(quint32(x * 5 + y * 90) << (x % 3 * 8));
    }
    Bitmap wide;
    wide.width = 40;
    wide.height = 12;
    wide.pixels = packRows(24, rows);

    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("24 bpp, rows bottom-up") << encode(wide);
    Bitmap b = wide;
    b.height = -12;
    QTest::newRow("24 bpp, rows top-down") << encode(b);
    QTest::newRow("24 bpp, bytes after the pixels") << encode(wide) + QByteArray(2000, '\x55');
    QTest::newRow("24 bpp, cut inside a row") << encode(wide).left(54 + 1300);
    b = wide;
    b.pixelOffset = 54 + 1500;
    QTest::newRow("24 bpp, a gap before the pixels") << encode(b);
    b = Bitmap();
    b.width = 4;
    b.height = 2;
    b.bitCount = 8;
    b.compression = Rle8;
    b.colors = {kRed, kGreen, kBlue};
    b.colorsUsed = 3;
    // A long stream of short runs, most of them past the row's end.
    b.pixels = QByteArray(2000, '\0').replace(QByteArray(2, '\0'), QByteArray("\x01\x02", 2))
               + QByteArray("\x00\x02\x00\x00\x04\x01\x00\x00\x02\x02\x02\x00\x00\x01", 14);
    QTest::newRow("RLE8, a long stream") << encode(b);
}

void TestPicture::fileReadsAsItsBytes()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(writeFile(QStringLiteral("picture.bmp"), bytes));
    TPicture picture;
    picture.LoadFromFile("picture.bmp");
    QCOMPARE(picture.Image(), toolkit::ReadBitmap(bytes));
}


// Images need no window or screen, so a core application is enough.
QTEST_GUILESS_MAIN(TestPicture)
#include "test_picture.moc"
