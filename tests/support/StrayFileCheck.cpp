// Tests write only into temporary folders. Every test program carries this
// check: a test that leaves a new or changed entry in the folder the program
// was started from, or in the built game folder, fails. A file written one
// level down changes its folder's time, so that is caught too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using TSnapshot = std::map<fs::path, fs::file_time_type>;

TSnapshot Snapshot(const fs::path& folder)
{
    TSnapshot entries;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code timeError;
        entries[it->path()] = fs::last_write_time(it->path(), timeError);
    }
    return entries;
}

class TStrayFileCheck : public ::testing::EmptyTestEventListener {
public:
    TStrayFileCheck()
    {
        std::error_code ec;
        FFolders.push_back(fs::current_path(ec));
        if (const char* game = std::getenv("ZARVOK_GAME_DIR"); game && *game && fs::path(game) != FFolders[0])
            FFolders.emplace_back(game);
    }

private:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        FBefore.clear();
        for (const fs::path& folder : FFolders)
            FBefore.push_back(Snapshot(folder));
    }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        for (size_t i = 0; i < FFolders.size() && i < FBefore.size(); ++i) {
            for (const auto& [path, time] : Snapshot(FFolders[i])) {
                const auto old = FBefore[i].find(path);
                if (old == FBefore[i].end())
                    ADD_FAILURE() << path << " appeared while the test ran: tests write only into temporary folders";
                else if (old->second != time)
                    ADD_FAILURE() << path << " changed while the test ran: tests write only into temporary folders";
            }
        }
    }

    std::vector<fs::path> FFolders;
    std::vector<TSnapshot> FBefore;
};

const bool kInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new TStrayFileCheck);
    return true;
}();

} // namespace
