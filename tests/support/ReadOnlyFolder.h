// A folder that takes no change while this lives, from root too: where the
// tests run as root, permissions stop nothing, so the folder is mounted on
// itself read-only; otherwise its write permissions are taken away.
#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

class TReadOnlyFolder {
public:
    explicit TReadOnlyFolder(const std::filesystem::path& folder) : FFolder(std::filesystem::absolute(folder))
    {
        if (::geteuid() != 0) {
            std::error_code ec;
            FPermissions = std::filesystem::status(FFolder, ec).permissions();
            if (!ec)
                std::filesystem::permissions(FFolder, kWrite, std::filesystem::perm_options::remove, ec);
            Made = !ec;
            Error = ec.value();
            return;
        }
        if (::mount(FFolder.c_str(), FFolder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            Error = errno;
            return;
        }
        FMounted = true;
        Made = ::mount(nullptr, FFolder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
        Error = Made ? 0 : errno;
    }
    ~TReadOnlyFolder()
    {
        std::error_code ec;
        if (FMounted)
            ::umount2(FFolder.c_str(), MNT_DETACH);
        else if (Made)
            std::filesystem::permissions(FFolder, FPermissions, ec);
    }
    TReadOnlyFolder(const TReadOnlyFolder&) = delete;
    TReadOnlyFolder& operator=(const TReadOnlyFolder&) = delete;

    bool Made = false;
    int Error = 0; // errno of the step that failed

private:
    static constexpr std::filesystem::perms kWrite = std::filesystem::perms::owner_write |
                                                     std::filesystem::perms::group_write |
                                                     std::filesystem::perms::others_write;
    std::filesystem::path FFolder;
    std::filesystem::perms FPermissions = std::filesystem::perms::unknown;
    bool FMounted = false;
};
