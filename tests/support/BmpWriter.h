#pragma once
// Windows bitmap files for tests, benchmarks and fuzz seeds, by the writer
// the artwork generator also uses (tools/formats): every header field can be
// set, wrong values included, and the pixel data is given exactly as stored,
// so the files can also be malformed in the ways a reader must survive.
// Below, the sample most tests start from.

#include "formats/Bmp.h"
#include "formats/Files.h"

#include <QByteArray>
#include <QList>
#include <QRgb>

#include <algorithm>

namespace bmpwriter {

// The writer's names (Bitmap, Header, encode, packRows, bgr, ...) as the
// tests know them.
using namespace formats::bmp;
using formats::writeFile;

// --- A sample most tests start from ------------------------------------------

inline constexpr QRgb kRed = 0xffff0000;
inline constexpr QRgb kGreen = 0xff00ff00;
inline constexpr QRgb kBlue = 0xff0000ff;
inline constexpr QRgb kWhite = 0xffffffff;
inline constexpr QRgb kBlack = 0xff000000;
inline constexpr QRgb kYellow = 0xffffff00;

/// Rows given top row first, returned in the order a file stores them.
inline QList<QList<quint32>> stored(QList<QList<quint32>> topFirst, bool topDown = false)
{
    if (!topDown)
        std::reverse(topFirst.begin(), topFirst.end());
    return topFirst;
}

/// A 24-bit picture of 3 x 2: red green blue over white black yellow.
inline Bitmap plain24()
{
    Bitmap b;
    b.width = 3;
    b.height = 2;
    b.pixels = packRows(24, stored({{bgr(kRed), bgr(kGreen), bgr(kBlue)}, {bgr(kWhite), bgr(kBlack), bgr(kYellow)}}));
    return b;
}

} // namespace bmpwriter
