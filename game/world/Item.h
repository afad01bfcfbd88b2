// Items lying on the map: repairs, speed, shield, money, grenades, gold,
// power and weapons.
#pragma once

#include "WorldBase.h"

#include <cstdint>
#include <initializer_list>

class Tmapa;
class TCzolg;

class TPrzedmiot : public TElementNaMapie {
public:
    Tmapa* Map;
    int32_t Kind;
    int32_t State = 0;
    int32_t Appear = 40;
    bool Remove = false;
    int32_t BobPhase = 0;

    TPrzedmiot(int32_t x, int32_t y, Tmapa* map, int32_t kind);
    ~TPrzedmiot() override;

    TCzolg* TankOnCell() const;
    bool ApplyTo(TCzolg* tank);
    void Take(bool destroyed);
    void Update();
};

TPrzedmiot* SpawnItem(int32_t x, int32_t y, int32_t kind, Tmapa* map, bool notCounted, bool withSound);
void SpawnItemAtRandomCell(int32_t kind, Tmapa* map, bool withSound);
TPrzedmiot* ItemAt(int32_t x, int32_t y);
TPrzedmiot* FindNearestItem(TCzolg* tank, std::initializer_list<int32_t> kinds, int32_t maxDistance);
int32_t CountGold(bool onlyOnGround);
int32_t CountItemsExceptGold();

// Draws every item of the running game (drawing library).
void DrawItems();
