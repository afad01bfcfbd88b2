// Life of flames, smoke, fireballs, sparks and flying pieces.
#include "Particle.h"

#include "NumericRules.h"
#include "Game.h"
#include "Map.h"
#include "SoundEffects.h"

#include <algorithm>
#include <cmath>
#include <memory>

// Particles enter the game's list here, up to kMaxParticles, and each then ages through its own
// Update: bounce, move, then the fading, drag and gravity of its kind. Flames and smoke end when
// they have faded or shrunk away, solid pieces when they come to rest. Burning debris calls back
// into AddParticle from its Update and leaves a trail of fire. Without a game or a map the call
// does nothing and takes no random draws.
void AddParticle(int32_t kind, double x, double y, double z, double vx, double vy, double vz, double size,
                 double alpha, double gray)
{
    if (Gra == nullptr || !Gra->Map)
        return;
    if (Gra->Particles.Count() >= kMaxParticles) {
        // Made and dropped: the random sequence stays the one of a kept
        // particle within this tick.
        TParticle dropped(Gra->Map.get(), x, y, z, vx, vy, vz, size, kind, alpha, gray);
        return;
    }
    Gra->Particles.Add(std::make_unique<TParticle>(Gra->Map.get(), x, y, z, vx, vy, vz, size, kind, alpha, gray));
}

// Stores half of the given size, so a caller passing 0.4 gets a Size of 0.2.
TParticle::TParticle(Tmapa* map, double x, double y, double z, double vx, double vy, double vz, double size,
                     int32_t kind, double alpha, double gray)
    : TElementNaMapie(x, y), Map(map), Size(size / 2), Alpha(alpha), Kind(kind), VX(vx), VY(vy), Z(z), VZ(vz)
{
    Spin1 = 360.0 * RandomReal();
    Spin2 = 360.0 * RandomReal();
    switch (Kind) {
    case pkFire:
    case pkFireball:
    case pkSpark:
        R = 1.0 - 0.1 * RandomReal();
        G = 0.8 - 0.1 * RandomReal();
        B = 0.6 - 0.1 * RandomReal();
        Texture = Kind == pkSpark ? 13 : 2;
        break;
    case pkSmoke:
        R = G = B = gray + 0.1 * RandomReal();
        Texture = 1;
        break;
    case pkDebris:
    case pkBurningDebris:
    case pkChips:
        R = G = B = gray + 0.1 * RandomReal();
        break;
    case pkRubble:
        R = G = B = gray + 0.1 * RandomReal();
        // Rubble starts level, but only after both spins were drawn, so it takes as many draws as
        // the other solid pieces.
        Spin1 = 0;
        Spin2 = 0;
        break;
    default:
        break;
    }
}

// Only marks the particle. The next Update sets Remove, so nothing is freed while its own Update
// is still running.
void TParticle::Kill()
{
    if (Dying == 0)
        Dying = 1;
}

