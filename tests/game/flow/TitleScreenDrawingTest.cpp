// The title screen's frame in a real GL context (a hidden window under Xvfb)
// with the game's own models: the turning preview of the profile's tank, the
// menu texts on the screen, the credits clear of the logo and the GL state the
// frame leaves.
#include "Display.h"
#include "Globals.h"
#include "MapSets.h"
#include "Profile.h"
#include "TGAReader.h"
#include "TextLayout.h"
#include "Textures.h"
#include "TitleScreen.h"
#include "game/WorldDrawingFixture.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

struct TBox {
    double X0 = 1e9, Y0 = 1e9, X1 = -1e9, Y1 = -1e9;
    void Add(double x, double y)
    {
        X0 = std::min(X0, x), Y0 = std::min(Y0, y), X1 = std::max(X1, x), Y1 = std::max(Y1, y);
    }
    bool Overlaps(const TBox& o) const { return X0 < o.X1 && o.X0 < X1 && Y0 < o.Y1 && o.Y0 < Y1; }
};

// The part of the logo picture that holds its drawing, in texture
// coordinates: the rows and columns with more bright texels than the
// scattered stars of its background give.
TBox DrawnPart(const TGAImage& image)
{
    const int bpp = image.Bpp / 8;
    auto bright = [&](int x, int y) {
        const uint8_t* p = &image.Data[(static_cast<size_t>(y) * image.Width + x) * bpp];
        return std::max({p[0], p[1], p[2]}) >= 128;
    };
    std::vector<int> columns(static_cast<size_t>(image.Width)), rows(static_cast<size_t>(image.Height));
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x)
            if (bright(x, y))
                ++columns[static_cast<size_t>(x)], ++rows[static_cast<size_t>(y)];
    TBox box;
    for (int x = 0; x < image.Width; ++x)
        for (int y = 0; y < image.Height; ++y)
            if (columns[static_cast<size_t>(x)] >= 8 && rows[static_cast<size_t>(y)] >= 8)
                box.Add((x + 0.5) / image.Width, (y + 0.5) / image.Height);
    return box;
}

} // namespace

TEST_F(TTitleScreenDrawing, EveryCreditsPageStaysClearOfTheLogo)
{
    TGAImage picture;
    ASSERT_TRUE(ReadTGAFile(picture, std::string("Data\\") + TextureFiles[23].FileName));
    const TBox drawn = DrawnPart(picture);
    ASSERT_LT(drawn.X0, drawn.X1);
    // The waving sheet: its grid point (i, j) shows texture coordinates
    // (i / 30, j / 10); between grid points the heights blend.
    auto sheetHeight = [](double i, double j, double a, double b, double t) {
        auto at = [&](int gi, int gj) { return 0.5 * (std::sin(gj / b + t / 12) + std::cos(gi / a + t / 12)); };
        const int gi = std::min(static_cast<int>(i), 29), gj = std::min(static_cast<int>(j), 8);
        const double fi = i - gi, fj = j - gj;
        return (1 - fi) * ((1 - fj) * at(gi, gj) + fj * at(gi, gj + 1)) +
               fi * ((1 - fj) * at(gi + 1, gj) + fj * at(gi + 1, gj + 1));
    };
    std::vector<std::pair<double, double>> outline; // the drawn part's edge, in grid units
    for (int k = 0; k <= 20; ++k) {
        const double i = (drawn.X0 + (drawn.X1 - drawn.X0) * k / 20) * 30;
        const double j = (drawn.Y0 + (drawn.Y1 - drawn.Y0) * k / 20) * 10;
        outline.insert(outline.end(), {{i, drawn.Y0 * 10}, {i, drawn.Y1 * 10}, {drawn.X0 * 30, j}, {drawn.X1 * 30, j}});
    }

    // The overlay spans the window whatever its shape; the logo does not.
    for (const auto& [w, h] : {std::pair{800, 600}, std::pair{1280, 1024}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        ResizeViewport(w, h);
        glLoadIdentity();
        gluLookAt(0, 1, 7, 0, 0, 0, 0, 1, 0);
        glTranslated(-4, 0, -10);
        GLdouble model[16], projection[16];
        GLint view[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, view);
        // Every shape of the wave: its two lengths breathe with periods of
        // about 1131 and 968 steps.
        TBox logo;
        for (int t = 0; t < 12000; t += 3) {
            const double a = 2 * std::sin(t / 180.0) + 3.5;
            const double b = 2 * std::cos(t / 154.0) + 3.5;
            for (const auto& [i, j] : outline) {
                GLdouble x, y, z;
                gluProject(i * 4 / 15, 0.3 * j, sheetHeight(i, j, a, b, t), model, projection, view, &x, &y, &z);
                logo.Add(x * 640 / w, y * 480 / h);
            }
        }
        for (size_t page = 0; page < Credits.size(); ++page) {
            const TCreditsPlacement& at = CreditsPlacement;
            for (const auto& [text, y] : {std::pair{Credits[page].first, at.HeadingY}, std::pair{Credits[page].second, at.LineY}}) {
                TBox cells;
                for (const TGlyphPlacement& glyph : LayoutText(text, 2, at.X, y, at.Size)) {
                    cells.Add(glyph.X - at.Size, glyph.Y - at.Size);
                    cells.Add(glyph.X + at.Size, glyph.Y + at.Size);
                }
                EXPECT_FALSE(cells.Overlaps(logo)) << '"' << text << "\" from " << cells.X0 << ", " << cells.Y0 << " to "
                                                   << cells.X1 << ", " << cells.Y1 << "; the logo from " << logo.X0
                                                   << ", " << logo.Y0 << " to " << logo.X1 << ", " << logo.Y1;
                EXPECT_TRUE(cells.X1 <= 640 && cells.Y1 <= 480) << '"' << text << "\" leaves the screen";
            }
        }
    }
}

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
