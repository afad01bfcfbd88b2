// What a save does to the file that is already there: a file the user may not
// write, a symbolic link, a folder that takes no new file, someone else's
// file. The tests run as root in CI, where permissions alone stop nothing,
// so the cases that need an ordinary user run one in a child process.
#include "SettingsTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <iostream>

namespace fs = std::filesystem;

namespace {

const std::string kOld = "<G>\r\n <a type=\"Integer\">\r\n  1\r\n </a>\r\n</G>\r\n";
const std::string kNew = "<G>\r\n <a type=\"Integer\">\r\n  2\r\n </a>\r\n</G>\r\n";

struct stat StatOf(const fs::path& path)
{
    struct stat st{};
    ::lstat(path.c_str(), &st);
    return st;
}

// Saves the store of kOld with "a" changed to 2, which writes kNew, and
// tells how it went: "saved", or the reason it failed.
std::string TrySave(const std::string& fileName, const std::string& directory = "")
{
    TConfig config(fileName, directory);
    config.WriteInteger("G", "a", 2);
    if (config.Save())
        return "saved";
    return (config.LastSaveStatus() == TSaveStatus::CreateFailed ? "cannot create: " : "cannot write: ") +
           config.LastSaveError();
}

bool SaveNew(const std::string& fileName, const std::string& directory = "")
{
    return TrySave(fileName, directory) == "saved";
}

class SaveTarget : public SettingsTest
{
protected:
    // The scratch folder as the ordinary user of AsOrdinaryUser sees it.
    void OpenFolderTo(fs::perms perms) { fs::permissions(Folder.Path(), perms); }

    void TearDown() override { OpenFolderTo(fs::perms::owner_all); }
};

// A file without write permission for the user is refused exactly like a
// file that cannot be created, and stays as it was, mode, owner and all.
TEST_F(SaveTarget, AFileTheUserMayNotWriteIsAFailedSave)
{
    const struct {
        const char* Name;
        mode_t Mode;
        // Owned by the ordinary user (nobody, when the tests run as root),
        // who then tries to save it.
        bool ByItsOrdinaryOwner;
        // Owned by another user than the one who saves it.
        bool SomeoneElses = false;
    } cases[] = {
        {"read-only", 0444, false},
        {"no permissions, someone else's", 0000, false, true},
        {"writable for others, not for its owner", 0446, true},
    };
    OpenFolderTo(fs::perms::all);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.SomeoneElses && !IsRoot()) {
            std::cout << "[ SKIPPED  ] " << c.Name << ": only root can give a file to another user\n";
            continue;
        }
        fs::remove("ZRVKconfig.cfg");
        WriteFile("ZRVKconfig.cfg", kOld);
        if (IsRoot()) {
            ASSERT_EQ(::chown("ZRVKconfig.cfg", kNobody, kNobody), 0);
        }
        ASSERT_EQ(::chmod("ZRVKconfig.cfg", c.Mode), 0);
        const struct stat before = StatOf("ZRVKconfig.cfg");

        const std::string expected = "cannot create: Cannot create file \"ZRVKconfig.cfg\": Permission denied";
        if (c.ByItsOrdinaryOwner)
            EXPECT_EQ(AsOrdinaryUser([&] { return TrySave("ZRVKconfig.cfg") == expected ? 0 : 1; }), 0);
        else
            EXPECT_EQ(TrySave("ZRVKconfig.cfg"), expected);

        const struct stat after = StatOf("ZRVKconfig.cfg");
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(ReadFile("ZRVKconfig.cfg"), kOld);
        EXPECT_EQ(ListFolder(), "ZRVKconfig.cfg;");
    }
}