void TParticle::Update()
{
    if (Dying != 0) {
        Remove = true;
        return;
    }

    // Walls and the ground stop only pieces that are low enough to meet them.
    if (Z <= 1.0) {
        // Each axis is tested alone, so a piece that grazes a wall loses only the blocked part of
        // its motion: VX 0.1 becomes -0.05 and VY stays.
        if (Map->GetKind(Trunc32(X + VX), CellY()) == ckWall)
            VX = -VX / 2;
        if (Map->GetKind(CellX(), Trunc32(Y + VY)) == ckWall)
            VY = -VY / 2;
        if (Map->GroundHeight(CellX(), CellY()) > Z) {
            // fabs makes the bounce point upwards even if the piece is already rising. The sound
            // limits below see the halved speed, so 0.08 means an impact above 0.16.
            VZ = std::fabs(VZ * 0.5);
            // Bigger pieces sound lower: Size 0.1 gives 24500, Size 0.2 gives 24000.
            const int32_t frequency = Round32(25000 - 5000 * Size);
            switch (Kind) {
            case pkDebris:
                if (VZ > 0.08 && Random(4) == 0)
                    PlaySample(sndDebris, true, frequency, X, 0, Y);
                break;
            case pkBurningDebris:
                if (VZ > 0.05)
                    PlaySample(sndDebris, true, frequency, X, 0, Y);
                break;
            case pkRubble:
                if (VZ > 0.04) {
                    const int32_t grateFrequency = 27000 - Random(10000);
                    PlaySample(sndGrate, true, grateFrequency, X, 0, Y);
                }
                break;
            case pkChips:
                if (VZ > 0.08 && Random(4) == 0)
                    PlaySample(sndPlank, true, frequency, X, 0, Y);
                break;
            default:
                break;
            }
        }
    }

    X += VX;
    Y += VY;
    Z += VZ;

    // Read again after the move, as the piece may now be over another cell.
    const double ground = Map->GroundHeight(CellX(), CellY());
    const auto restTest = [&] {
        if (Z <= ground + 0.015 && std::fabs(VZ) <= 0.01 && std::fabs(VX) < 0.01 && std::fabs(VY) < 0.01)
            Kill();
    };

    switch (Kind) {
    case pkFire:
        // Blue fades fastest and red slowest, each down to its own floor, so the flame shifts
        // towards red as it ages.
        B = std::max(B - 0.03 * RandomReal(), 0.0);
        G = std::max(G - 0.015 * RandomReal(), 0.1);
        R = std::max(R - 0.007 * RandomReal(), 0.5);
        Alpha -= 0.02 * RandomReal();
        Spin1 += 10 * RandomReal();
        Size -= 0.002 * RandomReal();
        VX *= 0.95;
        VY *= 0.95;
        VZ += 0.0015 * RandomReal();
        break;
    case pkSmoke: {
        // One draw serves all three channels, so smoke stays grey while it darkens.
        const double fade = 0.005 * RandomReal();
        B = std::max(B - fade, 0.0);
        G = std::max(G - fade, 0.0);
        R = std::max(R - fade, 0.0);
        Alpha -= 0.03 * RandomReal();
        Spin1 += RandomReal();
        Size += 0.002 * RandomReal();
        VX *= 0.95;
        VY *= 0.95;
        VZ *= 0.99;
        break;
    }
    case pkFireball:
        B = std::max(B - 0.04 * RandomReal(), 0.0);
        G = std::max(G - 0.025 * RandomReal(), 0.1);
        R = std::max(R - 0.01 * RandomReal(), 0.3);
        Alpha -= 0.02 * RandomReal();
        Spin1 += RandomReal();
        Size += 0.002 * RandomReal();
        VX *= 0.95;
        VY *= 0.95;
        VZ *= 0.95;
        break;
    case pkDebris:
    case pkSpark:
    case pkBurningDebris:
        Spin1 += (600 - 1000 * Size) * (VX + std::fabs(VY) + std::fabs(VZ));
        VX *= 0.95 + 0.03 * RandomReal();
        VY *= 0.95 + 0.03 * RandomReal();
        // No gravity on the ground; otherwise a lying piece would keep gaining downward speed and
        // fail the limit on VZ in restTest.
        if (Z > ground + 0.001)
            VZ -= Kind == pkBurningDebris ? 0.005 : 0.008;
        if (Kind == pkSpark)
            Alpha -= 0.05 * RandomReal();
        restTest();
        if (Kind == pkBurningDebris) {
            const double vx = (RandomReal() - 0.5) * 0.02;
            const double vy = (RandomReal() - 0.5) * 0.02;
            const double vz = 0.002 + 0.001 * RandomReal();
            const double size = Size + 0.1 * RandomReal();
            const double alpha = 0.8 - 0.2 * RandomReal();
            // Appends to the list that holds this particle. The list stores pointers, so this
            // object stays in place even if the list grows.
            AddParticle(pkFire, X, Y, Z, vx, vy, vz, size, alpha, 1.0);
        }
        break;
    case pkRubble:
        Spin1 -= 150 * VX;
        Spin2 -= 150 * VY;
        VX *= 0.96 + 0.03 * RandomReal();
        VY *= 0.96 + 0.03 * RandomReal();
        if (Z > ground + 0.001)
            VZ -= 0.006;
        restTest();
        // Fallen into a pit: it lies flat.
        if (ground > Z)
            Spin1 = 0;
        break;
    case pkChips:
        Spin1 += 300 * std::fabs(VZ) - 500 * VX;
        Spin2 += 300 * std::fabs(VZ) - 500 * VY;
        VX *= 0.95 + 0.03 * RandomReal();
        VY *= 0.95 + 0.03 * RandomReal();
        if (Z > ground + 0.001)
            VZ -= 0.008;
        restTest();
        break;
    default:
        break;
    }

    // Ends flames, fireballs, smoke and sparks. Debris, rubble and chips lose neither Alpha nor
    // Size and depend on restTest.
    if (Alpha <= 0 || Size <= 0)
        Kill();
}
