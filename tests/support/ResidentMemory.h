#pragma once
// Resident memory of a process, from Linux's /proc, for the soak test and the
// benchmarks.

#include <fstream>
#include <string>
#include <sys/types.h>

/// VmRSS of the process in kB (of this process when pid is 0), or -1.
inline long ResidentKb(pid_t pid = 0)
{
    std::ifstream status(pid ? "/proc/" + std::to_string(pid) + "/status" : std::string("/proc/self/status"));
    std::string key;
    long value = -1;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            break;
        }
        status.ignore(4096, '\n');
    }
    return value;
}
