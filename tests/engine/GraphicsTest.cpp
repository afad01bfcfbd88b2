// Textures, display lists and the drawing helpers in a real GL context (a
// hidden window; run under xvfb-run), on small fixture files.
#include "Display.h"
#include "GameWindow.h"
#include "Globals.h"
#include "MainForm.h"
#include "DrawingHelpers.h"
#include "Models.h"
#include "SdlPlatform.h"
#include "Textures.h"
#include "NumericRules.h"
#include "support/GLPixels.h"
#include "support/RecordingMessageBoxes.h"
#include "support/TempFolder.h"
#include "support/TestWindow.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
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
        // The state the display setup leaves before textures and models.
        ASSERT_NO_FATAL_FAILURE(OpenTestWindow(window, kSize, kSize));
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

    static int Brightness(int x, int y)
    {
        const auto p = ReadPixel(x, y);
        return p[0] + p[1] + p[2];
    }
};

// The game's files read ahead as the program reads them during its loading
// step, or each read by its loader when it reaches it.
struct TGameReadAhead {
    explicit TGameReadAhead(bool on)
    {
        if (on)
            Files.emplace();
    }
    std::optional<TLoadingReadAhead> Files;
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
    for (const bool readAhead : {false, true}) {
        SCOPED_TRACE(readAhead ? "read ahead" : "read in turn");
        boxes.Boxes.clear();
        const TGameReadAhead files(readAhead);
        EXPECT_THROW(LoadModels(), EHalt);
        ASSERT_EQ(boxes.Boxes.size(), 1u);
        EXPECT_EQ(boxes.Boxes[0].Text, "Nie wczytano obiektu! Data\\wieza.obj");
    }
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
    const auto model = ProjectToWindow(0, 0.5, 0.5);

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
    const auto billboard = ProjectToWindow(-1.0, 0.5, 0);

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

    const auto lit = ReadPixel(model[0], model[1]);
    EXPECT_GT(lit[0], 100);
    EXPECT_EQ(lit[0], lit[2]); // white material under a grey light

