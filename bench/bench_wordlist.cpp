// Word-list loading speed: a generated list of 3 million lines (about 30 MB,
// just below the loader's bound) read through the game's loader, beside a
// raw read of the same file into memory in the same run. Goal: at most 2x
// the raw read.

#include "engine/WordLists.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Yardstick for the loader: reads 64 KiB at a time and appends to a vector that reserves nothing,
// so the time includes its regrowth and copying.
std::size_t rawRead(const char* path)
{
    const int fd = ::open(path, O_RDONLY);
    std::vector<char> all;
    std::vector<char> chunk(1 << 16);
    ssize_t got;
    while ((got = ::read(fd, chunk.data(), chunk.size())) > 0)
        all.insert(all.end(), chunk.begin(), chunk.begin() + got);
    ::close(fd);
    return all.size();
}

} // namespace

int main(int argc, char** argv)
{
    const long lines = argc > 1 ? std::stol(argv[1]) : 3'000'000;
    char path[] = "/tmp/vorrel-bench-wordsXXXXXX";
    const int fd = ::mkstemp(path);
    std::FILE* out = ::fdopen(fd, "w");
    // The fixed seed gives the same words on every run, so results can be compared between builds.
    std::mt19937 random(1);
    // On average 8.5 letters plus 1.5 bytes of line ending make 10 bytes a line, hence about 30 MB
    // for 3 million lines.
    std::uniform_int_distribution<int> length(3, 14), letter('A', 'Z');
    std::size_t bytes = 0;
    for (long i = 0; i < lines; ++i) {
        std::string word(static_cast<std::size_t>(length(random)), ' ');
        for (char& c : word)
            c = static_cast<char>(letter(random));
        // Odd lines end in CR LF and even ones in LF, so the loader meets both endings.
        word += i % 2 ? "\r\n" : "\n";
        bytes += word.size();
        std::fputs(word.c_str(), out);
    }
    // Flushes the buffered tail and closes fd too; must come before the first read.
    std::fclose(out);

    std::vector<double> raw, loaded;
    for (int round = 0; round < 5; ++round) {
        auto t0 = std::chrono::steady_clock::now();
        rawRead(path);
        raw.push_back(seconds(std::chrono::steady_clock::now() - t0));

        t0 = std::chrono::steady_clock::now();
        // Opening and closing count towards the loader's time, as they do in rawRead; the words
        // are destroyed only after the clock is read.
        toolkit::TextFile file;
        file.Reset(path);
        toolkit::AnsiStringArray words;
        std::int32_t count = 0;
        std::int32_t playable = 0;
        ReadWordList(file, words, count, playable);
        file.Close();
        loaded.push_back(seconds(std::chrono::steady_clock::now() - t0));
        // A loader that dropped or split lines would make the timing meaningless, so no figures
        // are printed.
        if (count != lines)
            return 1;
    }
    ::unlink(path);
    // Once sorted, the five rounds have their minimum at index 0, median at 2 and maximum at 4;
    // another number of rounds needs other indexes below.
    std::sort(raw.begin(), raw.end());
    std::sort(loaded.begin(), loaded.end());
    const double mb = static_cast<double>(bytes) / 1e6;
    std::printf("word list: %ld lines, %.1f MB\n", lines, mb);
    std::printf("raw read:  median %.3f s (%.0f MB/s), min %.3f, max %.3f\n", raw[2], mb / raw[2], raw[0], raw[4]);
    std::printf("loader:    median %.3f s (%.0f MB/s), min %.3f, max %.3f\n", loaded[2], mb / loaded[2], loaded[0],
                loaded[4]);
    std::printf("ratio loader/raw: %.2fx (goal: at most 2x)\n", loaded[2] / raw[2]);
    return 0;
}
