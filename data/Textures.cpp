// Writes the 32 texture pictures of the game. Each picture is painted and
// written by its own job; the jobs share nothing, so a few threads run them
// side by side and the output does not depend on their order.
#include "Generators.h"
#include "Tga.h"
#include "TexturePainters.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct TextureFile
{
    const char* name;
    std::function<img::Image()> paint;
    bool alpha;  // 32 bits with a meaningful alpha channel, else 24 bits
    bool rle;    // image type 10 instead of 2
};

std::vector<TextureFile> TextureFiles()
{
    using namespace tex;
    return {
        {"font.tga", PaintFont, true, true},
        {"dym1.tga", PaintSmoke, true, false},
        {"wyb2.tga", PaintFire, true, false},
        {"cien1.tga", PaintTankShadow, true, true},
        {"czolg1.tga", [] { return PaintTank(0); }, false, false},
        {"podloga1.tga", PaintFloor, false, false},
        {"sciana1.tga", [] { return PaintWallSide(false); }, false, false},
        {"sciana2.tga", [] { return PaintWallTop(false); }, false, false},
        {"czolg2.tga", [] { return PaintTank(1); }, false, false},
        {"czolg3.tga", [] { return PaintTank(2); }, false, false},
        {"wieza.tga", PaintTower, false, false},
        {"czolg4.tga", [] { return PaintTank(3); }, false, false},
        // The base and the barrels are seen only on the map, where even a
        // full-HD screen shows them at less than half their painted size.
        {"baza.tga", [] { return img::Downsample(PaintBase(), 2); }, false, false},
        {"swiatlo.tga", PaintSpark, true, false},
        {"beczka.tga", [] { return img::Downsample(PaintBarrelAtlas(), 2); }, false, false},
        {"cien2.tga", PaintRoundShadow, true, true},
        {"krata.tga", PaintGrating, true, false},
        {"obiekt.tga", PaintBuilding, false, false},
        {"paczki.tga", PaintItemAtlas, false, false},
        {"slady.tga", PaintTrackMarks, true, true},
        {"cien3.tga", PaintSmallShadow, true, true},
        {"sciana1z.tga", [] { return PaintWallSide(true); }, false, false},
        {"sciana2z.tga", [] { return PaintWallTop(true); }, false, false},
        {"logo1.tga", PaintLogo, false, true},
        {"menu.tga", PaintHudPanel, true, false},
        {"paczka.tga", PaintCrate, false, false},
        {"deska.tga", PaintPlank, true, true},
        {"scianaa1.tga", PaintHardWallSide, false, false},
        {"scianaa2.tga", PaintHardWallTop, false, false},
        {"pociskswist.tga", PaintTracer, true, false},
        {"chmury.tga", PaintClouds, true, false},
        {"pasek1.tga", PaintStatBar, false, false},
    };
}

}  // namespace

void GenerateTextures(const std::string& dataDir)
{
    const std::vector<TextureFile> files = TextureFiles();
    std::atomic<size_t> next{0};
    std::exception_ptr error;
    std::mutex errorLock;
    auto worker = [&] {
        for (size_t i = next++; i < files.size(); i = next++) {
            try {
                img::WriteTga(dataDir + files[i].name, files[i].paint(), files[i].alpha, files[i].rle);
            } catch (...) {
                std::lock_guard<std::mutex> lock(errorLock);
                if (!error)
                    error = std::current_exception();
            }
        }
    };
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < count; ++i)
        threads.emplace_back(worker);
    for (std::thread& t : threads)
        t.join();
    if (error)
        std::rethrow_exception(error);
}
