// Pictures of the models: the four tank pictures (one shared layout, see
// Atlas.h), the gunner's tower, the base pad, the building and the barrel
// picture shared by barrel, mine, marker and grenade. Tanks, towers, bases
// and buildings take their team's colour from the material, so their paint
// is light and grey; dark parts (tracks, rubber, gun metal) stay dark.
#include "Atlas.h"
#include "Strokes.h"
#include "TexturePainters.h"

#include <cmath>

namespace tex {
namespace {

using namespace img;
using atlas::Rect;

// A picture being painted: colour plus a height field that is turned into
// baked relief at the end.
struct Canvas
{
    Image im;
    // Has the same size as im. Heights are relative; 0.5 is the usual level of a flat surface,
    // with grooves below it and raised parts above.
    Field h;
    Canvas(int n, Color fill, float height = 0.5f) : im(n, n, fill), h(n, n, height) {}

    // Sets colour and height together and so discards relief already in the rectangle. Call it
    // before Shade, Height and the Sdf calls for the same area. The rectangle's right and bottom
    // edges are exclusive.
    void Fill(const Rect& r, Color c, float height = 0.5f)
    {
        ForEach(im, r.x0, r.y0, r.x1, r.y1, [&](Color& p, int, int) { p = c; });
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x)
                h.At(x, y) = height;
    }
    // Multiplies the colour inside a rectangle by f(x, y) (local pixels).
    template <class F>
    void Shade(const Rect& r, F f)
    {
        // The factor multiplies what is there, so successive calls add up their effects, and a
        // factor above 1 brightens.
        ForEach(im, r.x0, r.y0, r.x1, r.y1, [&](Color& p, int x, int y) { p = Mul(p, f(x - r.x0, y - r.y0)); });
    }
    template <class F>
    void Height(const Rect& r, F f)
    {
        // The function also gets the current height: it can return a changed value to carve into
        // existing relief, or ignore it to replace the surface.
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x)
                h.At(x, y) = f(x - r.x0, y - r.y0, h.At(x, y));
    }
    // Works on a copy and leaves the canvas unchanged. Relief and Cavity both read the finished
    // height field, so this belongs after the last change to h; a height set later would not
    // appear in the picture.
    Image Finish(float relief, int cavityRadius, float cavity)
    {
        Image out = im;
        Modulate(out, Relief(h, relief, false));
        Modulate(out, Cavity(h, cavityRadius, cavity, false));
        return out;
    }
};

float Noise(const Rect& r, int x, int y, int cells, uint32_t seed)
{
    // Coordinates are divided by the rectangle's size, so the cell count refers to the whole
    // rectangle, and the pattern stretches where the rectangle is not square.
    return Fbm(float(x) / r.W(), float(y) / r.H(), cells, 4, seed);
}

// Grooves along the lines of a grid, and rivets along them.
void Seams(Canvas& c, const Rect& r, float stepX, float stepY, float offset, int rivetsPerCell, float depth)
{
    c.Height(r, [&](int x, int y, float v) {
        // Columns with an odd index are shifted by half a step in y, giving a brick pattern. With
        // steps of 64 and offset 10, the vertical grooves fall at x 54 and 118; the horizontal
        // ones lie at y 0 and 64 in the first column and at y 32 and 96 in the second.
        float fx = std::fmod(x + offset, stepX), fy = std::fmod(y + (int(std::floor((x + offset) / stepX)) % 2) * stepY * 0.5f, stepY);
        float dx = std::min(fx, stepX - fx), dy = std::min(fy, stepY - fy);
        float d = std::min(dx, dy);
        // Full depth within 0.6 pixels of a line, nothing beyond 1.8. Taking the nearer of the two
        // lines keeps crossings from being cut twice as deep.
        return v - depth * (1 - SmoothStep(0.6f, 1.8f, d));
    });
    // Zero means grooves without rivets. The return also keeps the loop below from dividing by
    // zero.
    if (rivetsPerCell <= 0)
        return;
    // Starts at -offset so that gx steps along the same vertical grooves as above; rivets sit 4.5
    // pixels to the right of them. The rivet rows do not follow the half-step shift of the odd
    // columns.
    for (float gx = -offset; gx < r.W(); gx += stepX)
        for (int k = 0; k < int(r.H() / stepY * rivetsPerCell) + 2; ++k) {
            float x = gx + 4.5f, y = k * stepY / rivetsPerCell + 5;
            // The first column can start left of the rectangle and the row count is generous by
            // two, so rivets falling outside or within 2 pixels of the edge are dropped here.
            if (x < 2 || y < 2 || x > r.W() - 2 || y > r.H() - 2)
                continue;
            float cx = r.x0 + x, cy = r.y0 + y;
            RaiseSdf(c.h, cx - 3, cy - 3, cx + 3, cy + 3, 0.75f, 1.6f,
                     [&](float px, float py) { return SdCircle(px, py, cx, cy, 1.7f); });
        }
}

// Light armour paint with a soft three-tone camouflage and wear.
void ArmourPaint(Canvas& c, const Rect& r, uint32_t seed, float camo, float base)
{
    // Multiplies the paint already filled in, so Fill has to come first. Two independent noise
    // patterns are thresholded into patches and, where they overlap, both darken: with camo 0.2
    // the tones are 1, 0.8, 0.88 and 0.68. A camo of 0 leaves just grain and grime.
    c.Shade(r, [&](int x, int y) {
        float n1 = Noise(r, x, y, 3, seed), n2 = Noise(r, x, y, 4, seed + 5);
        float tone = 1.0f;
        // The short ramp from 0.56 to 0.6 gives the patch a soft edge and starts at zero, so the
        // threshold itself leaves no step.
        if (n1 > 0.56f)
            tone -= camo * SmoothStep(0.56f, 0.6f, n1);
        if (n2 > 0.6f)
            tone -= camo * 0.6f * SmoothStep(0.6f, 0.64f, n2);
        float grain = 0.94f + 0.12f * Noise(r, x, y, 32, seed + 9);
        float grime = 1.0f - 0.12f * SmoothStep(0.55f, 0.8f, Noise(r, x, y, 6, seed + 13));
        return base * tone * grain * grime;
    });
}

