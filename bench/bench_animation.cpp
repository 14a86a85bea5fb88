// Idle start panel: starts the game in the current folder, lets it settle,
// then measures the processor time it uses over a stretch in which nothing
// happens but the start animation (ten frames a second), and its memory.
//
// Usage: bench_animation PROGRAM [SECONDS]

#include "ResidentMemory.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// User plus system time of a process so far, in clock ticks.
long CpuTicks(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(file, line);
    // The command name is in parentheses and may hold blanks: skip past it.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::atol(field.c_str());
        if (i == 15)
            stime = std::atol(field.c_str());
    }
    return utime + stime;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s PROGRAM [SECONDS]\n", argv[0]);
        return 2;
    }
    const int seconds = argc == 3 ? std::atoi(argv[2]) : 10;
    const pid_t child = fork();
    if (child == 0) {
        execl(argv[1], argv[1], static_cast<char*>(nullptr));
        _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::seconds(3)); // start-up and first paints
    const long ticksBefore = CpuTicks(child);
    const long rssBefore = ResidentKb(child);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const long ticksAfter = CpuTicks(child);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long rssAfter = ResidentKb(child);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    if (ticksBefore < 0 || ticksAfter < 0) {
        std::fprintf(stderr, "the program did not keep running\n");
        return 1;
    }
    const double cpu = static_cast<double>(ticksAfter - ticksBefore) / static_cast<double>(sysconf(_SC_CLK_TCK));
    std::printf("start panel idle for %.0f s: %.1f %% of one core (goal: at most 2 %%)\n", wall, 100.0 * cpu / wall);
    std::printf("resident memory: %.1f MB at the start of the stretch, %.1f MB at its end (no growth expected)\n",
                rssBefore / 1024.0, rssAfter / 1024.0);
    return 0;
}