// The file behind the link gets the new text, by a temporary file beside it;
// the link stays the same link.
TEST_F(SaveTarget, ALinkStaysALinkAndItsFileGetsTheText)
{
    const std::string absolute = (Folder.Path() / "elsewhere" / "abs.cfg").string();
    const struct {
        const char* Name;
        std::vector<std::pair<std::string, std::string>> Links; // link, where it points
        std::string File;                                        // the file that gets the text
        bool Exists;
    } cases[] = {
        {"relative, into a folder", {{"ZRVKconfig.cfg", "elsewhere/real.cfg"}}, "elsewhere/real.cfg", true},
        {"absolute", {{"ZRVKconfig.cfg", absolute}}, absolute, true},
        {"a chain of two",
         {{"ZRVKconfig.cfg", "elsewhere/hop"}, {"elsewhere/hop", "chained.cfg"}},
         "elsewhere/chained.cfg",
         true},
        {"to a file not there yet", {{"ZRVKconfig.cfg", "elsewhere/new.cfg"}}, "elsewhere/new.cfg", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove_all("elsewhere");
        fs::remove("ZRVKconfig.cfg");
        fs::create_directory("elsewhere");
        if (c.Exists)
            WriteFile(c.File, kOld);
        for (const auto& [link, to] : c.Links)
            fs::create_symlink(to, link);

        ASSERT_TRUE(SaveNew("ZRVKconfig.cfg"));
        EXPECT_EQ(ReadFile(c.File), kNew);
        for (const auto& [link, to] : c.Links) {
            EXPECT_TRUE(fs::is_symlink(link)) << link;
            EXPECT_EQ(fs::read_symlink(link), to) << link;
        }
        EXPECT_EQ(ListFolder(), "ZRVKconfig.cfg;elsewhere;");
        EXPECT_EQ(ListFolder("elsewhere").find(".tmp"), std::string::npos) << ListFolder("elsewhere");

        TConfig again("ZRVKconfig.cfg", "");
        ASSERT_TRUE(again.Load());
        EXPECT_EQ(again.ReadInteger("G", "a", 0), 2);
    }
}

TEST_F(SaveTarget, ALinkToAProtectedFileOrInALoopIsAFailedSave)
{
    fs::create_directory("elsewhere");
    WriteFile("elsewhere/real.cfg", kOld);
    ::chmod("elsewhere/real.cfg", 0444);
    fs::create_symlink("elsewhere/real.cfg", "ZRVKconfig.cfg");
    TConfig config("ZRVKconfig.cfg", "");
    EXPECT_FALSE(config.Save());
    EXPECT_EQ(config.LastSaveStatus(), TSaveStatus::CreateFailed);
    EXPECT_TRUE(fs::is_symlink("ZRVKconfig.cfg"));
    EXPECT_EQ(ReadFile("elsewhere/real.cfg"), kOld);

    fs::create_symlink("loop.b", "loop.a");
    fs::create_symlink("loop.a", "loop.b");
    TConfig loop("loop.a", "");
    EXPECT_FALSE(loop.Save());
    EXPECT_EQ(loop.LastSaveStatus(), TSaveStatus::CreateFailed);
    EXPECT_TRUE(fs::is_symlink("loop.a"));
    EXPECT_TRUE(fs::is_symlink("loop.b"));
    EXPECT_EQ(ListFolder(), "ZRVKconfig.cfg;elsewhere;loop.a;loop.b;");
}

// No temporary file can be made beside the file: it is rewritten in place,
// as a plain create-or-truncate would; what that could not do still fails.
TEST_F(SaveTarget, WhereNoTemporaryFileCanBeMadeTheFileIsRewrittenInPlace)
{
    const struct {
        const char* Name;
        mode_t Mode;
        bool WithoutFallocate;
        bool Saved; // or else left as it was
    } cases[] = {
        {"a file the user may read and write", 0666, false, true},
        {"a file the user may only write", 0222, false, true},
        {"on a file system without fallocate", 0666, true, true},
        // Blocks cannot be reserved by reading back what the user may not read.
        {"a file the user may only write, without fallocate", 0222, true, false},
    };
    // A folder the user may not add files to, holding a file the user may
    // write.
    WriteFile("ZRVKconfig.cfg", kOld);
    const ino_t inode = StatOf("ZRVKconfig.cfg").st_ino;
    OpenFolderTo(fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                 fs::perms::others_read | fs::perms::others_exec);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.WithoutFallocate && !FallocateCanBeRefused()) {
            std::cout << "[ SKIPPED  ] " << c.Name << ": this system lets no process refuse itself fallocate\n";
            continue;
        }
        ASSERT_EQ(::chmod("ZRVKconfig.cfg", 0666), 0);
        WriteFile("ZRVKconfig.cfg", kOld);
        ASSERT_EQ(::chmod("ZRVKconfig.cfg", c.Mode), 0);
        EXPECT_EQ(AsOrdinaryUser([&] {
                      if (c.WithoutFallocate && !RefuseFallocate())
                          return 101;
                      return SaveNew("ZRVKconfig.cfg") == c.Saved ? 0 : 1;
                  }),
                  0);
        ASSERT_EQ(::chmod("ZRVKconfig.cfg", 0666), 0);
        EXPECT_EQ(ReadFile("ZRVKconfig.cfg"), c.Saved ? kNew : kOld);
        EXPECT_EQ(StatOf("ZRVKconfig.cfg").st_ino, inode);
    }
    // A new file cannot be created there at all.
    EXPECT_EQ(AsOrdinaryUser([] {
                  TConfig config("new.cfg", "");
                  return !config.Save() && config.LastSaveStatus() == TSaveStatus::CreateFailed ? 0 : 1;
              }),
              0);
    EXPECT_EQ(ListFolder(), "ZRVKconfig.cfg;");
}

