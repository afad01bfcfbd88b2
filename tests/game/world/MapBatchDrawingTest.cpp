// The map's cells, tracks and gratings are drawn in a few batches with the
// cells' offsets applied on the CPU, and the abyss with its shadow without
// what the cells hide of it; the picture must be the one of drawing the
// abyss plane and then its shadow whole, and every cell on its own through
// the matrix stack and the primitive lists.
#include "Map.h"
#include "WorldDrawing.h"
#include "game/WorldDrawingFixture.h"
#include "game/WorldFixture.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

struct TMapBatchDrawing : TWorldDrawingFixture {
    TMapBatchDrawing() : TWorldDrawingFixture({.ColourMaterial = false, .Fog = false}) {}

    void SetUp() override
    {
        TWorldDrawingFixture::SetUp();
        // The real pictures of the cells, tracks and gratings, so that a
        // texture coordinate out of place or a see-through grating shows.
        for (const int slot : {5, 6, 7, 15, 16, 19, 21, 22, 27, 28})
            LoadTexture(slot, TextureFiles[slot].FileName, TextureFiles[slot].Kind);
    }

    static void LookAt(const Tmapa& map, const double* eye, const double* centre, bool spotLight)
    {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gluLookAt(eye[0], eye[1], eye[2], centre[0], centre[1], centre[2], 0, 1, 0);
        ReadBillboardVectors();
        // A spot light over the map, so that light differs from corner to
        // corner of every face.
        if (spotLight)
            SetupSpotLight(GL_LIGHT1, map.Width / 2.0, 6, map.Height / 2.0, 0.2, -1, 0.1, 1, 0.8, 0.6);
        else
            glDisable(GL_LIGHT1);
    }
};

void Material(double r, double g, double b, double shininess)
{
    auto clamp = [](double v) { return v < 0 ? 0.0 : v > 1 ? 1.0 : v; };
    SetMaterialColor(r, g, b, clamp(r + 0.3), clamp(g + 0.3), clamp(b + 0.3), shininess);
}

double FlashPart(double c, double light, double to)
{
    const int percent = static_cast<int>(light * 100);
    if (percent <= 0)
        return c;
    if (percent >= 100)
        return to;
    return c * (1 - percent / 100.0) + to * (percent / 100.0);
}

