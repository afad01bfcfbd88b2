// The in-memory rules of the store, where its files go, and what a failed
// save leaves behind.
#include "SettingsTestSupport.h"

#include <csignal>
#include <sys/resource.h>

namespace {

// Dump lists the options in store order, so one string checks type, value and position together.
TEST_F(SettingsTest, WritesReplaceInPlaceOrMoveToTheEnd)
{
    TConfig config("x.cfg", "");
    config.WriteString("G", "a", "text");
    config.WriteInteger("G", "b", 1);
    config.WriteBoolean("G", "c", false);

    // The order starts as a, b, c. Rewriting b leaves it alone, a as an Integer goes behind c (b,
    // c, a), the window then puts c last (b, a, c), and B is a new key behind them.
    config.WriteInteger("G", "b", 2);     // same type: stays in place
    config.WriteInteger("G", "a", 3);     // other type: old goes, new appended
    config.WriteForm("G", "c", TFormRect{1, 2, 3, 4}, 0);  // window: always appended
    config.WriteString("G", "B", "other key");            // keys are case-sensitive
    EXPECT_EQ(Dump(config), "G{b:I=2;a:I=3;c:W=1,2,3,4,0;B:S=other key}");
}

// Spaces, tabs and line breaks around a group name are dropped before the lookup, so the padded
// name and the plain one share a group. A name with nothing left after trimming means Default.
TEST_F(SettingsTest, GroupNamesAreTrimmedAndDefaultButCaseSensitive)
{
    TConfig config("x.cfg", "");
    config.WriteInteger(" Sound\t\r\n", "a", 1);
    config.WriteInteger("Sound", "b", 2);
    config.WriteInteger("sound", "c", 3);
    config.WriteInteger("", "d", 4);
    config.WriteInteger("   ", "e", 5);
    EXPECT_EQ(Dump(config), "Sound{a:I=1;b:I=2}sound{c:I=3}Default{d:I=4;e:I=5}");
    // Readers trim the same way as writers, otherwise a padded name would miss the group it had
    // filled.
    EXPECT_EQ(config.ReadInteger("  Sound ", "b", 0), 2);
    EXPECT_EQ(config.ReadInteger("Default", "e", 0), 5);
}

// A read never converts between text and numbers: the caller's default comes back on a type
// mismatch just as it does for a missing group or key.
TEST_F(SettingsTest, ReadsOfMissingOrOtherTypesGiveTheDefaultAndCreateNothing)
{
    TConfig config("x.cfg", "");
    config.WriteInteger("G", "i", 7);
    config.WriteString("G", "s", "x");

    EXPECT_EQ(config.ReadInteger("Nope", "i", 42), 42);
    EXPECT_EQ(config.ReadInteger("G", "s", 42), 42);
    EXPECT_EQ(config.ReadString("G", "i", "def"), "def");
    EXPECT_TRUE(config.ReadBoolean("G", "i", true));
    EXPECT_EQ(config.ReadInt64("G", "s", -3), -3);
    EXPECT_FALSE(config.OptionExists("Nope", "i"));
    // Still only G with its two options: the lookups in Nope have not added a group that a later
    // Save would write out.
    EXPECT_EQ(Dump(config), "G{i:I=7;s:S=x}");

    config.DeleteOption("G", "i");
    config.DeleteOption("Missing", "i");  // creates the group, empty
    EXPECT_EQ(Dump(config), "G{s:S=x}Missing{}");
}

// Integer and Int64 options can be read through either reader, unlike the other mismatches, which
// give the default.
TEST_F(SettingsTest, SixtyFourBitValuesThroughBothReaders)
{
    TConfig config("x.cfg", "");
    config.WriteInt64("P", "big", (int64_t(1) << 32) + 1);
    config.WriteInt64("P", "minus", -1);
    config.WriteInt64("P", "exp", int64_t(1) << 40);
    config.WriteInteger("P", "small", -7);

    // The 32-bit reader keeps the low 32 bits: 2^32 + 1 gives 1, and -1 stays -1.
    EXPECT_EQ(config.ReadInteger("P", "big", 0), 1);
    EXPECT_EQ(config.ReadInteger("P", "minus", 0), -1);
    // The low half of 2^40 is zero, so the result is 0 and not the default 5: the option was
    // found, only its upper bits are lost.
    EXPECT_EQ(config.ReadInteger("P", "exp", 5), 0);
    EXPECT_EQ(config.ReadInt64("P", "exp", 0), int64_t(1) << 40);
    EXPECT_EQ(config.ReadInt64("P", "small", 0), -7);
}

// The store holds a Boolean as a byte, not as 0 or 1, so a 2 reads as true and goes back to the
// file as 2.
TEST_F(SettingsTest, BooleanByteFromAFileIsKeptAndSavedAsIs)
{
    WriteFile("b.cfg", "<G><b type=\"Boolean\">2</b></G>");
    TConfig config("b.cfg", "");
    ASSERT_TRUE(config.Load());
    EXPECT_TRUE(config.ReadBoolean("G", "b", false));
    ASSERT_TRUE(config.Save());
    // Only the layout changes: the one-line input comes out in Save's own form, with CRLF line
    // ends and one more space of indent per level.
    EXPECT_EQ(ReadFile("b.cfg"), "<G>\r\n <b type=\"Boolean\">\r\n  2\r\n </b>\r\n</G>\r\n");
}

// Load empties the store before it knows whether there is anything to read. A caller that needs
// the old values after a failed Load has to keep them itself.
TEST_F(SettingsTest, LoadClearsTheStoreEvenWithoutAFile)
{
    TConfig config("missing.cfg", "");
    config.WriteInteger("G", "a", 1);
    EXPECT_FALSE(config.Load());
    EXPECT_EQ(Dump(config), "");

    // A folder under the file's name counts as a failed load, like a missing file.
    std::filesystem::create_directory("folder.cfg");
    TConfig folder("folder.cfg", "");
    EXPECT_FALSE(folder.Load());
}

// The backslash is added only to a non-empty directory that lacks one. An empty one stays empty,
// because a lone backslash would no longer mean the working folder.
TEST_F(SettingsTest, DirectoryGetsItsBackslash)
{
    TConfig config("Ann.zrvkprof", "Profiles");
    EXPECT_EQ(config.GetDirectory(), "Profiles\\");
    config.SetDirectory("");
    EXPECT_EQ(config.GetDirectory(), "");
    config.SetDirectory("Profiles\\");
    EXPECT_EQ(config.GetDirectory(), "Profiles\\");
}

TEST_F(SettingsTest, SaveCreatesTheMissingFolders)
{
    TConfig profile("Ann.zrvkprof", "Profiles\\");
    profile.WriteString("Player", "Name", "Ann");
    ASSERT_TRUE(profile.Save());
    EXPECT_TRUE(std::filesystem::is_regular_file("Profiles/Ann.zrvkprof"));

    // Both levels are missing here, so Save has to create the outer folder before the inner one.
    // The store is empty, which is no obstacle to saving.
    TConfig nested("n.cfg", "Data\\Deep\\");
    ASSERT_TRUE(nested.Save());
    EXPECT_TRUE(std::filesystem::is_regular_file("Data/Deep/n.cfg"));

    TConfig loaded("ann.ZRVKPROF", "profiles\\");  // names match without regard to case
    ASSERT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.ReadString("Player", "Name", ""), "Ann");
    // Saving under the other spelling has to reuse the existing folder and file. A plain create
    // would leave a second "profiles" or "ann.ZRVKPROF" beside them on a case-sensitive file
    // system, and the listings below would show it.
    ASSERT_TRUE(loaded.Save());
    EXPECT_EQ(ListFolder(), "Data;Profiles;");
    EXPECT_EQ(ListFolder("Profiles"), "Ann.zrvkprof;");
}

