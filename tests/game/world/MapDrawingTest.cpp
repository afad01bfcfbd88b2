// Drawing the map in a real GL context (a hidden window under Xvfb) with the
// game's own models: the state left behind, cell colours on screen, and the
// objects on the cells as the player sees them.
#include "Map.h"
#include "WorldDrawing.h"

#include "game/WorldDrawingFixture.h"
#include "game/WorldFixture.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>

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

namespace {

// The objects' shadows in their real picture (dark, fading out toward the
// cell's rim), so that a shadow darkens what lies under it as in the game.
struct TMapObjectDrawing : TMapDrawing {
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TMapDrawing::SetUp());
        LoadTexture(20, TextureFiles[20].FileName, TextureFiles[20].Kind);
    }

    // The map drawn as the game draws it, seen from straight above the map
    // point (x, y); the pixel of the point at the given height.
    static std::array<int, 3> SeenFromAbove(Tmapa& map, double x, double height, double y)
    {
        Clear();
        LookDownAt(x, y);
        map.Draw(0, 0, 0);
        map.DrawOverlays(0, 0, 0);
        return Pixel(x, height, y);
    }
};

int Sum(const std::array<int, 3>& p) { return p[0] + p[1] + p[2]; }

} // namespace

TEST_F(TMapObjectDrawing, ACrateStandsTurnedByItsTilt)
{
    // Seen from above, the crate (0.7 wide) covers a point near its corner
    // when square to the map, and a point further out along an axis when
    // turned by 45 degrees.
    struct TCase {
        double Tilt;
        bool CornerCovered, AxisCovered;
    };
    const TCase cases[] = {{0, true, false}, {45, false, true}, {90, true, false}};
    for (const TCase& c : cases) {
        TWorldFixture world({"...", ".c.", "..."});
        Paint(world.Map(), 0, 0, 0, 0);
        world.Map().Cell(1, 1).CrateTilt = c.Tilt;
        const std::pair<std::array<double, 2>, bool> probes[] = {
            {{1.5 + 0.3, 1.5 + 0.3}, c.CornerCovered},
            {{1.5 - 0.3, 1.5 - 0.3}, c.CornerCovered},
            {{1.5 + 0.43, 1.5}, c.AxisCovered},
            {{1.5, 1.5 - 0.43}, c.AxisCovered},
        };
        for (const auto& [at, covered] : probes) {
            const int seen = Sum(SeenFromAbove(world.Map(), at[0], 0, at[1]));
            if (covered)
                EXPECT_GT(seen, 150) << "tilt " << c.Tilt << " at " << at[0] << "," << at[1];
            else
                EXPECT_LT(seen, 20) << "tilt " << c.Tilt << " at " << at[0] << "," << at[1];
        }
    }
}

TEST_F(TMapObjectDrawing, BarrelsCastAShadowAndMinesNone)
{
    // A point of the floor just beside the object, inside its shadow.
    const double x = 1.5 + 0.21, y = 1.5 + 0.21;
    TWorldFixture bare({"...", "...", "..."});
    const int floor = Sum(SeenFromAbove(bare.Map(), x, 0, y));
    ASSERT_GT(floor, 100);

    struct TCase {
        const char* Row;
        bool Shadow;
    };
    const TCase cases[] = {{".o.", true}, {".m.", false}};
    for (const TCase& c : cases) {
        TWorldFixture world({"...", c.Row, "..."});
        const int seen = Sum(SeenFromAbove(world.Map(), x, 0, y));
        if (c.Shadow)
            EXPECT_LT(seen, floor * 85 / 100) << c.Row;
        else
            EXPECT_NEAR(seen, floor, 3) << c.Row;
    }
}

TEST_F(TMapObjectDrawing, TheOwnBasePulsesOnlyOnceTheOutcomeIsDecided)
{
    // Frames 5 and 16 are near the top and the bottom of the pulse.
    struct TCase {
        const char* Name;
        int32_t Team;
        bool Resolved, Pulses;
    };
    const TCase cases[] = {
        {"the own base, the outcome decided", 0, true, true},
        {"the own base, still open", 0, false, false},
        {"another team's base, the outcome decided", 1, true, false},
    };
    for (const TCase& c : cases) {
        TWorldFixture world({"...", ".b.", "..."});
        world.Map().Cell(1, 1).ObjectTeam = c.Team;
        world.Game().Stage->Resolved = c.Resolved;
        FrameCounter = 5;
        const int high = Sum(SeenFromAbove(world.Map(), 1.5, 0.02, 1.5));
        FrameCounter = 16;
        const int low = Sum(SeenFromAbove(world.Map(), 1.5, 0.02, 1.5));
        FrameCounter = kFrameCounterStart;
        EXPECT_GT(high, 60) << c.Name;
        if (c.Pulses)
            EXPECT_GT(high, low + 60) << c.Name;
        else
            EXPECT_NEAR(high, low, 2) << c.Name;
    }
}

TEST_F(TMapObjectDrawing, AGratingAtAWallsTopIsLiftedOffIt)
{
    // A blue wall one unit high with a grey grating at its top or a hair
    // below it: the grating is what the player sees.
    for (const double grateHeight : {1.0, 0.99}) {
        TWorldFixture world({"...", ".#.", "..."});
        TMapCell& wall = world.Map().Cell(1, 1);
        wall.Colour[0] = wall.Colour[1] = 0.0f;
        wall.Colour[2] = 1.0f;
        wall.GrateHeight = grateHeight;
        const auto p = SeenFromAbove(world.Map(), 1.5, 1.0, 1.5);
        EXPECT_GT(p[0], 25) << grateHeight;
        EXPECT_NEAR(p[0], p[2], 20) << grateHeight << ": " << p[0] << "," << p[1] << "," << p[2];
    }
}