    const auto red = ReadPixel(billboard[0], billboard[1]);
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

namespace {

// One vertex as GL hands it to the rasteriser: window position, colour and
// texture coordinates (as sent, before the texture matrix).
struct TFedVertex {
    float X, Y, Z, R, G, B, A, S, T;
};
using TFedPolygon = std::vector<TFedVertex>;

// The polygons `draw` produces, read back through GL's feedback mode.
std::vector<TFedPolygon> Feedback(const std::function<void()>& draw)
{
    constexpr int kFloatsPerVertex = 3 + 4 + 4;
    std::vector<GLfloat> buffer(1 << 20);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint used = glRenderMode(GL_RENDER);
    EXPECT_GE(used, 0) << "feedback buffer too small";
    std::vector<TFedPolygon> polygons;
    auto vertex = [&](GLint at) {
        const GLfloat* v = &buffer[at];
        return TFedVertex{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]};
    };
    for (GLint i = 0; i < used;) {
        const GLint token = static_cast<GLint>(buffer[i]);
        if (token == GL_POLYGON_TOKEN) {
            const GLint count = static_cast<GLint>(buffer[i + 1]);
            TFedPolygon polygon;
            for (GLint k = 0; k < count; ++k)
                polygon.push_back(vertex(i + 2 + k * kFloatsPerVertex));
            polygons.push_back(polygon);
            i += 2 + count * kFloatsPerVertex;
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            i += 1 + 2 * kFloatsPerVertex;
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            i += 2;
        } else {
            i += 1 + kFloatsPerVertex; // points and pixel operations
        }
    }
    return polygons;
}

std::vector<TFedVertex> VerticesOf(const std::vector<TFedPolygon>& polygons)
{
    std::vector<TFedVertex> all;
    for (const TFedPolygon& p : polygons)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A model file whose every group is one triangle, drawn from both sides,
// with the texture coordinate s = Id * 100 + the group's position in the
// file: what a list sends tells which file and which groups it drew.
std::string MarkedObj(int id, const std::vector<std::string>& groups)
{
    std::ostringstream s;
    s << "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    for (size_t k = 0; k < groups.size(); ++k)
        s << "vt " << id * 100 + int(k) << " 0\n";
    for (size_t k = 0; k < groups.size(); ++k) {
        const size_t t = k + 1;
        s << "g " << groups[k] << "\nf 1/" << t << " 2/" << t << " 3/" << t << "\nf 1/" << t << " 3/" << t
          << " 2/" << t << "\n";
    }
    return s.str();
}

// The marks of the triangles a list sends, in order.
std::vector<int> MarksDrawn(GLuint list)
{
    std::vector<int> marks;
    for (const TFedPolygon& p : Feedback([list] { glCallList(list); }))
        marks.push_back(static_cast<int>(std::lround(p[0].S)));
    return marks;
}

// Every group name the tank lists use, in one order for every tank file.
const std::vector<std::string> kTankGroups = {
    "kola1_01 - Default",      "kola2_01 - Default",      "kadlub_01 - Default",   "gasienica1_01 - Default",
    "gasienica0_01 - Default", "kabina_01 - Default",     "lufa_01 - Default",     "kola02_01 - Default",
    "antena_01 - Default",     "beczka_01 - Default",     "beczka01_01 - Default", "kabinaobro_01 - Default",
    "lufa01_01 - Default",     "cyl04_01 - Default",      "cyl03_01 - Default",    "cyl02_01 - Default",
    "cyl01_01 - Default",
};

int TankMark(int model, const std::string& group)
{
    const auto at = std::find(kTankGroups.begin(), kTankGroups.end(), group);
    EXPECT_NE(at, kTankGroups.end()) << group;
    return model * 100 + static_cast<int>(at - kTankGroups.begin());
}

} // namespace

// The texture slots as the game's data expects them: each slot holds its own
// file and samples it as its kind says.
TEST_F(TGLFixture, EveryTextureSlotHoldsItsFileAndKind)
{
    const struct {
        const char* File;
        int Kind;
    } slots[kTextureSlotCount] = {
        {"font.tga", 1},     {"dym1.tga", 0},     {"wyb2.tga", 0},        {"cien1.tga", 0},
        {"czolg1.tga", 0},   {"podloga1.tga", 0}, {"sciana1.tga", 0},     {"sciana2.tga", 0},
        {"czolg2.tga", 0},   {"czolg3.tga", 0},   {"wieza.tga", 0},       {"czolg4.tga", 0},
        {"baza.tga", 0},     {"swiatlo.tga", 0},  {"beczka.tga", 0},      {"cien2.tga", 0},
        {"krata.tga", 0},    {"obiekt.tga", 0},   {"paczki.tga", 0},      {"slady.tga", 0},
        {"cien3.tga", 0},    {"sciana1z.tga", 0}, {"sciana2z.tga", 0},    {"logo1.tga", 0},
        {"menu.tga", 0},     {"paczka.tga", 0},   {"deska.tga", 0},       {"scianaa1.tga", 0},
        {"scianaa2.tga", 0}, {"pociskswist.tga", 1}, {"chmury.tga", 0},   {"pasek1.tga", 0},
    };
    // Each file one pixel of a colour of its own.
    const auto colourOf = [](int i) { return TBytes{uint8_t(4 + 8 * i), uint8_t(251 - 8 * i), 77}; };
    for (int i = 0; i < kTextureSlotCount; ++i)
        WriteFile(std::string("Data/") + slots[i].File, Tga24(1, 1, colourOf(i)));
    for (const bool readAhead : {false, true}) {
    SCOPED_TRACE(readAhead ? "read ahead" : "read in turn");
    const TGameReadAhead files(readAhead);
    int steps = 0;
    OnLoadingProgress = [&steps] { ++steps; };

    LoadTextures();

    EXPECT_EQ(steps, kTextureSlotCount);
    for (int slot = 0; slot < kTextureSlotCount; ++slot) {
        SCOPED_TRACE(slots[slot].File);
        glBindTexture(GL_TEXTURE_2D, Textures[slot]);
        TBytes texel(3, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texel.data());
        EXPECT_EQ(texel, colourOf(slot));
        GLint minFilter = 0, magFilter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
        EXPECT_EQ(minFilter, slots[slot].Kind == 0 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        EXPECT_EQ(magFilter, GL_LINEAR);
    }
    }
}

// A file read ahead that cannot be used is reported when loading reaches
// it, and only the first such file in slot order: the gauge has moved for
// every slot before it and for none after.
TEST_F(TGLFixture, AFileReadAheadIsReportedInItsTurn)
{
    for (int slot = 0; slot < kTextureSlotCount; ++slot)
        WriteFile(std::string("Data/") + TextureFiles[slot].FileName, Tga24(1, 1, White(1)));
    std::filesystem::remove(std::string("Data/") + TextureFiles[5].FileName);
    WriteFile(std::string("Data/") + TextureFiles[9].FileName, {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 8, 0, 0});
    int steps = 0;
    OnLoadingProgress = [&steps] { ++steps; };

    const TGameReadAhead files(true);
    EXPECT_THROW(LoadTextures(), EHalt);
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Text, std::string("Could not open texture file! Data\\") + TextureFiles[5].FileName);
    EXPECT_EQ(steps, 5);
}

// Each model file with its texture slot, each object list drawing its own
// model with that texture, and each tank list the named groups of its tank
// model, in order.
TEST_F(TGLFixture, ModelTableAndListsDrawTheirFilesGroupsAndTextures)
{
    const struct {
        const char* File;
        int Slot;
    } models[kModelCount] = {
        {"cz1.obj", 4},   {"cz2.obj", 8},     {"cz3.obj", 9},    {"cz4.obj", 11},    {"cz5.obj", 11},
        {"wieza.obj", 10}, {"baza.obj", 12},  {"beczka.obj", 14}, {"mina.obj", 14},  {"odlamek.obj", 6},
        {"wsk.obj", 14},  {"obiekt.obj", 17}, {"paczka.obj", 18}, {"gran.obj", 14},
    };
    for (int i = 0; i < kModelCount; ++i)
        std::ofstream(std::string("Data/") + models[i].File)
            << MarkedObj(i, i < kTankModelCount ? kTankGroups : std::vector<std::string>{"part"});
    LoadModels();
    ASSERT_EQ(Models.size(), size_t(kModelCount));
    for (int i = 0; i < kModelCount; ++i) {
        SCOPED_TRACE(models[i].File);
        ASSERT_NE(Models[i].Model, nullptr);
        ASSERT_FALSE(Models[i].Model->TexCoords.empty());
        EXPECT_EQ(Models[i].Model->TexCoords[0][0], i * 100.0f); // its own file
        EXPECT_EQ(Models[i].Texture, models[i].Slot);
    }

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-2, 2, -2, 2, -2, 2);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    const struct {
        const char* Name;
        GLuint List;
        int Model;
    } objectLists[] = {
        {"tower", TowerList, 5},       {"base", BaseList, 6},          {"drum", DrumList, 7},
        {"mine", MineList, 8},         {"debris", DebrisList, 9},      {"marker", MarkerList, 10},
        {"building", BuildingList, 11}, {"crate", CrateList, 12},      {"grenade", GrenadeList, 13},
    };
    for (const auto& l : objectLists) {
        SCOPED_TRACE(l.Name);
        DisableTexturing();
        glBindTexture(GL_TEXTURE_2D, 0);
        EXPECT_EQ(MarksDrawn(l.List), std::vector<int>{l.Model * 100});
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(GLuint(bound), Textures[models[l.Model].Slot]);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    }

