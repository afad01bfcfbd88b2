/*
 * Turns a few built-in shapes and the model files into GL display lists, so that drawing later is
 * only a call by list id. The primitives are compiled first, then the files fill the shared Models
 * table, and the tank and object lists are recorded from its groups, so the table must be full
 * before those steps. One walk over a group's corners serves both the drawing and the corner
 * export, which keeps their handling of missing indices the same. Tank parts are picked by group
 * name, while the other models go into their lists whole.
 */
#include "Models.h"

#include "Display.h"
#include "LoadingPrefetch.h"
#include "Textures.h"

#include <GL/glu.h>

#include <functional>
#include <initializer_list>
#include <optional>

// The position in this table is the model number: 0 to 4 are the tanks paired with TankParts, and
// CompileObjectLists picks the others by number. Inserting an entry in the middle would shift the
// ones behind it.
const TModelFile ModelFiles[kModelCount] = {
    {"Data\\cz1.obj", 4},      {"Data\\cz2.obj", 8},     {"Data\\cz3.obj", 9},     {"Data\\cz4.obj", 11},
    {"Data\\cz5.obj", 11},     {"Data\\wieza.obj", 10},  {"Data\\baza.obj", 12},   {"Data\\beczka.obj", 14},
    {"Data\\mina.obj", 14},    {"Data\\odlamek.obj", 6}, {"Data\\wsk.obj", 14},    {"Data\\obiekt.obj", 17},
    {"Data\\paczka.obj", 18},  {"Data\\gran.obj", 14},
};

std::vector<TModelEntry> Models;

GLuint BoxList = 0, OpenBoxList = 0, GroundQuadList = 0, DoubleQuadList = 0, SphereList = 0, BeamList = 0,
       GroundPlaneList = 0;
GLuint SideFaceLists[4] = {};
GLuint TowerList = 0, BaseList = 0, DrumList = 0, MineList = 0, DebrisList = 0, MarkerList = 0, BuildingList = 0,
       CrateList = 0, GrenadeList = 0;
GLuint HullList[kTankModelCount] = {}, TracksList[kTankModelCount] = {}, TurretList[kTankModelCount] = {},
       BarrelList[kTankModelCount] = {}, Barrel2List[kTankModelCount] = {};

// Names are matched without regard to ASCII case, and a name the file does not contain is skipped
// silently, so a misspelt one shows only as a missing part.
const TTankParts TankParts[kTankModelCount] = {
    {{"kola1_01 - Default", "kola2_01 - Default", "kadlub_01 - Default"},
     {"gasienica1_01 - Default", "gasienica0_01 - Default"},
     {"kabina_01 - Default"},
     {"lufa_01 - Default"},
     {},
     false},
    {{"kola02_01 - Default", "kola1_01 - Default", "kadlub_01 - Default"},
     {"gasienica0_01 - Default", "gasienica1_01 - Default"},
     {"kabina_01 - Default", "antena_01 - Default"},
     {"lufa_01 - Default"},
     {},
     false},
    {{"kola02_01 - Default", "kola1_01 - Default", "beczka_01 - Default", "kadlub_01 - Default"},
     {"gasienica0_01 - Default", "gasienica1_01 - Default"},
     {"kabina_01 - Default", "antena_01 - Default"},
     {"lufa_01 - Default"},
     {},
     false},
    {{"kola02_01 - Default", "kola1_01 - Default", "beczka01_01 - Default", "beczka_01 - Default",
      "kadlub_01 - Default"},
     {"gasienica0_01 - Default", "gasienica1_01 - Default"},
     {"kabina_01 - Default", "antena_01 - Default", "kabinaobro_01 - Default"},
     {"lufa01_01 - Default"},
     {"lufa_01 - Default"},
     true},
    // The flying kind: no tracks, and no weapon uses it as gun model.
    {{"cyl04_01 - Default", "cyl03_01 - Default", "cyl02_01 - Default", "cyl01_01 - Default",
      "beczka01_01 - Default", "kadlub_01 - Default"},
     {},
     {},
     {},
     {},
     true},
};

// Must hold every index exactly once: an index left out would leave its entry in Models without a
// model. The read-ahead queues its files from this same array, so they become ready in the order
// LoadModelFiles asks for them.
const int ModelLoadOrder[kModelCount] = {0, 1, 2, 5, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13};

