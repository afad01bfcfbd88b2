// The five tank models cz1..cz5: hull, wheels and tracks of each tank kind,
// and the gun (turret and barrels) of each weapon.
//
// Model space (before the game's load scale of one half): the tank's front
// points to +z, its right side to -x, the ground is y = -1 and the cell's
// centre is the y axis. The game turns every tank part half a turn about y
// and lifts it by half a cell, so +z becomes the heading and y = -1 the
// floor. Any gun is drawn on any hull, so all hulls share these points:
// - the turret turns about the y axis and sits on the deck at y = -0.4;
// - the barrels lie at y = 0 (half a cell above the floor, where shots fly)
//   and end at z = 0.7 (0.35 cells ahead, where shots start);
// - the double gun's first barrel lies at x = -0.2 (0.1 cells to the right),
//   its second at x = +0.2;
// - each hull carries a mount for the sprung antenna at y = -0.4 over the
//   kind's antenna point (twice the kind's offsets, mirrored: x = -2 * side,
//   z = -2 * fore), and turrets stay within 0.55 of the axis so that they
//   never sweep through it.
#include "ModelKit.h"
#include "ModelsTanks.h"

#include <vector>

namespace models {
namespace {

using namespace mesh;
using atlas::Rect;
namespace T = atlas::tank;
constexpr int TS = T::Size;

constexpr float Deck = -0.4f;
constexpr float Muzzle = 0.7f;

UvRule PlateAt(V3 centre)
{
    return kit::Planar(T::Plate, TS, T::PlateDensity, centre);
}

UvRule Plate2At(V3 centre)
{
    return kit::Planar(T::Plate2, TS, T::PlateDensity, centre);
}

UvRule DarkRule()
{
    return kit::Planar(T::Dark, TS, 120.0f, {0, 0, 0});
}

// ---- running gear ---------------------------------------------------------

struct TrackShape
{
    float xIn, xOut;      // signed: both negative for the right track
    float zBack, zFront;  // ends of the track
    float yTop;           // top run; the bottom run is on the ground
    float slopeFront, slopeBack;
};

// A track: a six-sided loop swept across its width. The loop's texture runs
// along the loop itself (bottom toward the front, top toward the rear), so
// that scrolling the texture moves the links round the loop.
void Track(Mesh& m, const TrackShape& t)
{
    const float yMid = -1 + (t.yTop + 1) * 0.5f;
    std::vector<V2> profile = {{t.zBack + t.slopeBack, -1.0f},          {t.zFront - t.slopeFront, -1.0f},
                               {t.zFront, yMid},                         {t.zFront - t.slopeFront * 0.45f, t.yTop},
                               {t.zBack + t.slopeBack * 0.45f, t.yTop}, {t.zBack, yMid}};
    float perimeter = 0;
    for (size_t i = 0; i < profile.size(); ++i) {
        const V2& a = profile[i];
        const V2& b = profile[(i + 1) % profile.size()];
        perimeter += std::hypot(b.x - a.x, b.y - a.y);
    }
    auto ring = [&](float x) {
        std::vector<V3> r;
        for (const V2& p : profile)
            r.push_back({x, p.y, p.x});
        return r;
    };
    const float xa = t.xIn, xb = t.xOut, yTop = t.yTop;
    UvRule uv = [=](const UvCtx& c) {
        if (c.cap) {
            float u = -c.p.z * T::TrackUPerUnit;
            float fy = std::clamp((yTop - c.p.y) / (yTop + 1), 0.0f, 1.0f);
            float py = float(T::TrackSide.y0) + 1 + fy * (float(T::TrackSide.H()) - 2);
            return V2{u, 1.0f - py / TS};
        }
        float u = c.around * perimeter * T::TrackUPerUnit;
        float fx = std::clamp((c.p.x - xa) / (xb - xa), 0.0f, 1.0f);
        float py = float(T::Tread.y0) + 1 + fx * (float(T::Tread.H()) - 2);
        return V2{u, 1.0f - py / TS};
    };
    Loft(m, {ring(xa), ring(xb)}, uv);
}

// A wheel across the track from xInner to xOuter, with or without its inner
// face.
void TrackWheel(Mesh& m, float xInner, float xOuter, float z, float y, float r, int sides, Rect side, float phase,
                bool innerFace)
{
    V3 a{xInner, y, z}, b{xOuter, y, z};
    const float len = Length(b - a);
    Lathe(m, a, b - a, {{0, r}, {len, r}}, sides, kit::Wrapped(side, T::Wheel, TS, a, b - a, len, r),
          {true, false, innerFace, true}, phase);
}

// Road wheels: short cylinders whose outer faces stand just proud of the
// track's side. Their inner faces lie inside the track.
void Wheels(Mesh& m, const ModelDetail& d, float xInner, float xOuter, const std::vector<float>& zs, float y, float r)
{
    for (float z : zs)
        TrackWheel(m, xInner, xOuter, z, y, r, d.wheelSides, T::Rubber, 0, d.hiddenFaces);
}

// The sprocket and the idler stand out of the track's sloped ends.
void Sprocket(Mesh& m, float xInner, float xOuter, float z, float y, float r)
{
    TrackWheel(m, xInner, xOuter, z, y, r, 10, T::Dark, 0.3f, true);
}

// Both tracks and both wheel sets of a tracked hull.
struct Running
{
    TrackShape left;  // the right side mirrors it
    std::vector<float> wheelZ;
    float wheelY, wheelR;
    const char *leftWheels, *rightWheels, *leftTrack, *rightTrack;
};

void RunningGear(Mesh& m, const ModelDetail& d, const Running& g)
{
    for (int side = 0; side < 2; ++side) {
        const float s = side == 0 ? 1.0f : -1.0f;
        TrackShape t = g.left;
        t.xIn *= s;
        t.xOut *= s;
        m.Group(side == 0 ? g.leftTrack : g.rightTrack);
        Track(m, t);
        m.Group(side == 0 ? g.leftWheels : g.rightWheels);
        const float x0 = s * (g.left.xOut - 0.06f), x1 = s * (g.left.xOut + 0.022f);
        Wheels(m, d, x0, x1, g.wheelZ, g.wheelY, g.wheelR);
        // Drive sprocket at the front, idler at the rear, up in the loop.
        const float ySp = -1 + (g.left.yTop + 1) * 0.58f;
        Sprocket(m, x0, x1 - 0.004f * s, g.left.zFront - g.left.slopeFront * 0.55f, ySp, g.wheelR * 0.85f);
        Sprocket(m, x0, x1 - 0.004f * s, g.left.zBack + g.left.slopeBack * 0.55f, ySp, g.wheelR * 0.8f);
    }
}

// ---- hull details ---------------------------------------------------------

// The antenna's foot: a small round base whose top is the deck height the
// antenna rod starts from.
void AntennaMount(Mesh& m, float x, float z, float from)
{
    V3 a{x, from, z}, b{x, Deck + 0.012f, z};
    Cylinder(m, a, b, 0.045f, 10, kit::Wrapped(T::Dark, T::Hatch, TS, a, b - a, Length(b - a), 0.045f));
}

void Headlight(Mesh& m, float x, float y, float z)
{
    V3 a{x, y, z - 0.05f}, b{x, y, z + 0.02f};
    Cylinder(m, a, b, 0.04f, 10, kit::Wrapped(T::Dark, T::Lamp, TS, a, b - a, Length(b - a), 0.04f));
}

void Exhaust(Mesh& m, float x, float y, float z)
{
    V3 a{x, y, z + 0.06f}, b{x, y, z - 0.04f};
    Lathe(m, a, b - a, {{0, 0.035f}, {0.1f, 0.035f}, {0.1f, 0.02f}, {0.08f, 0.02f}}, 10,
          kit::Wrapped(T::Dark, T::Rubber, TS, a, b - a, 0.1f, 0.035f));
}

// A box whose every face carries its own stretched picture (deck louvres,
// grilles, vents).
void PanelBox(Mesh& m, V3 lo, V3 hi, float bevel, Rect r)
{
    Box(m, lo, hi, bevel, kit::Stretch(r, TS, lo, hi, 2.0f));
}

// A hull body swept through horizontal octagons from its belly up to the
// deck, with rectangle sizes and corner cuts per level.
struct Level
{
    float y, halfX, zBack, zFront, cut;
};

void HullBody(Mesh& m, const std::vector<Level>& levels, UvRule uv)
{
    std::vector<std::vector<V3>> rings;
    for (const Level& l : levels)
        rings.push_back(Octagon(-l.halfX, l.halfX, l.zBack, l.zFront, l.cut, l.y));
    Loft(m, rings, uv);
}

void FuelDrum(Mesh& m, V3 a, V3 b, float r)
{
    float len = Length(b - a);
    Lathe(m, a, b - a,
          {{0, r * 0.9f}, {0.015f, r}, {len * 0.3f, r}, {len * 0.3f + 0.01f, r * 1.06f}, {len * 0.34f, r * 1.06f},
           {len * 0.34f + 0.01f, r}, {len * 0.66f - 0.01f, r}, {len * 0.66f, r * 1.06f}, {len * 0.7f, r * 1.06f},
           {len * 0.7f + 0.01f, r}, {len - 0.015f, r}, {len, r * 0.9f}},
          14, kit::Wrapped(T::Drum, T::Hatch, TS, a, b - a, len, r));
}

// ---- hulls ----------------------------------------------------------------

void HullNormal(Mesh& m, const ModelDetail& d)
{
    Running g{{0.40f, 0.62f, -0.76f, 0.66f, -0.58f, 0.16f, 0.12f},
              {-0.5f, -0.26f, -0.02f, 0.22f, 0.44f}, -0.85f, 0.1f,
              "kola1_01 - Default", "kola2_01 - Default", "gasienica0_01 - Default", "gasienica1_01 - Default"};
    RunningGear(m, d, g);

    m.Group("kadlub_01 - Default");
    UvRule plate = PlateAt({0, -0.6f, 0});
    // Belly between the tracks, then the upper hull over them with a sloped
    // glacis at the front.
    Box(m, {-0.4f, -0.88f, -0.72f}, {0.4f, -0.6f, 0.6f}, 0.03f, plate);
    HullBody(m,
             {{-0.63f, 0.62f, -0.78f, 0.64f, 0.04f},
              {-0.52f, 0.63f, -0.8f, 0.66f, 0.05f},
              {Deck, 0.56f, -0.76f, 0.32f, 0.07f}},
             plate);
    // Engine deck louvres and the exhausts behind them.
    PanelBox(m, {-0.34f, Deck - 0.01f, -0.72f}, {0.3f, Deck + 0.035f, -0.44f}, 0.015f, T::Deck);
    Exhaust(m, 0.3f, -0.6f, -0.8f);
    Exhaust(m, -0.3f, -0.6f, -0.8f);
    Headlight(m, 0.44f, -0.5f, 0.62f);
    Headlight(m, -0.44f, -0.5f, 0.62f);
    // Stowage box on the left fender.
    Box(m, {0.44f, Deck - 0.02f, -0.3f}, {0.6f, Deck + 0.06f, 0.05f}, 0.02f, Plate2At({0.52f, Deck, -0.12f}));
    AntennaMount(m, -0.48f, -0.54f, Deck - 0.01f);
}

void HullStronger(Mesh& m, const ModelDetail& d)
{
    Running g{{0.4f, 0.6f, -0.8f, 0.7f, -0.56f, 0.16f, 0.14f},
              {-0.56f, -0.36f, -0.16f, 0.04f, 0.24f, 0.44f}, -0.87f, 0.085f,
              "kola1_01 - Default", "kola02_01 - Default", "gasienica0_01 - Default", "gasienica1_01 - Default"};
    RunningGear(m, d, g);

    m.Group("kadlub_01 - Default");
    UvRule plate = PlateAt({0, -0.6f, -0.1f});
    Box(m, {-0.4f, -0.88f, -0.76f}, {0.4f, -0.58f, 0.64f}, 0.03f, plate);
    HullBody(m,
             {{-0.6f, 0.63f, -0.84f, 0.66f, 0.03f},
              {-0.48f, 0.64f, -0.86f, 0.7f, 0.03f},
              {Deck, 0.6f, -0.84f, 0.4f, 0.05f}},
             plate);
    // Armoured skirts hang over the tracks; the wheels show beneath.
    for (float s : {1.0f, -1.0f}) {
        V3 lo{s > 0 ? 0.6f : -0.67f, -0.79f, -0.76f}, hi{s > 0 ? 0.67f : -0.6f, -0.5f, 0.62f};
        Box(m, lo, hi, 0.02f, PlateAt({0, -0.65f, -0.07f}));
    }
    // Rear stowage bin across the back and a raised engine deck.
    Box(m, {-0.5f, -0.6f, -0.98f}, {0.5f, -0.44f, -0.84f}, 0.025f, Plate2At({0, -0.52f, -0.9f}));
    PanelBox(m, {-0.36f, Deck - 0.01f, -0.8f}, {0.3f, Deck + 0.045f, -0.5f}, 0.015f, T::Grille);
    Headlight(m, 0.46f, -0.47f, 0.66f);
    Headlight(m, -0.46f, -0.47f, 0.66f);
    // A tow hook plate on the glacis.
    Box(m, {-0.16f, -0.6f, 0.62f}, {0.16f, -0.52f, 0.74f}, 0.02f, DarkRule());
    AntennaMount(m, -0.48f, -0.68f, Deck - 0.01f);
}

void HullHeavy(Mesh& m, const ModelDetail& d)
{
    Running g{{0.42f, 0.68f, -0.86f, 0.72f, -0.54f, 0.18f, 0.14f},
              {-0.62f, -0.44f, -0.26f, -0.08f, 0.1f, 0.28f, 0.46f}, -0.86f, 0.085f,
              "kola1_01 - Default", "kola02_01 - Default", "gasienica0_01 - Default", "gasienica1_01 - Default"};
    RunningGear(m, d, g);

    m.Group("kadlub_01 - Default");
    UvRule plate = PlateAt({0, -0.6f, 0});
    Box(m, {-0.42f, -0.88f, -0.8f}, {0.42f, -0.56f, 0.66f}, 0.03f, plate);
    HullBody(m,
             {{-0.6f, 0.68f, -0.88f, 0.7f, 0.05f},
              {-0.5f, 0.69f, -0.9f, 0.74f, 0.05f},
              {Deck, 0.64f, -0.88f, 0.42f, 0.08f}},
             plate);
    // Extra armour slabs bolted to the glacis.
    for (float x : {-0.3f, 0.0f, 0.3f}) {
        Box(m, {x - 0.135f, -0.5f, 0.5f}, {x + 0.135f, -0.44f, 0.62f}, 0.02f, Plate2At({x, -0.47f, 0.56f}));
    }
    // Side armour boxes over the fenders.
    for (float s : {1.0f, -1.0f}) {
        float x0 = s > 0 ? 0.5f : -0.7f, x1 = s > 0 ? 0.7f : -0.5f;
        Box(m, {x0, -0.5f, -0.2f}, {x1, -0.42f, 0.3f}, 0.02f, Plate2At({0, -0.46f, 0.05f}));
    }
    PanelBox(m, {-0.4f, Deck - 0.01f, -0.84f}, {0.34f, Deck + 0.04f, -0.54f}, 0.015f, T::Deck);
    PanelBox(m, {-0.5f, -0.78f, -0.95f}, {0.5f, -0.58f, -0.86f}, 0.015f, T::Grille);
    Headlight(m, 0.52f, -0.46f, 0.7f);
    Headlight(m, -0.52f, -0.46f, 0.7f);
    AntennaMount(m, -0.52f, -0.7f, Deck - 0.01f);

    m.Group("beczka_01 - Default");
    // A long fuel drum carried across the rear plate.
    FuelDrum(m, {-0.36f, -0.46f, -0.99f}, {0.36f, -0.46f, -0.99f}, 0.09f);
    Box(m, {-0.3f, -0.6f, -0.97f}, {-0.24f, -0.5f, -0.88f}, 0.01f, DarkRule());
    Box(m, {0.24f, -0.6f, -0.97f}, {0.3f, -0.5f, -0.88f}, 0.01f, DarkRule());
}

void HullFast(Mesh& m, const ModelDetail& d)
{
    Running g{{0.4f, 0.58f, -0.8f, 0.7f, -0.64f, 0.2f, 0.12f},
              {-0.55f, -0.3f, -0.05f, 0.2f, 0.42f}, -0.88f, 0.085f,
              "kola1_01 - Default", "kola02_01 - Default", "gasienica0_01 - Default", "gasienica1_01 - Default"};
    RunningGear(m, d, g);

    m.Group("kadlub_01 - Default");
    const float low = -0.5f;  // the low deck; a collar carries the turret ring up
    UvRule plate = PlateAt({0, -0.62f, 0});
    Box(m, {-0.4f, -0.88f, -0.76f}, {0.4f, -0.64f, 0.66f}, 0.03f, plate);
    HullBody(m,
             {{-0.66f, 0.58f, -0.82f, 0.74f, 0.05f},
              {-0.58f, 0.59f, -0.84f, 0.62f, 0.06f},
              {low, 0.53f, -0.82f, 0.26f, 0.1f}},
             plate);
    // Wedge nose with warning stripes.
    {
        V3 lo{-0.36f, -0.66f, 0.6f}, hi{0.36f, -0.6f, 0.8f};
        Box(m, lo, hi, 0.02f, kit::Stretch(T::Stripe, TS, lo, hi, 2));
    }
    V3 ca{0, low - 0.01f, 0}, cb{0, Deck, 0};
    Lathe(m, ca, cb - ca, {{0, 0.44f}, {0.09f, 0.44f}, {0.1f, 0.43f}}, 20,
          kit::Wrapped(T::Dark, T::Hatch, TS, ca, cb - ca, 0.1f, 0.44f));
    // Side air intakes.
    for (float s : {1.0f, -1.0f}) {
        float x0 = s > 0 ? 0.36f : -0.54f, x1 = s > 0 ? 0.54f : -0.36f;
        PanelBox(m, {x0, low - 0.01f, -0.46f}, {x1, low + 0.04f, -0.16f}, 0.012f, T::Vent);
    }
    Headlight(m, 0.4f, -0.58f, 0.64f);
    Headlight(m, -0.4f, -0.58f, 0.64f);
    // The antenna stands on a short post above the low deck.
    AntennaMount(m, -0.42f, -0.72f, low - 0.01f);

    // Twin fuel drums on the rear deck, lying fore and aft.
    m.Group("beczka01_01 - Default");
    FuelDrum(m, {-0.2f, low + 0.085f, -0.53f}, {-0.2f, low + 0.085f, -0.83f}, 0.085f);
    m.Group("beczka_01 - Default");
    FuelDrum(m, {0.2f, low + 0.085f, -0.53f}, {0.2f, low + 0.085f, -0.83f}, 0.085f);
}

// A ducted hover fan: an open ring with a hub, blades and a glowing
// underside, hung from the hull by a strut.
void HoverFan(Mesh& m, const ModelDetail& d, float x, float z, float r, float strutToX)
{
    const float y0 = -0.82f, y1 = -0.6f, h = y1 - y0;
    V3 base{x, y0, z}, up{0, 1, 0};
    // Duct: a ring whose section has an outer wall, a rolled lip and an
    // inner wall.
    Revolve(m, base,
            {{r * 0.74f, 0.0f}, {r, 0.0f}, {r, h - 0.015f}, {r * 0.94f, h + 0.01f}, {r * 0.8f, h + 0.01f},
             {r * 0.74f, h - 0.015f}},
            20, kit::Wrapped(T::Plate2, T::Plate2, TS, base, up, h, r));
    // Fan disc with its blades half way down the duct, a hub on top and
    // the glow beneath. The disc's rim lies in the duct's wall, and under
    // the disc only a camera below the ground would look: seen from above
    // the fan is its top face and the hub.
    V3 fa{x, y0 + 0.07f, z}, fb{x, y0 + 0.1f, z};
    UvRule fan = kit::Wrapped(T::Dark, T::Fan, TS, fa, fb - fa, 0.03f, r * 0.75f);
    if (d.hiddenFaces) {
        Cylinder(m, fa, fb, r * 0.75f, 20, fan);
    } else {
        V3 u, v;
        Basis(fb - fa, u, v);
        Loft(m, {Circle(fb, u, v, r * 0.75f, 20)}, fan, {false, false, false, true});
    }
    V3 ha{x, y0 + 0.1f, z};
    Lathe(m, ha, up, {{0, r * 0.22f}, {0.03f, r * 0.2f}, {0.05f, r * 0.08f}}, 12,
          kit::Wrapped(T::Dark, T::Hatch, TS, ha, up, 0.05f, r * 0.2f), {true, false, d.hiddenFaces, true});
    if (d.hiddenFaces) {
        V3 ga{x, y0 + 0.07f, z}, gb{x, y0 + 0.005f, z};
        Cylinder(m, ga, gb, r * 0.72f, 20, kit::Wrapped(T::Glow, T::Glow, TS, ga, gb - ga, 0.065f, r * 0.72f));
    }
    // Strut to the hull.
    float sx0 = std::min(x, strutToX), sx1 = std::max(x, strutToX);
    Box(m, {sx0, -0.74f, z - 0.05f}, {sx1, -0.66f, z + 0.05f}, 0.015f, DarkRule());
}

void HullFlying(Mesh& m, const ModelDetail& d)
{
    const char* fans[4] = {"cyl04_01 - Default", "cyl03_01 - Default", "cyl02_01 - Default", "cyl01_01 - Default"};
    const float fx = 0.6f, fzFront = 0.42f, fzBack = -0.3f, fr = 0.18f;
    const V2 where[4] = {{fx, fzFront}, {-fx, fzFront}, {fx, fzBack}, {-fx, fzBack}};
    for (int i = 0; i < 4; ++i) {
        m.Group(fans[i]);
        HoverFan(m, d, where[i].x, where[i].y, fr, where[i].x > 0 ? 0.4f : -0.4f);
    }

    m.Group("kadlub_01 - Default");
    UvRule plate = PlateAt({0, -0.6f, 0});
    HullBody(m,
             {{-0.76f, 0.3f, -0.66f, 0.56f, 0.1f},
              {-0.64f, 0.44f, -0.8f, 0.76f, 0.14f},
              {-0.5f, 0.46f, -0.84f, 0.66f, 0.14f},
              {Deck, 0.41f, -0.8f, 0.36f, 0.12f}},
             plate);
    // Rear wing that carries the antenna, with fins at its tips.
    Box(m, {-0.64f, -0.5f, -0.84f}, {0.64f, Deck - 0.005f, -0.56f}, 0.02f, PlateAt({0, -0.45f, -0.7f}));
    for (float s : {1.0f, -1.0f}) {
        float x0 = s > 0 ? 0.56f : -0.64f, x1 = s > 0 ? 0.64f : -0.56f;
        V3 lo{x0, Deck - 0.01f, -0.84f}, hi{x1, -0.2f, -0.66f};
        Box(m, lo, hi, 0.015f, kit::Stretch(T::Stripe, TS, lo, hi, 2));
    }
    // Canopy-like sensor glass at the nose.
    {
        V3 lo{-0.2f, -0.5f, 0.6f}, hi{0.2f, -0.44f, 0.72f};
        Box(m, lo, hi, 0.02f, kit::Solid(T::Lens, TS));
    }
    PanelBox(m, {-0.3f, Deck - 0.01f, -0.74f}, {0.3f, Deck + 0.03f, -0.5f}, 0.012f, T::Vent);
    AntennaMount(m, -0.48f, -0.7f, Deck - 0.01f);

    // The engine pod under the tail, glowing at its nozzle.
    m.Group("beczka01_01 - Default");
    V3 pa{0, -0.62f, -0.6f}, pb{0, -0.62f, -0.98f};
    Lathe(m, pa, pb - pa, {{0, 0.1f}, {0.04f, 0.14f}, {0.3f, 0.14f}, {0.36f, 0.12f}, {0.38f, 0.1f}}, 16,
          kit::Wrapped(T::Drum, T::Glow, TS, pa, pb - pa, 0.38f, 0.14f));
}

// ---- guns -----------------------------------------------------------------

struct Ring
{
    float y, halfX, zBack, zFront, cut;
};

void TurretBody(Mesh& m, const std::vector<Ring>& levels, UvRule uv)
{
    std::vector<std::vector<V3>> rings;
    for (const Ring& l : levels)
        rings.push_back(Octagon(-l.halfX, l.halfX, l.zBack, l.zFront, l.cut, l.y));
    Loft(m, rings, uv);
}

// The marking on both sides of a turret whose side leans in from halfX0 at
// y0 to halfX1 at y1.
void SideMarks(Mesh& m, float y0, float halfX0, float y1, float halfX1, float z, float size)
{
    float y = (y0 + y1) / 2, x = (halfX0 + halfX1) / 2;
    V3 up = Normalize(V3{halfX1 - halfX0, y1 - y0, 0});
    for (float s : {1.0f, -1.0f}) {
        V3 n = Normalize(V3{s * (y1 - y0), halfX0 - halfX1, 0});
        V3 upS{s * up.x, up.y, 0};
        kit::Decal(m, {s * x, y, z}, n, upS, size, size, T::Emblem, TS);
    }
}

void Hatch(Mesh& m, float x, float z, float y, float r, float h)
{
    V3 a{x, y, z}, b{x, y + h, z};
    Cylinder(m, a, b, r, 14, kit::Wrapped(T::Dark, T::Hatch, TS, a, b - a, h, r));
}

void Tube(Mesh& m, float x, float y, float z0, float z1, float r)
{
    V3 a{x, y, z0}, b{x, y, z1};
    Cylinder(m, a, b, r, 12, kit::Wrapped(T::Barrel, T::Dark, TS, a, b - a, z1 - z0, r));
}

void GunBall(Mesh& m)
{
    m.Group("kabina_01 - Default");
    UvRule plate = Plate2At({0, -0.1f, 0});
    TurretBody(m,
               {{Deck, 0.34f, -0.42f, 0.3f, 0.12f},
                {-0.3f, 0.38f, -0.47f, 0.34f, 0.13f},
                {0.1f, 0.31f, -0.41f, 0.22f, 0.11f},
                {0.15f, 0.26f, -0.35f, 0.17f, 0.09f}},
               plate);
    Box(m, {-0.14f, -0.13f, 0.2f}, {0.14f, 0.13f, 0.36f}, 0.035f, plate);
    Hatch(m, 0.13f, -0.12f, 0.13f, 0.1f, 0.06f);
    SideMarks(m, -0.3f, 0.38f, 0.1f, 0.31f, -0.1f, 0.2f);

    m.Group("lufa_01 - Default");
    Tube(m, 0, 0, 0.3f, 0.64f, 0.05f);
    Tube(m, 0, 0, 0.44f, 0.5f, 0.064f);
    V3 a{0, 0, 0.61f}, b{0, 0, Muzzle};
    Lathe(m, a, b - a, {{0, 0.062f}, {0.09f, 0.07f}, {0.09f, 0.03f}}, 12,
          kit::Wrapped(T::Dark, T::Dark, TS, a, b - a, 0.09f, 0.07f));
}

void GunBigBall(Mesh& m)
{
    m.Group("kabina_01 - Default");
    UvRule plate = Plate2At({0, -0.1f, 0});
    TurretBody(m,
               {{Deck, 0.4f, -0.46f, 0.36f, 0.16f},
                {-0.24f, 0.46f, -0.52f, 0.42f, 0.19f},
                {0.06f, 0.42f, -0.48f, 0.34f, 0.17f},
                {0.2f, 0.3f, -0.36f, 0.22f, 0.12f}},
               plate);
    // Rounded mantlet around the thick barrel.
    V3 ma{0, 0, 0.3f}, mb{0, 0, 0.46f};
    Lathe(m, ma, mb - ma, {{0, 0.2f}, {0.1f, 0.19f}, {0.16f, 0.14f}}, 16,
          kit::Wrapped(T::Plate2, T::Dark, TS, ma, mb - ma, 0.16f, 0.2f));
    Hatch(m, -0.16f, -0.16f, 0.19f, 0.11f, 0.05f);
    SideMarks(m, -0.24f, 0.46f, 0.06f, 0.42f, -0.06f, 0.22f);

    m.Group("antena_01 - Default");
    // The gunner's periscope sight on the turret roof.
    Box(m, {0.1f, 0.19f, 0.0f}, {0.24f, 0.3f, 0.12f}, 0.015f, DarkRule());
    kit::Decal(m, {0.17f, 0.245f, 0.12f}, {0, 0, 1}, {0, 1, 0}, 0.11f, 0.07f, T::Lens, TS, 0.003f);

    m.Group("lufa_01 - Default");
    Tube(m, 0, 0, 0.3f, 0.58f, 0.085f);
    V3 a{0, 0, 0.56f}, b{0, 0, Muzzle};
    Lathe(m, a, b - a, {{0, 0.088f}, {0.025f, 0.118f}, {0.115f, 0.118f}, {0.14f, 0.095f}, {0.14f, 0.05f}}, 16,
          kit::Wrapped(T::Dark, T::Dark, TS, a, b - a, 0.14f, 0.118f));
}

void GunLaser(Mesh& m)
{
    m.Group("kabina_01 - Default");
    UvRule plate = Plate2At({0, -0.1f, 0});
    TurretBody(m,
               {{Deck, 0.32f, -0.44f, 0.3f, 0.1f},
                {-0.24f, 0.37f, -0.5f, 0.38f, 0.12f},
                {0.06f, 0.27f, -0.42f, 0.18f, 0.08f},
                {0.11f, 0.2f, -0.34f, 0.08f, 0.06f}},
               plate);
    // Emitter housing in front.
    Box(m, {-0.11f, -0.1f, 0.16f}, {0.11f, 0.1f, 0.34f}, 0.03f, DarkRule());
    SideMarks(m, -0.24f, 0.37f, 0.06f, 0.27f, -0.1f, 0.18f);

    m.Group("antena_01 - Default");
    // A small sensor dish on a post at the rear of the roof.
    V3 pa{-0.12f, 0.1f, -0.24f}, pb{-0.12f, 0.24f, -0.24f};
    Cylinder(m, pa, pb, 0.02f, 8, DarkRule());
    V3 da{-0.12f, 0.24f, -0.26f}, db{-0.12f, 0.3f, -0.16f};
    Lathe(m, da, db - da, {{0, 0.02f}, {0.03f, 0.08f}, {0.05f, 0.11f}, {0.05f, 0.1f}}, 14,
          kit::Wrapped(T::Plate2, T::Lens, TS, da, db - da, 0.05f, 0.11f));

    m.Group("lufa_01 - Default");
    Tube(m, 0, 0, 0.3f, 0.66f, 0.042f);
    for (float z : {0.4f, 0.48f, 0.56f}) {
        V3 a{0, 0, z}, b{0, 0, z + 0.035f};
        Cylinder(m, a, b, 0.065f, 14, kit::Wrapped(T::Glow, T::Glow, TS, a, b - a, 0.035f, 0.065f));
    }
    V3 a{0, 0, 0.64f}, b{0, 0, Muzzle};
    Lathe(m, a, b - a, {{0, 0.045f}, {0.02f, 0.056f}, {0.06f, 0.056f}}, 14,
          kit::Wrapped(T::Dark, T::Lens, TS, a, b - a, 0.06f, 0.056f));
}

void GunDouble(Mesh& m)
{
    m.Group("kabina_01 - Default");
    UvRule plate = Plate2At({0, -0.2f, 0});
    TurretBody(m,
               {{Deck, 0.36f, -0.42f, 0.3f, 0.14f},
                {-0.24f, 0.4f, -0.46f, 0.34f, 0.15f},
                {-0.12f, 0.34f, -0.4f, 0.28f, 0.13f}},
               plate);

    m.Group("kabinaobro_01 - Default");
    // The cradle that carries both barrels, turning with the turret.
    Box(m, {-0.31f, -0.13f, -0.2f}, {0.31f, 0.14f, 0.28f}, 0.06f, Plate2At({0, 0, 0.04f}));
    for (float x : {-0.2f, 0.2f}) {
        V3 a{x, 0, 0.24f}, b{x, 0, 0.32f};
        Cylinder(m, a, b, 0.07f, 12, kit::Wrapped(T::Dark, T::Dark, TS, a, b - a, 0.08f, 0.07f));
    }
    {
        V3 lo{-0.32f, -0.05f, -0.14f}, hi{-0.3f, 0.07f, 0.18f};
        PanelBox(m, lo, hi, 0.0f, T::Vent);
        PanelBox(m, {0.3f, -0.05f, -0.14f}, {0.32f, 0.07f, 0.18f}, 0.0f, T::Vent);
    }

    m.Group("antena_01 - Default");
    // Rangefinder block with a lens on top of the cradle.
    Box(m, {-0.08f, 0.14f, -0.08f}, {0.08f, 0.23f, 0.1f}, 0.02f, DarkRule());
    kit::Decal(m, {0, 0.185f, 0.1f}, {0, 0, 1}, {0, 1, 0}, 0.1f, 0.06f, T::Lens, TS, 0.003f);

    // Barrel 0 fires first and lies on the right (-x), barrel 1 on the left.
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? -0.2f : 0.2f;
        m.Group(i == 0 ? "lufa01_01 - Default" : "lufa_01 - Default");
        Tube(m, x, 0, 0.22f, 0.64f, 0.036f);
        V3 a{x, 0, 0.62f}, b{x, 0, Muzzle};
        Lathe(m, a, b - a, {{0, 0.046f}, {0.08f, 0.046f}, {0.08f, 0.024f}}, 12,
              kit::Wrapped(T::Dark, T::Dark, TS, a, b - a, 0.08f, 0.046f));
    }
}

}  // namespace

void BuildTank(int model, Mesh& m, const ModelDetail& d)
{
    switch (model) {
    case 0:
        HullNormal(m, d);
        GunBall(m);
        break;
    case 1:
        HullStronger(m, d);
        GunBigBall(m);
        break;
    case 2:
        HullHeavy(m, d);
        GunLaser(m);
        break;
    case 3:
        HullFast(m, d);
        GunDouble(m);
        break;
    default:
        HullFlying(m, d);
        break;
    }
}

}  // namespace models
