#pragma once
// Opening, reading and closing the files the game reads at run time (word
// lists, picture files, sound files) through the system calls, for every
// loader alike. Only a regular file is opened as data, and only up to a
// size: a FIFO, socket or device is never waited for (the open does not
// block) and is refused at once, and so is a file larger than the loader
// can hold. An open or read that a signal interrupts is tried again, and a
// failure comes back as the system's error code, which each reader turns
// into its own message. Internal to the toolkit.

#include <cerrno>
#include <cstddef>
#include <string>
#include <sys/types.h>

namespace toolkit::fileaccess {

/// The error code of a file that is no regular file (a FIFO, a socket, a
/// device): refused as a file the program may not read.
constexpr int kNotRegularError = EACCES;
/// The error code of a file larger than its loader's bound: refused as
/// memory the program will not spend.
constexpr int kTooLargeError = ENOMEM;

/// A file opened for reading, or the error code that kept it shut.
struct OpenFile {
    int fd = -1; ///< -1 when the open failed
    int error = 0; ///< the error code when the open failed
    std::size_t size = 0; ///< the file's size at the open
};

/// Opens an existing regular file read-only, without waiting. A folder is
/// refused with EISDIR, any other file that is not regular with
/// kNotRegularError, a file of more than `maxBytes` with kTooLargeError;
/// nothing stays open then. A symbolic link counts as what it leads to.
OpenFile OpenForReading(const char* path, std::size_t maxBytes);

/// 0 when `path` opens as OpenForReading would open it, else its error code.
/// For a file that another library opens itself: checked just before it does.
int CheckReadable(const char* path, std::size_t maxBytes);

/// Reads up to `size` bytes: how many were read, 0 at the end of the file,
/// or -1 with errno set.
ssize_t Read(int fd, char* buffer, std::size_t size);

/// Reads until `size` bytes are in or the file ends: how many were read
/// (fewer only at the end of the file), or -1 with errno set.
ssize_t ReadFully(int fd, char* buffer, std::size_t size);

/// Closes the file: 0, or the error code of a failing close.
int Close(int fd);

/// `name` as a path from the root: a relative name is joined to the working
/// folder byte for byte, whatever bytes the folder's name holds. When the
/// working folder cannot be read the name comes back as it is (and still
/// opens relative to the working folder).
std::string InWorkingFolder(const std::string& name);

/// `name` with the working folder as the player knows it, for a report: the
/// folder's path as it was when the program started there (or last moved
/// there), also after the folder has been removed or renamed, when the
/// system can no longer tell its path.
std::string AsShown(const std::string& name);

/// Closes a file when it goes out of scope; an error there is dropped.
class Closer {
public:
    explicit Closer(int fd) : fd_(fd) {}
    ~Closer() { Close(fd_); }
    Closer(const Closer&) = delete;
    Closer& operator=(const Closer&) = delete;

private:
    int fd_;
};

} // namespace toolkit::fileaccess
