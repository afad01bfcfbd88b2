/*
 * Checks how game paths and outside file names map to real files, using a small Data folder that
 * the fixture builds for each test through relative paths.
 */
#include "Paths.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {
struct TTempDir : ::testing::Test {
    TTempFolder folder;
    void SetUp() override
    {
        // The folder must come first, because ofstream creates no directories and would fail
        // without a word.
        fs::create_directories("Data");
        std::ofstream("Data/01-Velnari-Intro.ogg") << "x";
        std::ofstream("Data/font.tga") << "x";
    }
};
} // namespace

TEST_F(TTempDir, GamePathsMatchWithoutRegardToCase)
{
    EXPECT_EQ(ResolvePath("Data\\font.tga"), "Data/font.tga");
    EXPECT_EQ(ResolvePath("data\\01-velnari-intro.ogg"), "Data/01-Velnari-Intro.ogg");
    EXPECT_EQ(ResolvePath("DATA\\FONT.TGA"), "Data/font.tga");
    // Missing components stay as written, so files can still be created.
    EXPECT_EQ(ResolvePath("Profiles\\Ala.zrvkprof"), "Profiles/Ala.zrvkprof");
    EXPECT_EQ(ResolvePath("ZRVKconfig.cfg"), "ZRVKconfig.cfg");
}

TEST_F(TTempDir, OutsideNamesStayOneComponent)
{
    EXPECT_EQ(ChildPath("Data", "FONT.tga"), "Data/font.tga");
    // Here the backslash is part of the name, whereas ResolvePath takes it as a separator.
    EXPECT_EQ(ChildPath("Data/", "a\\b"), "Data/a\\b");
    for (const char* bad : {"", ".", "..", "../x", "a/b"})
        EXPECT_EQ(ChildPath("Data", bad), "") << bad;
}
