// Particle and effect pictures (smoke, fire, spark, tracer, the cloud glow)
// and the soft shadows. All of them are drawn blended, so they carry their
// shape in alpha and fade to nothing at their borders.
#include "TexturePainters.h"

#include <cmath>

namespace tex {
namespace {

using namespace img;

// Distance from the picture's centre in units of its half size.
float Radius(int x, int y, int w, int h)
{
    float u = (x + 0.5f) / w * 2 - 1, v = (y + 0.5f) / h * 2 - 1;
    return std::sqrt(u * u + v * v);
}

// Billowing blobs: a cluster of soft puffs whose density is broken up by
// fractal noise; zero at the picture's rim.
Field PuffDensity(int n, uint32_t seed, int puffCount, float spread, float noiseAmount)
{
    Rng rng(seed);
    struct Puff
    {
        float x, y, r;
    };
    std::vector<Puff> puffs = {{0.5f, 0.5f, 0.24f}};
    for (int i = 0; i < puffCount; ++i) {
        float a = rng.Range(0, 2 * Pi), d = rng.Range(0.05f, spread);
        puffs.push_back({0.5f + d * std::cos(a), 0.5f + d * std::sin(a), rng.Range(0.09f, 0.17f)});
    }
    Field f(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float u = (x + 0.5f) / n, v = (y + 0.5f) / n;
            float dens = 0;
            for (const Puff& p : puffs) {
                float d = std::hypot(u - p.x, v - p.y) / p.r;
                dens += std::exp(-d * d * 1.3f);
            }
            float noise = Fbm(u, v, 5, 5, seed + 3);
            dens *= 1 - noiseAmount + 2 * noiseAmount * noise;
            float edge = 1 - SmoothStep(0.6f, 0.97f, Radius(x, y, n, n));
            f.At(x, y) = dens * edge;
        }
    return f;
}

}  // namespace

Image PaintSmoke()
{
    const int n = 128;
    Field dens = PuffDensity(n, 11, 14, 0.27f, 0.45f);
    Field soft = Blur(dens, 2, false);
    Image im(n, n, Color{1, 1, 1, 0});
    ForEach(im, [&](Color& c, int x, int y) {
        float d = dens.At(x, y);
        float a = SmoothStep(0.05f, 1.2f, d) * 0.9f;
        // Lit from above: lumps are brighter on their upper side.
        float lit = soft.Get(x, y + 2, false) - soft.Get(x, y - 2, false);
        float shade = Clamp01(0.8f + 0.5f * lit + 0.1f * (1 - (y + 0.5f) / n));
        c = Color{shade, shade, shade * 1.02f, a};
    });
    return im;
}

Image PaintFire()
{
    // A fireball: a white-hot core in a turbulent orange body with a dark
    // red rim; drawn additively, so alpha is the glow's strength.
    const int n = 128;
    Field dens = PuffDensity(n, 31, 16, 0.26f, 0.6f);
    float peak = 0;
    for (float v : dens.V)
        peak = std::max(peak, v);
    Image im(n, n, Color{1, 0.6f, 0.2f, 0});
    ForEach(im, [&](Color& c, int x, int y) {
        float d = dens.At(x, y) / peak;
        float u = (x + 0.5f) / n, v = (y + 0.5f) / n;
        float flicker = Fbm(u, v, 8, 4, 37);
        float core = std::exp(-std::pow(Radius(x, y, n, n) / 0.3f, 2.0f));
        float heat = Clamp01(std::pow(d, 1.3f) * (0.3f + 1.2f * flicker) + core * 0.2f);
        Color rim{0.8f, 0.18f, 0.03f}, body{1.0f, 0.55f, 0.1f}, hot{1.0f, 0.95f, 0.7f};
        Color col = heat < 0.5f ? Mix(rim, body, heat / 0.5f) : Mix(body, hot, (heat - 0.5f) / 0.5f);
        float a = SmoothStep(0.03f, 0.45f, d) * (0.6f + 0.4f * heat);
        c = Color{col.r, col.g, col.b, Clamp01(a)};
    });
    return im;
}

Image PaintSpark()
{
    const int n = 64;
    Image im(n, n, Color{1, 1, 1, 0});
    ForEach(im, [&](Color& c, int x, int y) {
        float u = (x + 0.5f) / n * 2 - 1, v = (y + 0.5f) / n * 2 - 1;
        float r = std::sqrt(u * u + v * v);
        float glow = std::exp(-r * r * 9.0f);
        float core = std::exp(-r * r * 60.0f);
        // Four faint rays make it twinkle as the billboard turns.
        float rays = std::exp(-std::fabs(u) * 22.0f) * std::exp(-std::fabs(v) * 3.5f) +
                     std::exp(-std::fabs(v) * 22.0f) * std::exp(-std::fabs(u) * 3.5f);
        float a = Clamp01(glow * 0.85f + core + rays * 0.45f) * (1 - SmoothStep(0.85f, 1.0f, r));
        float white = Clamp01(core * 1.5f + 0.55f);
        c = Color{1.0f, 0.85f + 0.15f * white, 0.55f + 0.45f * white, a};
    });
    return im;
}

Image PaintTracer()
{
    // 32 across the streak, 128 along it; the first stored row (the bottom
    // of the picture) is the head at the projectile.
    const int w = 32, h = 128;
    Image im(w, h, Color{1, 0.9f, 0.6f, 0});
    ForEach(im, [&](Color& c, int x, int y) {
        float across = (x + 0.5f) / w * 2 - 1;
        float fromHead = 1 - (y + 0.5f) / h;  // 0 at the head, 1 at the tail
        float profile = std::exp(-across * across * 7.0f);
        float fade = std::pow(1 - fromHead, 1.6f);
        float core = std::exp(-across * across * 40.0f);
        float a = Clamp01(profile * fade * 1.1f) * (1 - SmoothStep(0.92f, 1.0f, std::fabs(across)));
        c = Color{1.0f, 0.8f + 0.2f * core, 0.4f + 0.6f * core * fade, a};
    });
    return im;
}

Image PaintClouds()
{
    const int n = 256;
    Image im(n, n);
    ForEach(im, [&](Color& c, int x, int y) {
        float u = float(x) / n, v = float(y) / n;
        // Domain warping gives the clouds their swirls; everything tiles.
        float wx = Fbm(u, v, 3, 3, 41) - 0.5f, wy = Fbm(u, v, 3, 3, 43) - 0.5f;
        float d = Fbm(u + wx * 0.35f, v + wy * 0.35f, 4, 5, 47);
        float dens = SmoothStep(0.32f, 0.78f, d);
        float bright = 0.55f + 0.45f * SmoothStep(0.4f, 0.85f, d);
        c = Color{bright, bright, bright, 0.15f + 0.85f * dens};
    });
    return im;
}

Image PaintTankShadow()
{
    // Longer along s, the tank's length once the ground square is turned.
    const int n = 128;
    Image im(n, n, Color{0, 0, 0, 0});
    ForEach(im, [&](Color& c, int x, int y) {
        float d = SdBox(x + 0.5f, y + 0.5f, 64, 64, 46, 38, 14) / 10.0f;
        c.a = 0.85f * (1 - SmoothStep(-1.0f, 1.0f, d));
    });
    return im;
}

Image PaintRoundShadow()
{
    // A rounded square: flat and dark over its middle half (the map sits on
    // the middle half when the square is stretched under it), fading out
    // toward the rim.
    const int n = 128;
    Image im(n, n, Color{0, 0, 0, 0});
    ForEach(im, [&](Color& c, int x, int y) {
        float u = std::fabs((x + 0.5f) / n * 2 - 1), v = std::fabs((y + 0.5f) / n * 2 - 1);
        float r = std::pow(std::pow(u, 4.0f) + std::pow(v, 4.0f), 0.25f);
        c.a = 0.9f * (1 - SmoothStep(0.5f, 0.94f, r));
    });
    return im;
}

Image PaintSmallShadow()
{
    const int n = 64;
    Image im(n, n, Color{0, 0, 0, 0});
    ForEach(im, [&](Color& c, int x, int y) {
        float r = Radius(x, y, n, n);
        c.a = 0.9f * (1 - SmoothStep(0.25f, 0.95f, r));
    });
    return im;
}

}  // namespace tex
