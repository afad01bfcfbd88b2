// Pictures of the interface: the item atlas, the heads-up display panel,
// the title logo and the statistic bars.
#include "Atlas.h"
#include "Strokes.h"
#include "TexturePainters.h"

#include <cmath>

namespace tex {
namespace {

using namespace img;

// ---- item atlas -------------------------------------------------------------

// An icon drawn in white with a dark rim over the cell's face.
void Icon(Image& im, int cx0, int cy0, const Shape& s, Color ink = Grey(0.98f))
{
    // The shape's coordinates are pixels of the whole atlas, not of the cell, so callers add the
    // cell's corner to what they draw. These 64-pixel bounds limit the fill to one cell.
    const float x0 = float(cx0), y0 = float(cy0), x1 = x0 + 64, y1 = y0 + 64;
    // Taking 2.2 from the distance grows the shape by 2.2 pixels on all sides. This dark copy has
    // to go down first, as the ink drawn next covers its middle and leaves the rim showing.
    FillSdf(im, x0, y0, x1, y1, Color{0.08f, 0.08f, 0.1f, 0.9f}, [&](float x, float y) { return s.Distance(x, y) - 2.2f; });
    FillSdf(im, x0, y0, x1, y1, ink, [&](float x, float y) { return s.Distance(x, y); });
}

// The tool is laid out along a u axis, in fractions of size, and then turned about (cx, cy). With
// y pointing down, a negative angle lifts the jaw end: -0.8 puts the jaw at the upper right and
// the ring at the lower left.
Shape Wrench(float cx, float cy, float size, float angle)
{
    Shape s;
    float ca = std::cos(angle), sa = std::sin(angle);
    auto p = [&](float u, float v) { return P2{cx + (u * ca - v * sa) * size, cy + (u * sa + v * ca) * size}; };
    P2 a = p(-0.55f, 0), b = p(0.45f, 0);
    s.strokes.push_back({{a, b}, size * 0.13f});
    // Open jaw at one end, ring at the other.
    P2 jaw = p(0.62f, 0);
    s.discs.push_back({jaw.x, jaw.y, size * 0.26f});
    P2 slot0 = p(0.62f, 0), slot1 = p(0.95f, 0);
    // The slot starts at the jaw's centre, 0.62, and runs to 0.95, past the disc's edge at 0.62 +
    // 0.26 = 0.88. Ending it short of 0.88 would leave a closed hole instead of an open jaw.
    s.cuts.push_back({{slot0, slot1}, size * 0.1f});
    P2 ring = p(-0.66f, 0);
    s.discs.push_back({ring.x, ring.y, size * 0.22f});
    // The handle ends at -0.55 and the hole reaches from -0.76 to -0.56, so the handle joins the
    // ring's metal without crossing the hole.
    s.discCuts.push_back({ring.x, ring.y, size * 0.1f});
    return s;
}

Shape Plus(float cx, float cy, float arm, float width)
{
    Shape s;
    s.strokes.push_back({{{cx - arm, cy}, {cx + arm, cy}}, width});
    s.strokes.push_back({{{cx, cy - arm}, {cx, cy + arm}}, width});
    return s;
}

// Two arrowheads pointing up, 12 pixels apart: each tip is 13 pixels above its arms, which puts
// the tips at cy - 9 and cy + 3.
Shape Chevrons(float cx, float cy)
{
    Shape s;
    for (int i = 0; i < 2; ++i) {
        float y = cy - 4 + i * 12;
        std::vector<PathPoint> p = {{cx - 13, y + 8, 0}, {cx, y - 5, 0}, {cx + 13, y + 8, 0}};
        s.strokes.push_back({Fillet(p, false), 3.6f});
    }
    return s;
}

Shape ShieldShape(float cx, float cy)
{
    Shape s;
    std::vector<PathPoint> p = {{cx - 14, cy - 15, 2}, {cx + 14, cy - 15, 2}, {cx + 14, cy + 1, 8}, {cx, cy + 17, 1},
                                {cx - 14, cy + 1, 8}};
    // The shield is a filled outline, so its path is closed (true); the paths used as strokes pass
    // false and stay open.
    s.polys.push_back(Fillet(p, true));
    s.cuts.push_back({{{cx, cy - 9}, {cx, cy + 9}}, 1.6f});
    s.cuts.push_back({{{cx - 8, cy - 3}, {cx + 8, cy - 3}}, 1.6f});
    return s;
}

Shape Coin(float cx, float cy)
{
    Shape s;
    s.discs.push_back({cx, cy, 16});
    std::vector<PathPoint> dollar = {{cx + 6, cy - 7, 3}, {cx - 6, cy - 7, 3}, {cx - 6, cy, 3},
                                     {cx + 6, cy, 3},     {cx + 6, cy + 7, 3}, {cx - 6, cy + 7, 3}};
    s.cuts.push_back({Fillet(dollar, false), 1.7f});
    // The bar runs 4 pixels past the S at both ends (11 against 7) but stays inside the disc of
    // radius 16, so the coin's edge is unbroken.
    s.cuts.push_back({{{cx, cy - 11}, {cx, cy + 11}}, 1.5f});
    return s;
}

Shape GrenadeIcon(float cx, float cy)
{
    Shape s;
    std::vector<P2> body;
    // An ellipse of 40 corners centred 4 below cy, reaching from cy - 9 to cy + 17. The neck added
    // next ends at cy - 8, so the two overlap by a pixel and leave no gap.
    for (int i = 0; i < 40; ++i) {
        float a = 2 * Pi * i / 40;
        body.push_back({cx + 11.5f * std::cos(a), cy + 4 + 13 * std::sin(a)});
    }
    s.polys.push_back(body);
    s.polys.push_back({{cx - 5, cy - 14}, {cx + 5, cy - 14}, {cx + 5, cy - 8}, {cx - 5, cy - 8}});
    std::vector<PathPoint> lever = {{cx + 2, cy - 15, 0}, {cx + 11, cy - 14, 3}, {cx + 13, cy - 4, 0}};
    s.strokes.push_back({Fillet(lever, false), 1.8f});
    // The level grooves are 28 pixels long on a body 23 wide, so they cut right through both
    // sides.
    s.cuts.push_back({{{cx - 14, cy + 1}, {cx + 14, cy + 1}}, 1.0f});
    s.cuts.push_back({{{cx - 14, cy + 9}, {cx + 14, cy + 9}}, 1.0f});
    s.cuts.push_back({{{cx, cy - 7}, {cx, cy + 20}}, 1.0f});
    return s;
}

Shape Bolt(float cx, float cy)
{
    Shape s;
    s.polys.push_back({{cx + 4, cy - 18}, {cx - 11, cy + 3}, {cx - 1, cy + 3}, {cx - 5, cy + 18}, {cx + 11, cy - 4},
                       {cx + 1, cy - 4}});
    return s;
}

// Each bar is 18 wide at the base, 12 at the top and 10 high. The lower pair meet at cx, and the
// upper bar ends at cy + 2, one pixel above their tops at cy + 3, which keeps the three apart.
Shape Ingots(float cx, float cy)
{
    Shape s;
    auto bar = [&](float x, float y) {
        s.polys.push_back({{x - 9, y + 5}, {x + 9, y + 5}, {x + 6, y - 5}, {x - 6, y - 5}});
    };
    bar(cx - 9, cy + 8);
    bar(cx + 9, cy + 8);
    bar(cx, cy - 3);
    return s;
}

// The kind is the atlas cell's own index, 8 to 11. Cell 11 has no case and takes the default, as
// would any other number.
Shape Balls(int kind, float cx, float cy)
{
    Shape s;
    switch (kind) {
    case 8:  // one ball and its trail
        s.discs.push_back({cx + 5, cy, 8.5f});
        s.strokes.push_back({{{cx - 15, cy - 5}, {cx - 5, cy - 5}}, 1.6f});
        s.strokes.push_back({{{cx - 18, cy + 1}, {cx - 6, cy + 1}}, 1.6f});
        s.strokes.push_back({{{cx - 14, cy + 7}, {cx - 6, cy + 7}}, 1.6f});
        break;
    case 9:  // two small balls side by side
        s.discs.push_back({cx + 6, cy - 7, 5.5f});
        s.discs.push_back({cx + 6, cy + 7, 5.5f});
        s.strokes.push_back({{{cx - 16, cy - 7}, {cx - 3, cy - 7}}, 1.5f});
        s.strokes.push_back({{{cx - 16, cy + 7}, {cx - 3, cy + 7}}, 1.5f});
        break;
    case 10: {  // a big ball with a burst behind it
        std::vector<P2> star;
        // Sixteen corners 22.5 degrees apart, with radius 19 for even i and 10 for odd i, make a
        // star of eight spikes.
        for (int i = 0; i < 16; ++i) {
            float a = i * Pi / 8, r = i % 2 ? 10.0f : 19.0f;
            star.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
        s.polys.push_back(star);
        break;
    }
    default:  // the laser's beam
        s.strokes.push_back({{{cx - 18, cy}, {cx + 18, cy}}, 3.0f});
        s.discs.push_back({cx - 18, cy, 6});
        break;
    }
    return s;
}

Shape Question(float cx, float cy)
{
    Shape s;
    std::vector<PathPoint> p = {{cx - 9, cy - 8, 0}, {cx - 9, cy - 14, 4}, {cx + 9, cy - 14, 4}, {cx + 9, cy - 3, 4},
                                {cx, cy - 3, 3},     {cx, cy + 4, 0}};
    s.strokes.push_back({Fillet(p, false), 3.2f});
    // The dot's top is at cy + 9.4 while the hook's path ends at cy + 4, which leaves a gap
    // between them.
    s.discs.push_back({cx, cy + 13, 3.6f});
    return s;
}

}  // namespace

// The cells form a 4 by 4 grid of 64 pixels each, so A::Size must be 256 for them to fill the
// picture exactly. A cell's index fixes its place, face colour and icon together, so reordering
// one means reordering all three.
Image PaintItemAtlas()
{
    namespace A = atlas::items;
    Image im(A::Size, A::Size, Grey(0.3f));
    const Color face[16] = {
        Rgb(0.22f, 0.66f, 0.3f), Rgb(0.16f, 0.78f, 0.36f), Rgb(0.95f, 0.68f, 0.1f), Rgb(0.2f, 0.44f, 0.92f),
        Rgb(0.12f, 0.55f, 0.48f), Rgb(0.46f, 0.52f, 0.22f), Rgb(0.98f, 0.78f, 0.22f), Rgb(0.86f, 0.16f, 0.12f),
        Rgb(0.3f, 0.34f, 0.4f), Rgb(0.3f, 0.34f, 0.4f), Rgb(0.3f, 0.34f, 0.4f), Rgb(0.3f, 0.34f, 0.4f),
        Rgb(0.5f, 0.5f, 0.52f), Rgb(0.5f, 0.5f, 0.52f), Rgb(0.5f, 0.5f, 0.52f), Rgb(0.5f, 0.5f, 0.52f)};
    for (int k = 0; k < 16; ++k) {
        // Cells run left to right, then down: k = 6 is column 2, row 1, so its corner is (128, 64)
        // and its centre (160, 96).
        const int x0 = (k % 4) * 64, y0 = (k / 4) * 64;
        const float cx = x0 + 32.0f, cy = y0 + 32.0f;
        const bool weapon = k >= 8 && k < 12, gold = k == 6;
        // Each cell gets its own heights and colours, so the shading at its border takes nothing
        // from the neighbouring cells. The rim is set higher than the face, which gives Relief and
        // Cavity a step to shade.
        Field h(64, 64, 0.0f);
        Image cell(64, 64);
        // Frame: a metal rim (hazard-striped for weapons, gold for gold),
        // the face a rounded panel with a soft glow behind the icon.
        ForEach(cell, [&](Color& c, int x, int y) {
            // Adding 0.5 measures from the pixel's centre. A distance above zero is outside the
            // inner panel and therefore rim.
            float d = SdBox(x + 0.5f, y + 0.5f, 32, 32, 22, 22, 4);
            float rim = d > 0 ? 1.0f : 0.0f;
            Color frame = gold ? Rgb(0.85f, 0.62f, 0.16f) : Grey(0.56f);
            if (weapon && rim > 0) {
                // Stripes follow x + y, so they run diagonally, six pixels dark and six yellow. As
                // 1000 leaves 4 when divided by 12, the corner pixel starts at 4 and is dark, and
                // the yellow begins at x + y = 2.
                bool dark = std::fmod(float(x + y) + 1000.0f, 12.0f) < 6.0f;
                frame = dark ? Grey(0.14f) : Rgb(0.95f, 0.78f, 0.12f);
            }
            // The glow is 1 at the middle and about 0.38 at 22 pixels out, where the face ends. It
            // blends from a darkened face colour to one lightened by a quarter.
            float glow = std::exp(-((x - 32.0f) * (x - 32.0f) + (y - 32.0f) * (y - 32.0f)) / 500.0f);
            Color f = Mix(Mul(face[k], 0.7f), Mix(face[k], Grey(1.0f), 0.25f), glow);
            c = rim > 0 ? frame : f;
            h.At(x, y) = d > 0 ? 0.8f : 0.4f + 0.1f * SmoothStep(-4.0f, 0.0f, -d);
        });
        // Corner bolts on the rim.
        for (float bx : {5.0f, 59.0f})
            for (float by : {5.0f, 59.0f})
                RaiseSdf(h, bx - 3, by - 3, bx + 3, by + 3, 1.1f, 1.5f, [&](float x, float y) { return SdCircle(x, y, bx, by, 2.2f); });
        // The shading reads the finished height field, so it has to come after the bolts are
        // raised or they would not show.
        Modulate(cell, Relief(h, 5.0f, false));
        Modulate(cell, Cavity(h, 2, 1.2f, false));
        // The cell goes into the atlas before its icon is drawn. The other way round it would
        // paint over the icon; this order also keeps the relief shading off the icon.
        Paste(im, cell, x0, y0);
        switch (k) {
        case 0:
            Icon(im, x0, y0, Wrench(cx, cy, 20, -0.8f));
            break;
        case 1:
            // The wrench is smaller and moved down and left to make room for the plus. The plus is
            // a second icon, so its own dark rim separates it from the wrench where they come
            // close.
            Icon(im, x0, y0, Wrench(cx - 2, cy + 2, 19, -0.8f));
            Icon(im, x0, y0, Plus(cx + 10, cy - 11, 6.5f, 2.6f));
            break;
        case 2:
            Icon(im, x0, y0, Chevrons(cx, cy));
            break;
        case 3:
            Icon(im, x0, y0, ShieldShape(cx, cy));
            break;
        case 4:
            Icon(im, x0, y0, Coin(cx, cy), Rgb(1.0f, 0.88f, 0.35f));
            break;
        case 5:
            Icon(im, x0, y0, GrenadeIcon(cx, cy), Rgb(0.82f, 0.9f, 0.7f));
            break;
        case 6:
            Icon(im, x0, y0, Ingots(cx, cy), Rgb(1.0f, 0.92f, 0.5f));
            break;
        case 7:
            Icon(im, x0, y0, Bolt(cx, cy), Rgb(1.0f, 0.95f, 0.6f));
            break;
        case 8:
        case 9:
        case 10:
            Icon(im, x0, y0, Balls(k, cx, cy));
            break;
        case 11:
            Icon(im, x0, y0, Balls(k, cx, cy), Rgb(1.0f, 0.35f, 0.3f));
            break;
        // Cells 12 to 15 have no picture of their own and show a question mark on grey.
        default:
            Icon(im, x0, y0, Question(cx, cy));
            break;
        }
    }
    return im;
}

Image PaintHudPanel()
{
    // 256 x 512 for a panel of 120 x 240 screen units (2.133 pixels each);
    // the score sits 20 units below the top, lives and level at 39, the
    // grenades at 57; the basic display ends 73 units down.
    const int w = 256, h = 512;
    const float unit = 512.0f / 240.0f;
    Image im(w, h, Color{0.1f, 0.13f, 0.2f, 0});
    // The outline stays 3 pixels inside the picture, which leaves room for the soft edge.
    auto outline = [&](float x, float y) { return SdBox(x, y, w / 2.0f, h / 2.0f, w / 2.0f - 3, h / 2.0f - 3, 22); };
    // Body: dark steel blue, lighter toward the top, within a bright rim.
    ForEach(im, [&](Color& c, int x, int y) {
        float d = outline(x + 0.5f, y + 0.5f);
        // Coverage falls from 1 to 0 over one pixel across the outline: 1 at d = -0.5, a half at 0
        // and none at 0.5.
        float cov = Clamp01(0.5f - d);
        float v = (y + 0.5f) / h;
        float n = Fbm(float(x) / w, float(y) / h, 8, 3, 601);
        Color body = Mix(Rgb(0.16f, 0.22f, 0.34f), Rgb(0.06f, 0.08f, 0.13f), v);
        body = Mul(body, 0.9f + 0.2f * n);
        // The rim is full for the first 4 pixels inside the edge and gone at 6. It is also 1
        // outside the outline, so the fully transparent pixels there carry the rim's colour and
        // not the body's.
        float rim = 1 - SmoothStep(4.0f, 6.0f, -d);
        Color col = Mix(body, Rgb(0.62f, 0.74f, 0.92f), rim * 0.9f);
        // The rim is fully opaque, while the body lets 8 % of what lies behind show through.
        c = Color{col.r, col.g, col.b, cov * (0.92f + 0.08f * rim)};
    });
    // Recessed window behind the score.
    auto recess = [&](float top, float bottom) {
        // The dark fill is 2 pixels smaller on each side than the light one beneath it, which
        // leaves a thin border. For the score, 9 to 31 units centres the window on 20 and gives
        // rows 19.2 to about 66.
        float y0 = top * unit, y1 = bottom * unit;
        FillRect(im, 14, y0, w - 14.0f, y1, Color{0.62f, 0.74f, 0.92f, 0.8f}, 8);
        FillRect(im, 16, y0 + 2, w - 16.0f, y1 - 2, Color{0.02f, 0.03f, 0.06f, 1.0f}, 7);
    };
    recess(9, 31);
    // Dividers between the rows.
    auto divider = [&](float at) {
        float y = at * unit;
        Line(im, 20, y, w - 20.0f, y, 2.0f, Color{0.55f, 0.66f, 0.85f, 0.9f});
        FillCircle(im, 20, y, 3, Color{0.7f, 0.8f, 0.95f, 1});
        FillCircle(im, w - 20.0f, y, 3, Color{0.7f, 0.8f, 0.95f, 1});
    };
    // Each line sits between rows: 48 is midway between lives at 39 and grenades at 57, and 66.5
    // lies between the grenades and the end of the basic display at 73.
    divider(48);
    divider(66.5f);
    // The objectives area: a faint grid.
    ForEach(im, 12, int(75 * unit), w - 12, h - 14, [&](Color& c, int x, int y) {
        // The lines fall on multiples of 16 in the whole picture, not counted from the area's
        // corner, so moving the area does not shift the grid.
        bool line = (x % 16 == 0) || (y % 16 == 0);
        if (line)
            c = Mix(c, Rgb(0.3f, 0.4f, 0.6f), 0.35f);
    });
    // Bolts in the corners.
    for (float bx : {14.0f, w - 14.0f})
        for (float by : {h - 14.0f})
            FillCircle(im, bx, by, 3.5f, Color{0.7f, 0.8f, 0.95f, 1});
    return im;
}

Image PaintStatBar()
{
    // A glassy tube: a bright highlight near the top, darker toward the
    // bottom and at the ends.
    const int n = 32;
    Image im(n, n);
    ForEach(im, [&](Color& c, int x, int y) {
        float v = (y + 0.5f) / n, u = (x + 0.5f) / n;
        // The body is brightest a little above the middle and falls to 0.62 at the bottom, where
        // the clamp stops the sine from going negative.
        float body = 0.62f + 0.38f * std::sin(Pi * Clamp01(v * 1.05f));
        float hi = std::exp(-std::pow((v - 0.25f) / 0.08f, 2.0f)) * 0.5f;
        // The sixth power keeps the middle flat: halfway to an end the loss is only about 0.4 %,
        // and it reaches 25 % at the very end.
        float ends = 1.0f - 0.25f * (std::pow(std::fabs(u * 2 - 1), 6.0f));
        // The highlight is centred a quarter of the way down, where body and highlight add up to
        // about 1.4; the clamp turns that into plain white.
        float k = Clamp01((body + hi) * ends);
        c = Grey(k);
    });
    return im;
}

// ---- the logo ---------------------------------------------------------------

namespace {

// The wordmark's letters as polygons in a box 1 wide and 1.3 high (y down),
// with holes.
struct Letter
{
    // Holes are kept apart from the outline because PaintLogo subtracts them by distance.
    std::vector<P2> outer;
    std::vector<std::vector<P2>> holes;
};

// The letters stand in reading order, and PaintLogo places them by index. Its width sum counts six
// letters and five gaps, so a change in their number must be made there too.
std::vector<Letter> Wordmark()
{
    return {
        {{{0, 0}, {1, 0}, {1, 0.24f}, {0.38f, 1.06f}, {1, 1.06f}, {1, 1.3f}, {0, 1.3f}, {0, 1.06f}, {0.62f, 0.24f}, {0, 0.24f}},
         {}},
        {{{0.3f, 0}, {0.7f, 0}, {1, 1.3f}, {0.7f, 1.3f}, {0.63f, 1.02f}, {0.37f, 1.02f}, {0.3f, 1.3f}, {0, 1.3f}},
         {{{0.42f, 0.8f}, {0.58f, 0.8f}, {0.5f, 0.36f}}}},
        {{{0, 0}, {0.8f, 0}, {1, 0.18f}, {1, 0.56f}, {0.84f, 0.7f}, {1, 1.3f}, {0.7f, 1.3f}, {0.56f, 0.76f}, {0.28f, 0.76f},
          {0.28f, 1.3f}, {0, 1.3f}},
         {{{0.28f, 0.22f}, {0.66f, 0.22f}, {0.72f, 0.28f}, {0.72f, 0.48f}, {0.66f, 0.54f}, {0.28f, 0.54f}}}},
        {{{0, 0}, {0.29f, 0}, {0.5f, 0.9f}, {0.71f, 0}, {1, 0}, {0.66f, 1.3f}, {0.34f, 1.3f}}, {}},
        {{{0.2f, 0}, {0.8f, 0}, {1, 0.2f}, {1, 1.1f}, {0.8f, 1.3f}, {0.2f, 1.3f}, {0, 1.1f}, {0, 0.2f}},
         {{{0.34f, 0.24f}, {0.66f, 0.24f}, {0.72f, 0.3f}, {0.72f, 1.0f}, {0.66f, 1.06f}, {0.34f, 1.06f}, {0.28f, 1.0f},
           {0.28f, 0.3f}}}},
        {{{0, 0}, {0.28f, 0}, {0.28f, 0.5f}, {0.68f, 0}, {1, 0}, {0.52f, 0.62f}, {1, 1.3f}, {0.68f, 1.3f}, {0.28f, 0.78f},
          {0.28f, 1.3f}, {0, 1.3f}},
         {}},
    };
}

}  // namespace

Image PaintLogo()
{
    // The banner is 8 units wide and shows the lower 90 % of the picture
    // over 2.7 units, so a unit is 128 pixels across and 170.7 down.
    const int w = 1024, h = 512;
    // The top tenth of the picture, 51.2 rows, is not shown, so banner heights are measured from
    // there. Pixels are denser downward than across, so the shapes look stretched here and right
    // on the banner.
    const float ux = 128.0f, uy = 460.8f / 2.7f, top = 51.2f;
    // Word: six letters of 1.02 units with gaps, slanted forward.
    const float letterW = 1.02f, gap = 0.14f, slant = 0.2f;
    const float wordW = 6 * letterW + 5 * gap;
    // The word is 6.82 units wide, which leaves 0.59 on each side. A further 0.1 to the left makes
    // up for part of the slant, which pushes the letters' tops to the right.
    const float left = (8.0f - wordW) / 2 - slant * 0.5f, wordTop = 0.56f;
    std::vector<Letter> letters = Wordmark();
    std::vector<Letter> placed;
    for (size_t i = 0; i < letters.size(); ++i) {
        Letter l;
        // Letters are turned into pixels before any distance is taken, so the outline, bevel and
        // shadow widths further down are all in pixels.
        auto map = [&](const std::vector<P2>& in) {
            std::vector<P2> out;
            for (const P2& p : in) {
                // The slant term is zero at the foot (y = 1.3) and about 0.265 units at the top.
                // The second letter's left side thus starts at 1.65 units, pixel 211, at the foot
                // and leans to 1.915, pixel 245, at the top.
                float dx = left + i * (letterW + gap) + p.x * letterW + (1.3f - p.y) * slant * letterW;
                float dy = wordTop + p.y * letterW;
                out.push_back({dx * ux, top + dy * uy});
            }
            return out;
        };
        l.outer = map(letters[i].outer);
        for (const auto& hole : letters[i].holes)
            l.holes.push_back(map(hole));
        placed.push_back(l);
    }
    auto sdWord = [&](float x, float y) {
        float d = 1e30f;
        for (const Letter& l : placed) {
            // Distances are negative inside. Taking the larger of the letter and the negated hole
            // cuts the hole out: at -5 in the letter and -3 in the hole the result is 3, outside.
            // The smaller value over all letters then joins them.
            float dl = SdPolygon(x, y, l.outer);
            for (const auto& hole : l.holes)
                dl = std::max(dl, -SdPolygon(x, y, hole));
            d = std::min(d, dl);
        }
        return d;
    };
    // Signed distances of the word over the picture (only near the word).
    Field sd(w, h, 1e3f);
    // Measuring visits the edges of all letters for each pixel, so it is limited to rows 95 to
    // 423. The margin of 0.3 units is about 51 pixels, well beyond the 9.5 that the outline needs.
    const float yA = top + (wordTop - 0.3f) * uy, yB = top + (wordTop + 1.3f * letterW + 0.3f) * uy;
    for (int y = std::max(0, int(yA)); y < std::min(h, int(yB)); ++y)
        for (int x = 0; x < w; ++x)
            sd.At(x, y) = sdWord(x + 0.5f, y + 0.5f);

    Image im(w, h, Grey(0));
    // Background: deep blue glow behind the word, fading to black at the
    // banner's edges so the waving sheet melts into the dark.
    Field halo(w, h, 0.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            halo.At(x, y) = sd.At(x, y) < 0 ? 1.0f : 0.0f;
    // Blurring the inside mask makes the halo spread beyond the letters; it later tints the
    // background brown.
    halo = Blur(halo, 22, false);
    ForEach(im, [&](Color& c, int x, int y) {
        // The vertical position is measured over the visible part only, so the fade is centred on
        // the banner and not on the picture. It reaches zero at the banner's top and bottom and
        // 0.1 at the middle of its sides.
        float u = (x + 0.5f) / w * 2 - 1, v = ((y + 0.5f) - top) / (h - top) * 2 - 1;
        float vign = Clamp01(1 - (u * u * 0.9f + v * v * 1.1f));
        // The first hash is shared by blocks of 3 by 3 pixels, so a star is a whole block; the
        // second varies the brightness within it.
        float stars = HashUnit(x / 3, y / 3, 611) > 0.995f ? 0.5f * HashUnit(x, y, 613) : 0.0f;
        Color bg = Mul(Rgb(0.05f, 0.08f, 0.2f), vign * vign);
        bg = Mix(bg, Rgb(0.35f, 0.22f, 0.08f), Clamp01(halo.At(x, y) * 1.4f) * 0.6f);
        c = Color{bg.r + stars * vign, bg.g + stars * vign, bg.b + stars * vign, 1};
    });
    // A bar with chevrons beneath the word.
    const float barY = top + (wordTop + 1.3f * letterW + 0.16f) * uy;
    const float barX0 = (left + 0.15f) * ux, barX1 = (left + wordW - 0.1f) * ux;
    FillRect(im, barX0, barY, barX1, barY + 26, Rgb(0.05f, 0.05f, 0.07f), 6);
    FillRect(im, barX0 + 4, barY + 4, barX1 - 4, barY + 22, Rgb(0.55f, 0.58f, 0.66f), 4);
    ForEach(im, int(barX0 + 6), int(barY + 6), int(barX1 - 6), int(barY + 20), [&](Color& c, int x, int y) {
        // Distance from the bar's centre line is added to x, so each stripe bends there and points
        // right: 5 rows off centre it lies 6 pixels further left. Of every 40 pixels 18 are
        // orange, and 1000 is a multiple of 40, so it does not shift the pattern.
        float s = std::fmod(float(x) + std::fabs(float(y) - (barY + 13)) * 1.2f + 1000.0f, 40.0f);
        if (s < 18)
            c = Mix(c, Rgb(0.95f, 0.62f, 0.1f), 0.9f);
    });
    // Drop shadow of the word.
    Field shadow(w, h, 0.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The offset of 12 across and 16 down is about 0.094 units either way on the banner.
            // The test for negative positions keeps the first columns and rows from reading
            // outside the field, and the limit of 8 makes the shadow wider than the letters.
            int sx = x - 12, sy = y - 16;
            if (sx >= 0 && sy >= 0 && sd.At(sx, sy) < 8)
                shadow.At(x, y) = 1;
        }
    shadow = Blur(shadow, 6, false);
    // This darkens by up to 80 % and must come before the letters, or it would dim their faces
    // too.
    ForEach(im, [&](Color& c, int x, int y) { c = Mul(c, 1 - 0.8f * shadow.At(x, y)); });
    // The letters: a dark outline, then a bevelled metal face whose colour
    // runs from pale gold over a hard horizon to deep orange.
    const float letterTop = top + wordTop * uy, letterH = 1.3f * letterW * uy;
    ForEach(im, [&](Color& c, int x, int y) {
        float d = sd.At(x, y);
        if (d > 9.5f)
            return;
        // The outline is solid up to 8.5 pixels from the letter and fades out over the next one.
        // It is also laid under the face, so the face's soft edge blends into dark and not into
        // the background.
        float outlineCov = Clamp01(9.5f - d);
        c = Mix(c, Rgb(0.03f, 0.03f, 0.05f), outlineCov);
        if (d > 0.5f)
            return;
        float cov = Clamp01(0.5f - d);
        // Here t runs from 0 at the letters' top to 1 at their foot. The colour jumps at 0.5, near
        // row 260, and that break is the horizon.
        float t = Clamp01((y + 0.5f - letterTop) / letterH);
        Color face;
        if (t < 0.5f)
            face = Mix(Rgb(1.0f, 0.97f, 0.78f), Rgb(1.0f, 0.78f, 0.25f), t / 0.5f);
        else
            face = Mix(Rgb(0.98f, 0.5f, 0.06f), Rgb(0.62f, 0.14f, 0.04f), (t - 0.5f) / 0.5f);
        // Bevel: within 9 pixels of the edge, shade by which way the edge
        // faces (light from the upper left).
        float gx = sd.Get(x + 1, y, false) - sd.Get(x - 1, y, false);
        float gy = sd.Get(x, y + 1, false) - sd.Get(x, y - 1, false);
        float gl = std::hypot(gx, gy);
        float bevel = 1 - SmoothStep(0.0f, 9.0f, -d);
        // In the middle of a stroke the differences can cancel out; the face then keeps its colour
        // instead of dividing by zero.
        if (gl > 1e-4f) {
            // An edge facing the upper left gives -1 and is brightened to 1.45 times at full
            // bevel; one facing the lower right gives 1 and drops to 0.55.
            float facing = (-gx * -0.6f + -gy * -0.8f) / gl;  // outward normal against the light
            face = Mul(face, 1.0f + bevel * (-0.45f * facing));
        }
        // A thin bright line just inside the edge.
        float line = std::exp(-std::pow((-d - 11.0f) / 1.2f, 2.0f));
        face = Mix(face, Rgb(1.0f, 0.98f, 0.9f), line * 0.5f);
        // The bevel can lift a channel above 1, so the colour is clamped before it is blended over
        // the outline by coverage.
        c = Mix(c, Color{Clamp01(face.r), Clamp01(face.g), Clamp01(face.b), 1}, cov);
    });
    return im;
}

}  // namespace tex