void PaintDeckLouvres(Canvas& c, const Rect& r)
{
    c.Fill(r, Grey(0.6f), 0.6f);
    c.Height(r, [&](int x, int y, float) {
        // Distance in pixels to the nearest edge of the rectangle. Below 8 it is the flat frame;
        // inside, y is at least 8, so the fmod below gets no negative value.
        float frame = std::min(std::min(float(x), float(r.W() - 1 - x)), std::min(float(y), float(r.H() - 1 - y)));
        if (frame < 8)
            return 0.7f;
        float f = std::fmod(float(y - 8), 12.0f);
        // One louvre per 12 rows: the height climbs from 0.2 to 0.6 over the first six rows, stays
        // there, then drops to 0.25 between rows 9 and 11. The uneven slopes make the slats look
        // tilted once the relief is baked.
        return 0.2f + 0.4f * SmoothStep(1.0f, 6.0f, f) - 0.35f * SmoothStep(9.0f, 11.0f, f);
    });
    c.Shade(r, [&](int x, int y) { return 0.85f + 0.2f * Noise(r, x, y, 8, 151); });
}

void PaintHatchTop(Canvas& c, const Rect& r, Color paint)
{
    c.Fill(r, Mul(paint, 0.95f), 0.5f);
    // Centre and radius are in picture coordinates, as the Sdf functions expect, unlike the local
    // ones in Shade and Height. The radius comes from the width alone, so the rectangle should be
    // square.
    float cx = r.x0 + r.W() / 2.0f, cy = r.y0 + r.H() / 2.0f, rad = r.W() * 0.46f;
    RaiseSdf(c.h, r.x0, r.y0, r.x1, r.y1, 0.8f, 3.0f, [&](float x, float y) { return SdCircle(x, y, cx, cy, rad); });
    // Taking the absolute distance to a circle and subtracting 1.2 turns the disc into a ring 2.4
    // pixels wide, sunk by 0.25. The same trick makes the other ring grooves.
    AddSdf(c.h, r.x0, r.y0, r.x1, r.y1, -0.25f,
           [&](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, rad * 0.78f)) - 1.2f; });
    // Eight bolts, 45 degrees apart, at 0.88 of the radius, between the groove at 0.78 and the
    // rim.
    for (int i = 0; i < 8; ++i) {
        float a = i * Pi / 4, bx = cx + std::cos(a) * rad * 0.88f, by = cy + std::sin(a) * rad * 0.88f;
        RaiseSdf(c.h, bx - 3, by - 3, bx + 3, by + 3, 1.0f, 1.5f, [&](float x, float y) { return SdCircle(x, y, bx, by, 1.6f); });
    }
    // Handle bar and hinge.
    RaiseSdf(c.h, cx - 12, cy - 3, cx + 12, cy + 3, 1.0f, 1.5f,
             [&](float x, float y) { return SdSegment(x, y, cx - 8, cy, cx + 8, cy) - 1.6f; });
    RaiseSdf(c.h, cx - 10, cy + rad * 0.6f - 4, cx + 10, cy + rad * 0.6f + 4, 0.95f, 1.5f,
             [&](float x, float y) { return SdBox(x, y, cx, cy + rad * 0.62f, 9, 2.5f, 1); });
}

void PaintWheelFace(Canvas& c, const Rect& r, Color paint)
{
    float cx = r.x0 + r.W() / 2.0f, cy = r.y0 + r.H() / 2.0f, rad = r.W() * 0.49f;
    // The dark rubber fills the whole rectangle first; the painted disc then covers the inner 0.78
    // of the radius, so what remains around it is the tyre.
    c.Fill(r, Grey(0.22f), 0.3f);
    FillCircle(c.im, cx, cy, rad * 0.78f, Mul(paint, 0.9f));
    RaiseSdf(c.h, r.x0, r.y0, r.x1, r.y1, 0.7f, 3.0f, [&](float x, float y) { return SdCircle(x, y, cx, cy, rad * 0.78f); });
    AddSdf(c.h, r.x0, r.y0, r.x1, r.y1, -0.2f,
           [&](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, rad * 0.55f)) - 1.5f; });
    FillCircle(c.im, cx, cy, rad * 0.28f, Grey(0.45f));
    RaiseSdf(c.h, r.x0, r.y0, r.x1, r.y1, 0.95f, 2.0f, [&](float x, float y) { return SdCircle(x, y, cx, cy, rad * 0.28f); });
    // Six bolts at 0.42 of the radius lie between the hub, which ends at 0.28, and the groove at
    // 0.55.
    for (int i = 0; i < 6; ++i) {
        float a = i * Pi / 3, bx = cx + std::cos(a) * rad * 0.42f, by = cy + std::sin(a) * rad * 0.42f;
        FillCircle(c.im, bx, by, 2.2f, Grey(0.35f));
        RaiseSdf(c.h, bx - 3, by - 3, bx + 3, by + 3, 1.0f, 1.2f, [&](float x, float y) { return SdCircle(x, y, bx, by, 1.8f); });
    }
    // Tyre grooves on the rubber.
    c.Shade(r, [&](int x, int y) {
        // Shade passes local coordinates while cx and cy are picture coordinates, so the
        // rectangle's corner is added back before measuring.
        float d = std::hypot(r.x0 + x + 0.5f - cx, r.y0 + y + 0.5f - cy);
        return d > rad * 0.8f ? 0.85f + 0.25f * Noise(r, x, y, 8, 161) : 1.0f;
    });
}

void PaintMetal(Canvas& c, const Rect& r, float grey, uint32_t seed, bool brushed)
{
    c.Fill(r, Grey(grey), 0.5f);
    c.Shade(r, [&](int x, int y) {
        // For brushed metal x is squeezed to a tenth, so the noise changes slowly across and
        // quickly downward, which draws horizontal streaks.
        float n = brushed ? Fbm(float(x) / r.W() * 0.1f, float(y) / r.H(), 8, 4, seed) : Noise(r, x, y, 8, seed);
        return 0.85f + 0.3f * n;
    });
}