    using TNames = std::vector<std::string>;
    const struct {
        TNames Hull, Tracks, Turret, Barrel, Barrel2;
    } tanks[kTankModelCount] = {
        {{"kola1_01 - Default", "kola2_01 - Default", "kadlub_01 - Default"},
         {"gasienica1_01 - Default", "gasienica0_01 - Default"},
         {"kabina_01 - Default"},
         {"lufa_01 - Default"},
         {}},
        {{"kola02_01 - Default", "kola1_01 - Default", "kadlub_01 - Default"},
         {"gasienica0_01 - Default", "gasienica1_01 - Default"},
         {"kabina_01 - Default", "antena_01 - Default"},
         {"lufa_01 - Default"},
         {}},
        {{"kola02_01 - Default", "kola1_01 - Default", "beczka_01 - Default", "kadlub_01 - Default"},
         {"gasienica0_01 - Default", "gasienica1_01 - Default"},
         {"kabina_01 - Default", "antena_01 - Default"},
         {"lufa_01 - Default"},
         {}},
        {{"kola02_01 - Default", "kola1_01 - Default", "beczka01_01 - Default", "beczka_01 - Default",
          "kadlub_01 - Default"},
         {"gasienica0_01 - Default", "gasienica1_01 - Default"},
         {"kabina_01 - Default", "antena_01 - Default", "kabinaobro_01 - Default"},
         {"lufa01_01 - Default"},
         {"lufa_01 - Default"}},
        {{"cyl04_01 - Default", "cyl03_01 - Default", "cyl02_01 - Default", "cyl01_01 - Default",
          "beczka01_01 - Default", "kadlub_01 - Default"},
         {},
         {},
         {},
         {}},
    };
    for (int m = 0; m < kTankModelCount; ++m) {
        const std::pair<const char*, std::pair<GLuint, const TNames*>> lists[] = {
            {"hull", {HullList[m], &tanks[m].Hull}},       {"tracks", {TracksList[m], &tanks[m].Tracks}},
            {"turret", {TurretList[m], &tanks[m].Turret}}, {"barrel", {BarrelList[m], &tanks[m].Barrel}},
            {"barrel 2", {Barrel2List[m], &tanks[m].Barrel2}},
        };
        for (const auto& [part, list] : lists) {
            SCOPED_TRACE(std::string("tank model ") + std::to_string(m) + ", " + part);
            // Only the gun model with two barrels has a second-barrel list.
            if (std::string(part) == "barrel 2" && m < 3) {
                EXPECT_EQ(list.first, 0u);
                continue;
            }
            std::vector<int> expected;
            for (const std::string& group : *list.second)
                expected.push_back(TankMark(m, group));
            EXPECT_EQ(MarksDrawn(list.first), expected);
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The overlay mode leaves the state its drawing needs, and End2D gives back
// exactly what it lists: the rest stays until the next frame's setup.
TEST_F(TGLFixture, OverlayModeStateAndWhatEnd2DGivesBack)
{
    WriteFile("Data/font.tga", Tga24(2, 2, White(4)));
    LoadTexture(0, "font.tga", 1);
    SetupFrame();
    BindTexture(5);
    glDisable(GL_BLEND);
    glDisable(GL_COLOR_MATERIAL);
    glNormal3f(1, 0, 0);

    Begin2D(640, 480);
    const struct {
        const char* Name;
        GLenum Cap;
        bool In2D, AfterEnd;
    } caps[] = {
        {"depth test", GL_DEPTH_TEST, false, true},  {"lighting", GL_LIGHTING, false, true},
        {"blending", GL_BLEND, true, false},         {"fog", GL_FOG, false, false},
        {"colour material", GL_COLOR_MATERIAL, true, true}, {"texturing", GL_TEXTURE_2D, false, false},
    };
    for (const auto& c : caps)
        EXPECT_EQ(bool(glIsEnabled(c.Cap)), c.In2D) << c.Name << " in 2D";
    GLboolean depthWrites = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_FALSE(depthWrites);
    GLint blendSource = 0, blendDestination = 0, bound = 0, minFilter = 0;
    glGetIntegerv(GL_BLEND_SRC, &blendSource);
    glGetIntegerv(GL_BLEND_DST, &blendDestination);
    EXPECT_EQ(blendSource, GL_SRC_ALPHA);
    EXPECT_EQ(blendDestination, GL_ONE_MINUS_SRC_ALPHA);
    // The font's slot is left bound with mipmapped minification.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), Textures[0]);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_LINEAR);
    GLfloat normal[3], diffuse[4], specular[4], shininess = 1;
    glGetFloatv(GL_CURRENT_NORMAL, normal);
    EXPECT_EQ(std::vector<GLfloat>(normal, normal + 3), (std::vector<GLfloat>{0, 0, 1}));
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
    EXPECT_EQ(diffuse[0] + diffuse[1] + diffuse[2] + diffuse[3] + specular[0] + specular[3] + shininess, 0.0f);
    // The 640 x 480 screen with its origin at the bottom left.
    EXPECT_EQ(ProjectToWindow(0, 0, 0), (std::array<int, 2>{0, 0}));
    EXPECT_EQ(ProjectToWindow(320, 240, 0), (std::array<int, 2>{kSize / 2, kSize / 2}));

    End2D();
    for (const auto& c : caps)
        EXPECT_EQ(bool(glIsEnabled(c.Cap)), c.AfterEnd) << c.Name << " after End2D";
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_TRUE(depthWrites);
    EXPECT_EQ(ProjectToWindow(320, 240, 0), (std::array<int, 2>{kSize / 2, kSize / 2})); // still orthographic
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Both rectangles of a panel take the texture up to one texel short of its
// far edges, each in its own colour, the inner one Border inside.
TEST_F(TGLFixture, FramedRectStopsOneTexelShortOfTheFarEdges)
{
    Begin2D(640, 480);
    const std::vector<TFedPolygon> polygons = Feedback(
        [] { DrawFramedRect(32, 256, 100, 50, 300, 250, 10, 1, 0, 0, 1, 0, 0, 1, 0.5); });
    const float u = 1 - 1.0f / 32, v = 1 - 1.0f / 256;
    std::set<std::string> corners;
    for (const TFedVertex& p : VerticesOf(polygons)) {
        const float x = p.X * 640 / kSize, y = p.Y * 480 / kSize;
        const bool outer = p.R > 0.5f;
        const float left = outer ? 100 : 110, right = outer ? 300 : 290;
        const float bottom = outer ? 50 : 60, top = outer ? 250 : 240;
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        EXPECT_EQ(p.A, outer ? 1.0f : 0.5f);
        ASSERT_TRUE(std::abs(x - left) < 0.01f || std::abs(x - right) < 0.01f);
        ASSERT_TRUE(std::abs(y - bottom) < 0.01f || std::abs(y - top) < 0.01f);
        const bool atRight = std::abs(x - right) < 0.01f, atTop = std::abs(y - top) < 0.01f;
        EXPECT_FLOAT_EQ(p.S, atRight ? u : 0.0f);
        EXPECT_FLOAT_EQ(p.T, atTop ? v : 0.0f);
        corners.insert(std::string(outer ? "outer" : "inner") + (atRight ? " right" : " left") +
                       (atTop ? " top" : " bottom"));
    }
    EXPECT_EQ(corners.size(), 8u);
    End2D();
}

// A rectangle of alpha 0 is left out only where it could change no pixel:
// blended by its alpha, unlit, writing no depth.
TEST_F(TGLFixture, AFramedRectangleOfAlphaZeroIsLeftOutOnlyWhereItChangesNothing)
{
    const struct {
        const char* State;
        bool Blend;
        GLenum Destination;
        bool DepthWrites, Lighting;
        size_t Sent;
    } cases[] = {
        {"the overlay's blending", true, GL_ONE_MINUS_SRC_ALPHA, false, false, 1},
        {"additive blending", true, GL_ONE, false, false, 1},
        {"blending off", false, GL_ONE_MINUS_SRC_ALPHA, false, false, 2},
        {"blending that keeps none of the pixel", true, GL_ZERO, false, false, 2},
        {"depth written", true, GL_ONE_MINUS_SRC_ALPHA, true, false, 2},
        {"lit", true, GL_ONE_MINUS_SRC_ALPHA, false, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.State);
        Begin2D(640, 480);
        if (!c.Blend)
            glDisable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, c.Destination);
        if (c.DepthWrites) {
            glEnable(GL_DEPTH_TEST);
            glDepthMask(GL_TRUE);
        }
        if (c.Lighting)
            glEnable(GL_LIGHTING);
        const size_t sent =
            Feedback([] { DrawFramedRect(32, 32, 100, 50, 300, 250, 10, 1, 1, 1, 0.5, 0, 0, 0, 0); }).size();
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        End2D();
        // A quad goes to feedback as two triangles.
        EXPECT_EQ(sent, 2 * c.Sent);
    }
}

// The billboard's texture turns about its centre the way glRotate turns:
// counter-clockwise in texture space for a positive angle.
TEST_F(TGLFixture, BillboardTextureTurnsByTheAngle)
{
    // 2 x 2 texels: red, green along the bottom row, blue, white above.
    WriteFile("Data/quarters.tga", Tga24(2, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}));
    LoadTexture(1, "quarters.tga", 1);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    const GLfloat right[3] = {1, 0, 0}, up[3] = {0, 1, 0};
    using TRgb = std::array<uint8_t, 3>;
    const TRgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
    const struct {
        double Angle;
        TRgb BottomLeft, BottomRight, TopLeft, TopRight;
    } cases[] = {
        {0, red, green, blue, white},
        {90, green, white, red, blue},
        {180, white, blue, green, red},
        {-90, blue, red, white, green},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Angle);
        glClear(GL_COLOR_BUFFER_BIT);
        BindTexture(1);
        glColor4f(1, 1, 1, 1);
        DrawBillboard(right, 0, 0, 0, 1, up, c.Angle);
        DisableTexturing();
        // Filtering blends a little of the neighbouring texels in.
        const auto near = [](const TRgb& p, const TRgb& expected) {
            for (int i = 0; i < 3; ++i)
                if (std::abs(p[i] - expected[i]) > 8)
                    return false;
            return true;
        };
        EXPECT_PRED2(near, ReadPixel(kSize / 4, kSize / 4), c.BottomLeft);
        EXPECT_PRED2(near, ReadPixel(3 * kSize / 4, kSize / 4), c.BottomRight);
        EXPECT_PRED2(near, ReadPixel(kSize / 4, 3 * kSize / 4), c.TopLeft);
        EXPECT_PRED2(near, ReadPixel(3 * kSize / 4, 3 * kSize / 4), c.TopRight);
    }
}

TEST_F(TGLFixture, SpotLightState)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(10, 0, 0);
    glDisable(GL_LIGHT1);
    SetupSpotLight(GL_LIGHT1, 1, 2, 3, 0, 0, -2, 0.5, 0.6, 0.7);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
    const auto light = [](GLenum name, int count) {
        GLfloat v[4] = {};
        glGetLightfv(GL_LIGHT1, name, v);
        return std::vector<GLfloat>(v, v + count);
    };
    // Positional, moved by the modelview matrix in force.
    EXPECT_EQ(light(GL_POSITION, 4), (std::vector<GLfloat>{11, 2, 3, 1}));
    EXPECT_EQ(light(GL_SPOT_DIRECTION, 3), (std::vector<GLfloat>{0, 0, -1}));
    EXPECT_EQ(light(GL_SPOT_CUTOFF, 1), std::vector<GLfloat>{80});
    EXPECT_EQ(light(GL_SPOT_EXPONENT, 1), std::vector<GLfloat>{25});
    EXPECT_EQ(light(GL_CONSTANT_ATTENUATION, 1), std::vector<GLfloat>{0});
    EXPECT_EQ(light(GL_LINEAR_ATTENUATION, 1), std::vector<GLfloat>{0});
    EXPECT_EQ(light(GL_QUADRATIC_ATTENUATION, 1), std::vector<GLfloat>{0.003f});
    for (const GLenum colour : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR})
        EXPECT_EQ(light(colour, 4), (std::vector<GLfloat>{0.5f, 0.6f, 0.7f, 1})) << colour;

    SetupSpotLight(GL_LIGHT1, 1, 2, 3, 0, 0, 0, 1, 1, 1);
    EXPECT_EQ(light(GL_SPOT_DIRECTION, 3), (std::vector<GLfloat>{0, 0, 0}));
}

