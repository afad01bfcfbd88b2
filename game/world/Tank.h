// Every tank of the game: the player's, the computer-driven allies and
// enemies, and the stationary gunners.
//
// The class is spread over several files by concern: Tank.cpp (life cycle,
// update, movement), TankCombat.cpp (weapons, damage, death, item effects),
// TankPathFinding.cpp, TankDriving.cpp and TankTurret.cpp (computer control),
// PlayerControl.cpp (the player's keys) and TankDrawing.cpp (drawing).
#pragma once

#include "WorldBase.h"

#include <cstdint>

class Tmapa;
class TPrzedmiot;

constexpr int32_t kPathGridSize = 51;
constexpr int32_t kPathUnreached = 2147483647;
constexpr int32_t kPathBlocked = 2147483646;

using TPathGrid = int32_t[kPathGridSize][kPathGridSize];

// The best goal a search for the nearest one has found so far: its straight
// distance, the length of the path to it and the tank's field toward it.
struct TNearestGoal {
    int32_t Distance = kPathUnreached;
    int32_t Length = kPathUnreached;
    TPathGrid Grid;
};

// Grenades added to a tank stop at this many; a boss starts with more.
constexpr int32_t kMaxGrenades = 9;

// The next tank serial number; reset to 0 when a game starts.
extern int32_t TankIdCounter;

class TCzolg : public TElementNaMapie {
public:
    Tmapa* Map;
    int32_t Id = 0;
    int32_t Age = 0;
    int32_t Team = 0;
    double BodyAngle = 0.0;
    double BodyTarget = 0.0;
    double TurretAngle = 0.0;
    double TurretTarget = 0.0;
    int32_t Reload = 0;
    int32_t TargetCellX = 0;
    int32_t TargetCellY = 0;
    double Speed = 0.0;
    double TurnRate = 0.0;
    double Ease = 0.1;
    double BaseSpeed = 0.0;
    double BaseTurnRate = 0.0;
    int32_t Strength = 0;
    int32_t MaxStrength = 0;
    int32_t Weapon = 0;
    int32_t Grenades = 0;
    int32_t TechLevel = 0;
    int32_t LoadCapacity = 0;
    TPathGrid PathGrid;
    bool HasPath = false;
    bool PlayerControlled = false;
    bool Mobile = true;
    bool Flying = false;
    bool MayTurnBack = true;
    bool TurnsAside = true;
    bool EngagesInLine = true;
    bool GunnerAI = true;
    TCzolg* TargetTank = nullptr;
    TPrzedmiot* TargetItem = nullptr;
    int32_t GoalX = -1;
    int32_t GoalY = -1;
    int32_t GoalKind = gkNone;
    int32_t Idle = 0;
    int32_t SpeedTimer = 0;
    int32_t ShieldTimer = 120;
    int32_t PowerTimer = 0;
    int32_t SpawnCountdown = 60;
    bool Moved = false;
    double StepDX = 0.0;
    double StepDY = 0.0;
    int32_t Gold = 0;
    int32_t BarrelIndex = 0;
    double TrackOffset = 0.0;
    int32_t GunModel = 0;
    int32_t Kind = 0;
    double Recoil[2] = {0.0, 0.0};
    bool Sprung = true;
    double AntennaSide = 0.0;
    double AntennaFore = 0.0;
    double AntennaSideSpeed = 0.0;
    double AntennaForeSpeed = 0.0;
    double AntennaHeight = 0.4;
    double AntennaLength = 0.4;
    double TurretSway = 0.0;
    double TurretSwaySpeed = 0.0;
    int32_t LaserChannel = -1;
    int32_t EngineChannel = -1;
    int32_t DeathTimer = 0;
    bool Remove = false;

    // A tank at the centre of cell (x, y) facing direction * 90; not put
    // into any list.
    TCzolg(int32_t x, int32_t y, Tmapa* map, int32_t direction, int32_t level, int32_t weapon, int32_t kind);
    ~TCzolg() override;