// Links seen from outside: a plate with a raised grouser bar, the pins
// between links darker. Repeats TreadLinks times across the width.
void PaintTread(Canvas& c, const Rect& r, int links)
{
    // Kept as a float so that a whole number of links fits even when the width does not divide
    // evenly; the pattern then joins up at the left and right edges.
    const float len = float(r.W()) / links;
    c.Fill(r, Grey(0.42f), 0.5f);
    c.Height(r, [&](int x, int y, float) {
        float f = std::fmod(float(x) + 0.5f, len) / len;  // 0..1 along a link
        float across = (y + 0.5f) / r.H();
        float plate = SmoothStep(0.04f, 0.12f, f) * (1 - SmoothStep(0.88f, 0.96f, f));
        float grouser = SmoothStep(0.35f, 0.45f, f) * (1 - SmoothStep(0.6f, 0.7f, f));
        float edge = SmoothStep(0.0f, 0.08f, across) * (1 - SmoothStep(0.92f, 1.0f, across));
        // In the middle of a link the terms add up to 0.3 + 0.35 + 0.35 = 1. At the track's outer
        // edge the bar is weakened and the sum scaled by 0.6, giving about 0.47, so the links
        // appear rounded off at the sides.
        return (0.3f + 0.35f * plate + 0.35f * grouser * (0.4f + 0.6f * edge)) * (0.6f + 0.4f * edge);
    });
    c.Shade(r, [&](int x, int y) {
        float f = std::fmod(float(x) + 0.5f, len) / len;
        // Distance to the nearer end of the link, so the darkening is continuous from one link to
        // the next; at the pin the colour falls to 0.55.
        float pin = 1 - SmoothStep(0.0f, 0.1f, std::min(f, 1 - f));
        float wear = 0.85f + 0.3f * Fbm(float(x) / r.W(), float(y) / r.H(), 32, 3, 171);
        return (1.0f - 0.45f * pin) * wear;
    });
}

// The track's flat sides: links' edges along the top and bottom runs and a
// dark shadowed middle where the wheels turn.
void PaintTrackSide(Canvas& c, const Rect& r, int links)
{
    const float len = float(r.W()) / links;
    c.Fill(r, Grey(0.3f), 0.4f);
    c.Height(r, [&](int x, int y, float) {
        float f = std::fmod(float(x) + 0.5f, len) / len;
        float v = (y + 0.5f) / r.H();
        // Is 1 in the upper and lower 16 percent of the height and 0 between 0.22 and 0.78. The
        // Shade pass below repeats the formula and must be kept in step, or the light rims would
        // no longer lie on the raised ones.
        float rim = std::max(1 - SmoothStep(0.16f, 0.22f, v), SmoothStep(0.78f, 0.84f, v));
        float tooth = SmoothStep(0.1f, 0.2f, f) * (1 - SmoothStep(0.8f, 0.9f, f));
        // The middle stays at 0.3; in the rims the height is 0.6 between links and 0.9 on a link.
        return 0.3f + rim * (0.3f + 0.3f * tooth);
    });
    c.Shade(r, [&](int x, int y) {
        float v = (y + 0.5f) / r.H();
        float rim = std::max(1 - SmoothStep(0.16f, 0.22f, v), SmoothStep(0.78f, 0.84f, v));
        float wear = 0.85f + 0.3f * Fbm(float(x) / r.W(), v, 32, 3, 181);
        return (0.45f + 0.75f * rim) * wear;
    });
}

void PaintGlass(Canvas& c, const Rect& r, Color glass, Color glint)
{
    c.Fill(r, glass, 0.5f);
    c.Shade(r, [&](int x, int y) {
        float u = (x + 0.5f) / r.W(), v = (y + 0.5f) / r.H();
        // Brighter at the top and slightly to the right: 1.1 at the upper left corner, 0.85 at the
        // lower right.
        return 0.75f + 0.35f * (1 - v) + 0.1f * u;
    });
    float cx = r.x0 + r.W() * 0.35f, cy = r.y0 + r.H() * 0.32f;
    // Painted after the gradient so that the highlight is not darkened by it. An alpha of 0.85
    // lets a little of the glass colour through.
    FillSdf(c.im, r.x0, r.y0, r.x1, r.y1, Color{glint.r, glint.g, glint.b, 0.85f},
            [&](float x, float y) { return SdCircle(x, y, cx, cy, r.W() * 0.14f); });
}

void PaintStripes(Canvas& c, const Rect& r, float period, float light, float dark)
{
    c.Fill(r, Grey(light), 0.5f);
    c.Shade(r, [&](int x, int y) {
        // Equal x + y gives the same value, so the stripes run diagonally. The added 1000 shifts
        // the phase; for a period of 24 the pattern starts 16 pixels in.
        float s = std::fmod(float(x + y) + 1000.0f, period);
        float d = SmoothStep(period * 0.5f - 1, period * 0.5f + 1, s) * (1 - SmoothStep(period - 1, period, s));
        // The fill is already light, so the factor dark / light brings it to the wanted grey: 0.92
        // * (0.25 / 0.92) = 0.25. For this reason light must not be 0.
        return 1.0f - (1.0f - dark / light) * d;
    });
}

void PaintSlats(Canvas& c, const Rect& r, float pitch, bool vertical)
{
    c.Fill(r, Grey(0.55f), 0.5f);
    c.Height(r, [&](int x, int y, float) {
        float frame = std::min(std::min(float(x), float(r.W() - 1 - x)), std::min(float(y), float(r.H() - 1 - y)));
        if (frame < 4)
            return 0.7f;
        // With vertical set the pattern repeats along x and the slats stand upright; otherwise it
        // repeats along y.
        float f = std::fmod(float(vertical ? x : y), pitch) / pitch;
        return 0.2f + 0.45f * SmoothStep(0.1f, 0.6f, f) - 0.4f * SmoothStep(0.75f, 0.9f, f);
    });
}

