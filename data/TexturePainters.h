// The painters of the game's textures, one per picture; each returns the
// finished picture, which the caller writes to its TGA file.
#pragma once

#include "Image.h"

namespace tex {

img::Image PaintFont();

img::Image PaintSmoke();
img::Image PaintFire();
img::Image PaintSpark();
img::Image PaintTracer();
img::Image PaintClouds();

img::Image PaintTankShadow();
img::Image PaintRoundShadow();
img::Image PaintSmallShadow();

img::Image PaintFloor();
img::Image PaintWallSide(bool damaged);
img::Image PaintWallTop(bool damaged);
img::Image PaintHardWallSide();
img::Image PaintHardWallTop();
img::Image PaintGrating();
img::Image PaintTrackMarks();
img::Image PaintCrate();
img::Image PaintPlank();

img::Image PaintTank(int model);
img::Image PaintTower();
img::Image PaintBase();
img::Image PaintBuilding();
img::Image PaintBarrelAtlas();

img::Image PaintItemAtlas();
img::Image PaintHudPanel();
img::Image PaintLogo();
img::Image PaintStatBar();

}  // namespace tex
