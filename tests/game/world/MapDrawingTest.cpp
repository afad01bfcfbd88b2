// Drawing the map in a real GL context (a hidden window under Xvfb) with the
// game's own models: the state left behind, and cell colours on screen.
#include "Map.h"
#include "WorldDrawing.h"

#include "game/WorldFixture.h"

#include "Display.h"
#include "DrawingHelpers.h"
#include "GameWindow.h"
#include "Globals.h"
#include "Models.h"
#include "SdlPlatform.h"
#include "Textures.h"
#include "support/RecordingMessageBoxes.h"
#include "support/WorkingFolder.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 128;

struct TMapDrawing : ::testing::Test {
    std::optional<TWorkingFolder> gameFolder;
    TRecordingMessageBoxes boxes;
    std::unique_ptr<TGameWindow> window;

    void SetUp() override
    {
        const char* gameDir = std::getenv("ZARVOK_GAME_DIR");
        ASSERT_NE(gameDir, nullptr);
        gameFolder.emplace(gameDir);
        ASSERT_TRUE(InitSdlVideo());
        window = std::make_unique<TGameWindow>();
        ASSERT_EQ(window->Create("test", kSize, kSize, nullptr), TWindowFailure::None);
        GameWindow = window.get();
        InitGLState(kSize, kSize);
        Quadric = gluNewQuadric();
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_NORMALIZE);
        glEnable(GL_COLOR_MATERIAL);
        // Texture names without images: surfaces draw in their material
        // colours alone, so the cell colour is what reaches the screen.
        glGenTextures(kTextureSlotCount, Textures);
        LoadModels();
        SetupFrame();
        glDisable(GL_FOG);
    }

    void TearDown() override
    {
        Models.clear();
        if (Quadric)
            gluDeleteQuadric(Quadric);
        Quadric = nullptr;
        GameWindow = nullptr;
        window.reset();
        gameFolder.reset();
    }

    static std::array<int, 3> Pixel(double x, double y, double z)
    {
        GLdouble model[16], proj[16], wx, wy, wz;
        GLint view[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, proj);
        glGetIntegerv(GL_VIEWPORT, view);
        gluProject(x, y, z, model, proj, view, &wx, &wy, &wz);
        std::array<uint8_t, 3> p{};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(static_cast<GLint>(wx), static_cast<GLint>(wy), 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p.data());
        return {p[0], p[1], p[2]};
    }

    static GLint Integer(GLenum name)
    {
        GLint v = 0;
        glGetIntegerv(name, &v);
        return v;
    }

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

void ExpectStateRestored(GLint modelviewDepth, GLint projectionDepth, GLint textureDepth, const std::string& when)
{
    GLint v = 0;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << when;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &v);
    EXPECT_EQ(v, modelviewDepth) << when;
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &v);
    EXPECT_EQ(v, projectionDepth) << when;
    glGetIntegerv(GL_TEXTURE_STACK_DEPTH, &v);
    EXPECT_EQ(v, textureDepth) << when;
    glGetIntegerv(GL_MATRIX_MODE, &v);
    EXPECT_EQ(v, GL_MODELVIEW) << when;
    EXPECT_FALSE(glIsEnabled(GL_BLEND)) << when;
    GLboolean depthMask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_EQ(depthMask, GL_TRUE) << when;
    glGetIntegerv(GL_BLEND_SRC, &v);
    EXPECT_EQ(v, GL_SRC_ALPHA) << when;
    glGetIntegerv(GL_BLEND_DST, &v);
    EXPECT_EQ(v, GL_ONE_MINUS_SRC_ALPHA) << when;
    GLfloat texture[16];
    glGetFloatv(GL_TEXTURE_MATRIX, texture);
    for (int i = 0; i < 16; ++i)
        ASSERT_EQ(texture[i], i % 5 == 0 ? 1.0f : 0.0f) << when << " " << i;
}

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
    const GLint modelviewDepth = Integer(GL_MODELVIEW_STACK_DEPTH);
    const GLint projectionDepth = Integer(GL_PROJECTION_STACK_DEPTH);
    const GLint textureDepth = Integer(GL_TEXTURE_STACK_DEPTH);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    for (const int32_t frame : {kFrameCounterStart, 5, -1000}) {
        FrameCounter = frame;
        map.Draw(0, 0, 0);
        ExpectStateRestored(modelviewDepth, projectionDepth, textureDepth, "Draw " + std::to_string(frame));
        map.DrawOverlays(0, 0, 0);
        ExpectStateRestored(modelviewDepth, projectionDepth, textureDepth, "DrawOverlays " + std::to_string(frame));
    }
    FrameCounter = kFrameCounterStart;

    Tmapa empty;
    empty.Draw(0, 0, 0);
    empty.DrawOverlays(0, 0, 0);
    ExpectStateRestored(modelviewDepth, projectionDepth, textureDepth, "an empty map");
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
