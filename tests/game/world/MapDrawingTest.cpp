// Drawing the map in a real GL context (a hidden window under Xvfb) with the
// game's own models: the state left behind, and cell colours on screen.
#include "Map.h"
#include "WorldDrawing.h"

#include "game/WorldDrawingFixture.h"
#include "game/WorldFixture.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// Fog off: the cell colour is what reaches the screen.
struct TMapDrawing : TWorldDrawingFixture {
    TMapDrawing() : TWorldDrawingFixture({.Fog = false}) {}

    static void Clear()
    {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    static void LookDownAt(double x, double z)
    {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(x, 4, z + 0.01, x, 0, z, 0, 1, 0);
        ReadBillboardVectors();
    }
};

// A floor map of one colour; the cell (1, 1) in the middle is looked at.
void Paint(Tmapa& map, float r, float g, float b, double light)
{
    for (auto& row : map.Rows)
        for (TMapCell& c : row) {
            c.Colour[0] = r, c.Colour[1] = g, c.Colour[2] = b;
            c.Light = light;
        }
}

} // namespace

TEST_F(TMapDrawing, DrawingEveryKindOfCellLeavesTheGLStateAsItWas)
{
    TWorldFixture world({
        "XXXXXXXX",
        "X.#o.m X",
        "X=b0c  X",
        "X_.#.# X",
        "X.1.. =X",
        "XXXXXXXX",
    });
    Tmapa& map = world.Map();
    map.Cell(2, 1).HitPoints = 5;         // a badly damaged wall
    map.Cell(2, 1).Damage = 40;
    map.Cell(2, 1).Light = 0.5;
    map.Cell(4, 1).GrateHeight = 1.0;     // an arch
    map.Cell(4, 1).GrateAngle = 90;
    map.Cell(3, 3).GrateHeight = 1.0;     // a grating on a wall top
    map.Cell(1, 4).TracksX = 0.4;
    map.Cell(1, 4).TracksY = 0.6;
    map.Cell(1, 4).Light = 0.8;
    map.Cell(1, 4).Damage = 75;
    map.Cell(4, 3).Kind = ckVoid;         // a grating over the abyss
    map.Cell(4, 3).GrateHeight = 0.0;
    map.SetObject(4, 4, moBuilding, 9);   // a team without a colour
    map.Cell(4, 4).HitPoints = 0;         // destroyed, fuse running
    map.Cell(4, 4).MaxHitPoints = 50;
    map.Cell(2, 4).MaxHitPoints = 0;      // a bar without a length
    map.Prepare();
    ASSERT_TRUE(map.GetPillarBelow(5, 3));
    ASSERT_TRUE(map.GetDeepWall(7, 1));
    world.Game().Stage->Resolved = true;  // the own base pulses

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(4, 8, 9, 4, 0, 3, 0, 1, 0);
    ReadBillboardVectors();
    const TStackDepths before;
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    for (const int32_t frame : {kFrameCounterStart, 5, -1000}) {
        FrameCounter = frame;
        map.Draw(0, 0, 0);
        ExpectStateRestored(before, "Draw " + std::to_string(frame));
        map.DrawOverlays(0, 0, 0);
        ExpectStateRestored(before, "DrawOverlays " + std::to_string(frame));
    }
    FrameCounter = kFrameCounterStart;

    Tmapa empty;
    empty.Draw(0, 0, 0);
    empty.DrawOverlays(0, 0, 0);
    ExpectStateRestored(before, "an empty map");
}

TEST_F(TMapDrawing, FloorsShowTheirColourAndAFlashWarmsIt)
{
    struct TCase {
        const char* Name;
        float R, G, B;
        double Light;
        int Low; // the channel that must stay lowest
    };
    const TCase cases[] = {
        {"red floor", 1.0f, 0.0f, 0.0f, 0.0, 2},
        {"blue floor", 0.0f, 0.0f, 1.0f, 0.0, 0},
        {"blue floor in a full flash", 0.0f, 0.0f, 1.0f, 1.0, 2},
    };
    for (const TCase& c : cases) {
        TWorldFixture world({"...", "...", "..."});
        Paint(world.Map(), c.R, c.G, c.B, c.Light);
        Clear();
        LookDownAt(1.5, 1.5);
        world.Map().Draw(0, 0, 0);
        const auto p = Pixel(1.5, 0, 1.5);
        const int high = c.Low == 2 ? 0 : 2;
        EXPECT_GT(p[static_cast<size_t>(high)], 40) << c.Name;
        EXPECT_GT(p[static_cast<size_t>(high)], p[static_cast<size_t>(c.Low)] + 30)
            << c.Name << " " << p[0] << "," << p[1] << "," << p[2];
    }
}

TEST_F(TMapDrawing, TheHealthBarIsGreenForWhatIsLeftAndRedForTheRest)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 2, 2.5, 0, 2, 0, 0, 1, 0);
    ReadBillboardVectors();
    // The bar's colour is its material; full ambient light shows it as it is.
    glDisable(GL_COLOR_MATERIAL);
    SetLightModelAmbient(1, 1, 1);

    struct TCase {
        const char* Name;
        int32_t Value, Max;
        int Left, Right; // dominant channel at -0.25 and +0.25 along the bar; -1 for black
    };
    const TCase cases[] = {
        {"full", 50, 50, 1, 1},
        {"half", 25, 50, 1, 0},
        {"nothing left", 0, 50, -1, -1},
        {"no length", 10, 0, -1, -1},
        {"below nothing", -5, 50, -1, -1},
    };
    for (const TCase& c : cases) {
        Clear();
        DrawBar(c.Value, c.Max);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.Name;
        EXPECT_FALSE(glIsEnabled(GL_BLEND)) << c.Name;
        const std::pair<double, int> probes[] = {{-0.25, c.Left}, {0.25, c.Right}};
        for (const auto& [x, channel] : probes) {
            const auto p = Pixel(x, 2, 0);
            if (channel < 0) {
                EXPECT_EQ(p[0] + p[1] + p[2], 0) << c.Name << " at " << x;
                continue;
            }
            const int other = channel == 0 ? 1 : 0;
            EXPECT_GT(p[static_cast<size_t>(channel)], 60) << c.Name << " at " << x;
            EXPECT_LT(p[static_cast<size_t>(other)], 20) << c.Name << " at " << x;
        }
    }
    SetLightModelAmbient(0, 0, 0);
}
