// Writes a picture as a true-colour TGA file: type 2 (plain) or type 10
// (run-length encoded), 24 or 32 bits, no ID field, no colour map, rows stored
// bottom-up (origin bit clear) so that the top row of the picture is the last
// one stored and lands at texture coordinate t = 1.
#pragma once

#include "Image.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace img {

inline uint8_t ToByte(float v)
{
    return uint8_t(std::lround(Clamp01(v) * 255.0f));
}

inline std::vector<uint8_t> EncodeTga(const Image& im, bool alpha, bool rle)
{
    const int bpp = alpha ? 4 : 3;
    std::vector<uint8_t> out = {0, 0, uint8_t(rle ? 10 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0};
    out.push_back(uint8_t(im.W & 0xFF));
    out.push_back(uint8_t(im.W >> 8));
    out.push_back(uint8_t(im.H & 0xFF));
    out.push_back(uint8_t(im.H >> 8));
    out.push_back(uint8_t(bpp * 8));
    out.push_back(uint8_t(alpha ? 8 : 0));

    std::vector<uint8_t> row(size_t(im.W) * bpp);
    for (int stored = 0; stored < im.H; ++stored) {
        const int y = im.H - 1 - stored;
        for (int x = 0; x < im.W; ++x) {
            const Color& c = im.At(x, y);
            uint8_t* p = &row[size_t(x) * bpp];
            p[0] = ToByte(c.b);
            p[1] = ToByte(c.g);
            p[2] = ToByte(c.r);
            if (alpha)
                p[3] = ToByte(c.a);
        }
        if (!rle) {
            out.insert(out.end(), row.begin(), row.end());
            continue;
        }
        // Packets stay within a row, as most readers expect.
        auto same = [&](int a, int b) {
            for (int k = 0; k < bpp; ++k)
                if (row[size_t(a) * bpp + k] != row[size_t(b) * bpp + k])
                    return false;
            return true;
        };
        int x = 0;
        while (x < im.W) {
            int run = 1;
            while (x + run < im.W && run < 128 && same(x, x + run))
                ++run;
            if (run >= 2) {
                out.push_back(uint8_t(0x80 | (run - 1)));
                out.insert(out.end(), row.begin() + size_t(x) * bpp, row.begin() + size_t(x + 1) * bpp);
                x += run;
                continue;
            }
            int raw = 1;
            while (x + raw < im.W && raw < 128 && !(x + raw + 1 < im.W && same(x + raw, x + raw + 1)))
                ++raw;
            out.push_back(uint8_t(raw - 1));
            out.insert(out.end(), row.begin() + size_t(x) * bpp, row.begin() + size_t(x + raw) * bpp);
            x += raw;
        }
    }
    return out;
}

inline void WriteTga(const std::string& path, const Image& im, bool alpha, bool rle)
{
    std::vector<uint8_t> bytes = EncodeTga(im, alpha, rle);
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!f)
        throw std::runtime_error("cannot write " + path);
}

}  // namespace img
