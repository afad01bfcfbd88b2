// The scene and overlay drawing of the running game in a real GL context (a
// hidden 640 x 480 window under Xvfb): stage lights, the caption's place in
// the order, the between-stage caption's slide, and the GL state left behind.
#include "Camera.h"
#include "Captions.h"
#include "Display.h"
#include "DrawingHelpers.h"
#include "Game.h"
#include "GameWindow.h"
#include "InfoScreen.h"
#include "SdlPlatform.h"
#include "Textures.h"
#include "game/WorldFixture.h"
#include "support/GLPixels.h"
#include "support/RecordingMessageBoxes.h"
#include "support/TempFolder.h"
#include "support/TestWindow.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

class SceneDrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenTestWindow(Window, kWidth, kHeight));
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glEnable(GL_NORMALIZE);
        glEnable(GL_COLOR_MATERIAL);
        // Empty texture slots: glyphs then draw as plain squares of the colour.
        glGenTextures(kTextureSlotCount, Textures);
        StartFrame();
    }

    void TearDown() override
    {
        InfoScreen.reset();
        glDeleteTextures(kTextureSlotCount, Textures);
        GameWindow = nullptr;
        Window.reset();
    }

    static void StartFrame()
    {
        SetupFrame();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // The camera looks straight up, away from the map: only overlays show.
    static void LookAway(TWidok& view)
    {
        const double eye[3] = {0, 50, 0}, centre[3] = {0, 100, 0}, up[3] = {0, 0, -1};
        for (int i = 0; i < 3; ++i) {
            view.Eye[i] = eye[i];
            view.Centre[i] = centre[i];
            view.Up[i] = up[i];
        }
    }

    static int Brightness(int x, int y)
    {
        const auto p = ReadPixel(x, y);
        return p[0] + p[1] + p[2];
    }

    static int BrightPixelsInRow(int y)
    {
        int bright = 0;
        for (int x = 0; x < kWidth; ++x)
            if (Brightness(x, y) > 600)
                ++bright;
        return bright;
    }

    static GLint ModelviewDepth()
    {
        GLint depth = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        return depth;
    }

    TTempFolder Folder;
    TRecordingMessageBoxes Boxes;
    std::unique_ptr<TGameWindow> Window;
};

TEST_F(SceneDrawingTest, StageLightsTakeGLLightsOneToSevenTheRestAreSwitchedOff)
{
    const struct {
        int Lights;
        int Enabled; // GL lights 1..Enabled on, the rest of 1..7 off
    } cases[] = {{0, 0}, {3, 3}, {7, 7}, {9, 7}};
    for (const auto& c : cases) {
        TWorldFixture world({"...", "...", "..."});
        TGra& game = world.Game();
        game.View->Reset();
        game.Stage->Lights.resize(static_cast<size_t>(c.Lights));
        for (TStageLight& light : game.Stage->Lights) {
            light.Position[1] = 8.0;
            light.Direction[1] = -0.6;
            light.Colour[0] = 0.5f;
        }
        game.Stage->Ambient[0] = 0.25f;
        game.Stage->Ambient[1] = 0.5f;
        game.Stage->Ambient[2] = 0.75f;
        StartFrame();
        for (int i = 1; i <= 7; ++i)
            glEnable(GL_LIGHT0 + i);
        const GLint depth = ModelviewDepth();

        game.Draw();

        for (int i = 1; i <= 7; ++i)
            EXPECT_EQ(glIsEnabled(GL_LIGHT0 + i) == GL_TRUE, i <= c.Enabled) << c.Lights << " lights, GL light " << i;
        GLfloat diffuse[4] = {0, 0, 0, 0};
        glGetLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
        EXPECT_FLOAT_EQ(diffuse[0], 0.25f);
        EXPECT_FLOAT_EQ(diffuse[2], 0.75f);
        // (No GL error check here: without loaded models the map calls empty
        // display lists, which the driver reports.)
        EXPECT_EQ(ModelviewDepth(), depth);
        // The camera learns the window's size from the frame.
        EXPECT_EQ(CameraScreenWidth, kWidth);
        EXPECT_EQ(CameraScreenHeight, kHeight);
    }
}

TEST_F(SceneDrawingTest, TheCaptionShowsOnlyWhileNoPanelIsOpen)
{
    TWorldFixture world({"...", "...", "..."});
    TGra& game = world.Game();
    LookAway(*game.View);
    game.ShowMessage("I", 100);
    game.Info->Remaining = 50; // full size 6, centred on (320, 240)

    StartFrame();
    game.Draw();
    EXPECT_GT(Brightness(320, 240), 600);

    // A panel still below the screen hides nothing, but the caption waits.
    game.GameInfoScreen = std::make_unique<TGameInfoScreen>(gikPause, false);
    StartFrame();
    game.Draw();
    EXPECT_LT(Brightness(320, 240), 30);
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_TRUE);
    EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE);
}

TEST_F(SceneDrawingTest, TheBetweenStageCaptionEntersFromBeyondTheRightEdge)
{
    TWorldFixture world({"..."});
    world.Game().Level = 4;
    InfoScreen = std::make_unique<TInfoScreen>(isNextLevel);
    const GLint depth = ModelviewDepth();

    StartFrame();
    InfoScreen->Draw(); // before its first step: at x 960
    EXPECT_EQ(BrightPixelsInRow(240), 0);

    for (int i = 0; i < 30; ++i)
        InfoScreen->Update();
    StartFrame();
    InfoScreen->Draw();
    EXPECT_GT(BrightPixelsInRow(240), 100);
    EXPECT_EQ(ModelviewDepth(), depth);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // An unknown kind draws nothing.
    InfoScreen->Kind = 5;
    StartFrame();
    InfoScreen->Draw();
    EXPECT_EQ(BrightPixelsInRow(240), 0);
}

} // namespace
