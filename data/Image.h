// A small float RGBA canvas for painting the game's textures: antialiased
// shapes from signed distances, tileable noise, height-map shading, blurs,
// and a fixed-seed random generator so every build paints the same pixels.
//
// Picture coordinates: x to the right, y downward from the top row as seen.
// The TGA writer stores the rows bottom-up, so the top of the picture ends up
// at texture coordinate t = 1.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace img {

constexpr float Pi = 3.14159265358979f;

struct Color
{
    float r = 0, g = 0, b = 0, a = 1;
};

inline Color Rgb(float r, float g, float b, float a = 1.0f)
{
    return Color{r, g, b, a};
}

inline Color Grey(float v, float a = 1.0f)
{
    return Color{v, v, v, a};
}

inline Color Mix(const Color& x, const Color& y, float t)
{
    return Color{x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

inline Color Mul(const Color& c, float k)
{
    return Color{c.r * k, c.g * k, c.b * k, c.a};
}

inline Color Mul(const Color& c, const Color& k)
{
    return Color{c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a};
}

inline float Clamp01(float v)
{
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

inline float SmoothStep(float e0, float e1, float x)
{
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

inline float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

inline int WrapIndex(int i, int n)
{
    int m = i % n;
    return m < 0 ? m + n : m;
}

// splitmix64: tiny, fast and the same on every platform.
class Rng
{
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next()
    {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    float Uniform() { return float(Next() >> 40) / float(1ull << 24); }
    float Range(float a, float b) { return a + (b - a) * Uniform(); }
    int Int(int n) { return int(Next() % uint64_t(n)); }

private:
    uint64_t state_;
};

inline uint32_t Hash3(int x, int y, uint32_t seed)
{
    uint32_t h = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h;
}

inline float HashUnit(int x, int y, uint32_t seed)
{
    return float(Hash3(x, y, seed) & 0xFFFFFF) / float(0xFFFFFF);
}

// Value noise in [0, 1] on an integer lattice that repeats every periodX by
// periodY lattice steps (0 = no repeat), so textures can tile.
inline float ValueNoise(float x, float y, int periodX, int periodY, uint32_t seed)
{
    int xi = int(std::floor(x)), yi = int(std::floor(y));
    float fx = x - xi, fy = y - yi;
    auto lat = [&](int a, int b) {
        if (periodX > 0)
            a = WrapIndex(a, periodX);
        if (periodY > 0)
            b = WrapIndex(b, periodY);
        return HashUnit(a, b, seed);
    };
    float sx = fx * fx * fx * (fx * (fx * 6 - 15) + 10);
    float sy = fy * fy * fy * (fy * (fy * 6 - 15) + 10);
    float a = Lerp(lat(xi, yi), lat(xi + 1, yi), sx);
    float b = Lerp(lat(xi, yi + 1), lat(xi + 1, yi + 1), sx);
    return Lerp(a, b, sy);
}

// Fractal noise in roughly [0, 1]; u, v in [0, 1) cover one tile of `cells`
// lattice cells at the coarsest octave and the result tiles with period 1.
inline float Fbm(float u, float v, int cells, int octaves, uint32_t seed, float gain = 0.5f)
{
    float sum = 0, amp = 1, norm = 0;
    int c = cells;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * ValueNoise(u * c, v * c, c, c, seed + uint32_t(o) * 1013u);
        norm += amp;
        amp *= gain;
        c *= 2;
    }
    return sum / norm;
}

// ---- signed distances (negative inside), in pixels --------------------------

inline float SdCircle(float px, float py, float cx, float cy, float r)
{
    return std::hypot(px - cx, py - cy) - r;
}

// Rectangle centred on (cx, cy) with half sizes hx, hy and corner radius rad.
inline float SdBox(float px, float py, float cx, float cy, float hx, float hy, float rad = 0)
{
    float qx = std::fabs(px - cx) - hx + rad, qy = std::fabs(py - cy) - hy + rad;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - rad;
}

inline float SdSegment(float px, float py, float ax, float ay, float bx, float by)
{
    float dx = bx - ax, dy = by - ay;
    float l2 = dx * dx + dy * dy;
    float t = l2 > 0 ? Clamp01(((px - ax) * dx + (py - ay) * dy) / l2) : 0;
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

struct P2
{
    float x, y;
};

// Exact distance to a simple polygon, negative inside (even-odd rule).
inline float SdPolygon(float px, float py, const std::vector<P2>& v)
{
    float d = 1e30f;
    bool inside = false;
    size_t n = v.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        d = std::min(d, SdSegment(px, py, v[j].x, v[j].y, v[i].x, v[i].y));
        if ((v[i].y > py) != (v[j].y > py) &&
            px < (v[j].x - v[i].x) * (py - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -d : d;
}

// ---- the canvas -------------------------------------------------------------

class Image
{
public:
    Image() = default;
    Image(int w, int h, Color fill = Color{0, 0, 0, 0}) : W(w), H(h), P(size_t(w) * h, fill) {}

    Color& At(int x, int y) { return P[size_t(y) * W + x]; }
    const Color& At(int x, int y) const { return P[size_t(y) * W + x]; }
    Color& AtWrap(int x, int y) { return At(WrapIndex(x, W), WrapIndex(y, H)); }
    const Color& AtWrap(int x, int y) const { return At(WrapIndex(x, W), WrapIndex(y, H)); }

    // Straight-alpha "over" of colour c at the given coverage.
    void Blend(int x, int y, const Color& c, float coverage)
    {
        if (coverage <= 0)
            return;
        Color& d = At(x, y);
        float sa = Clamp01(c.a * coverage);
        float oa = sa + d.a * (1 - sa);
        if (oa <= 1e-6f) {
            d = Color{c.r, c.g, c.b, 0};
            return;
        }
        d.r = (c.r * sa + d.r * d.a * (1 - sa)) / oa;
        d.g = (c.g * sa + d.g * d.a * (1 - sa)) / oa;
        d.b = (c.b * sa + d.b * d.a * (1 - sa)) / oa;
        d.a = oa;
    }

    // Bilinear sample at picture coordinates (pixel centres at +0.5).
    Color Sample(float x, float y, bool wrap) const
    {
        x -= 0.5f;
        y -= 0.5f;
        int x0 = int(std::floor(x)), y0 = int(std::floor(y));
        float fx = x - x0, fy = y - y0;
        auto get = [&](int a, int b) -> const Color& {
            if (wrap)
                return AtWrap(a, b);
            return At(std::clamp(a, 0, W - 1), std::clamp(b, 0, H - 1));
        };
        Color a = Mix(get(x0, y0), get(x0 + 1, y0), fx);
        Color b = Mix(get(x0, y0 + 1), get(x0 + 1, y0 + 1), fx);
        return Mix(a, b, fy);
    }

    int W = 0, H = 0;
    std::vector<Color> P;
};

// Calls visit(x, y, d) for every pixel of the box [x0, x1) x [y0, y1) grown
// by `pad` and one pixel more, row by row, with d the signed distance at the
// pixel's centre. Without wrap the box is cut to the w x h canvas; with it,
// x and y are folded back onto the canvas before the visit.
template <class F, class V>
void ForEachSdfPixel(int w, int h, float x0, float y0, float x1, float y1, float pad, bool wrap, F& sdf, V visit)
{
    if (wrap && (w <= 0 || h <= 0))
        return; // nothing to fold onto
    int ix0 = int(std::floor(x0 - pad)) - 1, iy0 = int(std::floor(y0 - pad)) - 1;
    int ix1 = int(std::ceil(x1 + pad)) + 1, iy1 = int(std::ceil(y1 + pad)) + 1;
    if (!wrap) {
        ix0 = std::max(ix0, 0);
        iy0 = std::max(iy0, 0);
        ix1 = std::min(ix1, w);
        iy1 = std::min(iy1, h);
    }
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            float d = sdf(x + 0.5f, y + 0.5f);
            if (wrap)
                visit(WrapIndex(x, w), WrapIndex(y, h), d);
            else
                visit(x, y, d);
        }
}

// Paints colour c wherever sdf(x, y) < 0 within the box [x0, x1) x [y0, y1),
// antialiased over one pixel. With wrap the box may leave the canvas and is
// folded back onto it (for tileable textures).
template <class F>
void FillSdf(Image& im, float x0, float y0, float x1, float y1, const Color& c, F sdf, bool wrap = false)
{
    ForEachSdfPixel(im.W, im.H, x0, y0, x1, y1, 0.0f, wrap, sdf, [&](int x, int y, float d) {
        float cov = Clamp01(0.5f - d);
        if (cov <= 0)
            return;
        im.Blend(x, y, c, cov);
    });
}

inline void FillRect(Image& im, float x0, float y0, float x1, float y1, const Color& c, float rad = 0, bool wrap = false)
{
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hx = (x1 - x0) / 2, hy = (y1 - y0) / 2;
    FillSdf(im, x0, y0, x1, y1, c, [&](float x, float y) { return SdBox(x, y, cx, cy, hx, hy, rad); }, wrap);
}

inline void FillCircle(Image& im, float cx, float cy, float r, const Color& c, bool wrap = false)
{
    FillSdf(im, cx - r, cy - r, cx + r, cy + r, c, [&](float x, float y) { return SdCircle(x, y, cx, cy, r); }, wrap);
}

inline void Line(Image& im, float ax, float ay, float bx, float by, float width, const Color& c, bool wrap = false)
{
    float h = width / 2;
    FillSdf(im, std::min(ax, bx) - h, std::min(ay, by) - h, std::max(ax, bx) + h, std::max(ay, by) + h, c,
            [&](float x, float y) { return SdSegment(x, y, ax, ay, bx, by) - h; }, wrap);
}

inline void FillPolygon(Image& im, const std::vector<P2>& v, const Color& c)
{
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const P2& p : v) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    FillSdf(im, x0, y0, x1, y1, c, [&](float x, float y) { return SdPolygon(x, y, v); });
}

// Applies f(colour, x, y) to every pixel of a rectangle.
template <class F>
void ForEach(Image& im, int x0, int y0, int x1, int y1, F f)
{
    for (int y = std::max(y0, 0); y < std::min(y1, im.H); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, im.W); ++x)
            f(im.At(x, y), x, y);
}

template <class F>
void ForEach(Image& im, F f)
{
    ForEach(im, 0, 0, im.W, im.H, f);
}

// Copies src into dst with its top-left corner at (dx, dy).
inline void Paste(Image& dst, const Image& src, int dx, int dy)
{
    for (int y = 0; y < src.H; ++y)
        for (int x = 0; x < src.W; ++x)
            if (dx + x >= 0 && dy + y >= 0 && dx + x < dst.W && dy + y < dst.H)
                dst.At(dx + x, dy + y) = src.At(x, y);
}

// Box-filters a picture painted at `factor` times the wanted size.
inline Image Downsample(const Image& src, int factor)
{
    Image out(src.W / factor, src.H / factor);
    float n = float(factor * factor);
    for (int y = 0; y < out.H; ++y)
        for (int x = 0; x < out.W; ++x) {
            Color s{0, 0, 0, 0};
            float wr = 0, wg = 0, wb = 0;
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i) {
                    const Color& c = src.At(x * factor + i, y * factor + j);
                    wr += c.r * c.a;
                    wg += c.g * c.a;
                    wb += c.b * c.a;
                    s.r += c.r;
                    s.g += c.g;
                    s.b += c.b;
                    s.a += c.a;
                }
            Color& o = out.At(x, y);
            o.a = s.a / n;
            if (s.a > 1e-5f) {
                o.r = wr / s.a;
                o.g = wg / s.a;
                o.b = wb / s.a;
            } else {
                o.r = s.r / n;
                o.g = s.g / n;
                o.b = s.b / n;
            }
        }
    return out;
}

// ---- scalar fields ----------------------------------------------------------

class Field
{
public:
    Field() = default;
    Field(int w, int h, float v = 0) : W(w), H(h), V(size_t(w) * h, v) {}
    float& At(int x, int y) { return V[size_t(y) * W + x]; }
    float At(int x, int y) const { return V[size_t(y) * W + x]; }
    float Get(int x, int y, bool wrap) const
    {
        if (wrap)
            return At(WrapIndex(x, W), WrapIndex(y, H));
        return At(std::clamp(x, 0, W - 1), std::clamp(y, 0, H - 1));
    }
    int W = 0, H = 0;
    std::vector<float> V;
};

// Three passes of a box blur approximate a Gaussian of about `radius` pixels.
inline Field Blur(const Field& f, int radius, bool wrap)
{
    Field a = f, b(f.W, f.H);
    if (radius <= 0)
        return a;
    float inv = 1.0f / float(2 * radius + 1);
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < f.H; ++y)
            for (int x = 0; x < f.W; ++x) {
                float s = 0;
                for (int k = -radius; k <= radius; ++k)
                    s += a.Get(x + k, y, wrap);
                b.At(x, y) = s * inv;
            }
        for (int y = 0; y < f.H; ++y)
            for (int x = 0; x < f.W; ++x) {
                float s = 0;
                for (int k = -radius; k <= radius; ++k)
                    s += b.Get(x, y + k, wrap);
                a.At(x, y) = s * inv;
            }
    }
    return a;
}

// Lighting factor of a height field as seen from above with light from the
// upper left: 1 on flat ground, brighter on slopes facing the light.
inline Field Relief(const Field& h, float strength, bool wrap)
{
    Field out(h.W, h.H);
    const float lx = -0.55f, ly = -0.65f, lz = 0.52f;
    for (int y = 0; y < h.H; ++y)
        for (int x = 0; x < h.W; ++x) {
            float dx = (h.Get(x + 1, y, wrap) - h.Get(x - 1, y, wrap)) * 0.5f * strength;
            float dy = (h.Get(x, y + 1, wrap) - h.Get(x, y - 1, wrap)) * 0.5f * strength;
            float nx = -dx, ny = -dy, nz = 1;
            float inv = 1.0f / std::sqrt(nx * nx + ny * ny + nz * nz);
            float d = (nx * lx + ny * ly + nz * lz) * inv;
            out.At(x, y) = std::max(0.15f, d / lz);
        }
    return out;
}

// Cavity term: 1 on ridges and flats, darker where the field lies below its
// own blurred surroundings (grooves, seams, corners).
inline Field Cavity(const Field& h, int radius, float strength, bool wrap)
{
    Field b = Blur(h, radius, wrap), out(h.W, h.H);
    for (size_t i = 0; i < h.V.size(); ++i)
        out.V[i] = Clamp01(1.0f - std::max(0.0f, b.V[i] - h.V[i]) * strength);
    return out;
}

// Multiplies the colours of a picture by a field (alpha untouched).
inline void Modulate(Image& im, const Field& f)
{
    for (size_t i = 0; i < im.P.size(); ++i) {
        im.P[i].r *= f.V[i];
        im.P[i].g *= f.V[i];
        im.P[i].b *= f.V[i];
    }
}

// Raises the field to at least `value` inside the shape given by a signed
// distance, with an antialiased edge and an optional bevel width in pixels.
template <class F>
void RaiseSdf(Field& f, float x0, float y0, float x1, float y1, float value, float bevel, F sdf, bool wrap = false)
{
    ForEachSdfPixel(f.W, f.H, x0, y0, x1, y1, bevel, wrap, sdf, [&](int x, int y, float d) {
        float t = bevel > 0 ? SmoothStep(0.0f, bevel, 0.5f - d) : Clamp01(0.5f - d);
        if (t <= 0)
            return;
        float& v = f.At(x, y);
        if (value > v)
            v += (value - v) * t;
    });
}

// Adds `amount` (may be negative) inside the shape, antialiased.
template <class F>
void AddSdf(Field& f, float x0, float y0, float x1, float y1, float amount, F sdf, bool wrap = false, float soft = 0.5f)
{
    ForEachSdfPixel(f.W, f.H, x0, y0, x1, y1, soft, wrap, sdf, [&](int x, int y, float d) {
        float t = Clamp01(0.5f - d / (2 * soft));
        if (t <= 0)
            return;
        f.At(x, y) += amount * t;
    });
}

}  // namespace img
