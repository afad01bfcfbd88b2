// Flight and impact of balls, beams and grenades.
#include "Projectile.h"

#include "Game.h"
#include "Map.h"
#include "MathHelpers.h"
#include "Particle.h"
#include "Player.h"
#include "SoundEffects.h"
#include "Tank.h"
#include "NumericRules.h"

#include <cmath>
#include <numbers>

namespace {

// Motion below this is noise from sin/cos of an axis angle; it must not
// produce a sub-step that grazes the neighbouring row or column.
constexpr double kNegligibleMotion = 0.000001;

// Half the width of a tank as a target.
constexpr double kTankHalfSize = 0.4;

// Whether the step from P by S sweeps over, or starts within, the target
// span around C on one axis.
bool AxisMeets(double p, double s, double c)
{
    if (s < 0 && p + s <= c + kTankHalfSize && c + kTankHalfSize <= p)
        return true;
    if (s > 0 && p <= c - kTankHalfSize && c - kTankHalfSize <= p + s)
        return true;
    return c - kTankHalfSize <= p && p <= c + kTankHalfSize;
}

// One sub-step on one axis: at most a whole cell, the rest stays in Remaining.
double TakeStep(double& remaining)
{
    if (std::fabs(remaining) > 1) {
        const double step = remaining > 0 ? 1.0 : -1.0;
        remaining -= step;
        return step;
    }
    const double step = remaining;
    remaining = 0;
    return step;
}

} // namespace

TPocisk::TPocisk(Tmapa* map, double x, double y, double heading, double speed, int32_t damage, int32_t blastRadius,
                 double size, int32_t kind, bool explosive, TCzolg* owner)
    : TElementNaMapie(x, y), Map(map), StartX(x), StartY(y), Heading(heading), Speed(speed), Damage(damage),
      BlastRadius(blastRadius), Size(size), Kind(kind), Explosive(explosive), Owner(owner)
{
    if (Kind == prGrenade) {
        Fuse = 90;
        VZ = 0.05 + 0.07 * RandomReal();
    }
    Spin = 360.0 * RandomReal();
    ByPlayer = owner != nullptr && Gra != nullptr && Gra->Player && owner == Gra->Player->Tank;
}

void TPocisk::Update()
{
    if (State > 0) {
        ++State;
        if (State > 2)
            Remove = true;
        return;
    }

    if (Kind == prGrenade) {
        Speed *= 0.95;
        if (Fuse > 0) {
            --Fuse;
            if (Fuse <= 0)
                Detonate();
        }
        const double ground = Map->GroundHeight(CellX(), CellY());
        VZ -= 0.01;
        if (Z <= ground) {
            if (std::fabs(VZ) > 0.05)
                PlaySample(sndGrenade, true, 0, X, 0, Y);
            VZ = std::fabs(VZ * 0.5);
            if (VZ < 0.03)
                VZ = 0;
            Z = ground + VZ;
        }
        Spin += Speed * 500;
    }

    Z += VZ;

    const double radians = Heading * std::numbers::pi / 180.0;
    double dx = std::sin(radians) * Speed;
    double dy = -std::cos(radians) * Speed;
    if (std::fabs(dx) < kNegligibleMotion)
        dx = 0;
    if (std::fabs(dy) < kNegligibleMotion)
        dy = 0;

    // Sub-steps of at most one cell per axis, so that even the beam meets
    // every wall and tank on its way.
    double rx = dx;
    double ry = dy;
    while (State == 0 && (rx != 0 || ry != 0)) {
        const double sx = TakeStep(rx);
        const double sy = TakeStep(ry);
        const int32_t nx = FloorOf(X + sx);
        const int32_t ny = FloorOf(Y + sy);

        const bool hit = HitTank(sx, sy);
        const bool blocked = !Map->IsPassable(nx, ny, true, false, false, true);
        if (!hit && !blocked) {
            X += sx;
            Y += sy;
            continue;
        }

        // A fast projectile stops on the face of what it struck instead of
        // somewhere inside the cell before it.
        if (std::fabs(dx) > 1) {
            if (sx > 0)
                X = static_cast<double>(Trunc(X + 1));
            else if (sx < 0)
                X = static_cast<double>(Trunc(X));
        }
        if (std::fabs(dy) > 1) {
            if (sy > 0)
                Y = static_cast<double>(Trunc(Y + 1));
            else if (sy < 0)
                Y = static_cast<double>(Trunc(Y));
        }

        if (Kind == prGrenade) {
            Heading = FloatMod(Heading + 180, 360);
            continue;
        }

        if (Map->GetObject(nx, ny) == moBarrel)
            Map->Explode(nx, ny, 1, ByPlayer, Z);
        const int32_t object = Map->GetObject(nx, ny);
        if (object == moBuilding || object == moCrate || Map->GetHitPoints(nx, ny) <= 10)
            Map->DamageCell(nx, ny, Damage, ByPlayer);
        const bool spark =
            hit || (Map->GetKind(nx, ny) == ckWall && Map->GetHitPoints(nx, ny) == kIndestructible);
        HitSparks(spark);
        if (Explosive) {
            X += sx;
            Y += sy;
            Detonate();
        } else {
            EndFlight();
        }
    }
}

void TPocisk::Detonate()
{
    Map->Explode(CellX(), CellY(), BlastRadius, ByPlayer, Z);
    EndFlight();
}

void TPocisk::EndFlight()
{
    if (State == 0)
        State = Kind == prBeam ? 1 : 2;
}

bool TPocisk::HitTank(double sx, double sy)
{
    if (Gra == nullptr)
        return false;
    for (int32_t i = 0; i < Gra->Tanks.Count(); ++i) {
        TCzolg* tank = Gra->Tanks[i];
        if (tank == Owner || tank->DeathTimer != 0)
            continue;
        if (!AxisMeets(X, sx, tank->X) || !AxisMeets(Y, sy, tank->Y))
            continue;
        if (Kind == prGrenade) {
            // Thrown back; the heading turns with the bounce of the sub-step.
            X -= 2 * sx;
            Y -= 2 * sy;
        } else {
            tank->Damage(Damage, ByPlayer, false);
        }
        if (tank->TargetTank == nullptr && tank->TargetItem == nullptr)
            tank->TargetTank = Owner;
        return true;
    }
    return false;
}

void TPocisk::HitSparks(bool spark)
{
    if (Kind != prBall)
        return;
    const int32_t pieces = static_cast<int32_t>(Round(Size * 100)) + 1;
    const int32_t kind = spark ? pkSpark : pkDebris;
    const double sizeFactor = spark ? 2.0 : 1.0;
    for (int32_t i = 0; i < pieces; ++i) {
        const double vx = (RandomReal() - 0.5) * 0.2;
        const double vy = (RandomReal() - 0.5) * 0.2;
        const double vz = (RandomReal() - 0.5) * 0.2;
        const double size = RandomReal() * 0.8 * Size * sizeFactor + 0.5 * Size;
        const double gray = RandomReal() * 0.4 + 0.2;
        AddParticle(kind, X, Y, Z, vx, vy, vz, size, 1.0, gray);
    }
    const int32_t slot = sndRicochet1 + Random(2);
    const int32_t frequency = 18000 + Random(5000);
    PlaySample(slot, true, frequency, X, 0, Y);
}