// The cells, tracks and gratings one by one as they were drawn before
// batching: a matrix, a bind and a list or a quad per cell. Damage is left
// out of the map, flashes are not.
void DrawCellsOneByOne(const Tmapa& map)
{
    auto floorColour = [&](int32_t cx, int32_t cy, int32_t x, int32_t y, double* c) {
        const bool own = !(map.Inside(cx, cy) && map.Cell(cx, cy).Kind == ckFloor);
        const TMapCell& cell = own ? map.Cell(x, y) : map.Cell(cx, cy);
        for (int i = 0; i < 3; ++i)
            c[i] = FlashPart(cell.Colour[i], cell.Light, i < 2 ? 1.0 : 0.5);
    };
    glColor3f(1, 1, 1);
    glDisable(GL_COLOR_MATERIAL);
    for (int32_t y = 0; y < map.Height; ++y)
        for (int32_t x = 0; x < map.Width; ++x) {
            const TMapCell& cell = map.Cell(x, y);
            glPushMatrix();
            glTranslated(x + 0.5, 0, y + 0.5);
            if (cell.Kind == ckFloor) {
                BindTexture(5);
                glBegin(GL_QUADS);
                glNormal3f(0, 1, 0);
                const int corners[4][2] = {{0, -1}, {0, 0}, {1, 0}, {1, -1}};
                for (const auto& d : corners) {
                    double c[3];
                    floorColour(x + d[0], y + d[1], x, y, c);
                    Material(c[0], c[1], c[2], 20);
                    glTexCoord2d(x + d[0], y + d[1]);
                    glVertex3d(d[0] - 0.5, 0, d[1] + 0.5);
                }
                glEnd();
            } else if (cell.Kind == ckWall) {
                const bool hard = cell.HitPoints >= kIndestructible;
                const bool weak = cell.HitPoints <= 10;
                const double shininess = weak ? 10 : hard ? 128 : 30;
                auto material = [&](double r, double g, double b) {
                    if (!hard)
                        return Material(r, g, b, shininess);
                    auto clamp = [](double v) { return v < 0 ? 0.0 : v > 1 ? 1.0 : v; };
                    SetMaterialFull(clamp(r - 0.2), clamp(g - 0.2), clamp(b - 0.2), 1, clamp(r + 0.5),
                                    clamp(g + 0.5), clamp(b + 0.5), 1, r, g, b, 1, 128);
                };
                BindTexture(weak ? 21 : hard ? 27 : 6);
                material(FlashPart(cell.Colour[0], cell.Light, 1), FlashPart(cell.Colour[1], cell.Light, 1),
                         FlashPart(cell.Colour[2], cell.Light, 0.5));
                glPushMatrix();
                if (cell.DeepWall) {
                    glTranslated(0, -1, 0);
                    glScaled(1, cell.WallHeight + 1, 1);
                } else {
                    glScaled(1, cell.WallHeight, 1);
                }
                glCallList(OpenBoxList);
                auto top = [](float c) { return std::max(0.0, c - 0.1); };
                BindTexture(weak ? 22 : hard ? 28 : 7);
                material(top(cell.Colour[0]), top(cell.Colour[1]), top(cell.Colour[2]));
                glTranslated(0, 1, 0);
                glCallList(GroundQuadList);
                glPopMatrix();
            } else if (cell.Kind == ckGrate) {
                BindTexture(5);
                Material(cell.Colour[0], cell.Colour[1], cell.Colour[2], 20);
                glPushMatrix();
                glTranslated(0, -0.8, 0);
                glCallList(GroundQuadList);
                BindTexture(6);
                glScaled(1, 0.8, 1);
                auto pitSide = [&](int32_t nx, int32_t ny) {
                    return map.GetKind(nx, ny) != ckGrate && !map.GetDeepWall(nx, ny) && !map.GetPillarBelow(nx, ny);
                };
                if (pitSide(x + 1, y))
                    glCallList(SideFaceLists[1]);
                if (pitSide(x - 1, y))
                    glCallList(SideFaceLists[0]);
                if (pitSide(x, y + 1))
                    glCallList(SideFaceLists[2]);
                if (pitSide(x, y - 1))
                    glCallList(SideFaceLists[3]);
                glPopMatrix();
            }
            if (cell.PillarBelow) {
                BindTexture(cell.HitPoints >= kIndestructible ? 27 : 6);
                Material(cell.Colour[0], cell.Colour[1], cell.Colour[2], cell.HitPoints >= kIndestructible ? 128 : 30);
                glPushMatrix();
                glTranslated(0, map.AbyssLevel, 0);
                glScaled(1, std::fabs(map.AbyssLevel), 1);
                glCallList(OpenBoxList);
                glPopMatrix();
            }
            glPopMatrix();
            DisableTexturing();
        }

    BindTexture(19);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    for (int32_t y = 0; y < map.Height; ++y)
        for (int32_t x = 0; x < map.Width; ++x) {
            const TMapCell& cell = map.Cell(x, y);
            glPushMatrix();
            glTranslated(x + 0.5, 0.01, y + 0.5);
            if (cell.TracksX > 0) {
                SetMaterial(1, 1, 1, cell.TracksX, 1, 1, 1, cell.TracksX, 1.0);
                glCallList(GroundQuadList);
            }
            if (cell.TracksY > 0) {
                glRotated(90, 0, 1, 0);
                SetMaterial(1, 1, 1, cell.TracksY, 1, 1, 1, cell.TracksY, 1.0);
                glCallList(GroundQuadList);
            }
            glPopMatrix();
        }
    BindTexture(16);
    for (int32_t y = 0; y < map.Height; ++y)
        for (int32_t x = 0; x < map.Width; ++x) {
            const TMapCell& cell = map.Cell(x, y);
            if (cell.GrateHeight < 0)
                continue;
            Material(FlashPart(0.3, cell.Light, 1), FlashPart(0.3, cell.Light, 1), FlashPart(0.3, cell.Light, 0.5),
                     20);
            glPushMatrix();
            glTranslated(x + 0.5, cell.GrateHeight, y + 0.5);
            glRotated(cell.GrateAngle, 0, 1, 0);
            glCallList(GroundQuadList);
            glPopMatrix();
        }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DisableTexturing();
}

} // namespace

struct TMapView {
    const char* Name;
    double Eye[3];
    double Centre[3];
    // Under the spot light the split of each floor into triangles shows;
    // the close view cuts floors at the screen's edges, where GL splits a
    // floor drawn on its own differently, so there floors are evenly lit.
    bool SpotLight;
    // The abyss deep below the cells, or as high as the pits' bottoms.
    double AbyssLevel;
    // The frame's fog on: nearer than its start it changes nothing, farther
    // off it darkens the map.
    bool Fog;
    int Lit; // pixels the map must light
};