void PaintGrid(Canvas& c, const Rect& r, float pitch)
{
    c.Fill(r, Grey(0.55f), 0.5f);
    c.Height(r, [&](int x, int y, float) {
        float frame = std::min(std::min(float(x), float(r.W() - 1 - x)), std::min(float(y), float(r.H() - 1 - y)));
        if (frame < 6)
            return 0.75f;
        float fx = std::fmod(float(x), pitch), fy = std::fmod(float(y), pitch);
        // The larger of the two values joins the bars in both directions without raising their
        // crossings.
        float bar = std::max(1 - SmoothStep(1.0f, 2.5f, std::min(fx, pitch - fx)), 1 - SmoothStep(1.0f, 2.5f, std::min(fy, pitch - fy)));
        return 0.1f + 0.6f * bar;
    });
    c.Shade(r, [&](int x, int y) {
        float fx = std::fmod(float(x), pitch), fy = std::fmod(float(y), pitch);
        // A product here, where the bars use a maximum: a pixel is a hole only if it is clear of
        // the bars in both directions. With a pitch of 8 full darkness, a quarter of the colour,
        // is reached from 3 to 5 pixels after a bar.
        float hole = SmoothStep(2.0f, 3.0f, std::min(fx, pitch - fx)) * SmoothStep(2.0f, 3.0f, std::min(fy, pitch - fy));
        float frame = std::min(std::min(float(x), float(r.W() - 1 - x)), std::min(float(y), float(r.H() - 1 - y)));
        return frame < 6 ? 1.0f : 1.0f - 0.75f * hole;
    });
}

// The side marking of each tank picture.
void PaintEmblem(Canvas& c, const Rect& r, int model, Color paint)
{
    // Clears the area to the tank's own paint, so the marking sits on the same colour as the
    // plates. The cases below gather their outline in sh, and the shared lines at the end draw it;
    // the shield draws itself and returns early.
    c.Fill(r, paint, 0.5f);
    float cx = r.x0 + r.W() / 2.0f, cy = r.y0 + r.H() / 2.0f, s = r.W() / 2.0f;
    Color ink = Grey(0.97f), edge = Grey(0.18f);
    Shape sh;
    switch (model) {
    case 0: {
        // A five-pointed star in a ring.
        std::vector<P2> star;
        for (int i = 0; i < 10; ++i) {
            // Outer and inner corners alternate every 36 degrees. The first angle is -90 degrees,
            // which is straight up because y grows downward.
            float a = -Pi / 2 + i * Pi / 5, rr = i % 2 ? s * 0.3f : s * 0.72f;
            star.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
        }
        sh.polys.push_back(star);
        std::vector<PathPoint> ring;
        for (int i = 0; i < 32; ++i) {
            float a = i * Pi / 16;
            ring.push_back({cx + s * 0.86f * std::cos(a), cy + s * 0.86f * std::sin(a), 0});
        }
        sh.strokes.push_back({Fillet(ring, true), s * 0.07f});
        break;
    }
    case 1:
        // Three chevrons.
        for (int i = 0; i < 3; ++i) {
            // The tips lie at -0.45, -0.05 and 0.35 of s from the centre, with the ends 0.35 s
            // lower, so the chevrons point up.
            float y = cy - s * 0.45f + i * s * 0.4f;
            std::vector<PathPoint> p = {{cx - s * 0.6f, y + s * 0.35f, 0}, {cx, y, 0}, {cx + s * 0.6f, y + s * 0.35f, 0}};
            sh.strokes.push_back({Fillet(p, false), s * 0.11f});
        }
        break;
    case 2: {
        // A lightning bolt in a shield.
        std::vector<P2> shield = {{cx - s * 0.7f, cy - s * 0.75f}, {cx + s * 0.7f, cy - s * 0.75f},
                                  {cx + s * 0.7f, cy + s * 0.1f},  {cx, cy + s * 0.85f},
                                  {cx - s * 0.7f, cy + s * 0.1f}};
        Shape outer;
        outer.polys.push_back(shield);
        // The larger dark shape must be drawn first; the light one on top then leaves a 2.5 pixel
        // outline. The bolt follows last, in dark grey and without an outline of its own.
        FillSdf(c.im, r.x0, r.y0, r.x1, r.y1, edge, [&](float x, float y) { return outer.Distance(x, y) - 2.5f; });
        FillSdf(c.im, r.x0, r.y0, r.x1, r.y1, ink, [&](float x, float y) { return outer.Distance(x, y); });
        sh.polys.push_back({{cx + s * 0.12f, cy - s * 0.62f}, {cx - s * 0.36f, cy + s * 0.05f}, {cx - s * 0.02f, cy + s * 0.05f},
                            {cx - s * 0.16f, cy + s * 0.62f}, {cx + s * 0.36f, cy - s * 0.12f}, {cx + s * 0.02f, cy - s * 0.12f}});
        FillSdf(c.im, r.x0, r.y0, r.x1, r.y1, Grey(0.2f), [&](float x, float y) { return sh.Distance(x, y); });
        return;
    }
    default: {
        // Wings: a winged circle for the fast and flying kinds.
        sh.discs.push_back({cx, cy, s * 0.26f});
        for (float side : {1.0f, -1.0f})
            for (int k = 0; k < 3; ++k) {
                float y = cy - s * 0.18f + k * s * 0.2f;
                // The three feathers on a side shorten downward, reaching 0.9, 0.75 and 0.6 of s,
                // and their outer ends rise by 0.12 s. The sign in side mirrors them.
                std::vector<PathPoint> p = {{cx + side * s * 0.3f, y, 0}, {cx + side * s * (0.9f - k * 0.15f), y - s * 0.12f, 0}};
                sh.strokes.push_back({Fillet(p, false), s * 0.07f});
            }
        break;
    }
    }
    // Outline before fill, as with the shield: the reverse order would cover the light marking
    // with the dark one.
    FillSdf(c.im, r.x0, r.y0, r.x1, r.y1, edge, [&](float x, float y) { return sh.Distance(x, y) - 2.5f; });
    FillSdf(c.im, r.x0, r.y0, r.x1, r.y1, ink, [&](float x, float y) { return sh.Distance(x, y); });
}

