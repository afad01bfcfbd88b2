// Pick-up items: their effects on the tank that takes them, their placement
// and the questions the rest of the world asks about them.
#include "Item.h"

#include "NumericRules.h"
#include "Game.h"
#include "Map.h"
#include "Player.h"
#include "SoundEffects.h"
#include "Tank.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

constexpr int32_t kRepairSmallAmount = 60;
constexpr int32_t kRepairBigAmount = 100;
constexpr int32_t kGrenadesPerItem = 3;

// A floor that a tank on the ground can drive onto, so that an item lying
// there can be fetched: nothing on it but a base or a mine.
bool IsFetchableFloor(const Tmapa* map, int32_t x, int32_t y)
{
    return map->GetKind(x, y) == ckFloor && map->IsPassable(x, y, false, false, true, true);
}

// Moves (x, y) to the first of its sides, east, south, west, north, that is
// such a floor; false when none is.
bool MoveToFetchableSide(const Tmapa* map, int32_t& x, int32_t& y)
{
    static constexpr int32_t kSides[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (const auto& side : kSides) {
        if (IsFetchableFloor(map, x + side[0], y + side[1])) {
            x += side[0];
            y += side[1];
            return true;
        }
    }
    return false;
}

// Moves (x, y) to the nearest such floor, ring by ring around it, each ring
// in row order; leaves it where it is on a map without one.
void MoveToNearestFetchableFloor(const Tmapa* map, int32_t& x, int32_t& y)
{
    const int32_t rings = std::max(map->Width, map->Height);
    for (int32_t r = 1; r <= rings; ++r)
        for (int32_t ny = y - r; ny <= y + r; ++ny) {
            // Between its first and last row a ring has only its two ends.
            const int32_t step = ny == y - r || ny == y + r ? 1 : 2 * r;
            for (int32_t nx = x - r; nx <= x + r; nx += step)
                if (IsFetchableFloor(map, nx, ny)) {
                    x = nx;
                    y = ny;
                    return;
                }
        }
}

} // namespace

TPrzedmiot::TPrzedmiot(int32_t x, int32_t y, Tmapa* map, int32_t kind)
    : TElementNaMapie(x, y), Map(map), Kind(kind)
{
    BobPhase = Random(1000);
}

TPrzedmiot::~TPrzedmiot()
{
    if (Gra == nullptr)
        return;
    for (int32_t i = 0; i < Gra->Tanks.Count(); ++i) {
        TCzolg* tank = Gra->Tanks[i];
        if (tank->TargetItem == this) {
            tank->TargetItem = nullptr;
            tank->HasPath = false;
        }
    }
}

TCzolg* TPrzedmiot::TankOnCell() const { return TankAt(CellX(), CellY()); }

bool TPrzedmiot::ApplyTo(TCzolg* tank)
{
    int32_t sound = sndPickup;
    switch (Kind) {
    case ikRepairSmall:
    case ikRepairBig:
        if (tank->Strength >= tank->MaxStrength)
            return false;
        tank->Repair(Kind == ikRepairSmall ? kRepairSmallAmount : kRepairBigAmount);
        break;
    case ikSpeed:
        tank->StartSpeedBoost();
        break;
    case ikShield:
        tank->StartShield();
        break;
    case ikMoney:
        if (Gra != nullptr && Gra->Player && tank == Gra->Player->Tank) {
            const int32_t money = 50 + Random(150);
            Gra->Score = SaturatingAdd(Gra->Score, money);
        }
        break;
    case ikGrenades:
        if (tank->Grenades >= kMaxGrenades)
            return false;
        tank->AddGrenades(kGrenadesPerItem);
        break;
    case ikGold:
        if (!tank->PickGold())
            return false;
        sound = sndPickupGold;
        break;
    case ikPower:
        tank->StartPower();
        break;
    default:
        if (Kind < ikWeaponFirst || Kind > ikWeaponLast)
            return false;
        tank->Weapon = Kind - ikWeaponFirst;
        tank->SetupWeapon();
        sound = sndPickupWeapon;
        break;
    }
    PlaySample(sound, true, 0, X, 0, Y);
    return true;
}

