// The processes of the system, as /proc shows them, for tests that start
// programs and must know what is left of them.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/types.h>

struct TProcess {
    pid_t Pid = 0;
    pid_t Parent = 0;
    pid_t Group = 0;
    bool Live = false; // neither a zombie nor dead
    std::string Name;  // as the kernel keeps it, cut to 15 bytes
};

inline std::vector<TProcess> Processes()
{
    std::vector<TProcess> processes;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // "pid (name) state parent group ...", where the name may hold anything.
        const size_t open = line.find('(');
        const size_t close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open)
            continue;
        TProcess p;
        p.Pid = std::atoi(line.c_str());
        p.Name = line.substr(open + 1, close - open - 1);
        char state = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %d %d", &state, &p.Parent, &p.Group) != 3)
            continue;
        p.Live = state != 'Z' && state != 'X';
        processes.push_back(p);
    }
    return processes;
}
