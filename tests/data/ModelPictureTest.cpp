// The shipped models and model textures as the game shows them, drawn in a
// real GL context (a hidden window under Xvfb) and compared with the same
// models built at full detail and the same pictures at their full size: at
// the game's camera distance and in the title screen's tank preview, on
// screens from 1024 x 768 up to full HD. A lighter model or a smaller picture
// is only welcome where it draws the same picture.
#include "Display.h"
#include "DrawingHelpers.h"
#include "GameWindow.h"
#include "Globals.h"
#include "ModelDetail.h"
#include "Models.h"
#include "OBJ.h"
#include "TexturePainters.h"
#include "Textures.h"
#include "Tga.h"
#include "support/GameFolder.h"
#include "support/RecordingMessageBoxes.h"
#include "support/TempFolder.h"
#include "support/TestWindow.h"
#include "support/WorkingFolder.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

// The models as they were built before anything was left out: every face,
// and the round parts with the sides they were first given.
models::ModelDetail FullDetail()
{
    return models::ModelDetail{
        .centreCaps = true,
        .hiddenFaces = true,
        .wheelSides = 14,
        .sandbagSlices = 10,
        .sandbagStacks = 6,
        .postSides = 12,
        .lampSlices = 10,
        .lampStacks = 6,
        .barrelSides = 20,
    };
}

// How each model is placed and lit as the game draws it.
struct TModelUse {
    const char* File;
    int Texture;
    bool Turned, Raised; // the list's half turn and its lift by half a cell
    bool OnTitle;        // the title screen's preview shows it
    std::array<float, 3> Colour, Specular;
    float Shininess;
};

constexpr std::array<float, 3> kTeam{0.7f, 0.7f, 0.7f}, kTeamLight{1, 1, 1};

const TModelUse kModels[] = {
    {"cz1.obj", 4, true, true, true, kTeam, kTeamLight, 127},
    {"cz2.obj", 8, true, true, true, kTeam, kTeamLight, 127},
    {"cz3.obj", 9, true, true, true, kTeam, kTeamLight, 127},
    {"cz4.obj", 11, true, true, true, kTeam, kTeamLight, 127},
    {"cz5.obj", 11, true, true, true, kTeam, kTeamLight, 127},
    {"wieza.obj", 10, true, true, false, kTeam, kTeamLight, 127},
    {"baza.obj", 12, false, true, false, kTeam, kTeamLight, 80},
    {"beczka.obj", 14, false, true, false, {0.4f, 0.3f, 0.05f}, {1, 0.9f, 0.5f}, 120},
    {"mina.obj", 14, false, true, false, {0.3f, 0.3f, 0.3f}, {0.8f, 0.8f, 0.8f}, 70},
    {"obiekt.obj", 17, false, false, false, kTeam, kTeamLight, 80},
};

const TModelUse& ModelUse(const std::string& file)
{
    for (const TModelUse& use : kModels)
        if (file == use.File)
            return use;
    std::abort();
}

struct TScreenSize {
    int W, H;
};
constexpr TScreenSize kScreens[] = {{1024, 768}, {1920, 1080}};

// One picture: the title screen's preview turned by Angle, or the stage seen
// by the following camera with the object at (X, Z) from the tracked point
// (the middle of the screen, its edges, near and far), turned by Angle.
struct TShot {
    bool Title;
    double X, Z, Angle;
};

std::vector<TShot> Shots(const TModelUse& use)
{
    std::vector<TShot> shots;
    const double angles[] = {0, 40, 90, 135, 180, 220, 270, 315};
    const std::array<double, 2> places[] = {{0, 0}, {-9, 0}, {9, 2}, {0, -5}, {3, 5}};
    for (const auto& [x, z] : places)
        for (const double angle : angles)
            shots.push_back({false, x, z, angle});
    if (use.OnTitle)
        for (int angle = 0; angle < 360; angle += 15)
            shots.push_back({true, 0, 0, static_cast<double>(angle)});
    return shots;
}

// How two pictures of the same view differ. Along edges a line of pixels
// may flip from one face to the next; what counts is a difference that
// covers an area: a changed shape, a moved highlight, a blurred picture. So
// a pixel's difference is the least one around it (3 x 3 pixels), which
// lines one or two pixels wide do not reach.
struct TDifference {
    int Clear = 0;    // pixels whose area differs by more than kClearly in some channel
    double Patch = 0; // the largest mean difference over a patch, in 1/255
};

