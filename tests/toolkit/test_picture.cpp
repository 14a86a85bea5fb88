// Loading a picture file into a picture: the exception and message the player
// reads for every cause of failure, the picture shown before kept, no file
// left open, and the file read again, in full, at every load.

#include "BmpWriter.h"
#include "TestFiles.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Picture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <climits>
#include <functional>
#include <unistd.h>

using namespace bmpwriter;
using toolkit::TPicture;

namespace {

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

private:
    QTemporaryDir dir_;
};

void TestPicture::initTestCase()
{
    QVERIFY(dir_.isValid());
    QVERIFY(QDir::setCurrent(dir_.path()));
}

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
    if (make == QLatin1String("unreadable")) {
        if (geteuid() == 0)
            QSKIP("root reads every file");
        QVERIFY(QFile::setPermissions(name, QFileDevice::Permissions()));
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
        QCOMPARE(picture.Image().size(), QSize(3, 2)); // replaced before the owner hears of it
    };

    QVERIFY(writeFile(QStringLiteral("again.bmp"), encode(plain24())));
    picture.LoadFromFile("again.bmp");
    QCOMPARE(picture.Image().pixel(0, 0), kRed);
    QCOMPARE(changes, 1);

    Bitmap b = plain24();
    b.pixels = packRows(24, stored({{bgr(kYellow), bgr(kGreen), bgr(kBlue)}, {bgr(kWhite), bgr(kBlack), bgr(kRed)}}));
    QVERIFY(writeFile(QStringLiteral("again.bmp"), encode(b)));
    picture.LoadFromFile("again.bmp");
    QCOMPARE(picture.Image().pixel(0, 0), kYellow);
    QCOMPARE(changes, 2);

    QVERIFY(QFile::remove(QStringLiteral("again.bmp")));
    QVERIFY_THROWS_EXCEPTION(toolkit::EFOpenError, picture.LoadFromFile("again.bmp"));
    QCOMPARE(loads, QStringList({"again.bmp", "again.bmp", "again.bmp"}));
    QCOMPARE(changes, 2);
}

QTEST_GUILESS_MAIN(TestPicture)
#include "test_picture.moc"
