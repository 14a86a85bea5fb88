// Idle while unmapped: starts the game in the current folder, waits for its
// window, unmaps it (as a window manager does to a minimised window; the
// benchmark's X server has none) and measures the processor time the game
// uses over a stretch. Then it maps the window again and checks that the
// animation wakes up.
//
// Usage: bench_idle_unmapped PROGRAM [SECONDS]

#include "ProcessTime.h"

#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Processor time of the process over a stretch of wall-clock time, in % of one core.
double CpuPercent(pid_t pid, double seconds)
{
    const long before = CpuTicks(pid);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const long after = CpuTicks(pid);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (before < 0 || after < 0) {
        std::fprintf(stderr, "the program did not keep running\n");
        std::exit(1);
    }
    return 100.0 * static_cast<double>(after - before) / static_cast<double>(sysconf(_SC_CLK_TCK)) / wall;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s PROGRAM [SECONDS]\n", argv[0]);
        return 2;
    }
    const int seconds = argc == 3 ? std::atoi(argv[2]) : 10;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 2;
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, True);

    const pid_t child = fork();
    if (child == 0) {
        execl(argv[1], argv[1], static_cast<char*>(nullptr));
        _exit(127);
    }
    // Without a window manager the game's window is a child of the root.
    Window window = 0;
    while (!window) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify)
            window = event.xmap.window;
    }
    std::this_thread::sleep_for(std::chrono::seconds(3)); // start-up and first paints
    const double mapped = CpuPercent(child, 3);

    XUnmapWindow(display, window);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::seconds(1)); // the game hears of it
    const double unmapped = CpuPercent(child, seconds);

    XMapWindow(display, window);
    XSync(display, False);
    const double mappedAgain = CpuPercent(child, 3);

    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    std::printf("window unmapped for %d s: %.1f %% of one core (goal: 0.0 %%)\n", seconds, unmapped);
    std::printf("start panel shown, before and after: %.1f %% and %.1f %% of one core (the animation runs)\n", mapped,
                mappedAgain);
    return 0;
}
