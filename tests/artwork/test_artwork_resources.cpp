// The built-in artwork is embedded in the program: every picture, its @2x
// version, the icon and the start animation open from ":/artwork/" in a
// program that links the artwork library, with the same bytes the generator
// wrote, and Qt's readers take them.

#include "TestFiles.h"
#include "artwork/Artwork.h"
#include "toolkit/BitmapReader.h"
#include "toolkit/GifFrames.h"
#include "toolkit/Picture.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMovie>
#include <QResource>
#include <QtTest>

namespace {
const QString kArtwork = PathFromEnvironment("VORREL_ARTWORK_DIR");
}

class TestArtworkResources : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void embeddedFilesAreTheGeneratedOnes_data()
    {
        QTest::addColumn<QString>("name");
        for (int n = 1; n <= 11; ++n) {
            for (const char* suffix : {"", "@2x"}) {
                const QString name = QString("Image%1%2.bmp").arg(n).arg(suffix);
                QTest::newRow(qPrintable(name)) << name;
            }
        }
        for (const char* name : {"Image6.bmp.pixels", "Image8.bmp.pixels", "Image9.bmp.pixels", "Image10.bmp.pixels"})
            QTest::newRow(name) << name;
        QTest::newRow("icon") << "MAINICON.ico";
        QTest::newRow("animation") << "vorrel.gif";
        QTest::newRow("animation's first frame") << "vorrel.gif.pixels";
    }

    void embeddedFilesAreTheGeneratedOnes()
    {
        QFETCH(QString, name);
        QFile embedded(artwork::Path(name));
        QVERIFY2(embedded.open(QIODevice::ReadOnly), qPrintable(embedded.fileName()));
        QFile generated(kArtwork + "/" + name);
        QVERIFY(generated.open(QIODevice::ReadOnly));
        QVERIFY(embedded.readAll() == generated.readAll());
    }

    // What the first frame shows is stored decoded: exactly the pixels the
    // bitmap or the animation's frame 0 decodes to, drawn from the program's
    // image in place.
    void preparedPicturesAreTheDecodedOnes_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : {"Image6.bmp", "Image8.bmp", "Image9.bmp", "Image10.bmp", "vorrel.gif"})
            QTest::newRow(name) << name;
    }

    void preparedPicturesAreTheDecodedOnes()
    {
        QFETCH(QString, name);
        const QString path = artwork::Path(name);
        const QImage prepared = toolkit::PreparedPicture(path);
        QVERIFY(!prepared.isNull());
        QResource resource(path);
        QImage decoded;
        if (name.endsWith(".gif")) {
            toolkit::GifFrames frames{resource.uncompressedData()};
            QVERIFY(frames.next());
            decoded = frames.canvas();
        } else {
            decoded = toolkit::ReadBitmap(resource.uncompressedData());
        }
        QCOMPARE(prepared.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        const QResource pixels(path + ".pixels");
        QCOMPARE(pixels.compressionAlgorithm(), QResource::NoCompression);
        QCOMPARE(static_cast<const void*>(prepared.constBits()), static_cast<const void*>(pixels.data() + 16));
    }

    // The bitmaps under the start panel and the @2x versions are decoded when
    // first drawn: nothing stands ready for them.
    void noPreparedPictureForTheRest()
    {
        for (const char* name : {"Image2.bmp", "Image7.bmp", "Image10@2x.bmp", "MAINICON.ico"})
            QVERIFY2(toolkit::PreparedPicture(artwork::Path(name)).isNull(), name);
    }

    void pathsAreUnderTheArtworkPrefix() { QCOMPARE(artwork::Path("Image2.bmp"), QString(":/artwork/Image2.bmp")); }

    void qtReadsThem()
    {
        QCOMPARE(QImage(":/artwork/Image2.bmp").size(), QSize(200, 130));
        QCOMPARE(QImage(":/artwork/Image2@2x.bmp").size(), QSize(400, 260));
        QCOMPARE(QImage(":/artwork/Image10.bmp").size(), QSize(400, 200));
        QCOMPARE(QImageReader(":/artwork/MAINICON.ico").size(), QSize(32, 32));
        QMovie movie(":/artwork/vorrel.gif");
        QVERIFY(movie.isValid());
        QCOMPARE(movie.frameCount(), 122);
    }
};

QTEST_MAIN(TestArtworkResources)
#include "test_artwork_resources.moc"