void PaintFanTop(Canvas& c, const Rect& r)
{
    float cx = r.x0 + r.W() / 2.0f, cy = r.y0 + r.H() / 2.0f, rad = r.W() * 0.48f;
    c.Fill(r, Grey(0.18f), 0.2f);
    ForEach(c.im, r.x0, r.y0, r.x1, r.y1, [&](Color& p, int x, int y) {
        float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
        float d = std::hypot(dx, dy) / rad, a = std::atan2(dy, dx);
        // Seven blades; the term in d turns the angle with the distance and so bends them. The
        // factor of a has to be a whole number, otherwise a seam would show where atan2 jumps from
        // pi to -pi.
        float blade = 0.5f + 0.5f * std::sin(a * 7 + d * 2.5f);
        float on = SmoothStep(0.2f, 0.3f, d) * (1 - SmoothStep(0.92f, 0.98f, d));
        float v = 0.18f + on * (0.25f + 0.45f * SmoothStep(0.35f, 0.75f, blade));
        // The hub overrides the blade shading, which has not yet begun at this radius.
        if (d < 0.22f)
            v = 0.55f;
        p = Grey(v);
    });
}

void PaintDrumSide(Canvas& c, const Rect& r, Color paint)
{
    c.Fill(r, paint, 0.5f);
    // A camo of 0 switches the patches off, leaving grain and grime on the drum.
    ArmourPaint(c, r, 191, 0.0f, 1.0f);
    // Two dark bands round the drum, and a stencilled strip.
    c.Shade(r, [&](int, int y) {
        float v = (y + 0.5f) / r.H();
        float band = (SmoothStep(0.24f, 0.26f, v) * (1 - SmoothStep(0.34f, 0.36f, v))) +
                     (SmoothStep(0.64f, 0.66f, v) * (1 - SmoothStep(0.74f, 0.76f, v)));
        return 1.0f - 0.45f * band;
    });
}

Color PaintColour(int model)
{
    switch (model) {
    case 0:
        return Grey(0.86f);
    case 1:
        return Rgb(0.84f, 0.85f, 0.82f);
    case 2:
        return Rgb(0.83f, 0.82f, 0.8f);
    default:
        return Rgb(0.88f, 0.89f, 0.9f);
    }
}

}  // namespace

Image PaintTank(int model)
{
    namespace T = atlas::tank;
    // Model must be 0 to 3: the switches take other values as the last kind, but it also indexes
    // the four camo entries below. The grey fill shows wherever no rectangle of the layout is
    // painted.
    Canvas c(T::Size, Grey(0.5f));
    const Color paint = PaintColour(model);
    const uint32_t seed = 200 + uint32_t(model) * 37;

    // Armour plates: each kind its own plating.
    c.Fill(T::Plate, paint, 0.5f);
    c.Fill(T::Plate2, paint, 0.5f);
    const float camo[4] = {0.12f, 0.16f, 0.2f, 0.06f};
    // The two plates get different seeds, so their patches do not repeat each other.
    ArmourPaint(c, T::Plate, seed, camo[model], 1.0f);
    ArmourPaint(c, T::Plate2, seed + 3, camo[model], 1.0f);
    switch (model) {
    case 0:
        // Arguments after the plate are the steps in x and y, the offset, the rivets per cell and
        // the groove depth. Seams changes only heights, so it can follow the paint without
        // altering its colours.
        Seams(c, T::Plate, 64, 64, 10, 2, 0.35f);
        Seams(c, T::Plate2, 72, 60, 20, 0, 0.3f);
        break;
    case 1:
        Seams(c, T::Plate, 52, 52, 6, 4, 0.4f);
        Seams(c, T::Plate2, 50, 44, 8, 4, 0.4f);
        break;
    case 2:
        Seams(c, T::Plate, 86, 70, 30, 3, 0.55f);
        Seams(c, T::Plate2, 80, 64, 12, 3, 0.5f);
        break;
    default:
        Seams(c, T::Plate, 96, 40, 0, 0, 0.22f);
        Seams(c, T::Plate2, 90, 48, 0, 0, 0.22f);
        // Racing stripes along the plates.
        for (const Rect& r : {T::Plate, T::Plate2})
            c.Shade(r, [&](int x, int) {
                // Repeats every 128 pixels. For whole x the dark pixels are 53 to 59 and 67 to 73:
                // two stripes of seven with a gap of seven between them.
                float f = std::fmod(float(x), 128.0f);
                return (f > 52 && f < 60) || (f > 66 && f < 74) ? 0.62f : 1.0f;
            });
        break;
    }
    PaintDeckLouvres(c, T::Deck);
    PaintHatchTop(c, T::Hatch, paint);
    PaintWheelFace(c, T::Wheel, paint);
    PaintMetal(c, T::Dark, 0.36f, seed + 11, false);
    PaintMetal(c, T::Barrel, 0.5f, seed + 13, true);
    // The gun tube darkens toward its muzzle (the bottom of the rectangle).
    c.Shade(T::Barrel, [&](int, int y) {
        float v = (y + 0.5f) / T::Barrel.H();
        return 1.0f - 0.4f * SmoothStep(0.6f, 1.0f, v);
    });
    PaintMetal(c, T::Rubber, 0.2f, seed + 17, false);
    PaintGlass(c, T::Lamp, Rgb(1.0f, 0.96f, 0.78f), Grey(1.0f));
    PaintGlass(c, T::Lens, model == 2 ? Rgb(0.85f, 0.15f, 0.1f) : Rgb(0.2f, 0.55f, 0.75f), Grey(1.0f));
    c.Fill(T::Glow, model == 2 ? Rgb(1.0f, 0.45f, 0.35f) : Rgb(0.6f, 0.95f, 1.0f), 0.5f);
    // Faint horizontal lines about 8 rows apart, swinging between 0.6 and 1.
    c.Shade(T::Glow, [&](int, int y) { return 0.8f + 0.2f * std::sin(y * 0.8f); });
    PaintEmblem(c, T::Emblem, model, paint);
    PaintFanTop(c, T::Fan);
    PaintSlats(c, T::Vent, 6.0f, false);
    PaintStripes(c, T::Stripe, 24.0f, 0.92f, 0.25f);
    PaintGrid(c, T::Grille, 8.0f);
    PaintDrumSide(c, T::Drum, Mul(paint, 0.92f));
    // The side and the tread take the same link count, so links have matching lengths in both as
    // long as the two rectangles are equally wide.
    PaintTrackSide(c, T::TrackSide, T::TreadLinks);
    PaintTread(c, T::Tread, T::TreadLinks);
    return c.Finish(6.0f, 3, 1.1f);
}

