#include "FileAccess.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace toolkit::fileaccess {
namespace {

std::string currentFolder()
{
    char* folder = ::getcwd(nullptr, 0);
    if (!folder)
        return std::string();
    std::string path(folder);
    std::free(folder);
    return path;
}

std::string joined(std::string folder, const std::string& name)
{
    if (folder.back() != '/')
        folder += '/';
    return folder + name;
}

// The working folder's path, taken while it can still be read, and the
// folder itself, held open. A folder that is removed or renamed is still the
// one the process stands in, so its remembered path stays; only a move to
// another folder takes the path anew. Holding the folder keeps its identity
// (device and inode) from passing to a folder made after its removal.
class RememberedFolder {
public:
    RememberedFolder() { refresh(); }
    ~RememberedFolder()
    {
        if (folder_ >= 0)
            ::close(folder_);
    }
    RememberedFolder(const RememberedFolder&) = delete;
    RememberedFolder& operator=(const RememberedFolder&) = delete;

    std::string Path()
    {
        const std::lock_guard lock(mutex_);
        struct stat here {};
        struct stat held {};
        if (folder_ < 0 || ::stat(".", &here) != 0 || ::fstat(folder_, &held) != 0 || here.st_dev != held.st_dev
            || here.st_ino != held.st_ino)
            refresh();
        return path_;
    }

private:
    void refresh()
    {
        std::string path = currentFolder();
        if (path.empty())
            return;
        const int folder = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0)
            return;
        if (folder_ >= 0)
            ::close(folder_);
        folder_ = folder;
        path_ = std::move(path);
    }

    std::mutex mutex_;
    std::string path_;
    int folder_ = -1;
};

RememberedFolder& rememberedFolder()
{
    static RememberedFolder folder;
    return folder;
}

// Taken when the program starts, before anything can remove the folder.
[[maybe_unused]] const RememberedFolder& atStart = rememberedFolder();

} // namespace

OpenFile OpenForReading(const char* path, std::size_t maxBytes)
{
    OpenFile file;
    int fd;
    // Without O_NONBLOCK, opening a FIFO waits for a writer, for ever.
    do
        fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        file.error = errno;
        return file;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        file.error = errno;
    else if (S_ISDIR(status.st_mode))
        file.error = EISDIR;
    else if (!S_ISREG(status.st_mode))
        file.error = kNotRegularError;
    else if (status.st_size < 0 || static_cast<std::size_t>(status.st_size) > maxBytes)
        file.error = kTooLargeError;
    if (file.error != 0) {
        ::close(fd);
        return file;
    }
    // A regular file never blocks; reads go on as usual.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.fd = fd;
    file.size = static_cast<std::size_t>(status.st_size);
    return file;
}

int CheckReadable(const char* path, std::size_t maxBytes)
{
    const OpenFile file = OpenForReading(path, maxBytes);
    if (file.fd >= 0)
        Close(file.fd);
    return file.error;
}

ssize_t Read(int fd, char* buffer, std::size_t size)
{
    ssize_t got;
    do
        got = ::read(fd, buffer, size);
    while (got < 0 && errno == EINTR);
    return got;
}

ssize_t ReadFully(int fd, char* buffer, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = Read(fd, buffer + done, size - done);
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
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
    const std::string folder = currentFolder();
    return folder.empty() ? name : joined(folder, name);
}

std::string AsShown(const std::string& name)
{
    if (name.empty() || name.front() == '/')
        return name;
    const std::string folder = rememberedFolder().Path();
    return folder.empty() ? name : joined(folder, name);
}

} // namespace toolkit::fileaccess
