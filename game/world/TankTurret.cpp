// The gunner of a computer-driven tank or a stationary gun: where the turret
// points and when it fires. Turret targets are always axis angles and a shot
// leaves only when the turret has arrived, so every shot flies along an axis.
#include "Tank.h"

#include "Game.h"
#include "Map.h"
#include "MathHelpers.h"
#include "Player.h"

#include "NumericRules.h"

namespace {

bool Aligned(const TCzolg& tank) { return Round(tank.TurretAngle) == Round(tank.TurretTarget); }

int32_t CellDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return Round32(Distance2D(x1, y1, x2, y2)); }

bool InGrenadeRange(int32_t distance) { return distance >= 4 && distance <= 6; }

} // namespace

void TCzolg::TurretDecision()
{
    if (Map == nullptr)
        return;
    const int32_t cx = CellX();
    const int32_t cy = CellY();

    // Better gunners look along the lines more often.
    int32_t scanOdds = Round32(36 - 1.8 * TechLevel);
    if (scanOdds < 0)
        scanOdds = 0;
    TCzolg* enemy = nullptr;
    if (Random(scanOdds) == 0)
        enemy = FindEnemyInLine(TurretTarget);

    if (Random(60) == 0) {
        const bool targetInLine =
            TargetTank != nullptr && LineClear(cx, cy, TargetTank->CellX(), TargetTank->CellY(), true);
        const bool goalInLine = GoalX >= 0 && LineClear(cx, cy, GoalX, GoalY, true);
        if (!targetInLine && !goalInLine) {
            const int32_t side = Random(4);
            TurretTarget = side * 90;
        }
    }

    if (Aligned(*this) && Reload <= 0) {
        if (TargetTank != nullptr && IsInTurretLine(TargetTank->CellX(), TargetTank->CellY(), TurretAngle) &&
            LineClear(cx, cy, TargetTank->CellX(), TargetTank->CellY(), true)) {
            Idle = 0;
            bool grenade = false;
            if (Grenades > 0 && InGrenadeRange(CellDistance(cx, cy, TargetTank->CellX(), TargetTank->CellY()))) {
                if (Random(10) == 0)
                    grenade = true;
                else if (Gra != nullptr && Gra->Stage != nullptr && Gra->Stage->Boss && Gra->Player != nullptr &&
                         Team != Gra->Player->Team)
                    grenade = true;
            }
            if (grenade)
                ThrowGrenade();
            else
                Fire();
        } else if (GoalX >= 0 && GoalKind == gkAttackBuilding && LineClear(cx, cy, GoalX, GoalY, true) &&
                   enemy == nullptr) {
            AimAt(GoalX, GoalY);
            Idle = 0;
            if (Aligned(*this)) {
                bool grenade = false;
                if (Grenades > 0 && InGrenadeRange(CellDistance(cx, cy, GoalX, GoalY)) && Random(10) == 0)
                    grenade = true;
                if (grenade)
                    ThrowGrenade();
                else
                    Fire();
            }
            const int32_t object = Map->GetObject(GoalX, GoalY);
            if (object != moBarrel && object != moBase && object != moBuilding && object != moCrate)
                ClearGoal();
        } else {
            double angle = 0.0;
            if (FindEnemyInLine(angle) != nullptr) {
                // An enemy in line is only shot at once the scan has turned
                // the turret there; no barrel or wall distracts from it.
                if (Round(TurretTarget) == Round(angle))
                    Fire();
            } else if (FindObjectInLine(moBarrel, angle)) {
                if (Round(TurretAngle) == Round(angle))
                    Fire();
                else
                    TurretTarget = angle;
            } else if (FindWeakWallInLine(angle)) {
                if (Round(TurretAngle) == Round(angle)) {
                    Fire();
                    Idle = 0;
                } else {
                    TurretTarget = angle;
                }
            }
        }
    }

    // A hit from a friendly shot made the shooter the target; friends are no
    // targets.
    if (TargetTank != nullptr && TargetTank->Team == Team) {
        TargetTank = nullptr;
        if (HasPath && TargetItem == nullptr)
            HasPath = false;
    }
}

void TCzolg::AimAt(int32_t x, int32_t y)
{
    const int32_t cx = CellX();
    const int32_t cy = CellY();
    if (cx < x)
        TurretTarget = 90;
    else if (cx > x)
        TurretTarget = 270;
    else if (cy > y)
        TurretTarget = 0;
    else if (cy < y)
        TurretTarget = 180;
}

bool TCzolg::IsInTurretLine(int32_t x, int32_t y, double angle) const
{
    const int64_t a = Round(angle);
    const int32_t cx = CellX();
    const int32_t cy = CellY();
    return (a == 90 && cy == y && cx < x) || (a == 270 && cy == y && cx > x) || (a == 0 && cx == x && cy > y) ||
           (a == 180 && cx == x && cy < y);
}