namespace {

GLuint Compile(const std::function<void()>& content)
{
    // GL_COMPILE records the calls without drawing. The content runs once, right here, so what it
    // captures by reference need only live through this call. GL does not nest list definitions,
    // so the content must not compile a list itself.
    const GLuint id = glGenLists(1);
    glNewList(id, GL_COMPILE);
    content();
    glEndList();
    return id;
}

// A list whose content is moved by a transform keeps the caller's matrix.
GLuint CompilePushed(const std::function<void()>& content)
{
    return Compile([&] {
        glPushMatrix();
        content();
        glPopMatrix();
    });
}

void UnitBox(bool top, bool bottom, bool minusX, bool plusX, bool plusZ, bool minusZ)
{
    // The flags change places on the way: DrawBox takes the sizes and texture repeats between its
    // minusX and plusX. The box spans -0.5 to 0.5 in x and z, and 0 to 1 in y.
    DrawBox(top, bottom, minusX, 1, 1, 1, 1, 1, plusX, plusZ, minusZ);
}

void UnitTop() { UnitBox(true, false, false, false, false, false); }

bool Valid(int32_t index, size_t size) { return index >= 0 && static_cast<size_t>(index) < size; }

// The corners of a group's faces as GL takes them: a corner without a valid
// normal or texture index keeps the previous one current; one without a
// valid vertex sends none.
template <typename OnTexCoord, typename OnNormal, typename OnVertex>
void ForEachCorner(const TOBJModel& model, const TOBJGroup& group, OnTexCoord onTexCoord, OnNormal onNormal,
                   OnVertex onVertex)
{
    for (const TOBJFace& face : group.Faces)
        for (int k = 0; k < 3; ++k) {
            if (Valid(face.TexIdx[k], model.TexCoords.size()))
                onTexCoord(model.TexCoords[static_cast<size_t>(face.TexIdx[k])]);
            if (Valid(face.NormIdx[k], model.Normals.size()))
                onNormal(model.Normals[static_cast<size_t>(face.NormIdx[k])]);
            // The vertex goes last because sending it makes GL take the current texture coordinate
            // and normal with it. A skipped vertex makes the following corners of the group move
            // up, so later triangles are put together across faces.
            if (Valid(face.VertIdx[k], model.Vertices.size()))
                onVertex(model.Vertices[static_cast<size_t>(face.VertIdx[k])]);
        }
}

void EmitGroup(const TOBJModel& model, const TOBJGroup& group)
{
    glBegin(GL_TRIANGLES);
    ForEachCorner(
        model, group, [](const auto& t) { glTexCoord2fv(t.data()); }, [](const auto& n) { glNormal3fv(n.data()); },
        [](const auto& v) { glVertex3fv(v.data()); });
    glEnd();
}

void CullBackFaces()
{
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
}

void CompilePrimitiveLists()
{
    BoxList = Compile([] { UnitBox(true, true, true, true, true, true); });
    OpenBoxList = Compile([] { UnitBox(false, true, true, true, true, true); });
    // The top face lies at y = 1, so the move down by 1 puts it on the ground.
    GroundQuadList = CompilePushed([] {
        glTranslatef(0, -1, 0);
        UnitTop();
    });
    // These four are walls facing inward: the box's +x face stands at x = 0.5, and moved by -1 it
    // stands at x = -0.5, still facing +x. The others do the same for +x, +z and -z in turn.
    SideFaceLists[0] = CompilePushed([] {
        glTranslatef(-1, 0, 0);
        UnitBox(false, false, false, true, false, false);
    });
    SideFaceLists[1] = CompilePushed([] {
        glTranslatef(1, 0, 0);
        UnitBox(false, false, true, false, false, false);
    });
    SideFaceLists[2] = CompilePushed([] {
        glTranslatef(0, 0, 1);
        UnitBox(false, false, false, false, false, true);
    });
    SideFaceLists[3] = CompilePushed([] {
        glTranslatef(0, 0, -1);
        UnitBox(false, false, false, false, true, false);
    });
    DoubleQuadList = CompilePushed([] {
        glTranslatef(0, -1, 0);
        UnitTop();
        // The moves add up to y = +1, and the half turn about x then brings the face from y = 1
        // down to y = 0, facing down. The quad thus shows from both sides even with back-face
        // culling on.
        glTranslatef(0, 2, 0);
        glRotatef(180, 1, 0, 0);
        UnitTop();
    });
    SphereList = Compile([] { gluSphere(Quadric, 0.5, 8, 8); });
}

void LoadModelFiles()
{
    // Clearing first drops the models of an earlier load; resizing alone would keep them.
    Models.clear();
    Models.resize(kModelCount);
    // The order decides which missing file is reported first.
    for (const int i : ModelLoadOrder) {
        const char* fileName = ModelFiles[i].FileName;
        std::optional<TModelRead> ahead;
        // A file is handed over only once, and nothing comes back for one not in the list or
        // already taken. The branch below then reads it on this thread.
        if (LoadingPrefetch)
            ahead = LoadingPrefetch->TakeModel(fileName);
        bool read = false;
        if (ahead) {
            Models[i].Model = std::move(ahead->Model);
            read = ahead->Ok;
        } else {
            Models[i].Model = std::make_unique<TOBJModel>();
            read = Models[i].Model->ReadFile(fileName, kModelScale);
        }
        // Both ways of reading meet here, so a bad file that was read ahead is reported only when
        // its turn in the order comes.
        if (!read)
            ReportUnreadableModel(fileName);
        Models[i].Texture = ModelFiles[i].Texture;
    }
}

GLuint CompileTankList(const TModelEntry& entry, const TGroupNames& groups)
{
    return CompilePushed([&] {
        // A half turn about y and a lift of 0.5: a vertex at (1, 0, 2) lands at (-1, 0.5, -2). No
        // texture is bound here, so the caller's stays in use.
        glRotatef(180, 0, 1, 0);
        glTranslatef(0, 0.5f, 0);
        for (const char* name : groups)
            DrawModelGroupByName(name, entry);
    });
}

void CompileTankLists()
{
    for (int m = 0; m < kTankModelCount; ++m) {
        const TModelEntry& entry = Models[m];
        const TTankParts& parts = TankParts[m];
        HullList[m] = CompileTankList(entry, parts.Hull);
        TracksList[m] = CompileTankList(entry, parts.Tracks);
        TurretList[m] = CompileTankList(entry, parts.Turret);
        BarrelList[m] = CompileTankList(entry, parts.Barrel);
        // The id 0 stands for no list, and GL ignores a call to it. Model 4 sets the flag but
        // names no groups, so it gets a real id whose list draws nothing.
        Barrel2List[m] = parts.HasBarrel2 ? CompileTankList(entry, parts.Barrel2) : 0;
    }
}

GLuint CompileModelList(int model, bool raised, bool turned = false)
{
    const TModelEntry& entry = Models[model];
    // Turned has an effect only together with raised. Without a transform there is no matrix to
    // restore, so the plain list does without the push.
    if (!raised)
        return Compile([&] { DrawModelEntry(entry); });
    return CompilePushed([&] {
        if (turned)
            glRotatef(180, 0, 1, 0);
        glTranslatef(0, 0.5f, 0);
        DrawModelEntry(entry);
    });
}

void CompileGroundPlane()
{
    GroundPlaneList = Compile([] {
        constexpr float kTile = kGroundPlaneTile;
        glNormal3f(0, 1, 0);
        // Both ends are included, and this differs by direction: 41 rows of tiles reach from z =
        // -200 to 210, while 41 corner pairs bound 40 tiles from x = -200 to 200.
        for (int i = kGroundPlaneFirst; i <= kGroundPlaneLast; ++i) {
            glBegin(GL_TRIANGLE_STRIP);
            for (int j = kGroundPlaneFirst; j <= kGroundPlaneLast; ++j) {
                // The corner with the smaller z comes first in each pair, which makes the strip's
                // triangles face up.
                glTexCoord2f(kTile * j, kTile * i);
                glVertex3f(kTile * j, 0, kTile * i);
                glTexCoord2f(kTile * j, kTile * i + kTile);
                glVertex3f(kTile * j, 0, kTile * i + kTile);
            }
            glEnd();
        }
    });
}

void CompileObjectLists()
{
    TowerList = CompileModelList(5, true, true);
    BaseList = CompileModelList(6, true);
    DrumList = CompileModelList(7, true);
    MineList = CompileModelList(8, true);
    DebrisList = CompileModelList(kDebrisModel, false);
    MarkerList = CompileModelList(10, false);
    BuildingList = CompileModelList(11, false);
    CrateList = CompileModelList(12, false);
    GrenadeList = CompileModelList(13, false);
    BeamList = Compile([] { DrawBox(false, false, true, 1, 30, 1, 0.98, 0.98, true, true, true); });
    CompileGroundPlane();
}

} // namespace

