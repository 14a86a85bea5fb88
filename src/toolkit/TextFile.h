#pragma once
// A text file read line by line, each operation checked: the first failing
// open, end-of-data test, read or close raises EInOutError with the text the
// player reads.
//
// Line rules: a line ends at LF; a CR never belongs to a line's text (before
// an LF it is part of the line end, elsewhere it is dropped). Ctrl-Z (byte 26)
// ends the data: at the start of a line nothing from it on is read; inside a
// line the line ends before it and so does the data.
//
// Only a regular file opens (see FileAccess), and only up to a bound far
// above any word list: a larger file is refused at its open, and one that
// grows past the bound while it is read fails there, both with the I/O
// error of memory that cannot be had (ENOMEM).

#include "AnsiString.h"

#include <vector>

namespace toolkit {

class TextFile {
public:
    /// The default bound on a file's size: 32 MiB, some 3 million words.
    static constexpr std::size_t kMaxFileBytes = std::size_t(32) << 20;

    explicit TextFile(std::size_t maxBytes = kMaxFileBytes) : maxBytes_(maxBytes) {}
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile();

    /// Opens an existing file for reading, relative to the working directory.
    void Reset(const AnsiString& fileName);
    /// True when no line begins before the end of the data.
    bool Eof();
    /// Reads the next line without its line end and skips past the line end.
    AnsiString ReadLn();
    /// The same, appending the line to `text`.
    void ReadLn(AnsiString& text);
    /// The open file's size in bytes.
    std::size_t Size() const { return size_; }
    void Close();

    /// The message for a system error code, as the player reads it.
    static QString ErrorText(int errorCode);

private:
    bool fill();
    [[noreturn]] void fail(int errorCode);

    const std::size_t maxBytes_;
    int fd_ = -1;
    std::vector<char> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool atFileEnd_ = false;
    bool dataEnded_ = false;
    std::size_t size_ = 0;
    std::size_t bytesRead_ = 0;
};

} // namespace toolkit
