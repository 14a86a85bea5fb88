// Writes the file-layer fuzzer's starting corpus: a word list, a picture and
// a sound header, each behind every choice of loader and kind of file.
//
// Usage: fuzz_files_seeds <folder>

#include "BmpWriter.h"
#include "WavWriter.h"

#include <QFile>
#include <QString>

#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    bmpwriter::Bitmap picture;
    picture.width = 3;
    picture.height = 2;
    picture.pixels = QByteArray(2 * 12, '\x40');
    const QByteArray contents[] = {
        QByteArray("AAP\nNOOT\r\nMIES\n"),
        bmpwriter::encode(picture),
        wavwriter::encode(std::vector<double>(100, 0.0)),
        // A second format chunk, which must not make the length.
        wavwriter::encode(std::vector<double>(100, 0.0), {}, wavwriter::formatChunk({1, 1, 1, 8})),
        QByteArray(3000, '\n'),
    };
    int n = 0;
    for (const QByteArray& content : contents) {
        for (int selector = 0; selector < 18; ++selector) {
            QFile seed(QStringLiteral("%1/seed%2").arg(QString::fromLocal8Bit(argv[1])).arg(n++));
            if (!seed.open(QIODevice::WriteOnly) || seed.write(char(selector) + content) != content.size() + 1)
                return 1;
        }
    }
    return 0;
}