constexpr int kClearly = 40;
constexpr int kPatch = 8; // pixels square
// The tolerance.
constexpr int kMostClear = 0;
constexpr double kMostPatch = 4.0;

TDifference Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int w, int h)
{
    auto at = [w](int x, int y) { return static_cast<size_t>(y) * w + x; };
    std::vector<int> pixel(static_cast<size_t>(w) * h), area(pixel.size());
    for (size_t i = 0; i < pixel.size(); ++i)
        for (size_t k = 0; k < 3; ++k)
            pixel[i] = std::max(pixel[i], std::abs(a[3 * i + k] - b[3 * i + k]));
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x) {
            int least = 255;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    least = std::min(least, pixel[at(x + dx, y + dy)]);
            area[at(x, y)] = least;
        }
    TDifference d;
    for (const int v : area)
        d.Clear += v > kClearly;
    for (int y0 = 0; y0 + kPatch <= h; y0 += kPatch / 2)
        for (int x0 = 0; x0 + kPatch <= w; x0 += kPatch / 2) {
            long total = 0;
            for (int y = y0; y < y0 + kPatch; ++y)
                for (int x = x0; x < x0 + kPatch; ++x)
                    total += area[at(x, y)];
            d.Patch = std::max(d.Patch, static_cast<double>(total) / (kPatch * kPatch));
        }
    return d;
}

// The worst of many comparisons, with the shot that gave it.
struct TWorst {
    TDifference Worst;
    std::string ClearAt, PatchAt;
    void Add(const TDifference& d, const std::string& at)
    {
        if (d.Clear >= Worst.Clear)
            Worst.Clear = d.Clear, ClearAt = at;
        if (d.Patch >= Worst.Patch)
            Worst.Patch = d.Patch, PatchAt = at;
    }
    bool Within() const { return Worst.Clear <= kMostClear && Worst.Patch <= kMostPatch; }
    std::string Text() const
    {
        return "clearly different " + std::to_string(Worst.Clear) + " pixels (" + ClearAt +
               "), patches differing by " + std::to_string(Worst.Patch) + " (" + PatchAt + ")";
    }
};

