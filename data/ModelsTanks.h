// Builders of the tank models: model 0..3 hold a hull with tracks and a gun,
// model 4 (the flying kind) a hull with hover fans and no gun.
#pragma once

#include "Mesh.h"
#include "ModelDetail.h"

namespace models {

void BuildTank(int model, mesh::Mesh& m, const ModelDetail& detail);

}  // namespace models
