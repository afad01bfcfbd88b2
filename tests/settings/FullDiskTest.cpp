// A save on a disk with no room left fails and leaves the file it would have
// replaced byte for byte as it was. The disk is a small tmpfs filled to its
// last block and its last inode; mounting it needs the right to mount, which
// CI's root has.
#include "SettingsTestSupport.h"
#include "support/PrivateMounts.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

namespace fs = std::filesystem;

namespace {

const std::string kOld = "<G>\r\n <a type=\"Integer\">\r\n  1\r\n </a>\r\n</G>\r\n";

// A tmpfs of 16 pages and 16 inodes in the test program's own mount
// namespace, unmounted when this ends, whatever the test did meanwhile.
class TSmallDisk
{
public:
    explicit TSmallDisk(const fs::path& at) : At(at)
    {
        fs::create_directories(at);
        Error = OwnMountNamespace();
        if (Error == 0 &&
            ::mount("tmpfs", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,nr_inodes=16,mode=0777") != 0)
            Error = errno;
        Mounted = Error == 0;
    }
    ~TSmallDisk()
    {
        if (Mounted)
            ::umount2(At.c_str(), MNT_DETACH);
    }
    TSmallDisk(const TSmallDisk&) = delete;
    TSmallDisk& operator=(const TSmallDisk&) = delete;

    fs::path At;
    bool Mounted = false;
    int Error = 0;
};

// Writes one file until no block is left, then makes empty files until no
// inode is left; the names of the empty files are "inode0", "inode1", ...
void FillDisk(const fs::path& disk)
{
    const int fd = ::open((disk / "filler").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    const std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    EXPECT_EQ(errno, ENOSPC);
    ::close(fd);
    for (int i = 0;; ++i) {
        const int empty = ::open((disk / ("inode" + std::to_string(i))).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (empty < 0) {
            EXPECT_EQ(errno, ENOSPC);
            return;
        }
        ::close(empty);
    }
}

// The store of kOld with enough further options that the text needs more
// blocks than the old file has: a save that truncated first would be cut.
bool SaveGrown(const std::string& fileName)
{
    TConfig config(fileName, "disk\\");
    if (!config.Load())
        return false;
    for (int i = 0; i < 300; ++i)
        config.WriteInteger("G", "option" + std::to_string(i), i);
    return config.Save();
}

class FullDisk : public SettingsTest
{
protected:
    // The ordinary user who saves must reach the disk.
    void SetUp() override { fs::permissions(Folder.Path(), fs::perms::others_exec, fs::perm_options::add); }
};

TEST_F(FullDisk, AFailedSaveLeavesTheOldFileAsItWas)
{
    const std::string longProfile = std::string(246, 'n') + ".zrvkprof";
    const struct {
        const char* Name;
        std::string File;
        bool InodeLeft;
        bool BlocksLeft;
        // The folder takes no new file from the ordinary user who saves; the
        // file itself is writable.
        bool FolderClosed;
        // The space is reserved a byte per block, which can lengthen the
        // file before the disk runs out.
        bool WithoutFallocate = false;
    } cases[] = {
        {"no inode and no block left", "ZRVKconfig.cfg", false, false, false},
        {"an inode but no block left", "ZRVKconfig.cfg", true, false, false},
        // Writing the file where it is serves only a folder that takes no
        // new file; here it would lose the protection of the replacement.
        {"no inode but blocks left", "ZRVKconfig.cfg", false, true, false},
        {"a folder that takes no new file, no block left", "ZRVKconfig.cfg", true, false, true},
        {"a folder that takes no new file, no block left, no fallocate", "ZRVKconfig.cfg", true, false, true, true},
        {"a 246-character profile name, no inode and no block left", longProfile, false, false, false},
        {"a 246-character profile name, an inode but no block left", longProfile, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.WithoutFallocate && !FallocateCanBeRefused()) {
            std::cout << "[ SKIPPED  ] " << c.Name << ": this system lets no process refuse itself fallocate\n";
            continue;
        }
        TSmallDisk disk(Folder.Path() / "disk");
        if (!disk.Mounted) {
            if (MountRightLacking(disk.Error))
                GTEST_SKIP() << MountRightLackingReason(disk.Error);
            FAIL() << "cannot mount a tmpfs: " << std::strerror(disk.Error);
        }
        const fs::path file = disk.At / c.File;
        WriteFile(file, kOld);
        ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
        FillDisk(disk.At);
        if (c.InodeLeft)
            fs::remove(disk.At / "inode0");
        if (c.BlocksLeft)
            fs::resize_file(disk.At / "filler", 0);
        if (c.FolderClosed)
            fs::permissions(disk.At, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
        const std::string before = ListFolder(disk.At.string());

        auto save = [&] {
            if (!c.FolderClosed)
                return SaveGrown(c.File);
            return AsOrdinaryUser([&] {
                       if (c.WithoutFallocate && !RefuseFallocate())
                           return 101;
                       return SaveGrown(c.File) ? 0 : 1;
                   }) == 0;
        };
        EXPECT_FALSE(save());
        EXPECT_EQ(ReadFile(file), kOld);
        EXPECT_EQ(ListFolder(disk.At.string()), before);

        // With room made, the same save goes through.
        fs::remove(disk.At / "filler");
        fs::remove(disk.At / "inode1");
        EXPECT_TRUE(save());
        TConfig saved(c.File, "disk\\");
        EXPECT_TRUE(saved.Load());
        EXPECT_EQ(saved.ReadInteger("G", "option299", 0), 299);
    }
}

} // namespace
