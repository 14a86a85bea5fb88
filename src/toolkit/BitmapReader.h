#pragma once
// The bitmap reader: turns the bytes of a Windows bitmap file into a picture,
// or raises the exception whose message the player reads.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace toolkit {

/// How large a picture the reader makes, and how it hands pixels to Qt.
struct BitmapLimits {
    /// The largest picture, as width * height * 4 bytes; larger ones are
    /// refused as out of memory. Six picture controls each hold one, and
    /// one of them a second while it loads, beside word lists of up to
    /// 300 MB: seven at this bound keep the game below 500 MB. It is five
    /// times the largest picture shown drawn at twice its size (the
    /// gallows, 497 x 385, is 3 MB at 994 x 770).
    qint64 maxPictureBytes = qint64(16) << 20;
    /// Qt decodes uncompressed pixels in pieces of at most this many pixels
    /// (far below its own allocation limit), so large pictures stay in reach.
    qint64 tilePixels = qint64(4) << 20;
    /// The largest picture file read; a larger one is refused as out of
    /// memory before any of it is read.
    qint64 maxFileBytes = qint64(64) << 20;
};

/// Decodes a whole bitmap file held in memory into a Format_RGB32 picture.
/// Reads the core (12-byte), information (40-byte), V4 and V5 headers; 1, 4,
/// 8, 16, 24 and 32 bits per pixel; RLE8, RLE4 and bit-field masks; rows
/// bottom-up or top-down. Pixels start at the offset the file header gives;
/// pixels the file does not hold (cut-off data, pixels an RLE stream skips,
/// colour indices past the colour table) are black.
/// Throws EReadError (file shorter than its file header, or ending inside
/// its colour table or masks), EInvalidGraphic (anything else malformed) or
/// EOSError with ENOMEM (a picture larger than the limit).
QImage ReadBitmap(const QByteArray& file, const BitmapLimits& limits = {});

/// Reads a bitmap file by its path's bytes and decodes it as ReadBitmap does.
/// Only a regular file of at most the file limit is read, and only as far as
/// its headers, checked first, say the picture reaches: a picture too large
/// is refused before its pixels are read. Throws EFOpenError for a file that
/// cannot be opened, naming it by `shownPath`, and otherwise what ReadBitmap
/// throws (EOSError with ENOMEM for a file over the limit, EReadError for a
/// failing read).
QImage ReadBitmapFile(const char* path, const QString& shownPath, const BitmapLimits& limits = {});

} // namespace toolkit