// A name so long that the usual temporary name does not fit beside it: a
// profile of a long player name gets a short temporary name, and is replaced
// whole like any other, new and saved again.
TEST_F(SaveTarget, ANameTooLongForTheUsualTemporaryNameIsStillReplacedWhole)
{
    const std::string name = std::string(255 - 9, 'n') + ".zrvkprof";
    ASSERT_TRUE(SaveNew(name, "Profiles\\"));
    const fs::path file = fs::path("Profiles") / name;
    EXPECT_EQ(ReadFile(file), kNew);
    WriteFile(file, kOld);
    const ino_t profileInode = StatOf(file).st_ino;
    ASSERT_TRUE(SaveNew(name, "Profiles\\"));
    EXPECT_EQ(ReadFile(file), kNew);
    EXPECT_NE(StatOf(file).st_ino, profileInode);
    EXPECT_EQ(ListFolder("Profiles"), name + ";");
}

// Replacing a file never hands it to another user: root keeps its owner, and
// a user who may write someone else's file writes it where it is.
TEST_F(SaveTarget, AReplacedFileKeepsItsOwner)
{
    if (!IsRoot())
        GTEST_SKIP() << "needs a file of another user";
    WriteFile("ZRVKconfig.cfg", kOld);
    ASSERT_EQ(::chown("ZRVKconfig.cfg", kNobody, kNobody), 0);
    ASSERT_EQ(::chmod("ZRVKconfig.cfg", 0640), 0);
    ASSERT_TRUE(SaveNew("ZRVKconfig.cfg"));
    EXPECT_EQ(ReadFile("ZRVKconfig.cfg"), kNew);
    EXPECT_EQ(StatOf("ZRVKconfig.cfg").st_uid, kNobody);
    EXPECT_EQ(StatOf("ZRVKconfig.cfg").st_gid, kNobody);
    EXPECT_EQ(StatOf("ZRVKconfig.cfg").st_mode & 07777, 0640u);

    WriteFile("root.cfg", kOld);
    ASSERT_EQ(::chmod("root.cfg", 0666), 0);
    OpenFolderTo(fs::perms::all);
    EXPECT_EQ(AsOrdinaryUser([] { return SaveNew("root.cfg") ? 0 : 1; }), 0);
    EXPECT_EQ(ReadFile("root.cfg"), kNew);
    EXPECT_EQ(StatOf("root.cfg").st_uid, 0u);
    EXPECT_EQ(ListFolder(), "ZRVKconfig.cfg;root.cfg;");
}

} // namespace
