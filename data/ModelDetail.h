// How finely the models are built. The game's data set is built with
// GameDetail(); other settings build the same models with more or fewer
// sides to their round parts, so that their pictures can be compared.
#pragma once

#include "Mesh.h"

#include <string>

namespace models {

struct ModelDetail
{
    // End caps as fans round their centre rather than the fewest triangles.
    bool centreCaps;
    // Whether to build the faces that no camera of the game can see: those
    // inside other parts, and under objects that stand on the floor those
    // facing straight down (every camera looks down on the map).
    bool hiddenFaces;
    // Sides of the round parts, by part.
    int wheelSides;  // the tanks' road wheels
    int sandbagSlices, sandbagStacks;  // the tower's sandbags
    int postSides, lampSlices, lampStacks;  // the base's beacon posts
    int barrelSides;                        // the explosive barrel
};

// The detail of the models the game ships.
ModelDetail GameDetail();

// Builds the model written to the named file of the data set ("cz1.obj",
// "wieza.obj", ...) with the given detail. Returns false for an unknown name.
bool BuildModel(const std::string& fileName, mesh::Mesh& m, const ModelDetail& detail);

}  // namespace models
