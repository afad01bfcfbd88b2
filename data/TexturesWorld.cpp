// Pictures of the map: floor, walls (ordinary, damaged, indestructible),
// grating, track marks, crates and plank chips. The map tints floors and
// walls with each cell's colour, so these are light and nearly grey: the
// detail comes from baked relief, and the cell colour shows through.
// Floors and walls repeat once per cell and tile seamlessly.
#include "TexturePainters.h"

#include <cmath>

namespace tex {
namespace {

using namespace img;

// Light grey with a faint fractal mottling, as a base for stone and metal.
Image Mottled(int n, float base, float amount, uint32_t seed, int cells)
{
    Image im(n, n);
    ForEach(im, [&](Color& c, int x, int y) {
        float f = Fbm(float(x) / n, float(y) / n, cells, 5, seed);
        float v = base + amount * (f - 0.5f);
        c = Color{v, v * 0.995f, v * 0.985f, 1};
    });
    return im;
}

// A course of stone blocks: `rows` rows, `cols` blocks per row, every other
// row shifted by half a block. Returns the height field (blocks high,
// joints low); tileable.
Field Blocks(int n, int rows, int cols, float joint, float bevel, uint32_t seed)
{
    Field h(n, n, 0.0f);
    float bh = float(n) / rows, bw = float(n) / cols;
    for (int r = 0; r < rows; ++r)
        for (int c = -1; c <= cols; ++c) {
            float x0 = c * bw + (r % 2 ? bw / 2 : 0), y0 = r * bh;
            float cx = x0 + bw / 2, cy = y0 + bh / 2;
            float top = 0.8f + 0.2f * HashUnit(r, WrapIndex(c, cols), seed);
            RaiseSdf(h, x0, y0, x0 + bw, y0 + bh, top, bevel,
                     [&](float x, float y) { return SdBox(x, y, cx, cy, bw / 2 - joint, bh / 2 - joint, 1.5f); },
                     true);
        }
    return h;
}

void AddNoise(Field& h, float amount, int cells, uint32_t seed)
{
    for (int y = 0; y < h.H; ++y)
        for (int x = 0; x < h.W; ++x)
            h.At(x, y) += amount * (Fbm(float(x) / h.W, float(y) / h.H, cells, 4, seed) - 0.5f);
}

// Cracks: random walks that cut into the height field and darken it.
void Cracks(Field& h, Image& im, int count, float length, uint32_t seed, bool wrap)
{
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        float x = rng.Range(0, float(h.W)), y = rng.Range(0, float(h.H));
        float a = rng.Range(0, 2 * Pi);
        int steps = int(length / 3);
        float w = rng.Range(1.0f, 2.2f);
        for (int s = 0; s < steps; ++s) {
            float nx = x + 3 * std::cos(a), ny = y + 3 * std::sin(a);
            float ww = w * (1 - float(s) / steps) + 0.4f;
            AddSdf(h, std::min(x, nx) - ww, std::min(y, ny) - ww, std::max(x, nx) + ww, std::max(y, ny) + ww, -0.5f,
                   [&](float px, float py) { return SdSegment(px, py, x, y, nx, ny) - ww; }, wrap);
            Line(im, x, y, nx, ny, ww * 2.2f, Color{0.25f, 0.23f, 0.22f, 0.5f}, wrap);
            if (rng.Uniform() < 0.08f) {
                // A branch.
                float bx = nx, by = ny, ba = a + rng.Range(-1.2f, 1.2f);
                for (int k = 0; k < steps / 3; ++k) {
                    float ex = bx + 3 * std::cos(ba), ey = by + 3 * std::sin(ba);
                    Line(im, bx, by, ex, ey, 1.2f, Color{0.25f, 0.23f, 0.22f, 0.45f}, wrap);
                    bx = ex;
                    by = ey;
                    ba += rng.Range(-0.5f, 0.5f);
                }
            }
            x = nx;
            y = ny;
            a += rng.Range(-0.45f, 0.45f);
        }
    }
}

// Soot and scorch blotches.
void Scorch(Image& im, int count, uint32_t seed, bool wrap)
{
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        float cx = rng.Range(0, float(im.W)), cy = rng.Range(0, float(im.H)), r = rng.Range(0.12f, 0.3f) * im.W;
        for (int y = int(cy - r); y < int(cy + r); ++y)
            for (int x = int(cx - r); x < int(cx + r); ++x) {
                if (!wrap && (x < 0 || y < 0 || x >= im.W || y >= im.H))
                    continue;
                float d = std::hypot(x - cx, y - cy) / r;
                float n = Fbm(float(WrapIndex(x, im.W)) / im.W, float(WrapIndex(y, im.H)) / im.H, 6, 3, seed + 7);
                float k = Clamp01((1 - d) * 1.6f) * (0.4f + 0.8f * n) * 0.55f;
                Color& c = im.AtWrap(x, y);
                c.r *= 1 - k;
                c.g *= 1 - k * 1.02f;
                c.b *= 1 - k * 1.05f;
            }
    }
}

