#pragma once
// Writes RIFF/WAVE files byte by byte for the data and sound tests. Every
// format field can be set, wrong values included (a floating-point tag over
// integer samples, a data chunk that claims more than the file holds), so the
// files can also be broken in the ways a player or a check must notice.

#include <QByteArray>
#include <QtEndian>

#include <cmath>
#include <optional>
#include <vector>

namespace wavwriter {

struct Format {
    quint16 tag = 1; // 1: integer PCM, 3: floating point
    quint16 channels = 1;
    quint32 rate = 22050;
    quint16 bits = 16;
};

/// Bytes of one frame: one sample for every channel.
inline quint32 frameBytes(const Format& format)
{
    return quint32(format.channels) * ((format.bits + 7u) / 8u);
}

inline void put16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

inline void put32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

/// A format chunk of 16 bytes (header included), for files that hold more
/// than one.
inline QByteArray formatChunk(const Format& format)
{
    QByteArray out("fmt ");
    put32(out, 16);
    put16(out, format.tag);
    put16(out, format.channels);
    put32(out, format.rate);
    put32(out, format.rate * frameBytes(format));
    put16(out, quint16(frameBytes(format)));
    put16(out, format.bits);
    return out;
}

/// A chunk of `size` bytes that no reader needs, padded to an even size as
/// RIFF requires.
inline QByteArray paddedChunk(const char* id, int size)
{
    QByteArray chunk(id, 4);
    put32(chunk, quint32(size));
    chunk.append(QByteArray(size, 'x'));
    if (size % 2)
        chunk.append('\0');
    return chunk;
}

/// A WAV file of `samples` (from -1 to 1, the same in every channel): 8-bit
/// samples offset by 128, wider ones as 16-bit values stored in `bits`
/// bits. `chunkBeforeData` stands between the format and the data chunk; the
/// data chunk claims `claimedDataBytes` when given (a file that ends early).
inline QByteArray encode(const std::vector<double>& samples, const Format& format = {},
                         const QByteArray& chunkBeforeData = {}, std::optional<quint32> claimedDataBytes = {})
{
    QByteArray data;
    for (double s : samples) {
        for (int c = 0; c < format.channels; ++c) {
            if (format.bits == 8) {
                data.append(char(quint8(128 + std::lround(s * 127))));
            } else {
                const qint32 v = qint32(std::lround(s * 32767));
                for (int byte = 0; byte < format.bits / 8; ++byte)
                    data.append(char(quint8((v >> (8 * byte)) & 0xff)));
            }
        }
    }
    QByteArray out("RIFF");
    put32(out, 0); // filled in below
    out.append("WAVE");
    out.append(formatChunk(format));
    out.append(chunkBeforeData);
    out.append("data");
    put32(out, claimedDataBytes.value_or(quint32(data.size())));
    out.append(data);
    qToLittleEndian(quint32(out.size() - 8), out.data() + 4);
    return out;
}

} // namespace wavwriter