TEST_F(TGLFixture, SphereMapAndPlainBindingsOfASlot)
{
    const auto genMode = [](GLenum coord) {
        GLint mode = 0;
        glGetTexGeniv(coord, GL_TEXTURE_GEN_MODE, &mode);
        return mode;
    };
    const auto bound = [] {
        GLint name = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
        return GLuint(name);
    };
    BindSphereMap(30);
    EXPECT_EQ(bound(), Textures[30]);
    EXPECT_EQ(genMode(GL_S), GL_SPHERE_MAP);
    EXPECT_EQ(genMode(GL_T), GL_SPHERE_MAP);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_S) && glIsEnabled(GL_TEXTURE_GEN_T) && glIsEnabled(GL_TEXTURE_2D));

    // A plain binding makes generation object-linear and leaves it on.
    BindTexture(5);
    EXPECT_EQ(bound(), Textures[5]);
    EXPECT_EQ(genMode(GL_S), GL_OBJECT_LINEAR);
    EXPECT_EQ(genMode(GL_T), GL_OBJECT_LINEAR);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_S) && glIsEnabled(GL_TEXTURE_GEN_T) && glIsEnabled(GL_TEXTURE_2D));

    DisableTexturing();
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S) || glIsEnabled(GL_TEXTURE_GEN_T) || glIsEnabled(GL_TEXTURE_2D));
}