Image Finish(Image im, const Field& h, float relief, int cavityRadius, float cavity, bool wrap)
{
    Modulate(im, Relief(h, relief, wrap));
    Modulate(im, Cavity(h, cavityRadius, cavity, wrap));
    return im;
}

// Rivet heads along a rectangle's edges.
void RivetRow(Field& h, float x0, float y0, float x1, float y1, int count, float r, bool wrap = false)
{
    for (int i = 0; i < count; ++i) {
        float t = count == 1 ? 0.5f : float(i) / float(count - 1);
        float x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t;
        RaiseSdf(h, x - r, y - r, x + r, y + r, 1.3f, r,
                 [&](float px, float py) { return SdCircle(px, py, x, y, r); }, wrap);
    }
}

}  // namespace

Image PaintFloor()
{
    // Four concrete slabs per cell with chamfered joints and a few bolts.
    const int n = 256;
    Field h(n, n, 0.0f);
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            float cx = 64 + 128 * i, cy = 64 + 128 * j;
            RaiseSdf(h, cx - 64, cy - 64, cx + 64, cy + 64, 1.0f, 7.0f,
                     [&](float x, float y) { return SdBox(x, y, cx, cy, 60, 60, 4); }, true);
        }
    AddNoise(h, 0.35f, 8, 5);
    Image im = Mottled(n, 0.86f, 0.22f, 3, 6);
    // Worn paint guide lines near the cell's edge, faint.
    for (int i = 0; i < 4; ++i) {
        float p = i < 2 ? 14.0f : n - 14.0f;
        if (i % 2 == 0)
            Line(im, p, 20, p, n - 20, 3, Color{0.97f, 0.97f, 0.95f, 0.35f});
        else
            Line(im, 20, p, n - 20, p, 3, Color{0.97f, 0.97f, 0.95f, 0.35f});
    }
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
            for (int k = 0; k < 4; ++k) {
                float bx = 128 * i + (k % 2 ? 112.0f : 16.0f), by = 128 * j + (k / 2 ? 112.0f : 16.0f);
                AddSdf(h, bx - 4, by - 4, bx + 4, by + 4, -0.3f,
                       [&](float x, float y) { return SdCircle(x, y, bx, by, 3.2f); }, true);
                RaiseSdf(h, bx - 3, by - 3, bx + 3, by + 3, 1.25f, 2.0f,
                         [&](float x, float y) { return SdCircle(x, y, bx, by, 2.2f); }, true);
            }
    return Finish(im, h, 6.0f, 6, 0.9f, true);
}

Image PaintWallSide(bool damaged)
{
    // Painted at four times the size and filtered down, so the small
    // pictures stay clean.
    const int n = damaged ? 256 : 128;
    const float k = n / 128.0f;
    Field h = Blocks(n, 4, 2, 2.2f * k, 4.0f * k, 7);
    AddNoise(h, 0.25f, 6, 9);
    Image im = Mottled(n, 0.88f, 0.2f, 13, 5);
    // Each block slightly different in shade.
    ForEach(im, [&](Color& c, int x, int y) {
        int row = y * 4 / n;
        int col = int(std::floor((x - (row % 2 ? n / 4.0f : 0)) / (n / 2.0f)));
        float s = 0.92f + 0.1f * HashUnit(row, WrapIndex(col, 2), 19);
        c = Mul(c, s);
    });
    if (damaged) {
        Cracks(h, im, 7, 90, 23, true);
        Scorch(im, 3, 29, true);
        // Chipped corners: bites out of the blocks.
        Rng rng(31);
        for (int i = 0; i < 6; ++i) {
            float cx = rng.Range(0, float(n)), cy = float(rng.Int(5)) * n / 4.0f, r = rng.Range(8, 18);
            AddSdf(h, cx - r, cy - r, cx + r, cy + r, -0.6f,
                   [&](float x, float y) { return SdCircle(x, y, cx, cy, r); }, true, 3.0f);
        }
    }
    Image big = Finish(im, h, 7.0f * k, int(4 * k), 1.4f, true);
    return Downsample(big, 4);
}

