// Writes the whole data set: zarvok_datagen <Data folder>. The level set goes
// into the Levels folder beside it.
#include "Generators.h"
#include "Parallel.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

// Returns 2 for a wrong argument count, 1 for an exception and 0 on success.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    try {
        std::filesystem::create_directories(dir);
        std::filesystem::path data = std::filesystem::absolute(argv[1]).lexically_normal();
        // A trailing separator leaves an empty file name: /x/Data/ becomes /x/Data here, so that
        // the parent taken next is /x and the result /x/Levels, not /x/Data/Levels.
        if (!data.has_filename())
            data = data.parent_path();
        const std::filesystem::path levels = data.parent_path() / "Levels";
        std::filesystem::create_directories(levels);
        GenerateLevelSet(levels.string() + "/");
        const std::function<void(const std::string&)> parts[] = {GenerateTextures, GenerateModels,
                                                                 GenerateSamples, GenerateMusic};
        RunInParallel(std::size(parts), [&](size_t i) { parts[i](dir); });
        // Written last, so an exception thrown earlier in this block leaves no new marker behind.
        std::ofstream(dir + ".generated") << "ok\n";
    } catch (const std::exception& e) {
        std::fprintf(stderr, "data generation failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
