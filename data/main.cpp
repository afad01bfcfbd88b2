// Writes the whole data set: zarvok_datagen <Data folder>.
#include "Generators.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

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
        std::vector<std::thread> workers;
        std::vector<std::exception_ptr> errors(std::size(parts));
        for (size_t i = 0; i < std::size(parts); ++i)
            workers.emplace_back([&, i] {
                try {
                    parts[i](dir);
                } catch (...) {
                    errors[i] = std::current_exception();
                }
            });
        for (std::thread& t : workers)
            t.join();
        for (const std::exception_ptr& e : errors)
            if (e)
                std::rethrow_exception(e);
        std::ofstream(dir + ".generated") << "ok\n";
    } catch (const std::exception& e) {
        std::fprintf(stderr, "data generation failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