void TPrzedmiot::Take(bool destroyed)
{
    if (State != 0)
        return;
    State = 1;
    if (destroyed)
        Remove = true;
}

void TPrzedmiot::Update()
{
    if (State > 0) {
        ++State;
        if (State > 1)
            Remove = true;
        return;
    }
    if (Appear > 0)
        --Appear;
    BobPhase = AddWrap(BobPhase, 1);
    TCzolg* tank = TankOnCell();
    if (tank != nullptr && ApplyTo(tank))
        Take(false);
}

TPrzedmiot* SpawnItem(int32_t x, int32_t y, int32_t kind, Tmapa* map, bool notCounted, bool withSound)
{
    if (Gra == nullptr)
        return nullptr;
    if (!notCounted && kind == ikGold) {
        if (!Gra->Stage || Gra->Stage->GoldToPlace <= 0)
            return nullptr;
        --Gra->Stage->GoldToPlace;
    }

    // Nothing is left lying on a grating that may give way: the item rolls
    // off onto the first floor beside it, east, south, west, north. Gold
    // counts for the mission, so it never stays where no tank on the ground
    // could fetch it (a pit, the abyss): with no such floor beside it, it
    // goes on to the nearest one.
    const bool goldOutOfReach = kind == ikGold && !IsFetchableFloor(map, x, y);
    if (map->GetKind(x, y) == ckGrate || goldOutOfReach) {
        if (!MoveToFetchableSide(map, x, y) && goldOutOfReach)
            MoveToNearestFetchableFloor(map, x, y);
    }

    if (withSound)
        PlaySample(sndItemAppears, true, 0, x, 0, y);
    return Gra->Items.Add(std::make_unique<TPrzedmiot>(x, y, map, kind));
}

void SpawnItemAtRandomCell(int32_t kind, Tmapa* map, bool withSound)
{
    int32_t x = -1;
    int32_t y = -1;
    map->FindFreeCell(x, y);
    if (x >= 0 && y >= 0)
        SpawnItem(x, y, kind, map, false, withSound);
}

TPrzedmiot* ItemAt(int32_t x, int32_t y)
{
    if (Gra == nullptr)
        return nullptr;
    for (int32_t i = 0; i < Gra->Items.Count(); ++i) {
        TPrzedmiot* item = Gra->Items[i];
        if (item->State == 0 && item->CellX() == x && item->CellY() == y)
            return item;
    }
    return nullptr;
}

TPrzedmiot* FindNearestItem(TCzolg* tank, std::initializer_list<int32_t> kinds, int32_t maxDistance)
{
    if (Gra == nullptr || tank == nullptr)
        return nullptr;
    TPrzedmiot* best = nullptr;
    TNearestGoal nearest;
    for (int32_t i = 0; i < Gra->Items.Count(); ++i) {
        TPrzedmiot* item = Gra->Items[i];
        if (item->State != 0 || std::find(kinds.begin(), kinds.end(), item->Kind) == kinds.end())
            continue;
        if (tank->TryNearerGoal(item->CellX(), item->CellY(), maxDistance, false, nearest))
            best = item;
    }
    if (best != nullptr)
        tank->TakeNearestPath(nearest);
    return best;
}

int32_t CountGold(bool onlyOnGround)
{
    if (Gra == nullptr)
        return 0;
    int32_t count = 0;
    for (int32_t i = 0; i < Gra->Items.Count(); ++i)
        if (Gra->Items[i]->Kind == ikGold)
            ++count;
    if (!onlyOnGround)
        for (int32_t i = 0; i < Gra->Tanks.Count(); ++i)
            if (Gra->Tanks[i]->Gold > 0)
                count = SaturatingAdd(count, Gra->Tanks[i]->Gold);
    return count;
}

int32_t CountItemsExceptGold()
{
    if (Gra == nullptr)
        return 0;
    int32_t count = 0;
    for (int32_t i = 0; i < Gra->Items.Count(); ++i)
        if (Gra->Items[i]->Kind != ikGold)
            ++count;
    return count;
}