std::vector<TModelCorner> ModelCorners(const TOBJModel& model)
{
    std::vector<TModelCorner> corners;
    // Declared outside the loop over groups, because GL's current normal and texture coordinate
    // also carry over from one group to the next.
    TModelCorner current{{0, 0}, {0, 0, 1}, {0, 0, 0}};
    for (const TOBJGroup& group : model.Groups) {
        const size_t first = corners.size();
        ForEachCorner(
            model, group, [&](const auto& t) { current.TexCoord = {t[0], t[1]}; },
            [&](const auto& n) { current.Normal = {n[0], n[1], n[2]}; },
            [&](const auto& v) {
                current.Vertex = {v[0], v[1], v[2]};
                corners.push_back(current);
            });
        // Integer division cuts the group to whole triangles: 7 corners give 7 / 3 * 3 = 6. GL
        // drops the same remainder at glEnd, so leftovers never join the next group's corners.
        corners.resize(first + (corners.size() - first) / 3 * 3);
    }
    return corners;
}

void LoadModels()
{
    // The quadric's settings shape what gluSphere emits, so they must be made before SphereList is
    // compiled.
    gluQuadricTexture(Quadric, GL_TRUE);
    gluQuadricNormals(Quadric, GLU_SMOOTH);
    CompilePrimitiveLists();
    LoadModelFiles();
    CompileTankLists();
    CompileObjectLists();
}

