// One start of a program with the first-frame probe preloaded: time from the
// start until its window is mapped on the X server and until its first frame
// is there, with what the probe saw the program spend by then. Run by
// bench/first_frame.py, once per fresh X server.
//
// Usage: bench_first_frame PROBE WORKDIR PROGRAM
// Prints: mapped_ms M frame_ms F cpu_ms C rss_kb R mallocs N malloc_bytes B

#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s PROBE WORKDIR PROGRAM\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 2;
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, True);

    char out[] = "/tmp/first-frame-XXXXXX";
    const int fd = mkstemp(out);
    if (fd < 0)
        return 2;
    close(fd);
    const long long start = monotonicNs();
    const pid_t child = fork();
    if (child == 0) {
        setenv("LD_PRELOAD", argv[1], 1);
        setenv("FIRST_FRAME_PROBE_OUT", out, 1);
        if (chdir(argv[2]) != 0)
            _exit(127);
        execl(argv[3], argv[3], static_cast<char*>(nullptr));
        _exit(127);
    }
    long long mapped = -1;
    bool ended = false;
    while (!ended) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && mapped < 0)
                mapped = monotonicNs();
        }
        ended = waitpid(child, nullptr, WNOHANG) == child;
        if (!ended)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    // The probe waited for the server before it ended: the map, which came
    // before the frame, is in the queue by now.
    XSync(display, False);
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && mapped < 0)
            mapped = monotonicNs();
    }
    std::map<std::string, double> probe;
    std::ifstream file(out);
    std::string key;
    double value;
    while (file >> key >> value)
        probe[key] = value;
    std::remove(out);
    if (!probe.count("frame_ns") || mapped < 0) {
        std::fprintf(stderr, "%s showed no frame\n", argv[3]);
        return 1;
    }
    std::printf("mapped_ms %.3f frame_ms %.3f cpu_ms %.3f rss_kb %.0f mallocs %.0f malloc_bytes %.0f\n",
                (mapped - start) / 1e6, (probe["frame_ns"] - static_cast<double>(start)) / 1e6, probe["cpu_ms"],
                probe["rss_kb"], probe["mallocs"], probe["malloc_bytes"]);
    return 0;
}
