// A folder that takes no change while this lives, from root too: where the
// tests run as root, permissions stop nothing, so the folder is mounted on
// itself read-only, in the test program's own mount namespace; otherwise its
// write permissions are taken away.
#pragma once

#include "support/PrivateMounts.h"

#include <sys/mount.h>
#include <sys/statvfs.h>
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
        struct statvfs mountOfFolder{};
        if (::statvfs(FFolder.c_str(), &mountOfFolder) != 0) {
            Error = errno;
            return;
        }
        Error = OwnMountNamespace();
        if (Error == 0 && ::mount(FFolder.c_str(), FFolder.c_str(), nullptr, MS_BIND, nullptr) != 0)
            Error = errno;
        if (Error != 0) {
            RightLacking = MountRightLacking(Error);
            return;
        }
        FMounted = true;
        // Inside a user namespace these flags are locked: a remount that
        // dropped them would be refused.
        Made = ::mount(nullptr, FFolder.c_str(), nullptr,
                       MS_REMOUNT | MS_BIND | MS_RDONLY | LockedFlags(mountOfFolder.f_flag), nullptr) == 0;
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
    // Root may not mount here: the folder cannot be made read-only.
    bool RightLacking = false;

private:
    static unsigned long LockedFlags(unsigned long statFlags)
    {
        unsigned long flags = 0;
        if (statFlags & ST_NOSUID)
            flags |= MS_NOSUID;
        if (statFlags & ST_NODEV)
            flags |= MS_NODEV;
        if (statFlags & ST_NOEXEC)
            flags |= MS_NOEXEC;
        // The access-time flags are locked too; a remount that names none
        // keeps them as they are.
        return flags;
    }

    static constexpr std::filesystem::perms kWrite = std::filesystem::perms::owner_write |
                                                     std::filesystem::perms::group_write |
                                                     std::filesystem::perms::others_write;
    std::filesystem::path FFolder;
    std::filesystem::perms FPermissions = std::filesystem::perms::unknown;
    bool FMounted = false;
};
