// Writes the whole data set: zarvok_datagen <Data folder>.
#include "Generators.h"
#include "Parallel.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    try {
        std::filesystem::create_directories(dir);
        const std::function<void(const std::string&)> parts[] = {GenerateTextures, GenerateModels,
                                                                 GenerateSamples, GenerateMusic};
        RunInParallel(std::size(parts), [&](size_t i) { parts[i](dir); });
        std::ofstream(dir + ".generated") << "ok\n";
    } catch (const std::exception& e) {
        std::fprintf(stderr, "data generation failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
