#pragma once
// Writes small test animations with giflib: frames of palette indices over a
// fixed palette, each with its own delay, disposal and transparent index, and
// if asked interlaced or with a colour table of its own.

#include <QFile>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTest>

#include <gif_lib.h>

#include <utility>
#include <vector>

// A frame of a test animation: a rectangle of palette indices (255 = transparent).
struct Frame {
    QRect rect;
    std::vector<GifPixelType> pixels; // row by row
    int delay; // hundredths of a second
    int disposal = DISPOSE_DO_NOT; // what happens to the frame's rectangle before the next frame
    int transparent = 255; // the index that draws nothing
    bool interlaced = false; // rows stored in the four passes of an interlaced image
    std::vector<GifColorType> colours = {}; // a local colour table (2, 4, ... entries); empty: none
};

// Cuts the global colour table of a GIF written with 256 colours down to its
// first `colourCount` entries (the encoder would also cut the pixels' codes).
inline void ShrinkColourTable(const QString& path, int colourCount)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    constexpr int kTableStart = 13; // after the header and the logical screen descriptor
    int sizeBits = 0;
    while ((2 << sizeBits) < colourCount)
        ++sizeBits;
    QCOMPARE(2 << sizeBits, colourCount);
    bytes[10] = char((quint8(bytes[10]) & ~0x07) | sizeBits);
    bytes.remove(kTableStart + 3 * colourCount, 3 * (256 - colourCount));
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
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.toLocal8Bit().constData(), false, &error);
    QVERIFY2(gif, GifErrorString(error));
    EGifSetGifVersion(gif, true);
    GifColorType colours[256] = {};
    for (GifColorType& c : colours)
        c = {255, 255, 255};
    colours[1] = {255, 0, 0};
    colours[2] = {0, 0, 255};
    ColorMapObject* map = GifMakeMapObject(256, colours);
    QCOMPARE(EGifPutScreenDesc(gif, screen.width(), screen.height(), 8, 0, map), GIF_OK);
    GifFreeMapObject(map);
    for (const Frame& frame : frames) {
        GraphicsControlBlock control{};
        control.DisposalMode = frame.disposal;
        control.DelayTime = frame.delay;
        control.TransparentColor = frame.transparent;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        QCOMPARE(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension), GIF_OK);
        const QRect& r = frame.rect;
        ColorMapObject* local =
            frame.colours.empty() ? nullptr : GifMakeMapObject(int(frame.colours.size()), frame.colours.data());
        const int described = EGifPutImageDesc(gif, r.x(), r.y(), r.width(), r.height(), frame.interlaced, local);
        GifFreeMapObject(local); // the encoder keeps a copy
        QCOMPARE(described, GIF_OK);
        // An interlaced image stores every 8th row from row 0, every 8th from
        // row 4, every 4th from row 2, then every 2nd from row 1.
        using Pass = std::pair<int, int>; // first row, step
        const std::vector<Pass> passes =
            frame.interlaced ? std::vector<Pass>{{0, 8}, {4, 8}, {2, 4}, {1, 2}} : std::vector<Pass>{{0, 1}};
        std::vector<int> rows;
        for (const auto& [first, step] : passes)
            for (int y = first; y < r.height(); y += step)
                rows.push_back(y);
        std::vector<GifPixelType> pixels = frame.pixels;
        for (const int y : rows)
            QCOMPARE(EGifPutLine(gif, pixels.data() + y * r.width(), r.width()), GIF_OK);
    }
    QCOMPARE(EGifCloseFile(gif, &error), GIF_OK);
    if (colourCount < 256)
        ShrinkColourTable(path, colourCount);
}

inline Frame Filled(QRect rect, GifPixelType index, int delay)
{
    return {rect, std::vector<GifPixelType>(static_cast<std::size_t>(rect.width() * rect.height()), index), delay};
}
