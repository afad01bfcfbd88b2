// The working folder changed for a while: the old one comes back when this
// ends, whatever the test did in between.
#pragma once

#include <filesystem>
#include <system_error>

class TWorkingFolder {
public:
    explicit TWorkingFolder(const std::filesystem::path& folder) : FOld(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~TWorkingFolder() { Leave(); }
    TWorkingFolder(const TWorkingFolder&) = delete;
    TWorkingFolder& operator=(const TWorkingFolder&) = delete;

    // Goes back to the old working folder now; later calls do nothing.
    void Leave()
    {
        if (FOld.empty())
            return;
        std::error_code ec;
        std::filesystem::current_path(FOld, ec);
        FOld.clear();
    }

private:
    std::filesystem::path FOld;
};
