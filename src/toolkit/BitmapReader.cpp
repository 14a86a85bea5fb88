#include "BitmapReader.h"

#include "BitmapDecoders.h"
#include "BitmapHeaders.h"
#include "Exceptions.h"
#include "FileAccess.h"

#include <algorithm>
#include <cstddef>

// The header checks and their messages are ours. Qt's BMP decoder does the
// pixel work for uncompressed data, but only ever sees well-formed pieces we
// build from the file: a 40-byte header, a full colour table and complete,
// zero-padded rows. Fed the file directly it leaves cut-off rows and colour
// indices past a short colour table undefined, refuses a file that ends
// right after its colour table and refuses pictures above its allocation
// limit. RLE data is decoded by our own code, since Qt leaves skipped pixels undefined
// and drops the whole picture when a run is cut off.

namespace toolkit {

using namespace bitmap;

QImage ReadBitmap(const QByteArray& file, const BitmapLimits& limits)
{
    const Layout layout = parseHeaders(file, limits.maxPictureBytes);
    if (layout.compression == kRle8 || layout.compression == kRle4)
        return decodeRle(file, layout);
    return decodeUncompressed(file, layout, limits.tilePixels);
}

QImage ReadBitmapFile(const char* path, const QString& shownPath, const BitmapLimits& limits)
{
    const fileaccess::OpenFile file =
        fileaccess::OpenForReading(path, std::size_t(std::max<qint64>(0, limits.maxFileBytes)));
    if (file.fd < 0) {
        if (file.error == fileaccess::kTooLargeError)
            throwOutOfMemory();
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(shownPath, SystemErrorText(file.error)));
    }
    const fileaccess::Closer closer(file.fd);

    // The headers first, and only what they say the picture reaches after
    // them, so a picture too large costs no read. The checks see no further
    // than the headers' end, so they judge this start as the whole file.
    const auto readOn = [&](QByteArray& bytes, qint64 until) {
        const qint64 from = bytes.size();
        if (until <= from)
            return;
        bytes.resize(until);
        const ssize_t got = fileaccess::ReadFully(file.fd, bytes.data() + from, std::size_t(until - from));
        if (got < 0)
            throwReadError();
        bytes.resize(from + got);
    };
    QByteArray bytes;
    readOn(bytes, std::min(kHeadersEnd, limits.maxFileBytes));
    const Layout layout = parseHeaders(bytes, limits.maxPictureBytes);
    // The file as it was at the open: one that grows meanwhile is not followed.
    readOn(bytes, std::min(bytesReached(layout, limits.maxFileBytes), qint64(file.size)));
    if (layout.compression == kRle8 || layout.compression == kRle4)
        return decodeRle(bytes, layout);
    return decodeUncompressed(bytes, layout, limits.tilePixels);
}

} // namespace toolkit
