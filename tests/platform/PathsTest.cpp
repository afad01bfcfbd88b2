#include "Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
struct TTempDir : ::testing::Test {
    fs::path old;
    fs::path dir;
    void SetUp() override
    {
        char tmpl[] = "/tmp/zarvok-paths-XXXXXX";
        dir = ::mkdtemp(tmpl);
        old = fs::current_path();
        fs::current_path(dir);
        fs::create_directories("Data");
        std::ofstream("Data/01-Velnari-Intro.ogg") << "x";
        std::ofstream("Data/font.tga") << "x";
    }
    void TearDown() override
    {
        fs::current_path(old);
        fs::remove_all(dir);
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
    EXPECT_EQ(ChildPath("Data/", "a\\b"), "Data/a\\b");
    for (const char* bad : {"", ".", "..", "../x", "a/b"})
        EXPECT_EQ(ChildPath("Data", bad), "") << bad;
}