class TModelPictures : public ::testing::Test {
protected:
    static constexpr int kWindow = 512;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(EnterGameFolder(GameFolder));
        ASSERT_NO_FATAL_FAILURE(OpenTestWindow(Window, kWindow, kWindow));
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glEnable(GL_NORMALIZE);
        glGenTextures(kTextureSlotCount, Textures);
    }

    void TearDown() override
    {
        glDeleteTextures(kTextureSlotCount, Textures);
        GameWindow = nullptr;
        Window.reset();
        GameFolder.reset();
    }

    static TModelEntry Shipped(const TModelUse& use)
    {
        TModelEntry entry{std::make_unique<TOBJModel>(), static_cast<uint8_t>(use.Texture)};
        EXPECT_TRUE(entry.Model->ReadFile(std::string("Data\\") + use.File, kModelScale)) << use.File;
        return entry;
    }

    static TModelEntry Built(const TModelUse& use, const models::ModelDetail& detail)
    {
        mesh::Mesh mesh;
        EXPECT_TRUE(models::BuildModel(use.File, mesh, detail)) << use.File;
        TModelEntry entry{std::make_unique<TOBJModel>(), static_cast<uint8_t>(use.Texture)};
        EXPECT_TRUE(entry.Model->LoadFromText(mesh.ObjText(use.File), kModelScale)) << use.File;
        return entry;
    }

    // The slot's picture as the generator paints it, passed through the
    // game's own loader.
    static void LoadPainted(int slot, const img::Image& picture)
    {
        TTempFolder folder;
        std::filesystem::create_directory("Data");
        img::WriteTga("Data/" + std::string(TextureFiles[slot].FileName), picture, false, false);
        LoadTexture(slot, TextureFiles[slot].FileName, TextureFiles[slot].Kind);
    }

    static void LoadShipped(int slot) { LoadTexture(slot, TextureFiles[slot].FileName, TextureFiles[slot].Kind); }

    // Draws the model as the game's list of it does, in the given shot, and
    // reads back the part of the screen where it is seen. The part is found
    // from `frame`'s corners, so two models of one shape share it.
    struct TPicture {
        std::vector<uint8_t> Pixels;
        int W = 0, H = 0;
    };

    static TPicture Picture(const TModelEntry& model, const TModelUse& use, const TScreenSize& screen,
                                        const TShot& shot, const TOBJModel& frame)
    {
        SetView(use, screen, shot);
        // The screen's whole view, to find the part to draw.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(30.0, static_cast<double>(screen.W) / screen.H, 0.2, 1000.0);
        GLdouble modelview[16], projection[16];
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glMatrixMode(GL_MODELVIEW);
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
        const GLint viewport[4] = {0, 0, screen.W, screen.H};
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (const auto& v : frame.Vertices) {
            GLdouble wx, wy, wz;
            gluProject(v[0], v[1], v[2], modelview, projection, viewport, &wx, &wy, &wz);
            x0 = std::min(x0, wx), y0 = std::min(y0, wy), x1 = std::max(x1, wx), y1 = std::max(y1, wy);
        }
        const int left = static_cast<int>(std::floor(x0)) - 3, bottom = static_cast<int>(std::floor(y0)) - 3;
        const int w = std::min(static_cast<int>(std::ceil(x1)) + 3 - left, kWindow);
        const int h = std::min(static_cast<int>(std::ceil(y1)) + 3 - bottom, kWindow);
        // The same pixels as on the whole screen: a frustum cut to the part.
        const double top = 0.2 * std::tan(15.0 * std::numbers::pi / 180.0), right = top * screen.W / screen.H;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-right + 2 * right * left / screen.W, -right + 2 * right * (left + w) / screen.W,
                  -top + 2 * top * bottom / screen.H, -top + 2 * top * (bottom + h) / screen.H, 0.2, 1000.0);
        glMatrixMode(GL_MODELVIEW);
        glViewport(0, 0, w, h);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        DrawModelEntry(model);
        DisableTexturing();

        TPicture picture{std::vector<uint8_t>(static_cast<size_t>(w) * h * 3), w, h};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, picture.Pixels.data());
        return picture;
    }

    static std::string Describe(const TModelUse& use, const TScreenSize& screen, const TShot& shot)
    {
        return std::string(use.File) + " " + std::to_string(screen.W) + "x" + std::to_string(screen.H) +
               (shot.Title ? " title" : " stage at " + std::to_string(static_cast<int>(shot.X)) + "," +
                                            std::to_string(static_cast<int>(shot.Z))) +
               " turned " + std::to_string(static_cast<int>(shot.Angle));
    }

    // Every shot of a model on every screen, each seen in the part of the
    // screen where `frame` is.
    static std::vector<TPicture> Pictures(const TModelEntry& model, const TModelUse& use,
                                                      const TOBJModel& frame)
    {
        std::vector<TPicture> pictures;
        for (const TScreenSize& screen : kScreens)
            for (const TShot& shot : Shots(use))
                pictures.push_back(Picture(model, use, screen, shot, frame));
        return pictures;
    }

    static TWorst ComparePictures(const TModelUse& use, const std::vector<TPicture>& expected,
                                  const std::vector<TPicture>& actual)
    {
        TWorst worst;
        size_t i = 0;
        for (const TScreenSize& screen : kScreens)
            for (const TShot& shot : Shots(use)) {
                worst.Add(Compare(expected[i].Pixels, actual[i].Pixels, expected[i].W, expected[i].H),
                          Describe(use, screen, shot));
                ++i;
            }
        return worst;
    }

    static TWorst CompareModels(const TModelUse& use, const TModelEntry& expected, const TModelEntry& actual)
    {
        return ComparePictures(use, Pictures(expected, use, *expected.Model), Pictures(actual, use, *expected.Model));
    }