// The beam's texture stops at 0.98 both ways; the ground plane's texture
// coordinates are its world x and z, and it reaches 10 further in z.
TEST_F(TGLFixture, BeamAndGroundPlaneExtents)
{
    WriteModelFiles();
    LoadModels();
    glDisable(GL_CULL_FACE);
    DisableTexturing();
    const auto range = [](const std::vector<TFedVertex>& vertices, float TFedVertex::*field) {
        std::pair<float, float> r{1e9f, -1e9f};
        for (const TFedVertex& v : vertices)
            r = {std::min(r.first, v.*field), std::max(r.second, v.*field)};
        return r;
    };

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-40, 40, -40, 40, -40, 40);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(30, 0, 1, 0);
    const std::vector<TFedPolygon> beam = Feedback([] { glCallList(BeamList); });
    EXPECT_EQ(beam.size(), 8u); // four sides, no top or bottom
    const std::vector<TFedVertex> beamVertices = VerticesOf(beam);
    EXPECT_EQ(range(beamVertices, &TFedVertex::S), std::make_pair(0.0f, 0.98f));
    EXPECT_EQ(range(beamVertices, &TFedVertex::T), std::make_pair(0.0f, 0.98f));
    const auto height = range(beamVertices, &TFedVertex::Y);
    EXPECT_NEAR(height.first, kSize / 2.0, 0.01); // y = 0 ..
    EXPECT_NEAR(height.second, kSize * 70 / 80.0, 0.01); // .. 30

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-260, 260, -260, 260, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(90, 1, 0, 0); // seen from above
    const std::vector<TFedVertex> ground = VerticesOf(Feedback([] { glCallList(GroundPlaneList); }));
    EXPECT_EQ(range(ground, &TFedVertex::S), std::make_pair(-200.0f, 200.0f));
    EXPECT_EQ(range(ground, &TFedVertex::T), std::make_pair(-200.0f, 210.0f));
    // World x runs right on the screen, world z down.
    const auto x = range(ground, &TFedVertex::X), z = range(ground, &TFedVertex::Y);
    const float scale = 520.0f / kSize;
    EXPECT_NEAR(x.first * scale - 260, -200, 0.01);
    EXPECT_NEAR(x.second * scale - 260, 200, 0.01);
    EXPECT_NEAR(260 - z.second * scale, -200, 0.01);
    EXPECT_NEAR(260 - z.first * scale, 210, 0.01);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A font atlas whose 8 x 16 cells of 8 x 8 texels each have a colour of