Image PaintTower()
{
    namespace A = atlas::tower;
    Canvas c(A::Size, Grey(0.8f));
    // Concrete ring wall with shuttering lines and a warning band on top.
    c.Fill(A::Wall, Grey(0.86f), 0.5f);
    c.Shade(A::Wall, [&](int x, int y) {
        float n = Noise(A::Wall, x, y, 8, 301);
        // Applies to the top 18 rows. Diagonal bands of 10 pixels alternate between full
        // brightness and 0.45; x + y from 0 to 9 is light, 10 to 19 dark.
        float band = (y < 18) ? ((int(std::floor((x + y) / 10.0f)) % 2) ? 0.45f : 1.0f) : 1.0f;
        return (0.8f + 0.3f * n) * band;
    });
    c.Height(A::Wall, [&](int x, int y, float v) {
        float f = std::fmod(float(y), 32.0f), g = std::fmod(float(x), 64.0f);
        // The two groove sets are subtracted separately, so a crossing is 0.6 deep against 0.3
        // elsewhere.
        return v - 0.3f * (1 - SmoothStep(0.5f, 1.5f, std::min(f, 32 - f))) -
               0.3f * (1 - SmoothStep(0.5f, 1.5f, std::min(g, 64 - g)));
    });
    // Roof: a round deck with a steel ring and tread plates.
    c.Fill(A::Top, Grey(0.82f), 0.5f);
    // The centre is a fixed 64 pixels from the corner, and the groove at 44 and the bolts at 52
    // are in pixels too; a different size of the rectangle in the layout needs new numbers here.
    float cx = A::Top.x0 + 64.0f, cy = A::Top.y0 + 64.0f;
    c.Shade(A::Top, [&](int x, int y) { return 0.85f + 0.25f * Noise(A::Top, x, y, 8, 307); });
    AddSdf(c.h, float(A::Top.x0), float(A::Top.y0), float(A::Top.x1), float(A::Top.y1), -0.3f,
           [&](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, 44)) - 2; });
    for (int i = 0; i < 12; ++i) {
        float a = i * Pi / 6, bx = cx + std::cos(a) * 52, by = cy + std::sin(a) * 52;
        RaiseSdf(c.h, bx - 4, by - 4, bx + 4, by + 4, 0.9f, 1.5f, [&](float x, float y) { return SdCircle(x, y, bx, by, 2.2f); });
    }
    // Sandbags: stitched cloth.
    c.Fill(A::Sandbag, Rgb(0.84f, 0.8f, 0.68f), 0.5f);
    c.Shade(A::Sandbag, [&](int x, int y) {
        // The product of two sines gives a fine checkered weave that dims the cloth to at most
        // 0.84.
        float weave = 0.92f + 0.08f * std::sin(x * 1.6f) * std::sin(y * 1.6f);
        return weave * (0.85f + 0.25f * Noise(A::Sandbag, x, y, 8, 311));
    });
    PaintMetal(c, A::Metal, 0.6f, 313, false);
    Seams(c, A::Metal, 64, 64, 32, 2, 0.3f);
    return c.Finish(6.0f, 3, 1.3f);
}

Image PaintBase()
{
    namespace A = atlas::base;
    Canvas c(A::Size, Grey(0.8f));
    // Landing pad seen from above: a light pad with a dark border, a ring
    // and four arrows pointing inward.
    const Rect& p = A::Pad;
    c.Fill(p, Grey(0.9f), 0.5f);
    c.Shade(p, [&](int x, int y) { return 0.86f + 0.2f * Noise(p, x, y, 6, 401); });
    float cx = p.x0 + p.W() / 2.0f, cy = p.y0 + p.H() / 2.0f, s = p.W() / 2.0f;
    // Blends a dark tone over the part of the pad where the given distance is negative; k is the
    // strength. It changes colour alone, so the markings stay flat.
    auto darken = [&](auto sd, float k) {
        FillSdf(c.im, float(p.x0), float(p.y0), float(p.x1), float(p.y1), Color{0.2f, 0.2f, 0.22f, k}, sd);
    };
    // The minus sign turns the box inside out: what lies beyond 0.9 of the half width is darkened,
    // which gives the border.
    darken([&](float x, float y) { return -(SdBox(x, y, cx, cy, s * 0.9f, s * 0.9f, 6)); }, 0.85f);
    darken([&](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, s * 0.62f)) - 4.5f; }, 0.85f);
    for (int i = 0; i < 4; ++i) {
        float a = i * Pi / 2, ux = std::cos(a), uy = std::sin(a);
        // The tip is nearer to the centre than the back, so the arrows point inward. They fit
        // between the ring at 0.62 and the border at 0.9.
        float tip = s * 0.72f, back = s * 0.86f, w = s * 0.1f;
        std::vector<P2> arrow = {{cx + ux * tip, cy + uy * tip},
                                 {cx + ux * back - uy * w, cy + uy * back + ux * w},
                                 {cx + ux * back + uy * w, cy + uy * back - ux * w}};
        Shape sh;
        sh.polys.push_back(arrow);
        darken([&](float x, float y) { return sh.Distance(x, y); }, 0.85f);
    }
    // A bold plus at the centre: the delivery point.
    darken([&](float x, float y) {
        // The minimum unites the two bars into one shape. Drawn one after the other, the
        // translucent bars would darken their crossing twice.
        return std::min(SdBox(x, y, cx, cy, s * 0.36f, s * 0.1f, 3), SdBox(x, y, cx, cy, s * 0.1f, s * 0.36f, 3));
    }, 0.85f);
    // Bolted plates on the pad.
    c.Height(p, [&](int x, int y, float v) {
        float f = std::fmod(float(x), 48.0f), g = std::fmod(float(y), 48.0f);
        return v - 0.25f * (1 - SmoothStep(0.5f, 1.5f, std::min(std::min(f, 48 - f), std::min(g, 48 - g))));
    });
    PaintStripes(c, A::Rim, 20.0f, 0.9f, 0.3f);
    PaintMetal(c, A::Post, 0.75f, 409, true);
    // Bands of 12 rows, the first one light, alternate with bands at 0.45.
    c.Shade(A::Post, [&](int, int y) { return (y / 12) % 2 ? 0.45f : 1.0f; });
    c.Fill(A::Lamp, Rgb(1.0f, 0.95f, 0.7f), 0.5f);
    PaintMetal(c, A::Metal, 0.6f, 411, false);
    return c.Finish(5.0f, 3, 1.2f);
}