TEST_F(TMapBatchDrawing, BatchedCellsDrawTheSamePictureAsCellByCell)
{
    const TMapView views[] = {
        {"the whole map", {0.5, 12, 12}, {3.5, 0, 2.5}, true, -3.0, false, kWindowSize * kWindowSize / 3},
        {"a close view that leaves cells out on every side", {3.0, 3.0, 4.5}, {3.2, 0, 2.2}, false, -3.0, false,
         kWindowSize * kWindowSize / 3},
        {"an abyss as high as the pits", {0.5, 12, 12}, {3.5, 0, 2.5}, true, -0.5, false,
         kWindowSize * kWindowSize / 3},
        {"the map nearer than the fog's start, the abyss beyond it", {3.5, 8, 20}, {3.5, 0, 2.5}, true, -3.0, true,
         kWindowSize * kWindowSize / 3},
        {"the map deep in the fog", {3.5, 60, 52}, {3.5, 0, 2.5}, true, -3.0, true, 150},
        // What the cells hide of the abyss is left out: seen from right above
        // them, and low from afar, where they hide a wide stretch of it.
        {"straight down onto the map", {3.0, 24, 2.6}, {3.0, 0, 2.5}, true, -3.0, false,
         kWindowSize * kWindowSize / 3},
        {"low from beyond the map's edge", {3.5, 2.5, 11}, {3.5, -2, 1.5}, false, -3.0, false,
         kWindowSize * kWindowSize / 3},
    };
    for (const TMapView& view : views) {
        SCOPED_TRACE(view.Name);
        // Every kind of cell: floors, ordinary, weak and indestructible
        // walls, a pit of two gratings with intact and overhead gratings,
        // void with a pillared wall next to it, walls of several heights,
        // and a kind the game does not know, as a level file may hold.
        TWorldFixture world({
            "#X#X#X#",
            "#..=_.#",
            "X.#.. X",
            "#.X#. #",
            "#######",
        });
        Tmapa& map = world.Map();
        map.AbyssLevel = view.AbyssLevel;
        // A lit abyss, whose highlights depend on where the viewer is.
        map.AbyssColour[0] = 0.6f, map.AbyssColour[1] = 0.4f, map.AbyssColour[2] = 0.3f;
        for (int32_t y = 0; y < map.Height; ++y)
            for (int32_t x = 0; x < map.Width; ++x) {
                TMapCell& c = map.Cell(x, y);
                const bool even = !view.SpotLight && c.Kind == ckFloor;
                c.Colour[0] = even ? 0.5f : 0.2f + 0.1f * static_cast<float>(x % 5);
                c.Colour[1] = even ? 0.5f : 0.3f + 0.15f * static_cast<float>(y % 4);
                c.Colour[2] = even ? 0.5f : 0.7f - 0.1f * static_cast<float>((x + y) % 5);
                if (c.Kind == ckWall)
                    c.WallHeight = 0.6 + 0.3 * ((x * 3 + y) % 4);
            }
        map.Cell(4, 3).Kind = 7;       // amid the cells, where they hide the abyss
        map.Cell(2, 2).HitPoints = 10; // weak
        if (view.SpotLight)
            map.Cell(1, 2).Light = 0.5; // a flash on a floor
        map.Cell(2, 3).Light = 0.7;     // and on an indestructible wall
        map.Cell(3, 3).DeepWall = true;
        map.Cell(3, 3).PillarBelow = true;
        map.Cell(6, 2).PillarBelow = true;
        map.Cell(1, 3).TracksX = 0.6;
        map.Cell(1, 3).TracksY = 0.4;
        map.Cell(4, 2).TracksY = 0.8;
        map.Cell(5, 2).TracksX = 0.7; // over the void, blended onto the abyss
        map.Cell(3, 1).GrateAngle = 30;
        map.Cell(5, 3).GrateHeight = 1.5; // overhead grating
        map.Cell(5, 3).GrateAngle = 90;
        // The map's own drawing also draws the abyss under everything; the
        // reference draws it first, with the frame's local viewer, as the
        // map did before it drew its cells.
        auto abyss = [&] {
            glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
            glColor3f(1, 1, 1);
            glDisable(GL_COLOR_MATERIAL);
            glPushMatrix();
            glTranslated(map.Width * 0.5, map.AbyssLevel, map.Height * 0.5);
            BindTexture(5);
            const float* c = map.AbyssColour;
            SetMaterialColor(c[0], c[1], c[2], c[0], c[1], c[2], 10.0);
            glCallList(GroundPlaneList);
            BindTexture(15);
            glEnable(GL_BLEND);
            SetMaterial(1.0, 1.0, 1.0, 0.9, 1.0, 1.0, 1.0, 0.9, 1.0);
            glTranslated(0, 0.01, 0);
            glScaled(2.0 * map.Width, 1, 2.0 * map.Height);
            glDepthMask(GL_FALSE);
            glCallList(GroundQuadList);
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
            glPopMatrix();
            DisableTexturing();
            glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0);
        };

        if (view.Fog)
            glEnable(GL_FOG);
        else
            glDisable(GL_FOG);
        LookAt(map, view.Eye, view.Centre, view.SpotLight);
        const TStackDepths before;
        map.Draw(0, 0, 0);
        map.DrawOverlays(0, 0, 0);
        ExpectStateRestored(before, "batched");
        const std::vector<uint8_t> batched = Screen();

        LookAt(map, view.Eye, view.Centre, view.SpotLight);
        abyss();
        DrawCellsOneByOne(map);
        const std::vector<uint8_t> oneByOne = Screen();

        int differing = 0, lit = 0;
        for (size_t i = 0; i < batched.size(); i += 3) {
            int d = 0;
            for (size_t k = 0; k < 3; ++k)
                d = std::max(d, std::abs(batched[i + k] - oneByOne[i + k]));
            differing += d > 1;
            lit += oneByOne[i] + oneByOne[i + 1] + oneByOne[i + 2] > 30;
        }
        EXPECT_GT(lit, view.Lit) << "the map fills the view";
        EXPECT_EQ(glIsEnabled(GL_FOG), view.Fog ? GL_TRUE : GL_FALSE);
        // Offsets applied on the CPU instead of through the matrix may move
        // an edge by a hair.
        EXPECT_LT(differing, 20);
    }
}