Image PaintWallTop(bool damaged)
{
    // A capping slab with a chamfered rim.
    const int n = damaged ? 256 : 128;
    const float k = n / 128.0f;
    Field h(n, n, 0.0f);
    RaiseSdf(h, 0, 0, float(n), float(n), 1.0f, 10.0f * k,
             [&](float x, float y) { return SdBox(x, y, n / 2.0f, n / 2.0f, n / 2.0f - 2 * k, n / 2.0f - 2 * k, 3 * k); });
    AddNoise(h, 0.3f, 5, 37);
    Image im = Mottled(n, 0.84f, 0.22f, 41, 4);
    if (damaged) {
        Cracks(h, im, 6, 80 * k / 2, 43, false);
        Scorch(im, 3, 47, false);
    }
    Image big = Finish(im, h, 6.0f * k, int(4 * k), 1.2f, false);
    return damaged ? Downsample(big, 2) : big;
}

Image PaintHardWallSide()
{
    // Armoured plating: two plates per side framed by riveted straps, and a
    // band of hazard stripes along the foot.
    const int n = 256;
    Field h(n, n, 0.2f);
    for (int i = 0; i < 2; ++i) {
        float cx = 64 + 128 * i;
        RaiseSdf(h, cx - 64, 0, cx + 64, 200, 0.6f, 8.0f,
                 [&](float x, float y) { return SdBox(x, y, cx, 100, 58, 94, 6); });
    }
    // Straps across the top and the middle.
    for (float y : {10.0f, 100.0f})
        RaiseSdf(h, 0, y - 9, float(n), y + 9, 0.9f, 3.0f,
                 [&](float px, float py) { return SdBox(px, py, n / 2.0f, y, n, 7, 1); }, true);
    for (float y : {10.0f, 100.0f})
        for (int i = 0; i < 8; ++i)
            RivetRow(h, 16.0f + 32 * i, y, 16.0f + 32 * i, y, 1, 3.2f);
    // Foot band.
    RaiseSdf(h, 0, 204, float(n), float(n), 0.7f, 3.0f,
             [&](float px, float py) { return SdBox(px, py, n / 2.0f, 230, n, 24, 1); }, true);
    AddNoise(h, 0.12f, 8, 53);
    Image im = Mottled(n, 0.9f, 0.14f, 59, 6);
    // Hazard stripes: alternating light and dark diagonals on the foot band.
    ForEach(im, 0, 208, n, n - 2, [&](Color& c, int x, int y) {
        float s = std::fmod(float(x + y) + 1000.0f, 32.0f);
        float dark = SmoothStep(14.0f, 16.0f, s) * (1 - SmoothStep(30.0f, 32.0f, s));
        c = Mul(c, 1.0f - 0.62f * dark);
    });
    // Streaks of grime running down from the straps.
    ForEach(im, [&](Color& c, int x, int y) {
        float streak = Fbm(float(x) / n, float(y) / n * 0.125f, 16, 3, 61);
        c = Mul(c, 1.0f - 0.18f * SmoothStep(0.55f, 0.8f, streak));
    });
    return Finish(im, h, 10.0f, 5, 1.5f, true);
}

