// The abyss under the map: the ground plane far below the cells and the
// map's shadow on it.
#pragma once

class Tmapa;

// Draws the abyss plane and the map's shadow. BehindCells tells that the
// cells are already drawn and the abyss lies below all of them: then what
// the cells hide of it is left out.
void DrawAbyss(const Tmapa& map, bool behindCells);
