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
    // off onto the first floor beside it, east, south, west, north.
    if (map->GetKind(x, y) == ckGrate) {
        static constexpr int32_t kSides[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        for (const auto& side : kSides) {
            const int32_t nx = x + side[0];
            const int32_t ny = y + side[1];
            if (map->Inside(nx, ny) && map->GetKind(nx, ny) == ckFloor) {
                x = nx;
                y = ny;
                break;
            }
        }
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
