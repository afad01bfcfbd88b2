// What a tank does with its weapon and its cargo, how it takes damage and
// dies, and the effects items have on it.
#include "Tank.h"

#include "Game.h"
#include "Item.h"
#include "Map.h"
#include "Particle.h"
#include "Player.h"
#include "Projectile.h"

#include "NumericRules.h"
#include "SoundEffects.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

bool IsPlayerEnemy(const TCzolg* tank)
{
    // With no running game or no player, nobody counts as an enemy. A true result also proves that
    // Gra->Player is set, which Damage relies on.
    return Gra && Gra->Player && tank->Team != Gra->Player->Team;
}

} // namespace

void TCzolg::Fire()
{
    // Gun and grenades share this one counter, so a shot holds back the next grenade and a grenade
    // the next shot.
    if (Reload > 0)
        return;
    const TBron& w = WeaponRow(Weapon);
    const double side = BarrelIndex == 0 ? 1.0 : -1.0;

    int32_t damage = 0;
    int32_t firepowerBonus = 0;
    WeaponDamage(TechLevel, Weapon, damage, firepowerBonus);
    if (PowerTimer > 0)
        damage = SaturatingAdd(damage, damage);

    // The laser loops on the tank's own channel; the update stops it once
    // the tank no longer fires.
    if (w.Sound == sndLaser) {
        const int32_t channel = PlaySampleOnChannel(sndLaser, LaserChannel, 0, X, 0, Y);
        // The channel is stored once and passed back on later shots, so the loop stays on one
        // channel.
        if (LaserChannel == -1)
            LaserChannel = channel;
    } else {
        PlaySample(w.Sound, true, 0, X, 0, Y);
    }

    // Heading 0 points to smaller Y and 90 to larger X. At heading 0 the muzzle lies at (X, Y -
    // 0.35); barrel 0 is shifted by BarrelOffset toward larger X, the other barrel toward smaller
    // X.
    const double t = TurretAngle * kDegToRad;
    const double across = (TurretAngle + 90) * kDegToRad;
    const double mx = X + 0.35 * std::sin(t) + std::sin(across) * w.BarrelOffset * side;
    const double my = Y - 0.35 * std::cos(t) - std::cos(across) * w.BarrelOffset * side;
    if (Gra)
        Gra->Projectiles.Add(std::make_unique<TPocisk>(Map, mx, my, TurretAngle, w.ProjectileSpeed, damage,
                                                       w.BlastRadius, w.ProjectileSize, w.ProjectileKind,
                                                       w.Explosive, this));

    Reload = PowerTimer != 0 ? w.Reload / 2 : w.Reload;

    Recoil[BarrelIndex == 0 ? 0 : 1] = w.Recoil;
    ++BarrelIndex;
    // With two barrels the index runs 0, 1, 0. Testing >= rather than == also brings back an index
    // too high for a weapon with fewer barrels.
    if (BarrelIndex >= w.Barrels)
        BarrelIndex = 0;
}

void TCzolg::ThrowGrenade()
{
    if (Reload > 0 || Grenades <= 0)
        return;
    const TBron& g = GrenadeWeapon;
    if (Gra)
        Gra->Projectiles.Add(std::make_unique<TPocisk>(Map, X, Y, TurretAngle, g.ProjectileSpeed, g.Damage,
                                                       g.BlastRadius, g.ProjectileSize, g.ProjectileKind,
                                                       g.Explosive, this));
    Reload = g.Reload;
    --Grenades;
}

void TCzolg::Damage(int32_t amount, bool byPlayer, bool force)
{
    // Only living tanks are hit; a second death would count twice.
    if (!Gra || !Gra->Stage || DeathTimer != 0)
        return;
    if (IsProtected() && !force)
        return;
    TEtap& stage = *Gra->Stage;
    if (stage.Finished || stage.EndCountdown > 0)
        return;

    const bool enemy = IsPlayerEnemy(this);
    // The test of enemy has to come before Gra->Player is used, since it covers the case without a
    // player.
    byPlayer = byPlayer && enemy && Gra->Player->Tank && !IsPlayerTank();

    // The clamp below cuts this to the remaining Strength, so a forced hit kills without a huge
    // score.
    if (force)
        amount = INT32_MAX;
    // Damage never heals, and scores no more than the tank had left.
    amount = std::clamp(amount, 0, std::max(Strength, 0));

    // Two points per point of strength taken: a hit of 10 on a tank with 7 left scores 14, and the
    // kill adds 40 below.
    if (byPlayer)
        Gra->Score = SaturatingAdd(Gra->Score, SaturatingAdd(amount, amount));

    // A hit shakes the antenna and the gun.
    AntennaSideSpeed += (RandomReal() - 0.5) * 0.001 * amount;
    AntennaForeSpeed += (RandomReal() - 0.5) * 0.001 * amount;
    TurretSwaySpeed += (RandomReal() - 0.5) * 0.001 * amount;

    Strength = std::max(Strength - amount, 0);
    if (Strength > 0)
        return;

    if (byPlayer)
        Gra->Score = SaturatingAdd(Gra->Score, 40);
    // Taken before Kills goes up, so 1 marks the kill that can complete the target. Later kills
    // give 0 or less and don't repeat the message.
    const int32_t left = enemy ? stage.KillsNeeded - stage.Kills : -1;
    if (Mobile && enemy)
        stage.Kills = SaturatingAdd(stage.Kills, 1);
    if (IsPlayerTank() && Gra->Lives > 0)
        --Gra->Lives;
    // Wreck sets DeathTimer, so it runs before the explosion: a hit that reaches this tank from
    // here on returns at the top and counts no second kill.
    Wreck();

    if (Random(3) == 0) {
        if (Map)
            Map->Explode(CellX(), CellY(), 1, false, 0.0);
    } else {
        const int32_t slot = sndExplosion1 + Random(4);
        const int32_t frequency = 24000 - Random(5000);
        PlaySample(slot, true, frequency, CellX(), 0, CellY());
        if (Map)
            Map->AddLight(CellX(), CellY(), 6, 0.03);
    }

    if (enemy && stage.KillsNeeded > 0 && left == 1 && Gra->KillTargetMet())
        Gra->ShowMessage("ALL NEEDED ENEMY TANKS ARE DESTROYED!", 300);
}

