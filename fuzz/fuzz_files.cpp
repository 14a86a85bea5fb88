// libFuzzer target for the file layer every loader reads through: the first
// byte picks a loader (word list, picture, sound length) and what stands at
// the file's name (a regular file, a link to one, a FIFO without a writer, a
// link to /dev/zero, a folder, or a file in a folder removed since), the rest
// is the file's bytes, read against a small bound so files over it come
// often. A file that is no regular file, or is over the bound, must be
// refused; a regular one must read as its bytes do from memory, a picture
// exactly as the bitmap reader decodes those bytes; a report names the
// folder the loader stood in. A call that waits is a finding by the
// fuzzer's timeout, any other exception one by its abort.

#include "U_Vorrel.h"
#include "engine/WordLists.h"
#include "toolkit/BitmapReader.h"
#include "toolkit/Exceptions.h"
#include "toolkit/FileAccess.h"
#include "toolkit/TextFile.h"
#include "toolkit/WavLength.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kBound = 2048;

enum class Kind { Regular, Link, Fifo, Zero, Folder, Removed, Count };

// A folder of the fuzzer's own in TMPDIR, which fuzz/run.sh points into the
// build folder: the fuzzer ends without cleaning up.
const std::string& workFolder()
{
    static const std::string folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/vorrel-fuzz-filesXXXXXX";
        if (!::mkdtemp(name.data()))
            std::abort();
        // Every run moves into a folder of its own: the path must not depend
        // on where the fuzzer started.
        return QDir(QString::fromStdString(name)).absolutePath().toStdString();
    }();
    return folder;
}

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        std::abort();
}

// Puts a file of `kind` at `path`, its bytes kept beside it where it needs them.
void place(Kind kind, const std::string& path, const std::uint8_t* data, std::size_t size)
{
    const std::string real = path + ".real";
    switch (kind) {
    case Kind::Regular:
    case Kind::Removed:
        writeFile(path, data, size);
        break;
    case Kind::Link:
        writeFile(real, data, size);
        if (::symlink(real.c_str(), path.c_str()) != 0)
            std::abort();
        break;
    case Kind::Fifo:
        if (::mkfifo(path.c_str(), 0600) != 0)
            std::abort();
        break;
    case Kind::Zero:
        if (::symlink("/dev/zero", path.c_str()) != 0)
            std::abort();
        break;
    case Kind::Folder:
        if (::mkdir(path.c_str(), 0700) != 0)
            std::abort();
        break;
    case Kind::Count:
        break;
    }
}

bool refused(Kind kind, std::size_t size)
{
    return kind == Kind::Fifo || kind == Kind::Zero || kind == Kind::Folder || kind == Kind::Removed
           || size > kBound;
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void wordList(Kind kind, std::size_t size)
{
    std::int32_t count = -1;
    std::int32_t playable = -1;
    toolkit::AnsiStringArray words;
    try {
        toolkit::TextFile list(kBound);
        list.Reset("list.txt");
        ReadWordList(list, words, count, playable);
        list.Close();
    } catch (const toolkit::EInOutError& error) {
        check(refused(kind, size));
        const QString& message = error.Message();
        check(message == QLatin1String(kind == Kind::Removed ? "File not found"
                                       : size > kBound && kind <= Kind::Link ? "I/O error 12"
                                                                             : "File access denied"));
        return;
    }
    check(!refused(kind, size));
    check(count == words.Count());
    std::size_t bytes = 0;
    for (std::int32_t i = 0; i < count; ++i)
        bytes += words[i].size();
    check(bytes <= size);
}

void picture(Kind kind, const std::uint8_t* data, std::size_t size)
{
    toolkit::BitmapLimits limits;
    limits.maxPictureBytes = qint64(1) << 20;
    limits.maxFileBytes = qint64(kBound);
    const QString shown = QString::fromStdString(toolkit::fileaccess::AsShown("try0.bmp"));
    QImage fromFile;
    QString fileError;
    try {
        fromFile = toolkit::ReadBitmapFile("try0.bmp", shown, limits);
    } catch (const toolkit::EFOpenError& error) {
        check(kind >= Kind::Fifo && kind != Kind::Count);
        check(error.Message().startsWith(QStringLiteral("Cannot open file \"") + shown + "\". "));
        return;
    } catch (const toolkit::Exception& error) {
        fileError = error.Message();
    }
    check(kind == Kind::Regular || kind == Kind::Link);
    if (size > kBound) {
        check(fileError.startsWith(QLatin1String("System Error.  Code: 12.")));
        return;
    }
    // The same bytes from memory: the same picture or the same message.
    QImage fromMemory;
    QString memoryError;
    try {
        fromMemory = toolkit::ReadBitmap(
            QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)), limits);
    } catch (const toolkit::Exception& error) {
        memoryError = error.Message();
    }
    check(fileError == memoryError && fromFile == fromMemory);
}

void soundLength(Kind kind, std::size_t size)
{
    const bool readable = toolkit::fileaccess::CheckReadable("yaho.wav", kBound) == 0;
    check(readable == !refused(kind, size));
    if (kind >= Kind::Fifo)
        check(!toolkit::WavLength("yaho.wav"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int loader = data[0] % 3;
    const auto kind = Kind((data[0] / 3) % int(Kind::Count));
    ++data;
    --size;

    // Every run in a fresh folder, the one the loader stands in; the fuzzer's
    // own folder (its corpus paths may be relative) is taken back after it.
    static const int fuzzerFolder = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    const std::string folder = workFolder() + "/run";
    QDir(QString::fromStdString(folder)).removeRecursively();
    if (::mkdir(folder.c_str(), 0700) != 0 || ::chdir(folder.c_str()) != 0)
        std::abort();
    const char* name = loader == 0 ? "list.txt" : loader == 1 ? "try0.bmp" : "yaho.wav";
    place(kind, folder + "/" + name, data, size);
    // The folder as the game knew it, before it goes.
    const std::string shown = toolkit::fileaccess::AsShown(name);
    check(shown == folder + "/" + name);
    if (kind == Kind::Removed && !QDir(QString::fromStdString(folder)).removeRecursively())
        std::abort();

    if (loader == 0)
        wordList(kind, size);
    else if (loader == 1)
        picture(kind, data, size);
    else
        soundLength(kind, size);
    check(toolkit::fileaccess::AsShown(name) == shown);

    if (::fchdir(fuzzerFolder) != 0)
        std::abort();
    return 0;
}
