// What every part of the game world shares: the base of all objects on the
// map, the angle and cell conventions, and the weapon and tank-kind tables.
//
// Map plane: X counts columns (east), Y rows (south); one unit is one cell.
// Angles are degrees: 0 north (-Y), 90 east, 180 south, 270 west; a step of
// length v along angle a moves by (sin a * v, -cos a * v).
#pragma once

#include <array>
#include <cstdint>
#include <string>

class Tmapa;

enum TProjectileKind : int32_t { prBall = 0, prBeam = 1, prGrenade = 2 };

enum TParticleKind : int32_t {
    pkFire = 0,
    pkSmoke = 1,
    pkFireball = 2,
    pkDebris = 3,
    pkSpark = 4,
    pkBurningDebris = 6,
    pkRubble = 7,
    pkChips = 8,
};

enum TItemKind : int32_t {
    ikRepairSmall = 0,
    ikRepairBig = 1,
    ikSpeed = 2,
    ikShield = 3,
    ikMoney = 4,
    ikGrenades = 5,
    ikGold = 6,
    ikPower = 7,
    ikWeaponFirst = 8, // 8..11: weapon item of weapon Kind - 8
    ikWeaponLast = 11,
};

enum TGoalKind : int32_t { gkNone = 0, gkDeliverGold = 1, gkAttackBuilding = 2 };

constexpr int32_t kWeaponCount = 4;
constexpr int32_t kTankKindCount = 5;
constexpr int32_t kTechLevelMax = 17;

// Base of tanks, projectiles, particles and items. Every subclass keeps the
// map it lives on as its first own field.
class TElementNaMapie {
public:
    double X = 0.0;
    double Y = 0.0;

    TElementNaMapie(double x, double y) : X(x), Y(y) {}
    virtual ~TElementNaMapie() = default;

    int32_t CellX() const;
    int32_t CellY() const;
};

struct TBron {
    int32_t Damage;
    int32_t BlastRadius;
    double ProjectileSize;
    double ProjectileSpeed;
    int32_t Reload;
    int32_t ProjectileKind;
    bool Explosive;
    int32_t Model;
    int32_t Recoil;
    int32_t Barrels;
    double BarrelOffset;
    int32_t Sound;
    int32_t Price;
    const char* Name;
};

struct TTankKind {
    double SpeedFactor;
    double StrengthFactor;
    double GrenadeFactor;
    double LoadFactor;
    int32_t Model;
    double AntennaX;
    double AntennaZ;
    int32_t Price;
    const char* Name;
};

extern const std::array<TBron, kWeaponCount> Weapons;
extern const TBron GrenadeWeapon;
extern const std::array<TTankKind, kTankKindCount> TankKinds;
extern const std::array<int32_t, kTankKindCount> TankModelTextures;
extern const std::array<int32_t, kTechLevelMax + 1> TechLevelCosts;

// Bounds-guarded table reads: an index from outside (a profile, a level-set
// file) that is out of range reads row 0, so nothing reads past a table.
const TBron& WeaponRow(int32_t weapon);
const TTankKind& TankKindRow(int32_t kind);
int32_t TankModelTexture(int32_t model);
int32_t TechLevelCost(int32_t level);

int32_t AngleFromStep(int32_t dx, int32_t dy);
// The one-cell step along a heading of 0, 90, 180 or 270; any other heading
// gives no step.
void StepFromAngle(int64_t angle, int32_t& dx, int32_t& dy);
int32_t DirectionIndex(double angle);

void TankStats(int32_t level, int32_t kind, double& speed, double& turnRate, int32_t& strength,
               int32_t& grenades, int32_t& loadCapacity);
void WeaponDamage(int32_t level, int32_t weapon, int32_t& damage, int32_t& firepowerBonus);

// "Levels\" + Name, or empty for the random set.
std::string LevelPath(const std::string& name);

// Addition for hit points, damage and score that stays at the int32 limits
// instead of overflowing.
int32_t SaturatingAdd(int32_t a, int32_t b);