void TCzolg::Wreck()
{
    if (DeathTimer != 0)
        return;
    DeathTimer = 1;
    // The cargo falls onto the wreck's cell.
    while (Gold > 0) {
        SpawnItem(CellX(), CellY(), ikGold, Map, true, false);
        --Gold;
    }
    // With Random(n) giving 0 to n - 1, this makes 3 to 9 pieces. They start within 0.2 of the
    // centre and 0.2 to 0.4 above the ground.
    const int32_t pieces = Random(7) + 3;
    for (int32_t i = 0; i < pieces; ++i) {
        const double px = X + (RandomReal() - 0.5) * 0.4;
        const double py = Y + (RandomReal() - 0.5) * 0.4;
        const double pz = (RandomReal() - 0.5) * 0.2 + 0.3;
        const double vx = (RandomReal() - 0.5) * 0.24;
        const double vy = (RandomReal() - 0.5) * 0.24;
        // Unlike the sideways speeds, this one is never negative, so the debris starts upward.
        const double vz = RandomReal() * 0.24;
        const double size = RandomReal() * 0.3 + 0.2;
        AddParticle(pkBurningDebris, px, py, pz, vx, vy, vz, size, 1.0, 0.0);
    }
}

void TCzolg::Repair(int32_t amount)
{
    Strength = std::min(SaturatingAdd(Strength, amount), MaxStrength);
}

void TCzolg::StartSpeedBoost()
{
    // The time is set, not added: a second boost during the first restarts it and doesn't stack.
    // Power and shield work the same way.
    SpeedTimer = 700;
}

void TCzolg::StartPower()
{
    PowerTimer = 800;
}

void TCzolg::StartShield()
{
    ShieldTimer = 600;
}

void TCzolg::AddGrenades(int32_t n)
{
    Grenades = std::min(SaturatingAdd(Grenades, n), kMaxGrenades);
}

// Returns true only when one piece was loaded. The player's tank may load in any stage; other
// tanks need a stage where all teams carry gold, or must be on the player's team while gold is
// still needed.
bool TCzolg::PickGold()
{
    if (Gold >= LoadCapacity || !Gra || !Gra->Stage)
        return false;
    const bool playerTank = IsPlayerTank();
    const bool allowed = playerTank || Gra->Stage->AnyTeamCarriesGold ||
                         (Gra->Player && Team == Gra->Player->Team && Gra->Stage->GoldNeeded > 0);
    if (!allowed)
        return false;
    ++Gold;
    // Loaded: the planner has to choose where to go next.
    if (!playerTank)
        HasPath = false;
    return true;
}

// Unloads one piece per call and expects at least one on board. Nothing happens unless the tank
// stands on a base of its own team.
void TCzolg::UnloadGold()
{
    if (!Map || !Gra || !Gra->Stage)
        return;
    const int32_t cx = CellX();
    const int32_t cy = CellY();
    if (Map->GetObject(cx, cy) != moBase || Map->GetObjectTeam(cx, cy) != Team)
        return;
    TEtap& stage = *Gra->Stage;

    --Gold;
    PlaySample(sndPickupGold, true, 28000, X, 0, Y);
    if (Gra->Player && Team == Gra->Player->Team) {
        Gra->Score = SaturatingAdd(Gra->Score, 100);
        if (stage.GoldNeeded > 0)
            --stage.GoldNeeded;
    } else if (Gold > 0) {
        // Another team's gold simply vanishes into its base.
        HasPath = false;
    }

    // GoldNeeded has already been lowered for this piece, so delivering the last one needed can't
    // bring up the message of defeat.
    if (stage.GoldNeeded > 0 && stage.GoldToPlace <= 0 && CountGold(false) == 0)
        Gra->ShowMessage("NO GOLD LEFT! YOU NEED " + std::to_string(stage.GoldNeeded) + ".\rYOU HAVE LOST!", 300);
}
