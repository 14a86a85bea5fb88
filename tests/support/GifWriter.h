#pragma once
// Small test animations, by the GIF writer the artwork generator also uses
// (tools/formats): frames of palette indices over a fixed palette, each with
// its own delay, disposal and transparent index, and if asked interlaced or
// with a colour table of its own.

#include "formats/Files.h"
#include "formats/Gif.h"

#include <QFile>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTest>

#include <gif_lib.h>

#include <vector>

// A frame of a test animation: a rectangle of palette indices (255 = transparent).
using Frame = formats::gif::Frame;

// Cuts the global colour table of a GIF written with 256 colours down to its
// first `colourCount` entries (the encoder would also cut the pixels' codes).
inline void ShrinkColourTable(const QString& path, int colourCount)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    QVERIFY(formats::gif::shrinkColourTable(bytes, colourCount));
    QVERIFY(file.resize(0));
    QVERIFY(file.seek(0));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Colours of the test animations: 0 white, 1 red, 2 blue, 255 transparent.
// With `colourCount` (a power of two) the global colour table holds only that
// many entries, while the frames' pixels keep their 8-bit codes: indices past
// the table, which a decoder must draw as nothing.
inline void WriteGif(const QString& path, QSize screen, const std::vector<Frame>& frames, int colourCount = 256)
{
    formats::gif::Screen start{screen, std::vector<GifColorType>(256, {255, 255, 255})};
    start.colours[1] = {255, 0, 0};
    start.colours[2] = {0, 0, 255};
    QString error;
    std::optional<QByteArray> bytes = formats::gif::encode(start, frames, &error);
    QVERIFY2(bytes, qPrintable(error));
    if (colourCount < 256)
        QVERIFY(formats::gif::shrinkColourTable(*bytes, colourCount));
    QVERIFY(formats::writeFile(path, *bytes));
}

inline Frame Filled(QRect rect, GifPixelType index, int delay)
{
    return {rect, std::vector<GifPixelType>(static_cast<std::size_t>(rect.width() * rect.height()), index), delay};
}
