/*
 * Proves that a loading prefetch hands over its pictures and models whether or not its worker
 * threads could be started. The test supplies its own thread starter, which throws after a set
 * number of threads, then takes the files by name and compares the decoded contents with what it
 * wrote to disk.
 */
#include "LoadingPrefetch.h"

#include "support/Files.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

// A stored true-colour TGA file of Width x 1 pixels.
std::string Tga(int width, int bpp, const std::vector<uint8_t>& pixels)
{
    // This is the 18-byte TGA header: type 2, the low byte of the width at offset 12, a height of
    // 1, and the bits per pixel at offset 16. The high width byte is fixed at 0, so widths must
    // stay small.
    std::string b = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<char>(width), 0, 1, 0, static_cast<char>(bpp), 0};
    b.append(pixels.begin(), pixels.end());
    return b;
}

} // namespace

TEST(LoadingPrefetch, EveryFileArrivesWhateverThreadsTheSystemMakes)
{
    const struct {
        const char* Name;
        int Threads; // threads started before the system refuses more
    } cases[] = {
        {"a thread for each list", 2},
        {"a thread for the pictures only", 1},
        {"no thread at all", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TTempFolder folder;
        std::filesystem::create_directory("Data");
        WriteFile("Data/a.tga", Tga(2, 24, {10, 20, 30, 40, 50, 60}));
        WriteFile("Data/b.tga", Tga(1, 32, {1, 2, 3, 4}));
        WriteFile("Data/a.obj", "v 1 2 3\n");
        WriteFile("Data/b.obj", "v 0.5 0 -1\nv 1 1 1\n");

        int started = 0;
        auto start = [&](std::function<void()> work) {
            // This is the error std::thread itself raises when the system has no thread left to
            // give.
            if (started == c.Threads)
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            ++started;
            return std::thread(std::move(work));
        };
        std::optional<TLoadingPrefetch> prefetch;
        // A refused thread must not escape as an exception from the constructor.
        ASSERT_NO_THROW(prefetch.emplace(std::vector<std::string>{"Data\\a.tga", "Data\\b.tga"},
                                         std::vector<std::string>{"Data\\a.obj", "Data\\b.obj"}, 2.0, start));

        const std::optional<TTGARead> a = prefetch->TakePicture("Data\\a.tga");
        const std::optional<TTGARead> b = prefetch->TakePicture("Data\\b.tga");
        ASSERT_TRUE(a && b);
        EXPECT_TRUE(a->Ok && b->Ok);
        // TGA stores blue first, so 10, 20, 30 comes back as 30, 20, 10; in the 32-bit picture the
        // fourth byte keeps its place.
        EXPECT_EQ(a->Image.Data, (std::vector<uint8_t>{30, 20, 10, 60, 50, 40}));
        EXPECT_EQ(b->Image.Data, (std::vector<uint8_t>{3, 2, 1, 4}));

        const std::optional<TModelRead> first = prefetch->TakeModel("Data\\a.obj");
        const std::optional<TModelRead> second = prefetch->TakeModel("Data\\b.obj");
        ASSERT_TRUE(first && second);
        EXPECT_TRUE(first->Ok && second->Ok);
        using V = TOBJModel::TVector3;
        // The scale of 2.0 passed to the constructor is already applied.
        EXPECT_EQ(first->Model->Vertices, (std::vector<V>{{2, 4, 6}}));
        EXPECT_EQ(second->Model->Vertices, (std::vector<V>{{1, 0, -2}, {2, 2, 2}}));
        // A file is handed over once; after that its loader reads it itself.
        EXPECT_FALSE(prefetch->TakePicture("Data\\a.tga"));
    }
}