TEST_F(SettingsTest, FileNameFromOutsideStaysInItsFolder)
{
    std::filesystem::create_directory("Profiles");
    // A path that climbs out, the parent folder itself, and no name at all: each is refused by
    // both Save and Load.
    for (const char* name : {"../escape", "..", ""}) {
        SCOPED_TRACE(name);
        TConfig config(name, "Profiles\\");
        EXPECT_FALSE(config.Save());
        EXPECT_EQ(config.LastSaveStatus(), TSaveStatus::CreateFailed);
        EXPECT_FALSE(config.Load());
    }
    // Backslashes separate folders in the directory part only. In the file name one is an ordinary
    // character, so this makes a single file in Profiles and no folder "a".
    TConfig backslash("a\\b.zrvkprof", "Profiles\\");
    ASSERT_TRUE(backslash.Save());
    EXPECT_EQ(ListFolder(), "Profiles;");
    EXPECT_EQ(ListFolder("Profiles"), "a\\b.zrvkprof;");
}

TEST_F(SettingsTest, SuccessfulSaveReportsNoError)
{
    TConfig config("ZRVKconfig.cfg", "");
    config.WriteInteger("G", "a", 1);
    ASSERT_TRUE(config.Save());
    EXPECT_EQ(config.LastSaveStatus(), TSaveStatus::Saved);
    EXPECT_EQ(config.LastSaveError(), "");
    // The listing also proves that the temporary file used for saving is gone after a success.
    EXPECT_EQ(ListFolder(), "ZRVKconfig.cfg;");
}

