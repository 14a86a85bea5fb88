/*
 * Wraps the POSIX file calls so that failures to open or close come back as error codes, and makes
 * relative names absolute.
 */
#include "FileAccess.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace toolkit::fileaccess {

OpenFile OpenForReading(const char* path)
{
    OpenFile file;
    int fd;
    do
        fd = ::open(path, O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        file.error = errno;
        return file;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
        // The error is stored before close, which may overwrite errno.
        file.error = S_ISDIR(status.st_mode) ? EISDIR : errno;
        ::close(fd);
        return file;
    }
    file.fd = fd;
    file.size = status.st_size > 0 ? static_cast<std::size_t>(status.st_size) : 0;
    return file;
}

ssize_t Read(int fd, char* buffer, std::size_t size)
{
    ssize_t got;
    do
        got = ::read(fd, buffer, size);
    while (got < 0 && errno == EINTR);
    return got;
}

int Close(int fd)
{
    // Not repeated on EINTR: Linux has already released the descriptor, and another thread may
    // have reused its number.
    return ::close(fd) == 0 ? 0 : errno;
}

std::string InWorkingFolder(const std::string& name)
{
    if (name.empty() || name.front() == '/')
        return name;
    // With a null buffer getcwd allocates one of the needed length, which must be freed here.
    char* folder = ::getcwd(nullptr, 0);
    if (!folder)
        return name;
    std::string path(folder);
    std::free(folder);
    // Only the root folder ends in a slash: "/" and "a.txt" give "/a.txt".
    if (path.back() != '/')
        path += '/';
    return path + name;
}

} // namespace toolkit::fileaccess
