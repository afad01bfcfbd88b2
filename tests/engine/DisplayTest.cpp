/*
 * Runs the main form's display setup and loading step against a real window and checks the state
 * they leave: client size, projection, light, fog, window mode and the frame counter. The fixture
 * gives each test a fresh form, a 320 x 240 configuration and scripted message boxes. A test
 * adjusts Config and the answers first, then calls SetupDisplay or Loading, and reads the outcome
 * from GL and from globals such as QuitRequested, GameWindow and IsFullscreen. Those globals
 * outlive a test, so what one leaves behind can reach the next.
 */
#include "Display.h"

#include "GameWindow.h"
#include "SdlPlatform.h"
#include "Globals.h"
#include "MainForm.h"
#include "Models.h"
#include "MusicPlayer.h"
#include "NullSound.h"
#include "SoundEffects.h"
#include "SettingsStore.h"
#include "support/RecordingMessageBoxes.h"
#include "support/TempFolder.h"
#include "support/WorkingFolder.h"

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <thread>

namespace {

// The main form on the generated game folder (textures and models load
// from its Data/), with scripted message boxes.
struct TDisplayFixture : ::testing::Test {
    TTempFolder scratch; // the settings file, should anything save it
    std::optional<TWorkingFolder> gameFolder;
    std::unique_ptr<TfrmCzolgi> form;
    std::unique_ptr<TRecordingMessageBoxes> boxes;

    void SetUp() override
    {
        // A failed assertion here leaves only SetUp; gtest then skips the test body but still runs
        // TearDown, whose resets accept members that were never filled.
        const char* gameDir = std::getenv("ZARVOK_GAME_DIR");
        ASSERT_NE(gameDir, nullptr);
        gameFolder.emplace(gameDir);
        Config = std::make_unique<TConfig>("unused.cfg", scratch.Path().string());
        Config->WriteInteger("Graphics", "resx", 320);
        Config->WriteInteger("Graphics", "resy", 240);
        // A global that the refusal test leaves set to Player; without this the checks for None in
        // a later test would fail.
        QuitRequested = TQuitRequest::None;
        form = std::make_unique<TfrmCzolgi>();
        boxes = std::make_unique<TRecordingMessageBoxes>();
    }
    void TearDown() override
    {
        // Released in the reverse of the order SetUp made them, so the form goes while Config and
        // the game folder are still in place.
        boxes.reset();
        form.reset();
        Config.reset();
        gameFolder.reset();
    }
};

} // namespace

TEST_F(TDisplayFixture, WindowedSetupAndTheFrameState)
{
    form->SetupDisplay();
    ASSERT_EQ(QuitRequested, TQuitRequest::None);
    ASSERT_TRUE(boxes->Boxes.empty());
    int w = 0, h = 0;
    GameWindow->ClientSize(w, h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLint depthFunc = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    EXPECT_EQ(depthFunc, GL_LEQUAL);
    EXPECT_TRUE(glIsEnabled(GL_NORMALIZE));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));

    RenderFrame();
    EXPECT_EQ(ScreenWidth, 320);
    EXPECT_EQ(ScreenHeight, 240);

    // 30 degrees vertical field of view at the client's aspect ratio.
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // The cotangent of half the field of view: tan 15 degrees is about 0.268, so f is about 3.732,
    // and the horizontal scale is 3.732 / 1.333, about 2.799. Element 10 holds the depth range,
    // 0.2 to 1000.
    const double f = 1.0 / std::tan(15.0 * std::numbers::pi / 180.0);
    EXPECT_NEAR(projection[5], f, 1e-6);
    EXPECT_NEAR(projection[0], f / (320.0 / 240.0), 1e-6);
    EXPECT_NEAR(projection[10], -(1000.0 + 0.2) / (1000.0 - 0.2), 1e-6);

    GLfloat position[4], diffuse[4];
    // GL returns a light's position in eye space, after the modelview matrix that was in force
    // when it was set. The fourth component, 0, makes the light directional.
    glGetLightfv(GL_LIGHT0, GL_POSITION, position);
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    EXPECT_FLOAT_EQ(position[0], 300);
    EXPECT_FLOAT_EQ(position[1], 200);
    EXPECT_FLOAT_EQ(position[2], 150);
    EXPECT_FLOAT_EQ(position[3], 0);
    EXPECT_FLOAT_EQ(diffuse[1], 0.5f);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    GLfloat fogStart = 0, fogEnd = 0;
    GLint fogMode = 0;
    glGetFloatv(GL_FOG_START, &fogStart);
    glGetFloatv(GL_FOG_END, &fogEnd);
    glGetIntegerv(GL_FOG_MODE, &fogMode);
    EXPECT_EQ(fogStart, 50);
    EXPECT_EQ(fogEnd, 150);
    EXPECT_EQ(fogMode, GL_LINEAR);

    // The cleared frame is black.
    unsigned char pixel[3] = {1, 1, 1};
    // The pixel starts at 1, 1, 1, so a read that wrote nothing would fail the check too.
    glReadBuffer(GL_BACK);
    glReadPixels(160, 120, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0] + pixel[1] + pixel[2], 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TDisplayFixture, UnlistedFullscreenModeAsksForWindowedMode)
{
    Config->WriteBoolean("Graphics", "Fullscreen", true);
    Config->WriteInteger("Graphics", "hz", 12345); // no display lists this rate
    ASSERT_TRUE(InitSdlVideo());

    // The question refused, or closed by a quit, which refuses nothing: the
    // program then ends without a word.
    const struct {
        const char* Name;
        bool Quit;
        // Two boxes are the question and the closing notice; one is the question alone.
        size_t Boxes;
        TQuitRequest Request;
    } cases[] = {
        {"refused", false, 2, TQuitRequest::Failure},
        {"closed by a quit", true, 1, TQuitRequest::Player},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QuitRequested = TQuitRequest::None;
        boxes->Boxes.clear();
        // Both cases script the same No, so the different outcomes come from the pending quit
        // alone.
        boxes->Answers = {TMsgResult::No};
        if (c.Quit)
            PostQuitMessage();
        form->SetupDisplay();
        SDL_FlushEvent(SDL_QUIT);
        // Must stop the test on a mismatch, because the lines below index into the list.
        ASSERT_EQ(boxes->Boxes.size(), c.Boxes);
        EXPECT_EQ(boxes->Boxes[0].Buttons, TMsgButtons::YesNo);
        EXPECT_EQ(boxes->Boxes[0].Text,
                  "The requested fullscreen mode is not supported by\nyour video card. Use windowed mode instead?");
        if (c.Boxes > 1) {
            EXPECT_EQ(boxes->Boxes[1].Caption, "ERROR");
            EXPECT_EQ(boxes->Boxes[1].Text, "Program will now close.");
        }
        EXPECT_EQ(QuitRequested, c.Request);
        EXPECT_EQ(GameWindow, nullptr);
    }
}

