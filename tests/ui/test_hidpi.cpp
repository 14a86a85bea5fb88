// At a device pixel ratio of 2 the window keeps its layout, the built-in
// pictures are drawn from their twice-as-large versions, and picture files and
// the animation are drawn smoothly: sharp, never a grid of enlarged pixels.

#include "BmpWriter.h"
#include "GameFixture.h"

#include <QTest>

using toolkit::TImage;

namespace {

bool uniformBlock(const QImage& image, int x, int y)
{
    const QRgb first = image.pixel(x, y);
    return image.pixel(x + 1, y) == first && image.pixel(x, y + 1) == first && image.pixel(x + 1, y + 1) == first;
}

} // namespace

class TestHiDpi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layoutAndSharpPictures()
    {
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
        GameFixture game("AAP\n", "OLIFANT\n");
        TForm1* form = game.form();
        QCOMPARE(form->size(), QSize(1063, 608));
        QCOMPARE(form->Image2->geometry(), QRect(16, 272, 209, 137));
        QCOMPARE(form->Panel1->geometry(), QRect(0, 0, 1057, 585));

        const QImage& builtIn = form->Image10->Picture.Image();
        QCOMPARE(builtIn.devicePixelRatio(), 2.0);
        QCOMPARE(builtIn.size(), QSize(800, 400));
        QCOMPARE(builtIn.deviceIndependentSize(), QSizeF(400, 200));

        // Drawn at full density: the grabbed control has twice the pixels,
        // and they match the large picture, not an enlarged small one.
        const QImage shown = form->Image10->grab().toImage();
        QCOMPARE(shown.size(), QSize(882, 370));
        QImage expected = builtIn.copy(0, 0, 800, 370).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.copy(0, 0, 800, 370).convertToFormat(QImage::Format_RGB32), expected);

        // A picture file is scaled as it is.
        game.start("Ans");
        game.tryCharacter("K");
        QCOMPARE(form->Image7->Picture.Image().devicePixelRatio(), 1.0);
    }

    // A picture file has one pixel per layout pixel. Drawn at twice the
    // density, the pixels along a diagonal edge do not become 2 x 2 blocks.
    void filePictureDrawnSmoothly()
    {
        constexpr int kSize = 40;
        QList<QList<quint32>> rows;
        for (int y = 0; y < kSize; ++y) {
            rows.append(QList<quint32>());
            for (int x = 0; x < kSize; ++x)
                rows.back().append(bmpwriter::bgr(x < y ? qRgb(0, 0, 0) : qRgb(255, 255, 255)));
        }
        bmpwriter::Bitmap diagonal;
        diagonal.width = kSize;
        diagonal.height = -kSize;
        diagonal.pixels = bmpwriter::packRows(24, rows);
        GameFixture game("AAP\n", "OLIFANT\n");
        GameFixture::writeFile("trybutton1.bmp", bmpwriter::encode(diagonal));
        game.start("Ans");
        game.tryCharacter("A"); // the try button's released picture, from the file
        TImage* button = game.form()->Image2;
        QCOMPARE(button->Picture.Image().size(), QSize(kSize, kSize));

        const QImage shown = button->grab().toImage();
        QCOMPARE(shown.devicePixelRatio(), 2.0);
        QStringList blocks;
        for (int y = 1; y < kSize - 1; ++y)
            for (const int x : {y - 1, y}) // the last black and the first white pixel of the row
                if (uniformBlock(shown, 2 * x, 2 * y))
                    blocks << QStringLiteral("(%1, %2)").arg(x).arg(y);
        QVERIFY2(blocks.isEmpty(), qPrintable("enlarged pixels at " + blocks.join(' ')));
    }

    // The animation has one pixel per layout pixel too: drawn smoothly, not
    // every 2 x 2 block of the screen is one colour.
    void animationDrawnSmoothly()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        // Frame 0 is all white: the base starts to show from frame 1 on.
        QTRY_VERIFY(game.form()->JvGIFAnimator2->CurrentFrame() >= 1);
        const QImage shown = game.form()->JvGIFAnimator2->grab().toImage();
        QCOMPARE(shown.size(), QSize(800, 800));
        int mixed = 0;
        for (int y = 0; y < shown.height(); y += 2)
            for (int x = 0; x < shown.width(); x += 2)
                mixed += uniformBlock(shown, x, y) ? 0 : 1;
        QVERIFY2(mixed > 100, qPrintable(QString::number(mixed) + " blocks of more than one colour"));
    }
};

QTEST_MAIN(TestHiDpi)
#include "test_hidpi.moc"
