// Writes the 14 models of the game as OBJ files. Each model is built in the
// units of its file; the game loads them at half size.
#include "Generators.h"
#include "ModelDetail.h"
#include "ModelKit.h"
#include "ModelsTanks.h"

#include <cmath>
#include <string>
#include <vector>

namespace models {
namespace {

using namespace mesh;
using atlas::Rect;

// Under an object that stands on the floor, a face turned straight down is
// turned away from every camera, all of which look down on the map.
void DropFacesTurnedDown(Mesh& m, const ModelDetail& d)
{
    if (!d.hiddenFaces)
        m.Drop([](const std::array<Vertex, 3>& t) { return FaceNormal(t).y < -0.999f; });
}

// ---- the gunner's tower (wieza.obj) ----------------------------------------
// Stands on y = -1 like the tanks and ends at the tanks' deck height, so the
// gun of any weapon sits on it.
void BuildTower(Mesh& m, const ModelDetail& d)
{
    namespace A = atlas::tower;
    m.Group("wieza");
    auto oct = [](float half, float y) { return Octagon(-half, half, -half, half, half * 0.586f, y); };
    V3 base{0, -1, 0}, up{0, 1, 0};
    UvRule wall = kit::Wrapped(A::Wall, A::Top, A::Size, base, up, 0.6f, 0.86f);
    Loft(m, {oct(0.86f, -1.0f), oct(0.8f, -0.6f), oct(0.86f, -0.58f), oct(0.86f, -0.5f), oct(0.8f, -0.48f)}, wall,
         {false, false, false, true});
    // Turret ring on the roof.
    V3 ra{0, -0.485f, 0}, rb{0, -0.4f, 0};
    Lathe(m, ra, rb - ra, {{0, 0.5f}, {0.07f, 0.5f}, {0.085f, 0.47f}}, 24,
          kit::Wrapped(A::Metal, A::Top, A::Size, ra, rb - ra, 0.085f, 0.5f));
    // Sandbags at the four diagonal corners.
    for (int i = 0; i < 4; ++i) {
        float a = (45.0f + 90.0f * i) * Pi / 180.0f;
        float cx = std::cos(a) * 0.66f, cz = std::sin(a) * 0.66f;
        m.Push(Xform::Translate({cx, -0.48f, cz}) * Xform::Rotate(1, -(45.0f + 90.0f * i)));
        const int slices = d.sandbagSlices, stacks = d.sandbagStacks;
        for (int k = 0; k < 3; ++k) {
            float z = (k - 1) * 0.17f;
            Ellipsoid(m, {0, 0.04f, z}, {0.1f, 0.06f, 0.085f}, slices, stacks,
                      kit::Planar(A::Sandbag, A::Size, 120.0f, {0, 0.04f, z}));
        }
        Ellipsoid(m, {0, 0.1f, -0.085f}, {0.1f, 0.055f, 0.085f}, slices, stacks,
                  kit::Planar(A::Sandbag, A::Size, 120.0f, {0, 0.1f, -0.085f}));
        Ellipsoid(m, {0, 0.1f, 0.085f}, {0.1f, 0.055f, 0.085f}, slices, stacks,
                  kit::Planar(A::Sandbag, A::Size, 120.0f, {0, 0.1f, 0.085f}));
        m.Pop();
    }
    // The lower bags sink into the roof: what lies wholly below it is inside
    // the tower.
    if (!d.hiddenFaces)
        m.Drop([](const std::array<Vertex, 3>& t) {
            return t[0].p.y < -0.481f && t[1].p.y < -0.481f && t[2].p.y < -0.481f &&
                   std::hypot(t[0].p.x, t[0].p.z) < 0.8f;
        });
    // A steel door on each of two sides.
    for (float s : {1.0f, -1.0f}) {
        V3 lo{-0.16f, -1.0f, s > 0 ? 0.78f : -0.82f}, hi{0.16f, -0.7f, s > 0 ? 0.82f : -0.78f};
        Box(m, lo, hi, 0.01f, kit::Stretch(A::Metal, A::Size, lo, hi, 3));
    }
    DropFacesTurnedDown(m, d);
}

// ---- the base pad (baza.obj) -----------------------------------------------
void BuildBase(Mesh& m, const ModelDetail& d)
{
    namespace A = atlas::base;
    m.Group("baza");
    V3 lo{-0.94f, -1.0f, -0.94f}, hi{0.94f, -0.965f, 0.94f};
    UvRule top = kit::Stretch(A::Pad, A::Size, lo, hi, 1);
    UvRule side = kit::Planar(A::Rim, A::Size, 60.0f, {0, -0.98f, 0});
    Box(m, lo, hi, 0.015f, [=](const UvCtx& c) { return c.n.y > 0.7f ? top(c) : side(c); });
    // Beacon posts at the corners.
    for (float sx : {1.0f, -1.0f})
        for (float sz : {1.0f, -1.0f}) {
            V3 a{sx * 0.84f, -0.965f, sz * 0.84f}, b{sx * 0.84f, -0.62f, sz * 0.84f};
            Lathe(m, a, b - a, {{0, 0.075f}, {0.03f, 0.075f}, {0.04f, 0.05f}, {0.33f, 0.045f}, {0.345f, 0.06f}}, d.postSides,
                  kit::Wrapped(A::Post, A::Metal, A::Size, a, b - a, 0.345f, 0.075f));
            Ellipsoid(m, {sx * 0.84f, -0.585f, sz * 0.84f}, {0.05f, 0.05f, 0.05f}, d.lampSlices, d.lampStacks,
                      kit::Solid(A::Lamp, A::Size));
        }
    DropFacesTurnedDown(m, d);
}

// ---- the explosive barrel (beczka.obj) ----------------------------------------
void BuildDrum(Mesh& m, const ModelDetail& d)
{
    namespace A = atlas::drum;
    m.Group("beczka");
    V3 a{0, -1, 0}, b{0, -0.04f, 0};
    const float r = 0.4f;
    std::vector<V2> prof = {{0, r * 0.93f}, {0.02f, r},        {0.3f, r},         {0.31f, r * 1.06f},
                            {0.35f, r * 1.06f}, {0.36f, r}, {0.6f, r},         {0.61f, r * 1.06f},
                            {0.65f, r * 1.06f}, {0.66f, r}, {0.94f, r},        {0.96f, r * 0.95f}};
    Lathe(m, a, b - a, prof, d.barrelSides, kit::Wrapped(A::Side, A::Lid, A::Size, a, b - a, 0.96f, r * 0.95f));
    // The filler cap stands on the lid.
    V3 ca{0.18f, -0.04f, 0.0f}, cb{0.18f, 0.0f, 0.0f};
    Cylinder(m, ca, cb, 0.06f, 10, kit::Wrapped(A::Metal, A::Metal, A::Size, ca, cb - ca, 0.04f, 0.06f));
    DropFacesTurnedDown(m, d);
}

// ---- the mine (mina.obj) -------------------------------------------------------
void BuildMine(Mesh& m, const ModelDetail& d)
{
    namespace A = atlas::drum;
    m.Group("mina");
    V3 a{0, -1, 0}, b{0, -0.9f, 0};
    Lathe(m, a, b - a, {{0, 0.34f}, {0.04f, 0.36f}, {0.075f, 0.33f}, {0.1f, 0.24f}}, 20,
          kit::Wrapped(A::MineSide, A::MineTop, A::Size, a, b - a, 0.1f, 0.24f));
    V3 ba{0, -0.905f, 0}, bb{0, -0.86f, 0};
    Cylinder(m, ba, bb, 0.06f, 12, kit::Wrapped(A::Metal, A::Light, A::Size, ba, bb - ba, 0.045f, 0.06f));
    DropFacesTurnedDown(m, d);
}

// ---- a piece of debris (odlamek.obj) -----------------------------------------
// An uneven chunk around the origin, about two units across, textured with
// the wall picture.
void BuildDebris(Mesh& m, const ModelDetail&)
{
    m.Group("odlamek");
    const float t = (1 + std::sqrt(5.0f)) / 2;
    std::vector<V3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                         {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    const float scale[12] = {1.1f, 0.8f, 0.95f, 1.2f, 0.7f, 1.0f, 1.15f, 0.85f, 0.75f, 1.05f, 0.9f, 1.2f};
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = Normalize(v[i]) * (0.85f * scale[i]);
    // Flatten it a little: broken pieces are slabs rather than balls.
    for (V3& p : v)
        p.y *= 0.6f;
    const int f[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                          {11, 10, 2}, {10, 7, 6}, {7, 1, 8}, {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                          {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    UvRule uv = [](const UvCtx& c) {
        V3 right, down;
        kit::FaceAxes(c.n, right, down);
        return V2{0.5f + 0.45f * Dot(c.p, right), 0.5f - 0.45f * Dot(c.p, down)};
    };
    for (const auto& tri : f)
        m.Flat({v[tri[0]], v[tri[1]], v[tri[2]]}, uv);
}

// ---- the player's marker (wsk.obj) -------------------------------------------
// An arrow pointing down at the tank, drawn well above it.
void BuildMarker(Mesh& m, const ModelDetail&)
{
    namespace A = atlas::drum;
    m.Group("wsk");
    UvRule uv = [](const UvCtx& c) {
        float f = std::clamp((c.p.y + 1.2f) / 2.0f, 0.0f, 1.0f);
        return kit::In(A::Marker, 0.5f, 0.05f + 0.9f * (1 - f), A::Size);
    };
    auto sq = [](float h, float y) { return Octagon(-h, h, -h, h, 0, y); };
    Loft(m, {sq(0.01f, -1.2f), sq(0.55f, -0.35f), sq(0.24f, -0.35f), sq(0.24f, 0.75f)}, uv,
         {false, false, false, true});
}

// ---- the building (obiekt.obj) ------------------------------------------------
// Stands on y = 0; its door faces +z, toward the camera.
void BuildBuilding(Mesh& m, const ModelDetail& d)
{
    namespace A = atlas::building;
    m.Group("obiekt");
    auto walls = [](V3 lo, V3 hi, Rect front) {
        UvRule f = kit::Stretch(front, A::Size, lo, hi, 1);
        UvRule s = kit::Stretch(A::Side, A::Size, lo, hi, 1);
        UvRule r = kit::Stretch(A::Roof, A::Size, lo, hi, 1);
        return [=](const UvCtx& c) -> V2 {
            if (c.n.y > 0.7f)
                return r(c);
            if (c.n.z > 0.7f)
                return f(c);
            return s(c);
        };
    };
    V3 lo{-0.88f, 0, -0.82f}, hi{0.46f, 1.12f, 0.82f};
    Box(m, lo, hi, 0.03f, walls(lo, hi, A::Front));
    // Roof parapet.
    Box(m, {-0.9f, 1.12f, -0.84f}, {0.48f, 1.18f, -0.76f}, 0.01f, kit::Planar(A::Metal, A::Size, 80, {0, 1.15f, 0}));
    Box(m, {-0.9f, 1.12f, 0.76f}, {0.48f, 1.18f, 0.84f}, 0.01f, kit::Planar(A::Metal, A::Size, 80, {0, 1.15f, 0}));
    V3 alo{0.46f, 0, -0.55f}, ahi{0.88f, 0.66f, 0.5f};
    Box(m, alo, ahi, 0.025f, walls(alo, ahi, A::Side));
    // Rooftop: a fuel tank, air vents and a radar mast with its dish.
    V3 ta{0.12f, 1.12f, -0.42f}, tb{0.12f, 1.44f, -0.42f};
    Lathe(m, ta, tb - ta, {{0, 0.2f}, {0.28f, 0.2f}, {0.32f, 0.14f}}, 16,
          kit::Wrapped(A::Tank, A::Metal, A::Size, ta, tb - ta, 0.32f, 0.2f));
    for (float x : {-0.62f, -0.36f})
        Box(m, {x - 0.1f, 1.12f, -0.5f}, {x + 0.1f, 1.26f, -0.2f}, 0.02f, kit::Planar(A::Metal, A::Size, 80, {x, 1.2f, -0.35f}));
    V3 pa{-0.5f, 1.12f, 0.38f}, pb{-0.5f, 1.62f, 0.38f};
    Cylinder(m, pa, pb, 0.035f, 8, kit::Solid(A::Metal, A::Size));
    V3 da{-0.5f, 1.58f, 0.34f}, db{-0.5f, 1.7f, 0.52f};
    Lathe(m, da, db - da, {{0, 0.03f}, {0.05f, 0.14f}, {0.09f, 0.22f}, {0.09f, 0.2f}}, 16,
          kit::Wrapped(A::Metal, A::Dish, A::Size, da, db - da, 0.09f, 0.22f));
    // Lamp over the door.
    Box(m, {-0.32f, 0.66f, 0.82f}, {-0.12f, 0.7f, 0.9f}, 0.01f, kit::Solid(A::Lamp, A::Size));
    DropFacesTurnedDown(m, d);
}

// ---- the item box (paczka.obj) ------------------------------------------------
// Every face shows the top-left cell of the item atlas; the game moves the
// texture to the item's own cell.
void BuildCrate(Mesh& m, const ModelDetail&)
{
    namespace A = atlas::items;
    m.Group("paczka");
    V3 lo{-0.45f, 0, -0.45f}, hi{0.45f, 0.9f, 0.45f};
    Rect cell{2, 2, A::CellSize - 2, A::CellSize - 2};
    Box(m, lo, hi, 0.07f, kit::Stretch(cell, A::Size, lo, hi, 0));
}

// ---- the grenade (gran.obj) ------------------------------------------------------
// Centred on the origin with its long axis along x, the axis it rolls about.
void BuildGrenade(Mesh& m, const ModelDetail&)
{
    namespace A = atlas::drum;
    m.Group("gran");
    m.Push(Xform::Rotate(2, -90));  // built along y, turned to lie along x
    Ellipsoid(m, {0, 0, 0}, {0.16f, 0.21f, 0.16f}, 12, 8, [](const UvCtx& c) {
        return kit::In(A::Grenade, 0.01f + 0.98f * c.around, 0.02f + 0.96f * c.along, A::Size);
    });
    V3 fa{0, 0.17f, 0}, fb{0, 0.28f, 0};
    Cylinder(m, fa, fb, 0.075f, 10, kit::Solid(A::Metal, A::Size));
    // The lever along the body's side.
    Box(m, {0.07f, -0.05f, -0.03f}, {0.13f, 0.27f, 0.03f}, 0.01f, kit::Solid(A::Metal, A::Size));
    m.Pop();
}

struct ModelFile
{
    const char* name;
    void (*build)(Mesh&, const ModelDetail&);
};

const ModelFile kObjectFiles[] = {
    {"wieza.obj", BuildTower},     {"baza.obj", BuildBase},     {"beczka.obj", BuildDrum},
    {"mina.obj", BuildMine},       {"odlamek.obj", BuildDebris}, {"wsk.obj", BuildMarker},
    {"obiekt.obj", BuildBuilding}, {"paczka.obj", BuildCrate},  {"gran.obj", BuildGrenade},
};

}  // namespace

ModelDetail GameDetail()
{
    return ModelDetail{
        .centreCaps = false,
        .hiddenFaces = false,
        .wheelSides = 12,
        .sandbagSlices = 6,
        .sandbagStacks = 4,
        .postSides = 6,
        .lampSlices = 6,
        .lampStacks = 4,
        .barrelSides = 16,
    };
}

bool BuildModel(const std::string& fileName, Mesh& m, const ModelDetail& detail)
{
    m.SetCentreCaps(detail.centreCaps);
    for (int i = 0; i < 5; ++i)
        if (fileName == "cz" + std::to_string(i + 1) + ".obj") {
            BuildTank(i, m, detail);
            return true;
        }
    for (const ModelFile& f : kObjectFiles)
        if (fileName == f.name) {
            f.build(m, detail);
            return true;
        }
    return false;
}

}  // namespace models

void GenerateModels(const std::string& dataDir)
{
    using namespace models;
    const ModelDetail detail = GameDetail();
    for (int i = 0; i < 5; ++i) {
        const std::string name = "cz" + std::to_string(i + 1) + ".obj";
        mesh::Mesh m;
        BuildModel(name, m, detail);
        m.Write(dataDir + name, "Zarvok tank model " + std::to_string(i + 1));
    }
    for (const ModelFile& f : kObjectFiles) {
        mesh::Mesh m;
        BuildModel(f.name, m, detail);
        m.Write(dataDir + f.name, std::string("Zarvok model ") + f.name);
    }
}
