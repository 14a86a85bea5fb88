// Peak memory of the game when every picture file of its folder is one
// large picture (by default 8192 x 8192 pixels, 1.2 KB as RLE8): the real
// main window, offscreen, driven through its handlers as a player would
// (START, a try by the TRY! button, a letter, NIEUW WOORD, letters to the
// end of the word, SPEEL OPNIEUW), with the word lists as small lists or, with
// --full-lists, as lists at their file bound, of empty lines (the costliest
// lists: every line an entry) and one word.
//
// Usage: bench_picture_memory [WIDTH HEIGHT] [--full-lists]
// Prints the peak and the resident memory at the end, in MB, and how many
// picture loads were refused.

#include "BmpWriter.h"
#include "GameFixture.h"
#include "ResidentMemory.h"
#include "toolkit/TextFile.h"

#include <QApplication>
#include <QTest>

#include <cstdio>

namespace {

// An RLE8 picture that holds nothing but its end: all black, decoded whole.
QByteArray LargePicture(int width, int height)
{
    bmpwriter::Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.bitCount = 8;
    bitmap.compression = bmpwriter::Rle8;
    bitmap.colors = {bmpwriter::kBlack, bmpwriter::kWhite};
    bitmap.colorsUsed = 2;
    bitmap.pixels = QByteArray("\x00\x01", 2);
    return bmpwriter::encode(bitmap);
}

// A word list at the file bound: empty lines, then one word to play.
QByteArray FullList(const QByteArray& word)
{
    return QByteArray(qsizetype(toolkit::TextFile::kMaxFileBytes) - word.size() - 1, '\n') + word + '\n';
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int width = 8192, height = 8192;
    bool fullLists = false;
    QStringList numbers;
    for (const QString& argument : app.arguments().mid(1)) {
        if (argument == QLatin1String("--full-lists"))
            fullLists = true;
        else
            numbers.append(argument);
    }
    if (numbers.size() == 2) {
        width = numbers[0].toInt();
        height = numbers[1].toInt();
    }

    const long before = PeakResidentKb();
    {
        GameFixture game(fullLists ? FullList("AAP") : QByteArray("AAP\n"),
                         fullLists ? FullList("OLIFANT") : QByteArray("OLIFANT\n"));
        const QByteArray picture = LargePicture(width, height);
        for (const QString& name : GameFixture::pictureNames())
            GameFixture::writeFile(name, picture);
        TForm1* form = game.form();
        game.start(QStringLiteral("Speler"));
        game.click(form->Image2); // TRY! with the letter field empty
        game.tryCharacter(QStringLiteral("a"));
        game.click(form->Image1); // NIEUW WOORD
        game.tryEach(QStringLiteral("qxzjvwkyuhgfdsbcm"));
        game.click(form->Image5); // SPEEL OPNIEUW
        QTest::qWait(100);
        int refused = 0;
        for (const QString& message : game.recorder().errors())
            refused += message.contains(QLatin1String("Cannot allocate memory")) ? 1 : 0;
        std::printf("%d x %d pictures%s: peak %.0f MB (%.0f MB before the game), resident %.0f MB; "
                    "%d out-of-memory reports\n",
                    width, height, fullLists ? ", full word lists" : "", PeakResidentKb() / 1024.0, before / 1024.0,
                    ResidentKb() / 1024.0, refused);
    }
    return 0;
}
