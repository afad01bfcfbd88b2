// A scratch working folder per test, and compact views of a store's content.
#pragma once

#include "SettingsStore.h"
#include "support/Files.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

constexpr uid_t kNobody = 65534;

inline bool IsRoot()
{
    return ::geteuid() == 0;
}

// Runs `body` in a child process as an ordinary user (nobody when the tests
// run as root) and returns its exit code; 100 when the user could not be
// changed.
inline int AsOrdinaryUser(const std::function<int()>& body)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (IsRoot() && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(100);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
