// The title screen's frame in a real GL context (a hidden window under Xvfb)
// with the game's own models: the turning preview of the profile's tank, the
// menu texts on the screen and the GL state the frame leaves.
#include "Globals.h"
#include "MapSets.h"
#include "Profile.h"
#include "TextLayout.h"
#include "TitleScreen.h"
#include "game/WorldDrawingFixture.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct TTitleScreenDrawing : TWorldDrawingFixture {
    void SetUp() override
    {
        TWorldDrawingFixture::SetUp();
        BuildMapSetList();
        Profil = std::make_unique<TProfil>();
        Profil->TechLevel = 6;
        Profil->Experience = 1000000; // nothing drawn as a ghost
        Winieta = std::make_unique<TWinieta>();
        FrameCounter = 0; // the preview stands unturned
    }
    void TearDown() override
    {
        Winieta.reset();
        Profil.reset();
        MapSets.clear();
        TWorldDrawingFixture::TearDown();
    }

    // Where a point of the preview's platform, in the platform's own
    // coordinates, is seen by the title screen's camera.
    static std::array<int, 2> OnPlatform(double x, double z)
    {
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        gluLookAt(0, 1, 7, 0, 0, 0, 0, 1, 0);
        glTranslated(1, 0, 2);
        const auto at = ProjectToWindow(x, 0, z);
        glPopMatrix();
        return at;
    }
};

} // namespace

TEST_F(TTitleScreenDrawing, TheTanksShadowIsTankSizedNotPlatformSized)
{
    // Points of the 3 x 3 platform beside the tank, outside its unit shadow,
    // where no overlay of this small window falls.
    std::vector<std::array<int, 2>> beside;
    for (const double z : {-1.2, -1.0, -0.8})
        beside.push_back(OnPlatform(-0.7, z));
    const TStackDepths depths;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Winieta->Draw();
    ExpectStateRestored(depths, "title screen");
    for (const auto& at : beside) {
        const auto p = ReadPixel(at[0], at[1]);
        // The dark blue platform; the white shadow would make it bright.
        EXPECT_LT(p[0] + p[1] + p[2], 200) << at[0] << ", " << at[1];
    }
}

TEST_F(TTitleScreenDrawing, EachMenuTextOfTheLayoutShowsInItsColour)
{
    // The double gun is out of reach: its row, its hint and the start item
    // are red.
    Profil->Experience = 4000;
    Profil->Weapon = 1;
    const struct {
        int32_t Page, Cursor;
    } frames[] = {{mpMain, miStart}, {mpMain, miWeaponType}, {mpOptions, oiMusicVolume}};
    for (const auto& frame : frames) {
        SCOPED_TRACE(testing::Message() << "page " << frame.Page << ", cursor " << frame.Cursor);
        Winieta->Page = frame.Page;
        Winieta->Cursor = frame.Cursor;
        Winieta->CanStart = ProfileCanStart();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Winieta->Draw();
        // Glyphs without a font image are plain squares of the text's colour:
        // the centre of each text's first glyph shows that colour.
        for (const TOverlayText& line : Winieta->MenuLayout()) {
            if (CharToGlyph(static_cast<unsigned char>(line.Text[0])) < 0)
                continue;
            const auto p = ReadPixel(static_cast<int>(line.X * kWindowSize / 640),
                                     static_cast<int>(line.Y * kWindowSize / 480));
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(p[static_cast<size_t>(c)], line.Colour[c] * 255, 8) << line.Text << ", component " << c;
        }
    }
}
