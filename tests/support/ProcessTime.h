#pragma once
// Processor time of another process, from Linux's /proc, for the benchmarks.

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/types.h>

/// User plus system time of a process so far, in clock ticks, or -1 when it is gone.
inline long CpuTicks(pid_t pid)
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
