/*
 * Writes files of known bytes and checks that ReadWholeFile returns them exactly, and that a
 * failed read empties the caller's string.
 */
#include "WholeFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Bytes of every value, NUL included, in a pattern that shows a lost or
// repeated stretch.
std::string Pattern(size_t size)
{
    std::string bytes(size, '\0');
    // Byte 65536 is 5 where byte 0 is 0, so a block read twice cannot pass for the next one.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

} // namespace

TEST(WholeFile, GivesEveryByteOfAFileOfAnySize)
{
    TTempFolder folder;
    for (const size_t size : {size_t{0}, size_t{1}, size_t{65535}, size_t{65536}, size_t{65537}, size_t{300000}}) {
        SCOPED_TRACE(size);
        const std::string written = Pattern(size);
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before the read.
        std::ofstream("file.bin", std::ios::binary).write(written.data(), static_cast<std::streamsize>(size));
        std::string read = "left over";
        ASSERT_TRUE(ReadWholeFile("file.bin", read));
        EXPECT_EQ(read.size(), size);
        EXPECT_TRUE(read == written);
    }
}

TEST(WholeFile, NoFileGivesNothing)
{
    TTempFolder folder;
    std::filesystem::create_directory("folder");
    // On Linux a folder can be opened for reading, and only the read itself fails.
    for (const char* path : {"missing.bin", "folder"}) {
        SCOPED_TRACE(path);
        std::string read = "left over";
        EXPECT_FALSE(ReadWholeFile(path, read));
        EXPECT_TRUE(read.empty());
    }
}
