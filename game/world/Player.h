// The human player: the team every team test compares against, and the
// current tank.
#pragma once

#include <cstdint>

class TCzolg;

class TGracz {
public:
    bool ReverseDrive = false;
    int32_t Team = 0;
    TCzolg* Tank = nullptr;
};
