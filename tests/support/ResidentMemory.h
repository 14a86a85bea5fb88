#pragma once
// Resident memory of a process, from Linux's /proc, for the soak test, the
// benchmarks and the hostile-file tests.

#include <fstream>
#include <string>
#include <sys/types.h>

/// A field of the process's status in kB (of this process when pid is 0), or -1.
inline long StatusKb(const char* field, pid_t pid = 0)
{
    std::ifstream status(pid ? "/proc/" + std::to_string(pid) + "/status" : std::string("/proc/self/status"));
    std::string key;
    long value = -1;
    while (status >> key) {
        if (key == field) {
            status >> value;
            break;
        }
        status.ignore(4096, '\n');
    }
    return value;
}

/// VmRSS of the process in kB (of this process when pid is 0), or -1.
inline long ResidentKb(pid_t pid = 0)
{
    return StatusKb("VmRSS:", pid);
}

/// The peak of this process's resident memory in kB since the last
/// ResetPeakResident (or its start), or -1.
inline long PeakResidentKb()
{
    return StatusKb("VmHWM:");
}

/// Starts the peak of resident memory again from the present.
inline void ResetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}