Image PaintBuilding()
{
    namespace A = atlas::building;
    Canvas c(A::Size, Grey(0.8f));
    // Resets the height of its rectangle, so it has to run before the windows and the door are set
    // into the same wall.
    auto wall = [&](const Rect& r, uint32_t seed) {
        c.Fill(r, Grey(0.88f), 0.5f);
        c.Shade(r, [&](int x, int y) { return 0.85f + 0.22f * Noise(r, x, y, 8, seed); });
        // Panel lines.
        c.Height(r, [&](int x, int y, float v) {
            float f = std::fmod(float(x), 32.0f), g = std::fmod(float(y), 42.0f);
            return v - 0.25f * (1 - SmoothStep(0.5f, 1.2f, std::min(f, 32 - f))) -
                   0.15f * (1 - SmoothStep(0.5f, 1.2f, std::min(g, 42 - g)));
        });
        // A dark base course at the foot.
        c.Shade(r, [&](int, int y) { return y > r.H() - 10 ? 0.55f : 1.0f; });
    };
    auto window = [&](const Rect& r, float x0, float y0, float w, float h) {
        float X0 = r.x0 + x0, Y0 = r.y0 + y0;
        // The frame is raised as a solid block 2 pixels larger than the pane; the pane is then
        // coloured and sunk by 0.5, which leaves the raised rim around it.
        RaiseSdf(c.h, X0 - 3, Y0 - 3, X0 + w + 3, Y0 + h + 3, 0.7f, 1.5f,
                 [&](float x, float y) { return SdBox(x, y, X0 + w / 2, Y0 + h / 2, w / 2 + 2, h / 2 + 2, 1); });
        FillRect(c.im, X0, Y0, X0 + w, Y0 + h, Rgb(0.16f, 0.24f, 0.34f));
        AddSdf(c.h, X0, Y0, X0 + w, Y0 + h, -0.5f,
               [&](float x, float y) { return SdBox(x, y, X0 + w / 2, Y0 + h / 2, w / 2, h / 2); });
        // A glint across the glass and a mullion.
        Line(c.im, X0 + w * 0.2f, Y0 + h * 0.8f, X0 + w * 0.6f, Y0 + h * 0.15f, 2.0f, Color{0.7f, 0.85f, 1.0f, 0.5f});
        // Comes after the glint so that the bar covers it.
        Line(c.im, X0 + w / 2, Y0, X0 + w / 2, Y0 + h, 1.6f, Grey(0.5f));
    };
    wall(A::Front, 421);
    wall(A::Side, 423);
    // Front: two rows of windows and a door.
    for (float x : {10.0f, 40.0f, 96.0f})
        window(A::Front, x, 14, 22, 22);
    // The lower row has no middle window because the door takes that space, from x 44 to 80 and
    // from y 66 down.
    for (float x : {10.0f, 96.0f})
        window(A::Front, x, 60, 22, 22);
    {
        float X0 = A::Front.x0 + 44.0f, Y0 = A::Front.y0 + 66.0f, w = 36, h = 52;
        RaiseSdf(c.h, X0 - 4, Y0 - 4, X0 + w + 4, Y0 + h, 0.75f, 2.0f,
                 [&](float x, float y) { return SdBox(x, y, X0 + w / 2, Y0 + h / 2, w / 2 + 3, h / 2 + 3, 1); });
        // Its Fill also resets the door's height to 0.5, which removes the raised block inside the
        // opening and leaves a frame around it. The loop below then sets ridges four rows high.
        PaintStripes(c, Rect{int(X0), int(Y0), int(X0 + w), int(Y0 + h)}, 8.0f, 0.75f, 0.55f);
        for (int y = int(Y0); y < int(Y0 + h); ++y)
            for (int x = int(X0); x < int(X0 + w); ++x)
                c.h.At(x, y) = 0.4f + 0.1f * ((y / 4) % 2);
    }
    for (float x : {12.0f, 52.0f, 92.0f})
        for (float y : {16.0f, 64.0f})
            window(A::Side, x, y, 24, 24);
    // Roof: bitumen sheets with seams and a drain.
    c.Fill(A::Roof, Grey(0.62f), 0.5f);
    c.Shade(A::Roof, [&](int x, int y) { return 0.8f + 0.35f * Noise(A::Roof, x, y, 8, 431); });
    c.Height(A::Roof, [&](int x, int, float v) {
        float f = std::fmod(float(x), 32.0f);
        // Added, not subtracted as on the walls: the seams of the roof stand up.
        return v + 0.25f * (1 - SmoothStep(0.5f, 2.0f, std::min(f, 32 - f)));
    });
    PaintMetal(c, A::Metal, 0.7f, 433, true);
    c.Height(A::Metal, [&](int, int y, float v) { return v - 0.3f * (std::fmod(float(y), 8.0f) < 2 ? 1.0f : 0.0f); });
    // Dish face: concentric rings.
    c.Fill(A::Dish, Grey(0.92f), 0.5f);
    c.Shade(A::Dish, [&](int x, int y) {
        float d = std::hypot(x - 32.0f, y - 32.0f);
        // The sine repeats about every 7 pixels of distance, giving rings between 0.7 and 1. The
        // centre is fixed at 32 pixels from the corner.
        return 0.85f + 0.15f * std::sin(d * 0.9f);
    });
    PaintDrumSide(c, A::Tank, Grey(0.85f));
    c.Fill(A::Lamp, Rgb(1.0f, 0.95f, 0.7f), 0.5f);
    return c.Finish(5.0f, 3, 1.3f);
}

