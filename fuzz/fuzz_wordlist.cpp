// libFuzzer target for the word-list reader: any bytes as a list file end
// as a list whose count matches its entries, with only entries of at most
// the playable length drawn, or as an I/O failure of the toolkit.

#include "U_Vorrel.h"
#include "engine/WordLists.h"
#include "toolkit/Exceptions.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {
std::string listPath()
{
    static const std::string path = [] {
        // In TMPDIR, which fuzz/run.sh points into the build folder: the
        // fuzzer ends without cleaning up.
        const char* folder = std::getenv("TMPDIR");
        std::string name = std::string(folder && *folder ? folder : "/tmp") + "/vorrel-fuzz-listXXXXXX";
        const int fd = mkstemp(name.data());
        close(fd);
        return name;
    }();
    return path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = listPath();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    toolkit::AnsiStringArray words;
    std::int32_t count = -1;
    std::int32_t playable = -1;
    try {
        toolkit::TextFile list;
        list.Reset(path);
        ReadWordList(list, words, count, playable);
        list.Close();
    } catch (const toolkit::EInOutError&) {
        return 0;
    }
    if (count != words.Count())
        std::abort();
    std::size_t bytes = 0;
    std::int32_t shortWords = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string_view word = words[i];
        if (word.find_first_of("\n\r\x1a") != std::string_view::npos)
            std::abort();
        bytes += word.size();
        shortWords += word.size() <= MaxWordLength;
    }
    if (bytes > size || shortWords != playable)
        std::abort();
    return 0;
}
