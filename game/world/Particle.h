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

// The only way particles are made: appended to the running game's list.
void AddParticle(int32_t kind, double x, double y, double z, double vx, double vy, double vz, double size,
                 double alpha, double gray);

// Draws every particle of the running game (drawing library).
void DrawParticles();
