// A fresh temporary folder made the working folder for one test.
#pragma once

#include <filesystem>
#include <stdlib.h>

class TTempFolder {
public:
    TTempFolder()
    {
        char pattern[] = "/tmp/zarvok-test-XXXXXX";
        FPath = ::mkdtemp(pattern);
        FOld = std::filesystem::current_path();
        std::filesystem::current_path(FPath);
    }
    ~TTempFolder()
    {
        std::error_code ec;
        std::filesystem::current_path(FOld, ec);
        std::filesystem::remove_all(FPath, ec);
    }
    const std::filesystem::path& Path() const { return FPath; }

private:
    std::filesystem::path FPath;
    std::filesystem::path FOld;
};
