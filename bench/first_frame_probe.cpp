// Preloaded into a Qt program by bench/first_frame.py: notices the first
// picture the program puts into a window on the X server, waits until the
// server has it (one round trip), writes what the program has spent until
// then and ends the process at once. Under callgrind that ends the count
// there, so the count is the cost of the first frame.
//
// It also counts the heap requests, by standing in for malloc and friends
// in front of glibc's own.
//
// Environment: FIRST_FRAME_PROBE_OUT, the file to write (one line of
// "key value" pairs); FIRST_FRAME_PROBE_KEEP set, the program goes on.

#include <xcb/xcb.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
}

namespace {

std::atomic<long> allocations{0};
std::atomic<long long> bytesAsked{0};
std::atomic<bool> seen{false};

void count(size_t bytes)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    bytesAsked.fetch_add(static_cast<long long>(bytes), std::memory_order_relaxed);
}

long residentKb()
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmRSS:", 6) == 0)
            kb = std::atol(line + 6);
    std::fclose(status);
    return kb;
}

void firstFrame(xcb_connection_t* connection)
{
    if (seen.exchange(true))
        return;
    // The picture is on the server once a request after it is answered.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    if (const char* out = std::getenv("FIRST_FRAME_PROBE_OUT")) {
        if (FILE* file = std::fopen(out, "w")) {
            std::fprintf(file, "frame_ns %lld cpu_ms %.3f rss_kb %ld mallocs %ld malloc_bytes %lld\n",
                         static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, cpuMs, residentKb(),
                         allocations.load(), bytesAsked.load());
            std::fclose(file);
        }
    }
    if (!std::getenv("FIRST_FRAME_PROBE_KEEP"))
        _exit(0);
}

// The real function, from its library: Qt's platform plugin, loaded with
// its libraries out of the global scope, is the one that brings it.
template <class F>
F next(const char* library, const char* name)
{
    void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    return reinterpret_cast<F>(dlsym(handle ? handle : RTLD_NEXT, name));
}

} // namespace

extern "C" {

void* malloc(size_t size)
{
    count(size);
    return __libc_malloc(size);
}

void* calloc(size_t n, size_t size)
{
    count(n * size);
    return __libc_calloc(n, size);
}

void* realloc(void* old, size_t size)
{
    count(size);
    return __libc_realloc(old, size);
}

void* memalign(size_t alignment, size_t size)
{
    count(size);
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size)
{
    count(size);
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** result, size_t alignment, size_t size)
{
    count(size);
    *result = __libc_memalign(alignment, size);
    return *result ? 0 : ENOMEM;
}

// Qt's X11 backing store puts a window's pixels with one of these (the
// shared-memory one declared by hand: its header is not needed otherwise).
xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t* c, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                    uint16_t total_width, uint16_t total_height, uint16_t src_x, uint16_t src_y,
                                    uint16_t src_width, uint16_t src_height, int16_t dst_x, int16_t dst_y,
                                    uint8_t depth, uint8_t format, uint8_t send_event, uint32_t shmseg,
                                    uint32_t offset)
{
    using PutShm = xcb_void_cookie_t (*)(xcb_connection_t*, xcb_drawable_t, xcb_gcontext_t, uint16_t, uint16_t,
                                         uint16_t, uint16_t, uint16_t, uint16_t, int16_t, int16_t, uint8_t, uint8_t,
                                         uint8_t, uint32_t, uint32_t);
    static auto real = next<PutShm>("libxcb-shm.so.0", "xcb_shm_put_image");
    const xcb_void_cookie_t cookie = real(c, drawable, gc, total_width, total_height, src_x, src_y, src_width,
                                          src_height, dst_x, dst_y, depth, format, send_event, shmseg, offset);
    firstFrame(c);
    return cookie;
}

xcb_void_cookie_t xcb_put_image(xcb_connection_t* c, uint8_t format, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                uint16_t width, uint16_t height, int16_t dst_x, int16_t dst_y, uint8_t left_pad,
                                uint8_t depth, uint32_t data_len, const uint8_t* data)
{
    static auto real = next<decltype(&xcb_put_image)>("libxcb.so.1", "xcb_put_image");
    const xcb_void_cookie_t cookie =
        real(c, format, drawable, gc, width, height, dst_x, dst_y, left_pad, depth, data_len, data);
    firstFrame(c);
    return cookie;
}

} // extern "C"
