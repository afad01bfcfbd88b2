// Everything a tank fires: balls, the laser's beam and grenades.
#pragma once

#include "WorldBase.h"

#include <cstdint>

class Tmapa;
class TCzolg;

class TPocisk : public TElementNaMapie {
public:
    Tmapa* Map;
    double StartX;
    double StartY;
    double Heading;
    double Speed;
    int32_t Damage;
    int32_t BlastRadius;
    double Size;
    int32_t Kind;
    bool Explosive;
    int32_t Fuse = 0;
    int32_t State = 0;
    bool Remove = false;
    double Z = 0.5;
    double VZ = 0.0;
    double Spin = 0.0;
    TCzolg* Owner;
    bool ByPlayer = false;

    TPocisk(Tmapa* map, double x, double y, double heading, double speed, int32_t damage, int32_t blastRadius,
            double size, int32_t kind, bool explosive, TCzolg* owner);

    void Update();
    void Detonate();
    void EndFlight();

private:
    bool HitTank(double sx, double sy);
    void HitSparks(bool spark);
};

// Draws every projectile of the running game (drawing library).
void DrawProjectiles();