Image PaintBarrelAtlas()
{
    namespace A = atlas::drum;
    Canvas c(A::Size, Grey(0.8f));
    // Barrel side: light body, a dark hazard band round the middle with a
    // flame symbol, wear at the rims. Around runs across, height down.
    const Rect& s = A::Side;
    c.Fill(s, Grey(0.95f), 0.5f);
    c.Shade(s, [&](int x, int y) {
        float v = (y + 0.5f) / s.H();
        float n = Noise(s, x, y, 8, 501);
        float band = SmoothStep(0.36f, 0.38f, v) * (1 - SmoothStep(0.62f, 0.64f, v));
        float stripes = std::fmod(float(x + y) + 1000.0f, 16.0f) < 8 ? 1.0f : 0.0f;
        // The gaps between the stripes keep 0.35, so the whole band is tinted: the final factor is
        // 0.3 on a stripe and about 0.75 between them, before noise and rims.
        float hazard = band * (0.35f + 0.65f * stripes);
        float rims = 1 - 0.35f * (1 - SmoothStep(0.0f, 0.06f, v)) - 0.35f * SmoothStep(0.94f, 1.0f, v);
        return (1.0f - 0.7f * hazard) * (0.82f + 0.25f * n) * rims;
    });
    // Flame symbols in white diamonds on the band, twice round the barrel.
    for (int k = 0; k < 2; ++k) {
        // The symbols are centred at x 32 and 96, halfway down a side 128 pixels high.
        float cx = s.x0 + 32.0f + 64 * k, cy = s.y0 + 64.0f;
        FillSdf(c.im, cx - 16, cy - 16, cx + 16, cy + 16, Grey(0.98f), [&](float x, float y) {
            // The sum of the two offsets is constant along a diamond's side, and dividing by the
            // root of 2 gives true pixels. The corners lie 10.5 * 1.414 = 14.8 from the centre,
            // inside the 16 pixel box.
            return (std::fabs(x - cx) + std::fabs(y - cy)) / 1.414f - 10.5f;
        });
        Shape flame;
        flame.polys.push_back({{cx, cy - 8}, {cx + 4, cy - 1}, {cx + 3.5f, cy + 4}, {cx, cy + 6}, {cx - 3.5f, cy + 4},
                               {cx - 4, cy - 1}, {cx - 1.5f, cy + 1}});
        FillSdf(c.im, cx - 10, cy - 10, cx + 10, cy + 10, Grey(0.15f), [&](float x, float y) { return flame.Distance(x, y); });
    }
    // Lid: rim, bung and a rolled edge.
    {
        const Rect& r = A::Lid;
        c.Fill(r, Grey(0.85f), 0.5f);
        float cx = r.x0 + 32.0f, cy = r.y0 + 32.0f;
        AddSdf(c.h, float(r.x0), float(r.y0), float(r.x1), float(r.y1), -0.3f,
               [&](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, 26)) - 1.5f; });
        AddSdf(c.h, float(r.x0), float(r.y0), float(r.x1), float(r.y1), -0.2f,
               [&](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, 12)) - 1.0f; });
        c.Shade(r, [&](int x, int y) { return 0.8f + 0.3f * Noise(r, x, y, 6, 503); });
    }
    // Mine top: segmented with bolts, a red ring round the button.
    {
        const Rect& r = A::MineTop;
        c.Fill(r, Grey(0.75f), 0.5f);
        float cx = r.x0 + 32.0f, cy = r.y0 + 32.0f;
        ForEach(c.im, r.x0, r.y0, r.x1, r.y1, [&](Color& p, int x, int y) {
            float a = std::atan2(y + 0.5f - cy, x + 0.5f - cx), d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            float seg = std::fabs(std::sin(a * 4)) < 0.08f ? 0.6f : 1.0f;
            p = Mul(p, d < 30 ? seg : 1.0f);
        });
        FillSdf(c.im, float(r.x0), float(r.y0), float(r.x1), float(r.y1), Rgb(0.85f, 0.15f, 0.1f),
                [&](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, 14)) - 3; });
        for (int i = 0; i < 8; ++i) {
            // Shifted by 22.5 degrees so that each bolt sits in the middle of a segment and not on
            // a dividing line. At 24 pixels they clear the red ring, which spans 11 to 17.
            float a = i * Pi / 4 + Pi / 8, bx = cx + std::cos(a) * 24, by = cy + std::sin(a) * 24;
            RaiseSdf(c.h, bx - 3, by - 3, bx + 3, by + 3, 1.0f, 1.2f, [&](float x, float y) { return SdCircle(x, y, bx, by, 1.8f); });
        }
    }
    PaintStripes(c, A::MineSide, 12.0f, 0.8f, 0.35f);
    // Marker: bright, slightly darker toward its tip.
    c.Fill(A::Marker, Grey(1.0f), 0.5f);
    c.Shade(A::Marker, [&](int, int y) { return 0.75f + 0.25f * (1 - (y + 0.5f) / A::Marker.H()); });
    // Grenade body: a grid of raised segments, around across, top to bottom down.
    {
        const Rect& r = A::Grenade;
        c.Fill(r, Grey(0.9f), 0.5f);
        c.Height(r, [&](int x, int y, float) {
            float fx = std::fmod(float(x), 16.0f), fy = std::fmod(float(y), 21.0f);
            float gx = std::min(fx, 16 - fx), gy = std::min(fy, 21 - fy);
            // The nearer groove decides, so each segment of 16 x 21 pixels becomes a block with
            // sloping sides, from 0.3 in the groove to 0.8 on top.
            return 0.3f + 0.5f * SmoothStep(0.5f, 3.0f, std::min(gx, gy));
        });
        c.Shade(r, [&](int x, int y) { return 0.85f + 0.2f * Noise(r, x, y, 8, 509); });
    }
    PaintMetal(c, A::Metal, 0.7f, 511, true);
    c.Fill(A::Light, Rgb(1.0f, 0.25f, 0.15f), 0.5f);
    c.Shade(A::Light, [&](int x, int y) {
        // A hot spot around (24, 24): the factor is 1.3 at the centre, about 0.93 at 14 pixels and
        // close to 0.7 in the corners.
        return 0.7f + 0.6f * std::exp(-((x - 24.0f) * (x - 24.0f) + (y - 24.0f) * (y - 24.0f)) / 200.0f);
    });
    return c.Finish(6.0f, 3, 1.3f);
}

}  // namespace tex
