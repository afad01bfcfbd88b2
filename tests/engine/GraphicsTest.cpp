// Textures, display lists and the drawing helpers in a real GL context (a
// hidden window; run under xvfb-run), on small fixture files.
#include "Display.h"
#include "GameWindow.h"
#include "Globals.h"
#include "DrawingHelpers.h"
#include "Models.h"
#include "SdlPlatform.h"
#include "Textures.h"
#include "Delphi.h"
#include "support/RecordingMessageBoxes.h"
#include "support/TempFolder.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 128;

using TBytes = std::vector<uint8_t>;

void WriteFile(const std::string& path, const TBytes& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// A stored 24-bit TGA of the given R, G, B pixels.
TBytes Tga24(int width, int height, const TBytes& rgb)
{
    TBytes b = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(width), 0, uint8_t(height), 0, 24, 0};
    for (size_t i = 0; i < rgb.size(); i += 3)
        b.insert(b.end(), {rgb[i + 2], rgb[i + 1], rgb[i]});
    return b;
}

TBytes White(int pixels) { return TBytes(size_t(pixels) * 3, 255); }

// A closed cube of side 2 around the origin (1 at scale 0.5), faces wound
// counter-clockwise from outside, once per named group.
std::string CubeObj(const std::vector<std::string>& groups)
{
    std::ostringstream s;
    s << "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\nv -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
         "vt 0 0\nvn 0 0 1\nvn 0 0 -1\nvn 1 0 0\nvn -1 0 0\nvn 0 1 0\nvn 0 -1 0\n";
    const int faces[12][4] = {{5, 6, 7, 1}, {5, 7, 8, 1}, {2, 1, 4, 2}, {2, 4, 3, 2}, {6, 2, 3, 3}, {6, 3, 7, 3},
                              {1, 5, 8, 4}, {1, 8, 4, 4}, {8, 7, 3, 5}, {8, 3, 4, 5}, {1, 2, 6, 6}, {1, 6, 5, 6}};
    for (const std::string& g : groups) {
        s << "g " << g << "\n";
        for (const auto& f : faces)
            s << "f " << f[0] << "/1/" << f[3] << " " << f[1] << "/1/" << f[3] << " " << f[2] << "/1/" << f[3]
              << "\n";
    }
    return s.str();
}

// Every model file of the game as a cube; the tank files carry a hull group.
void WriteModelFiles(const std::set<std::string>& skip = {})
{
    for (const TModelFile& m : ModelFiles) {
        const std::string name = std::string(m.FileName).substr(5); // after "Data\"
        if (!skip.count(name))
            std::ofstream("Data/" + name) << CubeObj({"kadlub_01 - Default", "lufa_01 - Default"});
    }
}

struct TGLFixture : ::testing::Test {
    TTempFolder folder;
    TRecordingMessageBoxes boxes;
    std::unique_ptr<TGameWindow> window;

    void SetUp() override
    {
        ASSERT_TRUE(InitSdlVideo());
        window = std::make_unique<TGameWindow>();
        ASSERT_EQ(window->Create("test", kSize, kSize, nullptr), TWindowFailure::None);
        GameWindow = window.get();
        // The state the display setup leaves before textures and models.
        InitGLState(kSize, kSize);
        Quadric = gluNewQuadric();
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glEnable(GL_NORMALIZE);
        glEnable(GL_COLOR_MATERIAL);
        glGenTextures(kTextureSlotCount, Textures);
        std::filesystem::create_directory("Data");
    }

    void TearDown() override
    {
        OnLoadingProgress = nullptr;
        Models.clear();
        if (Quadric)
            gluDeleteQuadric(Quadric);
        Quadric = nullptr;
        GameWindow = nullptr;
        window.reset();
    }

    static std::array<uint8_t, 3> Pixel(int x, int y)
    {
        std::array<uint8_t, 3> p{};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p.data());
        return p;
    }

    static int Brightness(int x, int y)
    {
        const auto p = Pixel(x, y);
        return p[0] + p[1] + p[2];
    }

    // Window position of a point under the current matrices.
    static std::array<int, 2> Project(double x, double y, double z)
    {
        GLdouble model[16], proj[16], wx, wy, wz;
        GLint view[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, proj);
        glGetIntegerv(GL_VIEWPORT, view);
        gluProject(x, y, z, model, proj, view, &wx, &wy, &wz);
        return {static_cast<int>(wx), static_cast<int>(wy)};
    }
};

} // namespace

