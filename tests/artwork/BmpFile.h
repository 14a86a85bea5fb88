#pragma once
// Reads the fields of a Windows bitmap file as they stand in its headers, and
// its pixels, without Qt's reader in between: the tests check the bytes.

#include <QByteArray>
#include <QFile>
#include <QRect>
#include <QRgb>
#include <QString>

#include <algorithm>
#include <cstdint>

struct BmpFile {
    QByteArray bytes;
    bool ok = false;

    explicit BmpFile(const QString& path)
    {
        QFile file(path);
        ok = file.open(QIODevice::ReadOnly);
        if (ok)
            bytes = file.readAll();
        ok = ok && bytes.size() >= 54;
    }

    std::uint32_t U32(int at) const
    {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData()) + at;
        return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    }
    std::uint16_t U16(int at) const
    {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData()) + at;
        return static_cast<std::uint16_t>(b[0] | b[1] << 8);
    }
    std::int32_t I32(int at) const { return static_cast<std::int32_t>(U32(at)); }

    int Width() const { return I32(18); }
    int Height() const { return I32(22); }
    int Stride() const { return (Width() * 3 + 3) & ~3; }

    /// The pixel at (x, y), y counted from the top (the rows are stored bottom-up).
    QRgb Pixel(int x, int y) const
    {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData()) + 54
            + static_cast<std::ptrdiff_t>(Height() - 1 - y) * Stride() + 3 * x;
        return qRgb(b[2], b[1], b[0]);
    }

    /// A pixel that is part of the drawing: clearly darker or more coloured than white.
    static bool Drawn(QRgb c) { return qRed(c) < 240 || qGreen(c) < 240 || qBlue(c) < 240; }

    /// The box around all drawn pixels; empty when the picture is blank.
    QRect DrawnArea() const
    {
        int left = Width(), top = Height(), right = -1, bottom = -1;
        for (int y = 0; y < Height(); ++y) {
            for (int x = 0; x < Width(); ++x) {
                if (Drawn(Pixel(x, y))) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
    }

    int DrawnCount() const
    {
        int n = 0;
        for (int y = 0; y < Height(); ++y) {
            for (int x = 0; x < Width(); ++x)
                n += Drawn(Pixel(x, y)) ? 1 : 0;
        }
        return n;
    }
};
