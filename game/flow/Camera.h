// The camera of the running game: it follows the player's tank, orbits while
// a panel is open, shakes after explosions, and carries the sound listener.
#pragma once

#include <cstdint>

class Tmapa;

class TWidok {
public:
    double TrackX = 0.0;
    double TrackZ = 0.0;
    int32_t Shake = 0;
    double TargetEye[3] = {0, 0, 0};
    double TargetCentre[3] = {0, 0, 0};
    double TargetUp[3] = {0, 0, 0};
    double Eye[3] = {0, 0, 0};
    double Centre[3] = {0, 0, 0};
    double Up[3] = {0, 0, 0};
    int32_t Smoothing = 0;
    double TargetDistance = 0.0;
    double Distance = 0.0;

    // Back to the overview every stage starts from: the camera then glides
    // down from high above the map centre.
    void Reset();
};

// Client size of the window's last frame as the camera knows it. The scene
// drawing records it every frame: the game logic never touches the window.
extern int32_t CameraScreenWidth;
extern int32_t CameraScreenHeight;

// A wall of at least 1.5 stands in the row south of the cell, straight or
// diagonally: it would hide a tank on the cell from the following camera.
bool WallBehindCell(const Tmapa& map, int32_t x, int32_t y);

// The sound listener at the camera's current eye, in map coordinates.
void UpdateSoundListener(const TWidok& view, const Tmapa& map);