Image PaintHardWallTop()
{
    const int n = 128;
    Field h(n, n, 0.0f);
    RaiseSdf(h, 0, 0, float(n), float(n), 0.6f, 5.0f,
             [&](float x, float y) { return SdBox(x, y, 64, 64, 62, 62, 3); });
    // Raised diamond tread in the middle.
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i) {
            float cx = 22 + i * 12 + (j % 2) * 6.0f, cy = 22 + j * 12;
            if (cx > 108)
                continue;
            float ang = (i + j) % 2 ? 0.7f : -0.7f;
            float ex = std::cos(ang) * 4, ey = std::sin(ang) * 4;
            RaiseSdf(h, cx - 6, cy - 6, cx + 6, cy + 6, 0.85f, 1.5f,
                     [&](float x, float y) { return SdSegment(x, y, cx - ex, cy - ey, cx + ex, cy + ey) - 1.4f; });
        }
    for (int i = 0; i < 4; ++i) {
        float p = i < 2 ? 8.0f : 120.0f;
        if (i % 2 == 0)
            RivetRow(h, p, 8, p, 120, 6, 2.6f);
        else
            RivetRow(h, 8, p, 120, p, 6, 2.6f);
    }
    Image im = Mottled(n, 0.9f, 0.12f, 67, 4);
    return Finish(im, h, 8.0f, 3, 1.2f, false);
}

Image PaintGrating()
{
    // Flat bars one way, thinner rods across, inside a frame; the holes are
    // transparent so the pit shows through.
    const int n = 128;
    Field h(n, n, 0.0f);
    Field mask(n, n, 0.0f);
    auto bar = [&](float x0, float y0, float x1, float y1, float height) {
        float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hx = (x1 - x0) / 2, hy = (y1 - y0) / 2;
        auto sd = [&](float x, float y) { return SdBox(x, y, cx, cy, hx, hy, 0.5f); };
        RaiseSdf(h, x0, y0, x1, y1, height, 1.6f, sd);
        RaiseSdf(mask, x0, y0, x1, y1, 1.0f, 0.0f, sd);
    };
    for (int i = 0; i < 8; ++i) {
        float x = 16.0f * i + 8;
        bar(x - 3.2f, 0, x + 3.2f, float(n), 1.0f);
    }
    for (int j = 0; j < 5; ++j) {
        float y = 25.6f * j + 12.8f;
        bar(0, y - 1.6f, float(n), y + 1.6f, 0.8f);
    }
    // Frame.
    bar(0, 0, float(n), 5, 1.1f);
    bar(0, n - 5.0f, float(n), float(n), 1.1f);
    bar(0, 0, 5, float(n), 1.1f);
    bar(n - 5.0f, 0, float(n), float(n), 1.1f);
    Image im = Mottled(n, 0.85f, 0.18f, 71, 8);
    Modulate(im, Relief(h, 6.0f, false));
    ForEach(im, [&](Color& c, int x, int y) { c.a = mask.At(x, y); });
    return im;
}

Image PaintTrackMarks()
{
    // Two tread prints along s, where the tracks run when a tank drives
    // along the cell's x; they continue across the cell's edges.
    const int n = 128;
    Image im(n, n, Color{0.1f, 0.085f, 0.07f, 0});
    const float centres[2] = {n / 2.0f - 33, n / 2.0f + 33};
    ForEach(im, [&](Color& c, int x, int y) {
        float a = 0;
        for (float cy : centres) {
            float d = std::fabs(y + 0.5f - cy);
            float band = 1 - SmoothStep(6.0f, 9.0f, d);
            // Cleats every 8 pixels, sixteen per cell.
            float phase = std::fmod(float(x) + 0.5f, 8.0f);
            float cleat = SmoothStep(1.0f, 2.0f, phase) * (1 - SmoothStep(4.5f, 5.5f, phase));
            float edge = SmoothStep(4.0f, 6.5f, d) * 0.3f;
            float grit = Fbm(float(x) / n, float(y) / n, 16, 3, 73);
            a = std::max(a, band * (0.45f + 0.45f * cleat + edge) * (0.7f + 0.5f * grit));
        }
        c.a = Clamp01(a);
    });
    return im;
}

