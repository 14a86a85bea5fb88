/*
 * Reads a file through one 64 KiB buffer that Eof and ReadLn share: both look at the byte at pos_
 * and refill only once pos_ reaches end_. Reading stops for good at either of two flags,
 * atFileEnd_ after a read that returns nothing and dataEnded_ at a Ctrl-Z, until Reset clears
 * them. Reset must come first, as the other calls fail with EBADF while fd_ is -1.
 */
#include "TextFile.h"

#include "Exceptions.h"
#include "FileAccess.h"

#include <cerrno>

namespace toolkit {
namespace {
constexpr std::size_t kBufferSize = 1 << 16;
constexpr char kCtrlZ = 26;
} // namespace

QString TextFile::ErrorText(int errorCode)
{
    switch (errorCode) {
    case ENOENT:
        return QStringLiteral("File not found");
    case ENOTDIR:
    case ENAMETOOLONG:
        return QStringLiteral("Invalid filename");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Too many open files");
    case EACCES:
    case EPERM:
    case EISDIR:
        return QStringLiteral("File access denied");
    default:
        return QStringLiteral("I/O error %1").arg(errorCode);
    }
}

TextFile::~TextFile()
{
    // A close error is dropped here, because a destructor must not throw; only Close reports it.
    if (fd_ >= 0)
        fileaccess::Close(fd_);
}

void TextFile::fail(int errorCode)
{
    throw EInOutError(ErrorText(errorCode), errorCode);
}

void TextFile::Reset(const AnsiString& fileName)
{
    if (fd_ >= 0)
        Close();
    const fileaccess::OpenFile file = fileaccess::OpenForReading(fileName.c_str(), maxBytes_);
    if (file.fd < 0)
        fail(file.error);
    fd_ = file.fd;
    size_ = file.size;
    buffer_.resize(kBufferSize);
    pos_ = end_ = bytesRead_ = 0;
    atFileEnd_ = dataEnded_ = false;
}

bool TextFile::fill()
{
    if (atFileEnd_)
        return false;
    const ssize_t got = fileaccess::Read(fd_, buffer_.data(), buffer_.size());
    if (got < 0)
        fail(errno);
    bytesRead_ += static_cast<std::size_t>(got);
    if (bytesRead_ > maxBytes_)
        fail(fileaccess::kTooLargeError);
    pos_ = 0;
    end_ = static_cast<std::size_t>(got);
    atFileEnd_ = got == 0;
    return got > 0;
}

bool TextFile::Eof()
{
    if (fd_ < 0)
        fail(EBADF);
    if (dataEnded_)
        return true;
    if (pos_ == end_ && !fill())
        return true;
    // The Ctrl-Z is only looked at, not consumed; dataEnded_ makes later ReadLn calls append
    // nothing.
    if (buffer_[pos_] == kCtrlZ)
        dataEnded_ = true;
    return dataEnded_;
}

AnsiString TextFile::ReadLn()
{
    AnsiString line;
    ReadLn(line);
    return line;
}

// With "ab\r\ncd", the first call appends "ab", drops the CR and returns past the LF; the second
// appends "cd" and returns when fill finds no more.
void TextFile::ReadLn(AnsiString& line)
{
    if (fd_ < 0)
        fail(EBADF);
    if (dataEnded_)
        return;
    for (;;) {
        if (pos_ == end_ && !fill())
            return;
        const char* start = buffer_.data() + pos_;
        const char* stop = buffer_.data() + end_;
        const char* p = start;
        while (p != stop && *p != '\n' && *p != '\r' && *p != kCtrlZ)
            ++p;
        line.append(start, p);
        pos_ += static_cast<std::size_t>(p - start);
        // The line may go on in the next buffer, so what was found is kept and the loop refills.
        if (p == stop)
            continue;
        ++pos_;
        if (*p == '\n')
            return;
        if (*p == kCtrlZ) {
            dataEnded_ = true;
            return;
        }
        // A CR: dropped, whether it ends the line (before LF) or stands alone.
    }
}

void TextFile::Close()
{
    if (fd_ < 0)
        fail(EBADF);
    const int fd = fd_;
    // Cleared before closing, so a failed close is not repeated by the destructor.
    fd_ = -1;
    if (const int error = fileaccess::Close(fd))
        fail(error);
}

} // namespace toolkit