void DrawModelEntry(const TModelEntry& entry)
{
    BindTexture(entry.Texture);
    // The filters belong to the texture bound at the moment, so they must follow the bind. The
    // minifying filter reads mipmaps; a texture without a full set of them would draw as if
    // texturing were off.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    CullBackFaces();
    if (!entry.Model)
        return;
    for (const TOBJGroup& group : entry.Model->Groups)
        EmitGroup(*entry.Model, group);
}

int FindModelGroup(const std::string& name, const TModelEntry& entry)
{
    if (!entry.Model)
        return -1;
    // Only a to z are changed, whatever the locale; other bytes must match exactly.
    auto upper = [](std::string s) {
        for (char& c : s)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        return s;
    };
    const std::string wanted = upper(name);
    const std::vector<TOBJGroup>& groups = entry.Model->Groups;
    for (size_t i = 0; i < groups.size(); ++i)
        if (upper(groups[i].Name) == wanted)
            return static_cast<int>(i);
    return -1;
}

void DrawModelGroup(const TModelEntry& entry, int groupIndex)
{
    CullBackFaces();
    // A group index out of range draws nothing, but culling has been switched on by then.
    if (entry.Model && Valid(groupIndex, entry.Model->Groups.size()))
        EmitGroup(*entry.Model, entry.Model->Groups[groupIndex]);
}

void DrawModelGroupByName(const std::string& name, const TModelEntry& entry)
{
    const int index = FindModelGroup(name, entry);
    if (index >= 0)
        DrawModelGroup(entry, index);
}

void DrawBox(bool top, bool bottom, bool minusX, double sizeX, double height, double sizeZ, double repeatU,
             double repeatV, bool plusX, bool plusZ, bool minusZ)
{
    const GLfloat hx = static_cast<GLfloat>(sizeX / 2), hz = static_cast<GLfloat>(sizeZ / 2);
    const GLfloat h = static_cast<GLfloat>(height);
    const GLfloat u = static_cast<GLfloat>(repeatU), v = static_cast<GLfloat>(repeatV);
    // The texture coordinate comes before the vertex, which takes it along.
    auto corner = [](GLfloat s, GLfloat t, GLfloat x, GLfloat y, GLfloat z) {
        glTexCoord2f(s, t);
        glVertex3f(x, y, z);
    };
    glBegin(GL_QUADS);
    // The top and bottom repeat the texture RepeatU times in both directions; RepeatV counts only
    // up the side faces.
    if (top) {
        glNormal3f(0, 1, 0);
        corner(0, u, -hx, h, -hz);
        corner(0, 0, -hx, h, hz);
        corner(u, 0, hx, h, hz);
        corner(u, u, hx, h, -hz);
    }
    if (bottom) {
        glNormal3f(0, -1, 0);
        corner(0, 0, -hx, 0, hz);
        corner(0, u, -hx, 0, -hz);
        corner(u, u, hx, 0, -hz);
        corner(u, 0, hx, 0, hz);
    }
    if (plusZ) {
        glNormal3f(0, 0, 1);
        corner(0, 0, -hx, 0, hz);
        corner(u, 0, hx, 0, hz);
        corner(u, v, hx, h, hz);
        corner(0, v, -hx, h, hz);
    }
    // The texture's s grows with x as on the +z face, so seen from outside it runs right to left.
    // The corners start at +hx to keep the winding counter-clockwise.
    if (minusZ) {
        glNormal3f(0, 0, -1);
        corner(u, 0, hx, 0, -hz);
        corner(0, 0, -hx, 0, -hz);
        corner(0, v, -hx, h, -hz);
        corner(u, v, hx, h, -hz);
    }
    if (minusX) {
        glNormal3f(-1, 0, 0);
        corner(0, 0, -hx, 0, -hz);
        corner(u, 0, -hx, 0, hz);
        corner(u, v, -hx, h, hz);
        corner(0, v, -hx, h, -hz);
    }
    if (plusX) {
        glNormal3f(1, 0, 0);
        corner(0, 0, hx, 0, hz);
        corner(u, 0, hx, 0, -hz);
        corner(u, v, hx, h, -hz);
        corner(0, v, hx, h, hz);
    }
    glEnd();
}
