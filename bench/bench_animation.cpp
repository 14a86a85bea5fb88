// Idle start panel: starts the game in the current folder, lets it settle,
// then measures the processor time it uses over a stretch in which nothing
// happens but the start animation (ten frames a second), and its memory.
//
// Usage: bench_animation PROGRAM [SECONDS]

#include "ProcessTime.h"
#include "ResidentMemory.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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
    std::printf("start panel idle for %.0f s: %.1f %% of one core (goal: at most 1 %%)\n", wall, 100.0 * cpu / wall);
    std::printf("resident memory: %.1f MB at the start of the stretch, %.1f MB at its end (no growth expected)\n",
                rssBefore / 1024.0, rssAfter / 1024.0);
    return 0;
}