TEST_F(TGLFixture, PackedRowsOfA24BitTextureUploadIntact)
{
    // One pixel per row: 3-byte rows, which GL's default 4-byte unpack
    // alignment would read from the wrong offsets.
    const TBytes rgb = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
    WriteFile("Data/odd.tga", Tga24(1, 4, rgb));
    int steps = 0;
    OnLoadingProgress = [&steps] { ++steps; };
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);

    LoadTexture(7, "odd.tga", 0);

    glBindTexture(GL_TEXTURE_2D, Textures[7]);
    TBytes back(rgb.size(), 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, back.data());
    EXPECT_EQ(back, rgb);
    GLint levelTwoHeight = 0, minFilter = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 2, GL_TEXTURE_HEIGHT, &levelTwoHeight);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(levelTwoHeight, 1); // the mipmap chain exists
    EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(boxes.Boxes.empty());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TGLFixture, EveryListKeepsTheMatrixStacksAndRaisesNoError)
{
    WriteModelFiles();
    LoadModels();
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    ASSERT_EQ(Models.size(), size_t(kModelCount));
    EXPECT_EQ(Models[11].Texture, 17);

    std::vector<GLuint> lists = {BoxList,  OpenBoxList, GroundQuadList, DoubleQuadList, SphereList,
                                 BeamList, GroundPlaneList, TowerList,  BaseList,       DrumList,
                                 MineList, DebrisList,  MarkerList,     BuildingList,   CrateList,
                                 GrenadeList};
    lists.insert(lists.end(), std::begin(SideFaceLists), std::end(SideFaceLists));
    for (int m = 0; m < kTankModelCount; ++m)
        lists.insert(lists.end(), {HullList[m], TracksList[m], TurretList[m], BarrelList[m]});
    lists.insert(lists.end(), {Barrel2List[3], Barrel2List[4]});
    EXPECT_EQ(std::set<GLuint>(lists.begin(), lists.end()).size(), lists.size());
    EXPECT_EQ(std::set<GLuint>(lists.begin(), lists.end()).count(0u), 0u);
    // Only the weapon with two barrels has a second-barrel list.
    EXPECT_EQ(Barrel2List[0] | Barrel2List[1] | Barrel2List[2], 0u);

    for (const GLuint id : lists) {
        SCOPED_TRACE(id);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(1, 2, 3);
        GLint depth = 0, projDepth = 0, depthAfter = 0, projDepthAfter = 0;
        GLfloat before[16], after[16];
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projDepth);
        glGetFloatv(GL_MODELVIEW_MATRIX, before);
        glCallList(id);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projDepthAfter);
        glGetFloatv(GL_MODELVIEW_MATRIX, after);
        EXPECT_EQ(depthAfter, depth);
        EXPECT_EQ(projDepthAfter, projDepth);
        EXPECT_EQ(std::vector<GLfloat>(before, before + 16), std::vector<GLfloat>(after, after + 16));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // A model list leaves back faces culled for everything after it.
    glDisable(GL_CULL_FACE);
    glCallList(TowerList);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
}

TEST_F(TGLFixture, TheFirstUnreadableModelInLoadOrderIsReported)
{
    // The tower is loaded before tank models 3 and 4.
    WriteModelFiles({"wieza.obj", "cz4.obj"});
    EXPECT_THROW(LoadModels(), EHalt);
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Text, "Nie wczytano obiektu! Data\\wieza.obj");
}

TEST_F(TGLFixture, GroupsAreFoundWhateverTheirLetterCase)
{
    TModelEntry entry;
    entry.Model = std::make_unique<TOBJModel>();
    ASSERT_TRUE(entry.Model->LoadFromText("g LUFA_01 - default\ng lufa_01 - Default\ng x\n", 1));
    EXPECT_EQ(FindModelGroup("lufa_01 - Default", entry), 0);
    EXPECT_EQ(FindModelGroup("x", entry), 2);
    EXPECT_EQ(FindModelGroup("kabina_01 - Default", entry), -1);
}

TEST_F(TGLFixture, PrimitiveFacesWindCounterClockwiseFromOutside)
{
    WriteModelFiles();
    LoadModels();
    struct TCase {
        const char* Name;
        GLuint* List;
        std::array<double, 3> Eye, Target, Up;
        bool Visible;
    };
    const std::array<double, 3> above = {0, 5, 0.01}, below = {0, -5, 0.01}, origin = {0, 0, 0},
                                north = {0, 0, -1}, up = {0, 1, 0};
    const TCase cases[] = {
        {"ground quad from above", &GroundQuadList, above, origin, north, true},
        {"ground quad from below", &GroundQuadList, below, origin, north, false},
        {"double quad from below", &DoubleQuadList, below, origin, north, true},
        {"box bottom from below", &BoxList, below, origin, north, true},
        {"open box from above", &OpenBoxList, above, origin, north, false},
        {"side 0 from +x", &SideFaceLists[0], {5, 0.5, 0}, {-0.5, 0.5, 0}, up, true},
        {"side 0 from -x", &SideFaceLists[0], {-5, 0.5, 0}, {-0.5, 0.5, 0}, up, false},
        {"side 1 from -x", &SideFaceLists[1], {-5, 0.5, 0}, {0.5, 0.5, 0}, up, true},
        {"side 1 from +x", &SideFaceLists[1], {5, 0.5, 0}, {0.5, 0.5, 0}, up, false},
        {"side 2 from -z", &SideFaceLists[2], {0, 0.5, -5}, {0, 0.5, 0.5}, up, true},
        {"side 2 from +z", &SideFaceLists[2], {0, 0.5, 5}, {0, 0.5, 0.5}, up, false},
        {"side 3 from +z", &SideFaceLists[3], {0, 0.5, 5}, {0, 0.5, -0.5}, up, true},
        {"side 3 from -z", &SideFaceLists[3], {0, 0.5, -5}, {0, 0.5, -0.5}, up, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        SetupFrame();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_LIGHTING);
        DisableTexturing();
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        gluLookAt(c.Eye[0], c.Eye[1], c.Eye[2], c.Target[0], c.Target[1], c.Target[2], c.Up[0], c.Up[1], c.Up[2]);
        glColor3f(1, 1, 1);
        glCallList(*c.List);
        EXPECT_EQ(Brightness(kSize / 2, kSize / 2) > 300, c.Visible);
    }
}

