/*
 * Holds the weapon, tank and tech-level tables and turns a level plus a table row into playing
 * values. Lookups by index share one guarded read, which TankStats and WeaponDamage also go
 * through. Other helpers convert between grid steps and headings. The tables are constant, so the
 * functions need no call order.
 */
#include "WorldBase.h"

#include "NumericRules.h"

#include <algorithm>
#include <limits>

const std::array<TBron, kWeaponCount> Weapons = {{
    {20, 0, 0.1, 0.15, 20, prBall, false, 0, 2, 1, 0.0, 0, 0, "BALL"},
    {10, 0, 0.05, 0.6, 8, prBall, false, 3, 1, 2, 0.1, 1, 10000, "DOUBLE GUN"},
    {9, 0, 0.2, 0.1, 30, prBall, true, 1, 4, 1, 0.0, 0, 50000, "BIG BALL"},
    {2, 0, 0.03, 50.0, 2, prBeam, false, 2, 0, 1, 0.0, 3, 75000, "LASER"},
}};

// Kept outside Weapons, so no weapon index can select it through WeaponRow.
const TBron GrenadeWeapon = {1, 1, 0.2, 0.25, 50, prGrenade, true, 0, 0, 0, 0.0, 0, 0, ""};

const std::array<TTankKind, kTankKindCount> TankKinds = {{
    {1.0, 1.0, 1.0, 1.2, 0, 0.24, 0.27, 0, "NORMAL"},
    {0.9, 1.1, 1.2, 1.1, 1, 0.24, 0.34, 10000, "STRONGER"},
    {0.8, 1.5, 1.5, 1.3, 2, 0.26, 0.35, 25000, "HEAVY"},
    {1.4, 0.8, 0.8, 1.0, 3, 0.21, 0.36, 50000, "FAST"},
    {1.2, 0.7, 1.0, 0.95, 4, 0.24, 0.35, 100000, "FLYING"},
}};

const std::array<int32_t, kTankKindCount> TankModelTextures = {4, 8, 9, 11, 11};

// Indexed by level: 0 to 6 cost nothing, 7 costs 4000 and 17 costs 100000.
const std::array<int32_t, kTechLevelMax + 1> TechLevelCosts = {
    0, 0, 0, 0, 0, 0, 0, 4000, 8000, 12000, 20000, 25000, 32000, 45000, 60000, 70000, 80000, 100000};

int32_t TElementNaMapie::CellX() const { return FloorOf(X); }

int32_t TElementNaMapie::CellY() const { return FloorOf(Y); }

namespace {

template <typename Table>
const typename Table::value_type& Row(const Table& table, int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= table.size())
        return table[0];
    return table[static_cast<size_t>(index)];
}

} // namespace

const TBron& WeaponRow(int32_t weapon) { return Row(Weapons, weapon); }

const TTankKind& TankKindRow(int32_t kind) { return Row(TankKinds, kind); }

int32_t TankModelTexture(int32_t model) { return Row(TankModelTextures, model); }

int32_t TechLevelCost(int32_t level) { return Row(TechLevelCosts, level); }

int32_t AngleFromStep(int32_t dx, int32_t dy)
{
    if (dx > 0 && dy == 0)
        return 90;
    if (dx < 0 && dy == 0)
        return 270;
    if (dx == 0 && dy > 0)
        return 180;
    // North, but also the answer for no step and for diagonals.
    return 0;
}

void StepFromAngle(int64_t angle, int32_t& dx, int32_t& dy)
{
    // Cleared first so that an unmatched heading leaves no step. Headings are not wrapped: 360 or
    // -90 moves nothing.
    dx = 0;
    dy = 0;
    switch (angle) {
    case 90:
        dx = 1;
        break;
    case 180:
        dy = 1;
        break;
    case 270:
        dx = -1;
        break;
    case 0:
        dy = -1;
        break;
    default:
        break;
    }
}

int32_t DirectionIndex(double angle)
{
    // Counts quarter turns starting from east: 90 gives 360 / 90 = 4, hence 0; 180 gives 1, 270
    // gives 2 and 0 gives 3.
    return static_cast<int32_t>(Mod(Round((270.0 + angle) / 90.0), 4));
}

void TankStats(int32_t level, int32_t kind, double& speed, double& turnRate, int32_t& strength,
               int32_t& grenades, int32_t& loadCapacity)
{
    const TTankKind& f = TankKindRow(kind);
    // The cap lies beyond the tech levels: even FAST at level 17 reaches only about 0.042.
    speed = (0.0009 * level + 0.015) * f.SpeedFactor;
    if (speed > 0.1)
        speed = 0.1;
    turnRate = (0.15 * level + 2.0) * f.SpeedFactor;
    // The integer parts are taken in 64 bits so that a wild level from a
    // profile cannot overflow before the result saturates.
    const int64_t base = 10 * static_cast<int64_t>(level) + 40;
    strength = Round32(static_cast<double>(base) * f.StrengthFactor);
    grenades = Round32((0.08 * level + 1.0) * f.GrenadeFactor);
    const int64_t square = static_cast<int64_t>(level) * level;
    loadCapacity = Round32((0.01 * static_cast<double>(square) + 0.5) * f.LoadFactor);
    // Low levels can round to nothing: FLYING at level 0 has 0.5 * 0.95 = 0.475, which becomes 0
    // and is raised to 1.
    if (loadCapacity <= 0)
        loadCapacity = 1;
}

void WeaponDamage(int32_t level, int32_t weapon, int32_t& damage, int32_t& firepowerBonus)
{
    const TBron& w = WeaponRow(weapon);
    const double steps = static_cast<double>(static_cast<int64_t>(level) - 6);
    // Level 6 deals the table damage and each level shifts it by an eleventh, so BALL deals 20 at
    // level 6 and 40 at level 17.
    damage = Round32((steps / 11.0 + 1.0) * w.Damage);
    firepowerBonus = w.Explosive ? 15 : 0;
}

std::string LevelPath(const std::string& name)
{
    if (name.empty())
        return std::string();
    return "Levels\\" + name;
}

int32_t SaturatingAdd(int32_t a, int32_t b)
{
    // Widening one operand makes the whole addition 64-bit, where two int32 values cannot
    // overflow; 2147483647 + 1 is then clamped back to 2147483647.
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}
