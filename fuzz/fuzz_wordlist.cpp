// libFuzzer target for the word-list reader: any bytes as a list file end
// as a list whose count matches its entries, with only entries of at most
// the playable length drawn, or as an I/O failure of the toolkit.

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
        char name[] = "/tmp/vorrel-fuzz-listXXXXXX";
        const int fd = mkstemp(name);
        close(fd);
        return std::string(name);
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

    std::vector<AnsiString> words{"stale"};
    std::int32_t count = -1;
    std::vector<std::int32_t> playable{-1};
    try {
        toolkit::TextFile list;
        list.Reset(path);
        ReadWordList(list, words, count, playable);
        list.Close();
    } catch (const toolkit::EInOutError&) {
        return 0;
    }
    if (count != static_cast<std::int32_t>(words.size()))
        std::abort();
    std::size_t bytes = 0;
    for (const AnsiString& word : words) {
        if (word.find('\n') != AnsiString::npos || word.find('\r') != AnsiString::npos
            || word.find('\x1a') != AnsiString::npos)
            std::abort();
        bytes += word.size();
    }
    if (bytes > size)
        std::abort();
    for (std::int32_t index : playable)
        if (index < 0 || index >= count || words[static_cast<std::size_t>(index)].size() > MaxWordLength)
            std::abort();
    return 0;
}
