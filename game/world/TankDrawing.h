// Drawing of the tanks: models, shadows, team colours, glows, shields, the
// gold they carry, the player's marker and the health bars.
#pragma once

class TCzolg;

// Sets the texture matrix to a translation that drifts with the frame
// counter, for the glow and shield textures; the matrix mode is left at the
// model-view.
void ScrollTexture(double speed);

// The boxes of gold carried, above the tank at the current origin.
void DrawGoldLoad(const TCzolg* tank);

// Every tank of the running game, in list order.
void DrawTanks();

// The marker over the player's tank and the health bar over every tank.
void DrawTankMarkers();
