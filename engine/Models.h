// The game's meshes: the 14 model files and every display list, compiled once
// at start-up. Drawing code sets transforms, colours and materials and calls
// a list; the object-model lists bind their own texture, the primitive and
// tank lists bind none. Calling an object-model or tank list leaves back-face
// culling on.
#pragma once

#include "OBJ.h"

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TModelEntry {
    std::unique_ptr<TOBJModel> Model;
    uint8_t Texture = 0; // the slot the whole-model lists bind
};

constexpr int kModelCount = 14;
constexpr int kTankModelCount = 5;
// The debris piece, drawn through DebrisList.
constexpr int kDebrisModel = 9;

struct TModelFile {
    const char* FileName;
    uint8_t Texture;
};
// Model files by index, each loaded at scale 0.5.
constexpr double kModelScale = 0.5;
extern const TModelFile ModelFiles[kModelCount];
// The order LoadModels reads them in, which decides the file reported when
// more than one cannot be read.
extern const int ModelLoadOrder[kModelCount];

// The named groups of a tank model file that make up each of its lists.
using TGroupNames = std::vector<const char*>;
struct TTankParts {
    TGroupNames Hull, Tracks, Turret, Barrel, Barrel2;
    bool HasBarrel2;
};
extern const TTankParts TankParts[kTankModelCount];

// Filled by LoadModels (14 entries).
extern std::vector<TModelEntry> Models;

// GroundPlaneList's layout: square tiles kGroundPlaneTile units across, one
// strip of them per row from kGroundPlaneFirst to kGroundPlaneLast, each
// strip with corners from kGroundPlaneFirst to kGroundPlaneLast across; the
// texture repeats once per unit.
constexpr int kGroundPlaneTile = 10;
constexpr int kGroundPlaneFirst = -20, kGroundPlaneLast = 20;

// List ids; 0 is no list (calling it draws nothing).
extern GLuint BoxList, OpenBoxList, GroundQuadList, DoubleQuadList, SphereList, BeamList, GroundPlaneList;
extern GLuint SideFaceLists[4];
extern GLuint TowerList, BaseList, DrumList, MineList, DebrisList, MarkerList, BuildingList, CrateList,
    GrenadeList;
// By tank model: the tank kind's model picks hull and tracks, the weapon's
// model picks turret and barrels. Barrel2List exists for model 3 only.
extern GLuint HullList[kTankModelCount], TracksList[kTankModelCount], TurretList[kTankModelCount],
    BarrelList[kTankModelCount], Barrel2List[kTankModelCount];

// One corner of a model's triangles as its list sends it.
struct TModelCorner {
    std::array<float, 2> TexCoord;
    std::array<float, 3> Normal;
    std::array<float, 3> Vertex;
};
// The corners of the model's whole triangles, group by group in the order of
// its list. A corner without a valid normal or texture coordinate takes the
// one before it in the model (at the start: normal (0, 0, 1), texture (0, 0)),
// one without a valid vertex is left out, and so is what a group's corners
// leave over beyond its last whole triangle.
std::vector<TModelCorner> ModelCorners(const TOBJModel& model);

// Loads the models and compiles every list. Needs the GL context, the
// quadric and the textures; a model file that cannot be read ends the program.
void LoadModels();

// Every group of the entry's model with the entry's texture, culling on.
void DrawModelEntry(const TModelEntry& entry);

// Index of the first group whose name matches Name in ASCII letter case
// insensitively, or -1.
int FindModelGroup(const std::string& name, const TModelEntry& entry);

// One group, culling on, no texture or material change.
void DrawModelGroup(const TModelEntry& entry, int groupIndex);

// The first group of that name; nothing when there is none.
void DrawModelGroupByName(const std::string& name, const TModelEntry& entry);

// The enabled faces of a SizeX x Height x SizeZ box standing on y = 0,
// centred on the x and z axes, in immediate mode; faces wind
// counter-clockwise seen from outside.
void DrawBox(bool top, bool bottom, bool minusX, double sizeX, double height, double sizeZ, double repeatU,
             double repeatV, bool plusX, bool plusZ, bool minusZ);