    // Life cycle, update and movement.
    void SetupWeapon();
    void Update();
    bool MoveStep(bool stopWhenCentred, bool reverse);
    bool IsCentred() const;
    bool ReadyAtTargetCell(bool centred) const;
    void MarkCell();
    void UnmarkCell();
    bool IsProtected() const;
    // This is the player's current tank.
    bool IsPlayerTank() const;
    void ClearGoal();
    void LeaveTrackMarks();
    void UpdateEngineSound();
    void UpdateAntennaSway();
    void UpdateTurretSway();
    void TickSpeedBoost();
    void TickPower();
    void TickShield();

    // Weapons, damage, death and item effects.
    void Fire();
    void ThrowGrenade();
    void Damage(int32_t amount, bool byPlayer, bool force);
    void Wreck();
    void Repair(int32_t amount);
    void StartSpeedBoost();
    void StartPower();
    void StartShield();
    void AddGrenades(int32_t n);
    bool PickGold();
    void UnloadGold();

    // Path finding and line tests.
    void ResetPathGrid();
    int32_t FindPath(int32_t tx, int32_t ty, bool traceToLine, bool checkOccupied);
    bool LineClear(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool friendlyBlock) const;
    int32_t FindNearestObject(int32_t objectKind, int32_t maxDistance, int32_t& x, int32_t& y, int32_t team,
                              bool traceToLine, int32_t otherTeam);
    // Searches the path to (x, y) when it lies within maxDistance and nearer
    // than the best goal so far; true when (x, y) became the best.
    bool TryNearerGoal(int32_t x, int32_t y, int32_t maxDistance, bool traceToLine, TNearestGoal& best);
    // Puts the best goal's field back, so that the tank follows the path to
    // it and not the one to the last goal searched.
    void TakeNearestPath(const TNearestGoal& best);

    // Computer control: driving.
    void DrivingDecision();
    TCzolg* FindEnemyInLine(double& angle);
    bool FindObjectInLine(int32_t objectKind, double& angle);
    bool FindWeakWallInLine(double& angle);
    bool FollowPath();
    bool Wander();
    bool TurnAside();
    bool UTurn();
    bool ApproachTarget();
    bool DodgeProjectiles();
    TCzolg* ChaseNearbyEnemy();
    TCzolg* FindTankToChase(int32_t excludeTeam, int32_t includeTeam);
    TCzolg* JoinAllyTarget();
    void SeekRepairItems();
    void PlanGoldRun();
    void PlanBuildingAttack();
    void FleeFrom(int32_t x, int32_t y);

    // Computer control: turret.
    void TurretDecision();
    void AimAt(int32_t x, int32_t y);
    bool IsInTurretLine(int32_t x, int32_t y, double angle) const;

    // Drawing (in the drawing library).
    double SinkDepth() const;
    void DrawModel(bool glowPass);
};

TCzolg* CreateTank(int32_t x, int32_t y, int32_t level, int32_t weapon, int32_t kind, bool bossBoost, Tmapa* map,
                   int32_t team);
TCzolg* CreateGunnerTankAtRandom(Tmapa* map);
// The stationary gunner of CreateGunnerTankAtRandom on a cell already found.
TCzolg* CreateGunnerTank(int32_t x, int32_t y, Tmapa* map);
void CreatePlayerTank(int32_t x, int32_t y, Tmapa* map);
TCzolg* TankAt(int32_t x, int32_t y);
int32_t CountActiveTanks(bool excludePlayer);
int32_t CountTeamTanks(int32_t team, bool excludePlayer);
int32_t CountOtherTeamTanks(int32_t team, bool excludePlayer);

// Path grid helpers.
void ZeroPathGrid(TPathGrid& grid);
void FillPathGrid(TPathGrid& grid);
void CopyPathGrid(const TPathGrid& source, TPathGrid& dest);

// The player's keys drive the player's tank (called from its update).
void ControlPlayerTank();