// The folder cannot hold the file: nothing is created and the caller learns
// that the file could not be created (the tool shows this to the user).
TEST_F(SettingsTest, SaveIntoAFileInsteadOfAFolderCannotCreate)
{
    WriteFile("Profiles", "not a folder");
    TConfig config("Ann.zrvkprof", "Profiles\\");
    config.WriteString("Player", "Name", "Ann");
    EXPECT_FALSE(config.Save());
    EXPECT_EQ(config.LastSaveStatus(), TSaveStatus::CreateFailed);
    // The message carries the system's own text for ENOTDIR, so the user can see why the file
    // could not be created.
    EXPECT_NE(config.LastSaveError().find("Not a directory"), std::string::npos) << config.LastSaveError();
    EXPECT_EQ(ReadFile("Profiles"), "not a folder");
}

// A disk that fills up while saving: the old file stays as it was and no
// temporary file is left behind. The file-size limit makes write() fail
// even for root.
TEST_F(SettingsTest, FailedWriteKeepsTheOldFile)
{
    const std::string old = "<G>\r\n <a type=\"Integer\">\r\n  1\r\n </a>\r\n</G>\r\n";
    WriteFile("ZRVKconfig.cfg", old);
    TConfig config("ZRVKconfig.cfg", "");
    ASSERT_TRUE(config.Load());
    // This makes the new contents far larger than the 100 bytes allowed below, so the write has to
    // fail.
    config.WriteString("G", "long", std::string(4096, 'x'));

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. It must be ignored
    // before the limit drops, so that write() returns an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered; the hard one stays, so the process can raise it again
    // without special rights.
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later, because the limit covers the whole process: a failing
    // check could itself write to a file while it is in force.
    const bool result = config.Save();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(result);
    EXPECT_EQ(config.LastSaveStatus(), TSaveStatus::WriteFailed);
    EXPECT_NE(config.LastSaveError(), "");
    EXPECT_EQ(ReadFile("ZRVKconfig.cfg"), old);
    EXPECT_EQ(ListFolder(), "ZRVKconfig.cfg;");
}

// Something that is not a file sits where the file belongs: the new contents
// cannot be put in place, and their temporary file goes away again.
TEST_F(SettingsTest, TargetThatIsAFolderCannotBeReplaced)
{
    std::filesystem::create_directory("ZRVKconfig.cfg");
    // The file inside shows that the folder is neither emptied nor removed to make room.
    WriteFile("ZRVKconfig.cfg/inside", "kept");
    TConfig config("ZRVKconfig.cfg", "");
    config.WriteInteger("G", "a", 1);
    EXPECT_FALSE(config.Save());
    EXPECT_EQ(config.LastSaveStatus(), TSaveStatus::CreateFailed);
    EXPECT_EQ(ListFolder(), "ZRVKconfig.cfg;");
    EXPECT_EQ(ReadFile("ZRVKconfig.cfg/inside"), "kept");
}

TEST_F(SettingsTest, SaveKeepsThePermissionsOfTheReplacedFile)
{
    WriteFile("ZRVKconfig.cfg", "");
    // Save puts a new file in the old one's place, and that would get default permissions unless
    // the old ones are carried over. Owner-only access makes a loss visible, as the usual defaults
    // let others read.
    std::filesystem::permissions("ZRVKconfig.cfg", std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::owner_write);
    TConfig config("ZRVKconfig.cfg", "");
    ASSERT_TRUE(config.Save());
    EXPECT_EQ(std::filesystem::status("ZRVKconfig.cfg").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

} // namespace