TEST_F(TGLFixture, ALitModelABillboardAndTextReachTheScreen)
{
    TBytes font = White(64 * 128);
    WriteFile("Data/font.tga", Tga24(64, 128, font));
    WriteFile("Data/beczka.tga", Tga24(2, 2, White(4)));
    LoadTexture(0, "font.tga", 1);
    LoadTexture(14, "beczka.tga", 0);
    WriteModelFiles();
    LoadModels();

    SetupFrame();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gluLookAt(0, 2, 6, 0, 0.5, 0, 0, 1, 0);

    // The barrel, white, lit by the frame's grey light 0.
    glColor3f(1, 1, 1);
    SetMaterialColor(1, 1, 1, 1, 1, 1, 20);
    glCallList(DrumList);
    DisableTexturing();
    const auto model = Project(0, 0.5, 0.5);

    // A red billboard to the left, turned a little.
    ReadBillboardVectors();
    glDisable(GL_LIGHTING);
    BindTexture(14);
    glColor4f(1, 0, 0, 1);
    DrawBillboard(BillboardRight, -1.0, 0.5, 0, 0.3, BillboardUp, 30);
    GLint wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(wrap, GL_REPEAT);
    DisableTexturing();
    glEnable(GL_LIGHTING);
    const auto billboard = Project(-1.0, 0.5, 0);

    // Centred text near the top of the 640 x 480 overlay; the space between
    // the letters stays dark.
    Begin2D(640, 480);
    glColor4f(1, 1, 1, 1);
    PrintText("H I", 1, 320, 420, 20);
    End2D();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    const int textY = 420 * kSize / 480;
    EXPECT_GT(Brightness(280 * kSize / 640, textY), 600);
    EXPECT_GT(Brightness(360 * kSize / 640, textY), 600);
    EXPECT_EQ(Brightness(320 * kSize / 640, textY), 0);

    const auto lit = Pixel(model[0], model[1]);
    EXPECT_GT(lit[0], 100);
    EXPECT_EQ(lit[0], lit[2]); // white material under a grey light

    const auto red = Pixel(billboard[0], billboard[1]);
    EXPECT_GT(red[0], 200);
    EXPECT_LT(red[1] + red[2], 20);

    EXPECT_EQ(Brightness(2, 2), 0); // and the background stays black
}

TEST_F(TGLFixture, TextureCellsAndColourBlends)
{
    SelectTextureCell(5, 4, 4);
    GLfloat texture[16];
    glGetFloatv(GL_TEXTURE_MATRIX, texture);
    EXPECT_FLOAT_EQ(texture[12], 0.25f + 1.0f / 512);
    EXPECT_FLOAT_EQ(texture[13], -0.25f + 1.0f / 512);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);

    // Between the ends only the outputs change; at an end the GL colour too.
    glColor3f(0.1f, 0.2f, 0.3f);
    double r = 0, g = 0, b = 0;
    LerpColor(50, r, g, 0, 0, 0, 1, 0.5, 0, b);
    EXPECT_DOUBLE_EQ(r, 0.5);
    EXPECT_DOUBLE_EQ(g, 0.25);
    EXPECT_DOUBLE_EQ(b, 0);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0], 0.1f);
    r = 0.2, g = 0.4, b = 0.6;
    LerpColor(100, r, g, r, g, b, 1, 0.5, 0, b);
    EXPECT_EQ(std::vector<double>({r, g, b}), std::vector<double>({1, 0.5, 0}));
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[1], 0.5f);
    r = 0.2, g = 0.4, b = 0.6;
    LerpColor(-5, r, g, r, g, b, 1, 1, 1, b); // the outputs as their own start
    EXPECT_EQ(std::vector<double>({r, g, b}), std::vector<double>({0.2, 0.4, 0.6}));

    AddClampColor(r, g, b, 0.9, 0.5, 0.05, 0.3);
    EXPECT_NEAR(r, 1, 1e-12);
    EXPECT_NEAR(g, 0.8, 1e-12);
    EXPECT_NEAR(b, 0.35, 1e-12);
    AddClampColor(r, g, b, 0.9, 0.5, 0.05, -0.1);
    EXPECT_NEAR(r, 0.8, 1e-12);
    EXPECT_NEAR(g, 0.4, 1e-12);
    EXPECT_NEAR(b, 0, 1e-12);
}
