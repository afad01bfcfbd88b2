// A scratch working folder per test, and compact views of a store's content.
#pragma once

#include "SettingsStore.h"
#include "support/Files.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

constexpr uid_t kNobody = 65534;

inline bool IsRoot()
{
    return ::geteuid() == 0;
}

// Runs `body` in a child process and returns its exit code; -1 when it did
// not exit.
inline int InChildProcess(const std::function<int()>& body)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs `body` in a child process as an ordinary user (nobody when the tests
// run as root) and returns its exit code; 100 when the user could not be
// changed.
inline int AsOrdinaryUser(const std::function<int()>& body)
{
    return InChildProcess([&] {
        if (IsRoot() && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            return 100;
        return body();
    });
}

// From now on the fallocate system call fails with EOPNOTSUPP in this
// process, as on file systems that have none; the C library then reserves
// space by writing a byte per block. There is no undoing it, so only a child
// process calls this. False when the filter could not be installed.
inline bool RefuseFallocate()
{
    // Only this process's own calls matter, all of the native kind, so the
    // filter looks at the call number alone.
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fallocate, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EOPNOTSUPP & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

// Whether this system lets a process refuse itself fallocate (a container's
// own filter may forbid filters); asked in a child process.
inline bool FallocateCanBeRefused()
{
    return InChildProcess([] { return RefuseFallocate() ? 0 : 1; }) == 0;
}

// Runs each test inside a fresh temporary folder, which is the working
// folder the store resolves its paths against.
class SettingsTest : public ::testing::Test
{
protected:
    // Files in the working folder, sorted, for "nothing else was left" checks.
    static std::string ListFolder(const std::string& path = ".")
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        std::string result;
        for (const auto& n : names)
            result += n + ";";
        return result;
    }

    TTempFolder Folder;
};

// One option as "key:T=value" (S string, I integer, L 64-bit, B Boolean,
// W window as left,top,right,bottom,state).
inline std::string DumpOption(const TOption& option)
{
    std::ostringstream out;
    out << option.Name << ':';
    if (const auto* s = dynamic_cast<const TOptionString*>(&option))
        out << "S=" << s->Value;
    else if (const auto* i = dynamic_cast<const TOptionInteger*>(&option))
        out << "I=" << i->Value;
    else if (const auto* l = dynamic_cast<const TOptionInt64*>(&option))
        out << "L=" << l->Value;
    else if (const auto* b = dynamic_cast<const TOptionBoolean*>(&option))
        out << "B=" << int(b->Value);
    else if (const auto* w = dynamic_cast<const TOptionForm*>(&option))
        out << "W=" << w->Left << ',' << w->Top << ',' << w->Right << ',' << w->Bottom << ',' << int(w->State);
    return out.str();
}

// The whole store as "Group{opt;opt}Group{}", in store order.
inline std::string Dump(const TConfig& config)
{
    std::string result;
    for (const auto& group : config.Groups) {
        result += group->GetName() + "{";
        for (size_t i = 0; i < group->Options.size(); ++i)
            result += (i ? ";" : "") + DumpOption(*group->Options[i]);
        result += "}";
    }
    return result;
}
