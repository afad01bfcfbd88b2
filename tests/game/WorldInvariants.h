// What must hold of the world after every tick, whatever the tanks do:
// angles in range and targets on axes, tanks inside the map on their lanes
// and never on a wall, references only to living list members, and occupied
// cells exactly where tanks stand.
#pragma once

#include "Game.h"
#include "Item.h"
#include "Map.h"
#include "ObjectList.h"
#include "Projectile.h"
#include "Tank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

// Compares addresses and does not dereference entry, so it can be asked about a pointer whose
// object may already be freed. Callers check for null first, because null here means "no target"
// or "no owner".
template <typename T>
bool InList(const TObjectList<T>& list, const T* entry)
{
    for (int32_t i = 0; i < list.Count(); ++i)
        if (list[i] == entry)
            return true;
    return false;
}

// The comparison is exact: 90.0000001, -90 and 360 all fail, so a target has to be stored as one
// of these four values, not reached by adding up small turns.
inline bool OnAxis(double angle) { return angle == 0.0 || angle == 90.0 || angle == 180.0 || angle == 270.0; }

// The first broken invariant of the tanks, projectiles and cells, or an
// empty string.
inline std::string BrokenWorldInvariant(const TGra& game)
{
    std::ostringstream why;
    // Seventeen digits tell any two doubles apart, so a coordinate just past a limit is not
    // rounded to look legal in the message.
    why.precision(17);
    const Tmapa& map = *game.Map;
    std::vector<int32_t> tankCells(static_cast<size_t>(map.Width * map.Height), 0);
    for (int32_t i = 0; i < game.Tanks.Count(); ++i) {
        const TCzolg& t = *game.Tanks[i];
        why << "tank " << t.Id << " at (" << t.X << ", " << t.Y << "): ";
        // A tank may leave the cell centre along one axis at a time, so the smaller of the two
        // offsets counts. At (3.5, 2.9) the offsets are 0 and 0.4, which passes; at (3.2, 2.9)
        // they are 0.3 and 0.4, and 0.3 is over 0.1.
        const double fx = t.X - std::floor(t.X);
        const double fy = t.Y - std::floor(t.Y);
        // The ranges are written as negated conditions so that a NaN, which fails every
        // comparison, is reported too.
        if (!(t.BodyAngle >= 0.0 && t.BodyAngle < 360.0) || !(t.TurretAngle >= 0.0 && t.TurretAngle < 360.0))
            why << "angles " << t.BodyAngle << ", " << t.TurretAngle;
        else if (!OnAxis(t.BodyTarget) || !OnAxis(t.TurretTarget))
            why << "targets " << t.BodyTarget << ", " << t.TurretTarget;
        else if (!(t.X >= 0.0 && t.Y >= 0.0 && t.X < map.Width && t.Y < map.Height))
            why << "outside the map";
        else if (std::min(std::fabs(fx - 0.5), std::fabs(fy - 0.5)) > 0.1 + 1e-9)
            why << "off its lane";
        else if (map.GetKind(t.CellX(), t.CellY()) == ckWall)
            why << "on a wall";
        else if (t.Strength > t.MaxStrength || t.Grenades < 0 || t.Gold < 0 || t.Reload < 0)
            why << "strength " << t.Strength << "/" << t.MaxStrength << ", grenades " << t.Grenades << ", gold "
                << t.Gold << ", reload " << t.Reload;
        else if (t.TargetTank && !InList(game.Tanks, t.TargetTank))
            why << "targets a tank that is gone";
        else if (t.TargetItem && !InList(game.Items, t.TargetItem))
            why << "targets an item that is gone";
        else if (t.Age > 0 && map.GetOccupied(t.CellX(), t.CellY()) == 0)
            why << "its cell is not occupied";
        else {
            // The prefix was written before the checks; without clearing it, the text of a healthy
            // tank would stand in front of a later message.
            why.str("");
            if (map.Inside(t.CellX(), t.CellY()))
                ++tankCells[static_cast<size_t>(t.CellY() * map.Width + t.CellX())];
            continue;
        }
        return why.str();
    }
    for (int32_t i = 0; i < game.Projectiles.Count(); ++i) {
        const TPocisk* p = game.Projectiles[i];
        // A projectile without an owner is allowed; an owner that is set must still be in the
        // list.
        if (p->Owner && !InList(game.Tanks, p->Owner))
            return "a projectile's owner is gone";
    }
    // The reverse of the occupancy check above: a mark left behind by a tank that moved on or was
    // removed shows up here.
    for (int32_t y = 0; y < map.Height; ++y)
        for (int32_t x = 0; x < map.Width; ++x)
            if (map.Cell(x, y).Occupied != 0 && tankCells[static_cast<size_t>(y * map.Width + x)] == 0) {
                why << "cell (" << x << ", " << y << ") occupied without a tank";
                return why.str();
            }
    return {};
}
