// Fire, smoke, fireballs and flying pieces.
#pragma once

#include "WorldBase.h"

#include <cstdint>

class Tmapa;

class TParticle : public TElementNaMapie {
public:
    Tmapa* Map;
    double Size = 0.0;
    double Alpha = 0.0;
    int32_t Kind = 0;
    int32_t Dying = 0;
    bool Remove = false;
    double VX = 0.0;
    double VY = 0.0;
    double Z = 0.0;
    double VZ = 0.0;
    double Spin1 = 0.0;
    double Spin2 = 0.0;
    double R = 0.0;
    double G = 0.0;
    double B = 0.0;
    int32_t Texture = 0;

    TParticle(Tmapa* map, double x, double y, double z, double vx, double vy, double vz, double size, int32_t kind,
              double alpha, double gray);

    void Update();
    void Kill();
    void Draw(); // drawing library
};

// The most particles the running game holds at once. A busy moment (a
// building's explosion: 400 fireballs and up to ten burning pieces trailing
// flames; a wreck; wall debris) reaches one to two thousand; a chain of them
// can pile up more, and beyond this the list stops growing.
constexpr int32_t kMaxParticles = 5000;

// The only way particles are made: appended to the running game's list.
// When the list is full the particle is made and dropped at once, so its
// random draws are taken as for a kept one.
void AddParticle(int32_t kind, double x, double y, double z, double vx, double vy, double vz, double size,
                 double alpha, double gray);

// Draws every particle of the running game (drawing library).
void DrawParticles();
