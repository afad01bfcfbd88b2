// Tanks placed by hand for tests of the tank: no random facing, no rising,
// no shield, and, when asked, no computer at the controls.
#pragma once

#include "Game.h"
#include "Map.h"
#include "Tank.h"

#include <cstdint>
#include <memory>

// A tank appended to the running game, standing risen and unshielded at the
// centre of cell (x, y) and facing direction * 90.
inline TCzolg* ReadyTank(int32_t x, int32_t y, int32_t team, int32_t direction = 1, int32_t level = 6,
                         int32_t weapon = 0, int32_t kind = 0)
{
    TCzolg* tank =
        Gra->Tanks.Add(std::make_unique<TCzolg>(x, y, Gra->Map.get(), direction, level, weapon, kind));
    tank->Team = team;
    tank->SpawnCountdown = 0;
    tank->ShieldTimer = 0;
    return tank;
}

// A ReadyTank of level 0 with the first weapon and tank kind, facing north
// unless told otherwise.
inline TCzolg* LevelZeroTank(int32_t x, int32_t y, int32_t team, int32_t direction = 0)
{
    return ReadyTank(x, y, team, direction, 0);
}

// Neither the driving nor the turret decision runs for a player-controlled
// tank, and the keys only reach the player's own tank: this one is left
// alone by both.
inline TCzolg* Unattended(TCzolg* tank)
{
    tank->PlayerControlled = true;
    return tank;
}

inline int32_t IndexOf(const TCzolg* tank)
{
    for (int32_t i = 0; i < Gra->Tanks.Count(); ++i)
        if (Gra->Tanks[i] == tank)
            return i;
    return -1;
}