TEST_F(TDisplayFixture, AcceptingWindowedModeContinues)
{
    Config->WriteBoolean("Graphics", "Fullscreen", true);
    Config->WriteInteger("Graphics", "hz", 12345);
    boxes->Answers = {TMsgResult::Yes};
    form->SetupDisplay();
    EXPECT_EQ(boxes->Boxes.size(), 1u);
    EXPECT_EQ(QuitRequested, TQuitRequest::None);
    // Config still says fullscreen, so this false comes from the accepted answer.
    EXPECT_FALSE(IsFullscreen);
    int w = 0, h = 0;
    GameWindow->ClientSize(w, h);
    EXPECT_EQ(w, 320);
}

TEST_F(TDisplayFixture, AListedModeGoesFullScreenWithoutAsking)
{
    const std::vector<TDisplayMode> modes = ListDisplayModes();
    ASSERT_FALSE(modes.empty());
    // The first mode listed, whatever the display offers, so the test depends on no particular
    // screen.
    const TDisplayMode& mode = modes.front();
    Config->WriteBoolean("Graphics", "Fullscreen", true);
    Config->WriteInteger("Graphics", "resx", mode.Width);
    Config->WriteInteger("Graphics", "resy", mode.Height);
    Config->WriteInteger("Graphics", "bpp", mode.Bpp);
    // SDL gives 0 for an unspecified refresh rate; 60 is requested in its place.
    Config->WriteInteger("Graphics", "hz", mode.Hz == 0 ? 60 : mode.Hz);
    form->SetupDisplay();
    EXPECT_TRUE(boxes->Boxes.empty());
    EXPECT_EQ(QuitRequested, TQuitRequest::None);
    EXPECT_TRUE(IsFullscreen);
    // SDL's desktop fullscreen flag contains this bit as well, so either kind of fullscreen
    // passes.
    EXPECT_TRUE(SDL_GetWindowFlags(GameWindow->Handle()) & SDL_WINDOW_FULLSCREEN);
}

// The frame counter: the loading step sets it, every process step adds one
// (wrapping), frames add nothing, and the first pass of the loop after
// loading runs no step however long loading took.
TEST_F(TDisplayFixture, FrameCounterStartsAtItsValueAndCountsProcessSteps)
{
    TNullSound sound;
    SetSoundBackend(&sound);
    // A value unlike the expected one, which shows that loading sets the counter.
    FrameCounter = 5;
    form->Loading();
    ASSERT_EQ(QuitRequested, TQuitRequest::None);
    ASSERT_TRUE(boxes->Boxes.empty());
    EXPECT_EQ(static_cast<uint32_t>(FrameCounter), 0x8000000Bu);

    form->tmr.MayProcess = true;
    form->tmr.SetMayRender(true);
    // Lets time pile up as a slow load would; a pass that caught up on it would move the counter.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    form->tmr.IdlePass();
    EXPECT_EQ(static_cast<uint32_t>(FrameCounter), 0x8000000Bu);

    for (uint32_t step = 1; step <= 3; ++step) {
        form->tmrProcess();
        EXPECT_EQ(static_cast<uint32_t>(FrameCounter), 0x8000000Bu + step);
    }
    form->tmrRender();
    // Three steps from 0x8000000B give 0x8000000E, and rendering leaves it there.
    EXPECT_EQ(static_cast<uint32_t>(FrameCounter), 0x8000000Eu);
    FrameCounter = INT32_MAX;
    form->tmrProcess();
    EXPECT_EQ(FrameCounter, INT32_MIN);

    // The sound backend is a local of this test, so the player and samples are released while it
    // is still set, and the pointer is cleared before it goes out of scope.
    OggPlayer.reset();
    Samples.clear();
    Models.clear();
    SetSoundBackend(nullptr);
}
