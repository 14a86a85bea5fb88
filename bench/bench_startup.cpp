// Start-up: time from process start until its first window is mapped on the
// X server, and resident memory a second later, for a program and for a
// yardstick program, alternately, in the same run.
//
// Usage: bench_startup RUNS WORKDIR PROGRAM YARDSTICK

#include "ResidentMemory.h"
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Sample {
    double seconds;
    long rssKb;
};

Sample measure(Display* display, const char* program, const char* workdir)
{
    XSync(display, True);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(workdir) != 0)
            _exit(127);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    double seconds = -1;
    while (seconds < 0) {
        if (!XPending(display)) {
            if (waitpid(child, nullptr, WNOHANG) == child) {
                std::fprintf(stderr, "%s ended before it showed a window\n", program);
                std::exit(1);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify)
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long rss = ResidentKb(child);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    return {seconds, rss};
}

Sample median(std::vector<Sample> samples)
{
    std::sort(samples.begin(), samples.end(), [](auto& a, auto& b) { return a.seconds < b.seconds; });
    Sample m = samples[samples.size() / 2];
    std::sort(samples.begin(), samples.end(), [](auto& a, auto& b) { return a.rssKb < b.rssKb; });
    m.rssKb = samples[samples.size() / 2].rssKb;
    return m;
}

// The median of each game run's time over the yardstick run just after it:
// the two of a pair share the machine's load of that moment, which on a
// shared machine moves the times of both far more than what is measured.
double medianPairRatio(const std::vector<Sample>& game, const std::vector<Sample>& yardstick)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < game.size(); ++i)
        ratios.push_back(game[i].seconds / yardstick[i].seconds);
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s RUNS WORKDIR PROGRAM YARDSTICK\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    // The programs run in WORKDIR: name them by absolute path.
    char game[PATH_MAX], yardstickProgram[PATH_MAX];
    if (!realpath(argv[3], game) || !realpath(argv[4], yardstickProgram)) {
        std::fprintf(stderr, "program not found\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 2;
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    std::vector<Sample> gameSamples, yardstick;
    for (int i = 0; i < runs; ++i) {
        gameSamples.push_back(measure(display, game, argv[2]));
        yardstick.push_back(measure(display, yardstickProgram, argv[2]));
    }
    const Sample g = median(gameSamples), y = median(yardstick);
    std::printf("start to window mapped: game %.0f ms, minimal Qt program %.0f ms (medians), ratio %.2fx, "
                "median of the paired ratios %.2fx (goal: at most 1.25x)\n",
                g.seconds * 1000, y.seconds * 1000, g.seconds / y.seconds, medianPairRatio(gameSamples, yardstick));
    std::printf("resident memory after start: game %.1f MB, minimal Qt program %.1f MB, ratio %.2fx (goal: at most "
                "1.15x)\n",
                g.rssKb / 1024.0, y.rssKb / 1024.0, static_cast<double>(g.rssKb) / static_cast<double>(y.rssKb));
    return 0;
}
