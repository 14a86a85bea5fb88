// At a device pixel ratio of 2 the window keeps its layout, and the built-in
// pictures are drawn from their twice-as-large versions, so they stay sharp.

#include "GameFixture.h"

#include <QTest>

class TestHiDpi : public QObject {
    Q_OBJECT
private slots:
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
};

QTEST_MAIN(TestHiDpi)
#include "test_hidpi.moc"
