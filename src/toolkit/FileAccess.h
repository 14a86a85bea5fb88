#pragma once
// Opening, reading and closing the files the game reads at run time (word
// lists, picture files, sound files' headers) through the system calls: an
// open or read that a signal interrupts is tried again, a folder is refused
// and closed again, and a failure comes back as the system's error code,
// which each reader turns into its own message. Internal to the toolkit.

#include <cstddef>
#include <string>
#include <sys/types.h>

namespace toolkit::fileaccess {

/// A file opened for reading, or the error code that kept it shut.
struct OpenFile {
    int fd = -1; ///< -1 when the open failed
    int error = 0; ///< the error code when the open failed
    std::size_t size = 0; ///< the file's size at the open
};

/// Opens an existing file read-only. A folder opens read-only too, so it is
/// told apart afterwards and refused with EISDIR (and nothing stays open).
OpenFile OpenForReading(const char* path);

/// Reads up to `size` bytes: how many were read, 0 at the end of the file,
/// or -1 with errno set.
ssize_t Read(int fd, char* buffer, std::size_t size);

/// Closes the file: 0, or the error code of a failing close.
int Close(int fd);

/// `name` as a path from the root: a relative name is joined to the working
/// folder byte for byte, whatever bytes the folder's name holds. When the
/// working folder cannot be read the name comes back as it is.
std::string InWorkingFolder(const std::string& name);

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
