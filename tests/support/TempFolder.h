// A fresh temporary folder, the working folder while it lives; it goes with
// everything in it at the end.
#pragma once

#include "support/WorkingFolder.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <stdlib.h>

class TTempFolder {
public:
    TTempFolder() : FPath(MakeFolder()), FWorking(FPath) {}
    ~TTempFolder()
    {
        FWorking.Leave();
        std::error_code ec;
        std::filesystem::remove_all(FPath, ec);
    }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    // Absolute, so it stays right after a test changes the working folder.
    const std::filesystem::path& Path() const { return FPath; }

private:
    static std::filesystem::path MakeFolder()
    {
        char pattern[] = "/tmp/zarvok-test-XXXXXX";
        if (::mkdtemp(pattern) == nullptr)
            throw std::filesystem::filesystem_error("cannot make a temporary folder", pattern,
                                                    std::error_code(errno, std::generic_category()));
        return pattern;
    }

    std::filesystem::path FPath;
    TWorkingFolder FWorking;
};