// their own: red 8 + 16 * column, green 8 + 16 * row, blue 200. Cell rows
// count from the top of the picture, which is the last row stored in the file.
void LoadCellColouredFont()
{
    TBytes atlas;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 64; ++x) {
            const int column = x / 8, row = 15 - y / 8;
            atlas.insert(atlas.end(), {uint8_t(8 + 16 * column), uint8_t(8 + 16 * row), 200});
        }
    WriteFile("Data/font.tga", Tga24(64, 128, atlas));
    LoadTexture(0, "font.tga", 1);
}

// The glyph cell whose colour the pixel shows, or -1 outside every glyph.
int GlyphCellAt(const std::array<uint8_t, 3>& p)
{
    return p[2] == 200 ? (p[1] - 8) / 16 * 8 + (p[0] - 8) / 16 : -1;
}

// Each character is drawn from its own cell of the font atlas: every cell
// here has a colour of its own, which the glyph's centre shows.
TEST_F(TGLFixture, CharactersDrawTheirOwnGlyphCells)
{
    LoadCellColouredFont();

    const std::pair<char, int> cases[] = {
        {'<', 74}, {'>', 75}, {'A', 10}, {'q', 26}, {'Z', 35}, {'0', 0}, {'"', 73}, {'|', 76},
        {char(0xB9), 41}, {char(130), 78},
    };
    std::string text;
    for (const auto& c : cases)
        text += c.first;
    SetupFrame();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Begin2D(640, 480);
    glColor4f(1, 1, 1, 1);
    constexpr double kLeft = 40, kY = 240, kGlyphSize = 30;
    PrintText(text, 0, kLeft, kY, kGlyphSize);
    End2D();

    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(std::string("character ") + std::to_string(uint8_t(cases[i].first)));
        const double x = kLeft + 2 * kGlyphSize * double(i);
        const auto p = ReadPixel(int(x * kSize / 640), int(kY * kSize / 480));
        EXPECT_EQ(p[2], 200) << "not inside a glyph";
        EXPECT_EQ(GlyphCellAt(p), cases[i].second);
    }
}

// A text draws as its glyphs drawn one by one, each switching texturing off
// after itself: texture generation that the caller left on reaches the
// first glyph only, and nothing of texturing stays on afterwards.
TEST_F(TGLFixture, TextDrawsAsItsGlyphsOneByOne)
{
    LoadCellColouredFont();
    SetupFrame();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Begin2D(640, 480);
    glColor4f(1, 1, 1, 1);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    constexpr double kLeft = 100, kY = 240, kGlyphSize = 40;
    PrintText("ABC", 0, kLeft, kY, kGlyphSize);
    for (const GLenum cap : {GL_TEXTURE_2D, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T})
        EXPECT_FALSE(glIsEnabled(cap)) << cap;
    End2D();

    auto cellAt = [&](int i) {
        return GlyphCellAt(ReadPixel(int((kLeft + 2 * kGlyphSize * i) * kSize / 640), int(kY * kSize / 480)));
    };
    EXPECT_NE(cellAt(0), 10) << "the first glyph ignored the generated coordinates";
    EXPECT_EQ(cellAt(1), 11);
    EXPECT_EQ(cellAt(2), 12);
}
