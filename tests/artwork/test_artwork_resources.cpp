// The built-in artwork is embedded in the program: every picture, its @2x
// version, the icon and the start animation open from ":/artwork/" in a
// program that links the artwork library, with the same bytes the generator
// wrote, and Qt's readers take them.

#include "TestFiles.h"
#include "artwork/Artwork.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMovie>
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
        QTest::newRow("icon") << "MAINICON.ico";
        QTest::newRow("animation") << "vorrel.gif";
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
