#include "WavLength.h"

#include "FileAccess.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace toolkit {

std::optional<Seconds> WavLength(const char* path)
{
    // Opened by its bytes: the folder's name need not be valid UTF-8.
    const fileaccess::OpenFile opened = fileaccess::OpenForReading(path, kMaxSoundFileBytes);
    if (opened.fd < 0)
        return std::nullopt;
    QFile file;
    if (!file.open(opened.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        fileaccess::Close(opened.fd);
        return std::nullopt;
    }
    char riff[12];
    if (file.read(riff, sizeof riff) != sizeof riff || std::memcmp(riff, "RIFF", 4) != 0
        || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return std::nullopt;

    std::optional<double> bytesPerSecond;
    for (;;) {
        char chunk[8];
        if (file.read(chunk, sizeof chunk) != sizeof chunk)
            return std::nullopt;
        const quint32 chunkSize = qFromLittleEndian<quint32>(chunk + 4);
        const qint64 body = file.pos();
        // The sound library plays by the first format chunk; a later one
        // (a second "fmt ") must not make the length the game waits for.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && !bytesPerSecond) {
            char format[16];
            if (file.read(format, sizeof format) != sizeof format)
                return std::nullopt;
            const quint16 channels = qFromLittleEndian<quint16>(format + 2);
            const quint32 rate = qFromLittleEndian<quint32>(format + 4);
            const quint16 bits = qFromLittleEndian<quint16>(format + 14);
            bytesPerSecond = double(channels) * ((bits + 7) / 8) * rate;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!bytesPerSecond || *bytesPerSecond <= 0)
                return std::nullopt;
            const qint64 held = std::clamp<qint64>(file.size() - body, 0, chunkSize);
            return Seconds(double(held) / *bytesPerSecond);
        }
        // Chunks are padded to an even size.
        if (!file.seek(body + qint64(chunkSize) + (chunkSize & 1)))
            return std::nullopt;
    }
}

Seconds WaitAfterEnd(std::optional<Seconds> length, Seconds played)
{
    if (!length)
        return Seconds(0);
    return std::clamp(*length - played, Seconds(0), kMaxOutputLatency);
}

} // namespace toolkit