Image PaintCrate()
{
    // A wooden crate face: a frame of boards, vertical boards inside, a
    // diagonal brace and nails.
    const int n = 128;
    Image im(n, n);
    Field h(n, n, 0.0f);
    auto grain = [&](float x, float y, bool vertical, uint32_t seed) {
        float u = vertical ? x / n : y / n, v = vertical ? y / n : x / n;
        float g = Fbm(u * 1.0f, v * 0.15f, 16, 3, seed);
        float rings = 0.5f + 0.5f * std::sin((u * 90 + g * 14) * 1.0f);
        return 0.85f + 0.1f * rings + 0.12f * (g - 0.5f);
    };
    Color wood{0.86f, 0.66f, 0.42f};
    // Inner boards.
    for (int i = 0; i < 4; ++i) {
        float x0 = 12 + i * 26.0f;
        RaiseSdf(h, x0, 12, x0 + 26, n - 12.0f, 0.5f, 1.5f,
                 [&](float x, float y) { return SdBox(x, y, x0 + 13, n / 2.0f, 12, n / 2.0f - 12, 1); });
    }
    ForEach(im, [&](Color& c, int x, int y) {
        int board = std::clamp((x - 12) / 26, 0, 3);
        c = Mul(wood, grain(float(x), float(y), true, 79 + board) * (0.9f + 0.08f * float(board % 2)));
    });
    // Frame boards (drawn over the inner ones).
    auto frame = [&](float x0, float y0, float x1, float y1, bool vertical, uint32_t seed) {
        float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        RaiseSdf(h, x0, y0, x1, y1, 1.0f, 2.0f,
                 [&](float x, float y) { return SdBox(x, y, cx, cy, (x1 - x0) / 2 - 0.5f, (y1 - y0) / 2 - 0.5f, 1.5f); });
        ForEach(im, int(x0), int(y0), int(x1), int(y1), [&](Color& c, int x, int y) {
            c = Mul(Mul(wood, 0.95f), grain(float(x), float(y), vertical, seed));
        });
    };
    frame(0, 0, float(n), 14, false, 91);
    frame(0, n - 14.0f, float(n), float(n), false, 93);
    frame(0, 0, 14, float(n), true, 95);
    frame(n - 14.0f, 0, float(n), float(n), true, 97);
    // Diagonal brace.
    auto braceSd = [&](float x, float y) { return SdSegment(x, y, 16, n - 16.0f, n - 16.0f, 16) - 8.0f; };
    RaiseSdf(h, 8, 8, n - 8.0f, n - 8.0f, 0.85f, 2.0f, braceSd);
    FillSdf(im, 8, 8, n - 8.0f, n - 8.0f, Mul(wood, 0.9f), braceSd);
    // Nails.
    for (float p : {7.0f, float(n) - 7.0f})
        for (float q : {7.0f, float(n) - 7.0f}) {
            FillCircle(im, p, q, 2.2f, Color{0.35f, 0.33f, 0.3f});
            RaiseSdf(h, p - 3, q - 3, p + 3, q + 3, 1.15f, 1.5f,
                     [&](float x, float y) { return SdCircle(x, y, p, q, 2.2f); });
        }
    AddNoise(h, 0.1f, 8, 99);
    return Finish(im, h, 5.0f, 3, 1.6f, false);
}

Image PaintPlank()
{
    // One splintered board standing upright in the picture; the square is
    // squeezed to a narrow plank when drawn.
    const int w = 64, hgt = 64;
    Image im(w, hgt, Color{0.8f, 0.6f, 0.38f, 0});
    Rng rng(101);
    std::vector<P2> outline;
    outline.push_back({5, 10});
    for (int i = 1; i < 8; ++i)
        outline.push_back({5 + i * 54.0f / 8, rng.Range(3, 10)});
    outline.push_back({59, 8});
    outline.push_back({59, 56});
    for (int i = 7; i >= 1; --i)
        outline.push_back({5 + i * 54.0f / 8, rng.Range(54, 61)});
    outline.push_back({5, 54});
    Image board(w, hgt);
    ForEach(board, [&](Color& c, int x, int y) {
        float g = Fbm(float(x) / w, float(y) / hgt * 0.25f, 8, 3, 103);
        float rings = 0.5f + 0.5f * std::sin(float(x) * 0.7f + g * 4);
        float shade = 0.78f + 0.12f * rings + 0.1f * (g - 0.5f);
        // Rounded edges: darker toward the long sides.
        float e = std::min(float(x) - 5, 59 - float(x)) / 6;
        shade *= 0.75f + 0.25f * Clamp01(e);
        c = Color{0.86f * shade, 0.64f * shade, 0.4f * shade, 1};
    });
    FillSdf(im, 0, 0, float(w), float(hgt), Color{1, 1, 1, 1}, [&](float x, float y) { return SdPolygon(x, y, outline); });
    ForEach(im, [&](Color& c, int x, int y) {
        const Color& b = board.At(x, y);
        c = Color{b.r, b.g, b.b, c.a};
    });
    return im;
}

}  // namespace tex