private:
    // The camera, the light and the material of the shot, the model's list
    // transform last.
    static void SetView(const TModelUse& use, const TScreenSize& screen, const TShot& shot)
    {
        glDisable(GL_FOG);
        glDisable(GL_COLOR_MATERIAL);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        for (GLenum light = GL_LIGHT1; light <= GL_LIGHT7; ++light)
            glDisable(light);
        SetLightModelAmbient(0, 0, 0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        if (shot.Title) {
            glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
            gluLookAt(0, 1, 7, 0, 0, 0, 0, 1, 0);
            const GLfloat position[4] = {50, 40, 50, 0};
            glLightfv(GL_LIGHT0, GL_POSITION, position);
            SetLightColor(GL_LIGHT0, 0.9, 0.9, 0.9);
            glTranslated(1, 0, 2);
            glRotated(shot.Angle, 0, 1, 0);
            SetMaterial(0.3, 0.4, 0.2, 1, 1, 1, 1, 1, 60);
        } else {
            // The stage's light stays with the viewer; the map's drawing
            // leaves the local viewer off for everything after it.
            glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_FALSE);
            const GLfloat position[4] = {300, 200, 150, 0};
            glLightfv(GL_LIGHT0, GL_POSITION, position);
            SetLightColor(GL_LIGHT0, 0.8, 0.8, 0.8);
            // The following camera over a point of a map as wide as the
            // screen: half the point's offset, 20 up and 10 south.
            gluLookAt(0, 20, 10, 0, 0, 0, 0, 1, 0);
            glTranslated(shot.X, 0, shot.Z);
            glRotated(shot.Angle, 0, -1, 0);
            SetMaterialColor(use.Colour[0], use.Colour[1], use.Colour[2], use.Specular[0], use.Specular[1],
                             use.Specular[2], use.Shininess);
        }
        (void)screen;
        if (use.Turned)
            glRotatef(180, 0, 1, 0);
        if (use.Raised)
            glTranslatef(0, 0.5f, 0);
    }

    std::optional<TWorkingFolder> GameFolder;
    TRecordingMessageBoxes Boxes;
    std::unique_ptr<TGameWindow> Window;
};

} // namespace

TEST_F(TModelPictures, EveryShippedModelDrawsAsAtFullDetail)
{
    for (const TModelUse& use : kModels) {
        LoadShipped(use.Texture);
        const TWorst worst = CompareModels(use, Built(use, FullDetail()), Shipped(use));
        EXPECT_TRUE(worst.Within()) << worst.Text();
    }
}

TEST_F(TModelPictures, TheComparisonSeesRoundPartsCutTooFar)
{
    struct TCase {
        const char* file;
        std::function<void(models::ModelDetail&)> cut;
    };
    const TCase cases[] = {
        {"cz1.obj", [](models::ModelDetail& d) { d.wheelSides = 10; }},
        {"wieza.obj", [](models::ModelDetail& d) { d.sandbagSlices = 3, d.sandbagStacks = 2; }},
        {"baza.obj", [](models::ModelDetail& d) { d.postSides = 3, d.lampSlices = 3, d.lampStacks = 2; }},
        {"beczka.obj", [](models::ModelDetail& d) { d.barrelSides = 8; }},
    };
    for (const TCase& c : cases) {
        const TModelUse& use = ModelUse(c.file);
        LoadShipped(use.Texture);
        models::ModelDetail cut = models::GameDetail();
        c.cut(cut);
        const TWorst worst = CompareModels(use, Built(use, FullDetail()), Built(use, cut));
        EXPECT_FALSE(worst.Within()) << c.file << ": " << worst.Text();
    }
}

TEST_F(TModelPictures, EveryModelPictureDrawsAsPaintedAndAQuarterOfItWouldNot)
{
    const struct {
        int slot;
        img::Image (*paint)();
        std::vector<const char*> models;
        bool shippedSmaller; // written at half the painted size: the first model shows a quarter
    } pictures[] = {
        {4, [] { return tex::PaintTank(0); }, {"cz1.obj"}, false},
        {8, [] { return tex::PaintTank(1); }, {"cz2.obj"}, false},
        {9, [] { return tex::PaintTank(2); }, {"cz3.obj"}, false},
        {11, [] { return tex::PaintTank(3); }, {"cz4.obj", "cz5.obj"}, false},
        {10, tex::PaintTower, {"wieza.obj"}, false},
        {12, tex::PaintBase, {"baza.obj"}, true},
        {14, tex::PaintBarrelAtlas, {"beczka.obj", "mina.obj"}, true},
        {17, tex::PaintBuilding, {"obiekt.obj"}, false},
    };
    for (const auto& picture : pictures) {
        const img::Image painted = picture.paint();
        for (const char* file : picture.models) {
            const TModelUse& use = ModelUse(file);
            const TModelEntry model = Shipped(use);
            LoadPainted(picture.slot, painted);
            const auto expected = Pictures(model, use, *model.Model);
            LoadShipped(picture.slot);
            const TWorst shipped = ComparePictures(use, expected, Pictures(model, use, *model.Model));
            EXPECT_TRUE(shipped.Within()) << file << ": " << shipped.Text();
            if (picture.shippedSmaller && file == picture.models.front()) {
                LoadPainted(picture.slot, img::Downsample(painted, 4));
                const TWorst quarter = ComparePictures(use, expected, Pictures(model, use, *model.Model));
                EXPECT_FALSE(quarter.Within()) << file << ": " << quarter.Text();
            }
        }
    }
}
