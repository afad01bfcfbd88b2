// The camera of the running game: it follows the player's tank, orbits while
// a panel is open, shakes after explosions, and carries the sound listener.
#pragma once

#include <cstdint>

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
};
