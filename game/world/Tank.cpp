// The tank's life cycle: creation, the per-tick update, movement from cell to
// cell, the springs of antenna and gun, the effect timers, and the lookups
// the rest of the world asks about tanks.
#include "Tank.h"

#include "Game.h"
#include "Map.h"
#include "Particle.h"
#include "Player.h"
#include "Profile.h"
#include "Projectile.h"

#include "NumericRules.h"
#include "Globals.h"
#include "MathHelpers.h"
#include "SoundEffects.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

// Carries a tank from construction to removal, one Update per tick. CreateTank hands ownership to
// Gra->Tanks, and the pointers it returns do not own. Each tick takes the tank's mark off its
// cell, runs timers and turning, lets the player or the computer act, and marks the cell reached.
// MoveStep leaves its result in Moved, StepDX and StepDY, which the springs, the easing and the
// engine sound read later in the same tick, so those steps have to follow the movement. This
// counter supplies the serial numbers.
int32_t TankIdCounter = 0;

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

// The part after the point, with the sign of the value.
double Frac(double v)
{
    return v - static_cast<double>(Trunc(v));
}

} // namespace

TCzolg::TCzolg(int32_t x, int32_t y, Tmapa* map, int32_t direction, int32_t level, int32_t weapon, int32_t kind)
    : TElementNaMapie(x + 0.5, y + 0.5), Map(map)
{
    Id = TankIdCounter;
    TankIdCounter = AddWrap(TankIdCounter, 1);
    BodyAngle = direction * 90.0;
    BodyTarget = BodyAngle;
    TurretAngle = BodyAngle;
    TurretTarget = BodyAngle;
    // The target is the tank's own cell and the hull is already aligned, so ReadyAtTargetCell
    // holds from the start and the computer can decide without a first move.
    TargetCellX = x;
    TargetCellY = y;
    TankStats(level, kind, Speed, TurnRate, MaxStrength, Grenades, LoadCapacity);
    // The unboosted values are kept apart because TickSpeedBoost overwrites Speed and TurnRate and
    // needs something to return to.
    BaseSpeed = Speed;
    BaseTurnRate = TurnRate;
    Strength = MaxStrength;
    Weapon = weapon;
    TechLevel = level;
    Kind = kind;
    Flying = kind == 4;
    ResetPathGrid();
    // Has to come after Weapon is set, since the gun model is looked up from it.
    SetupWeapon();
}

TCzolg::~TCzolg()
{
    // Without this the cell would stay occupied after the tank has gone.
    UnmarkCell();
    if (Gra) {
        // Nobody may keep aiming at, or crediting shots to, a tank that is gone.
        for (int32_t i = 0; i < Gra->Tanks.Count(); ++i) {
            TCzolg* other = Gra->Tanks[i];
            if (other->TargetTank == this) {
                other->TargetTank = nullptr;
                // A path may lead to an item instead of the lost tank; it is dropped only when no
                // item target remains.
                if (other->TargetItem == nullptr)
                    other->HasPath = false;
            }
        }
        for (int32_t i = 0; i < Gra->Projectiles.Count(); ++i) {
            TPocisk* shot = Gra->Projectiles[i];
            if (shot->Owner == this)
                shot->Owner = nullptr;
        }
        if (Gra->Player && Gra->Player->Tank == this)
            Gra->Player->Tank = nullptr;
    }
    // A channel of -1 means no sound is held, so only a channel this tank owns is stopped.
    if (LaserChannel >= 0) {
        FSOUND_StopSound(LaserChannel);
        LaserChannel = -1;
    }
    if (EngineChannel >= 0) {
        FSOUND_StopSound(EngineChannel);
        EngineChannel = -1;
    }
}

// Derives the gun model and the springs from Weapon and Mobile, so it must be called again
// whenever either changes.
void TCzolg::SetupWeapon()
{
    GunModel = WeaponRow(Weapon).Model;
    Sprung = Mobile;
}

void TCzolg::Update()
{
    // 1.
    Age = AddWrap(Age, 1);
    // UnmarkCell works out the cell from the current position, so it must run before anything
    // moves the tank, or the old cell would keep its mark. Every way out of Update marks the cell
    // again.
    UnmarkCell();
    Moved = false;

    // 2. A badly damaged tank burns, also while it dies.
    if (Strength < 16 && DeathTimer < 30) {
        const double px = X + (RandomReal() - 0.5) * 0.05;
        const double py = Y + (RandomReal() - 0.5) * 0.05;
        const double vx = (RandomReal() - 0.5) * 0.02;
        const double vy = (RandomReal() - 0.5) * 0.01;
        const double vz = RandomReal() * 0.02 + 0.01;
        const double size = (RandomReal() - 0.5) * 0.2 + 0.5;
        AddParticle(pkFire, px, py, 0.5, vx, vy, vz, size, 0.4, 0.0);
    }

    // 3. A damaged one smokes, the more the weaker it is.
    if (Strength < MaxStrength - 1 && (Strength <= 20 || (Strength <= 50 && Random(3) == 0))) {
        // Weaker tanks give larger, denser and darker smoke: at Strength 50 the alpha is 0.1 and
        // the gray 0.3, at Strength 10 they are 0.58 and 0.06.
        const double s = Strength / 50.0;
        const double px = X + (RandomReal() - 0.5) * 0.05;
        const double py = Y + (RandomReal() - 0.5) * 0.05;
        const double vx = (RandomReal() - 0.5) * 0.02;
        const double vy = (RandomReal() - 0.5) * 0.02;
        const double vz = RandomReal() * 0.02 + 0.01;
        const double size = (RandomReal() - 0.5) * 0.2 + 0.7 - 0.2 * s;
        AddParticle(pkSmoke, px, py, 0.5, vx, vy, vz, size, 0.7 - 0.6 * s, 0.3 * s);
    }

    // 4. Dying: a burst of fireballs, then the wreck burns out and goes. It
    // keeps its cell occupied until it is freed.
    if (DeathTimer > 0) {
        // Timer values 1 to 3 pass this test, so a full burst is 48 fireballs over three ticks.
        if (DeathTimer < 4) {
            for (int i = 0; i < 16; ++i) {
                const double px = X + (RandomReal() - 0.5) * 0.05;
                const double py = Y + (RandomReal() - 0.5) * 0.05;
                const double vx = (RandomReal() - 0.5) * 0.05;
                const double vy = (RandomReal() - 0.5) * 0.05;
                const double vz = (RandomReal() - 0.5) * 0.03;
                const double size = RandomReal() * 1.5 + 0.2;
                const double alpha = 1.0 - 0.2 * RandomReal();
                AddParticle(pkFireball, px, py, 0.5, vx, vy, vz, size, alpha, 0.0);
            }
        }
        ++DeathTimer;
        // Only flags the tank; it is not deleted here, in the middle of its own update.
        if (DeathTimer > 50)
            Remove = true;
        // The player's panel and exit keys work until the wreck is gone.
        if (PlayerControlled && IsPlayerTank())
            ControlPlayerTank();
        // The early return skips the marking at the end of Update, so it is done here.
        MarkCell();
        return;
    }

    // 5. The laser hums only as long as it keeps firing.
    if (LaserChannel >= 0 && Reload == 0) {
        // Reload is tested before step 10 counts it down, so a 0 seen here has lasted through the
        // rest of the previous tick.
        FSOUND_StopSound(LaserChannel);
        LaserChannel = -1;
    }

    // 6. Exhaust of a flying tank.
    if (Flying && Random(2) == 0) {
        const double px = X + (RandomReal() - 0.5) * 0.7;
        const double py = Y + (RandomReal() - 0.5) * 0.7;
        const double vx = (RandomReal() - 0.5) * 0.01;
        const double vy = (RandomReal() - 0.5) * 0.01;
        // Negative, so the exhaust sinks from under the tank while other smoke rises.
        const double vz = -0.01 - 0.06 * RandomReal();
        const double size = (RandomReal() - 0.5) * 0.2 + 0.5;
        const double alpha = 0.3 - 0.1 * RandomReal();
        const double gray = 0.7 + 0.3 * RandomReal();
        AddParticle(pkSmoke, px, py, 0.3, vx, vy, vz, size, alpha, gray);
    }

    // 7. Barrels slide back into place.
    for (double& recoil : Recoil) {
        if (recoil > 0) {
            // A recoil of 0.5 goes to 0.3, 0.1 and then 0; the clamp stops the barrel from sliding
            // past its rest position.
            recoil -= 0.2;
            if (recoil < 0)
                recoil = 0;
        }
    }

    // 8. The player's tank leaves the stage.
    if (IsPlayerTank() && Gra->Stage && Gra->Stage->EndCountdown == 99)
        PlaySample(sndEntrance, true, 0, X, 0, Y);

    // 9. Rising out of the ground: nothing else happens meanwhile.
    if (SpawnCountdown > 0) {
        // The countdown starts at 60, so the sound plays once, on the tank's first tick.
        if (SpawnCountdown == 60)
            PlaySample(sndEntrance, true, 0, X, 0, Y);
        // Only the player's panel and exit keys work while the tank rises.
        if (PlayerControlled && IsPlayerTank())
            ControlPlayerTank();
        // The shield is ticked only in the other branch, so a new tank still has its full 120
        // ticks of shield once it has risen.
        --SpawnCountdown;
    } else {
        // 10.
        if (Reload > 0)
            --Reload;
        // Counts ticks without movement; MoveStep sets it back to 0 further down when the tank
        // drives.
        Idle = AddWrap(Idle, 1);

        // 11.
        if (SpeedTimer > 0)
            TickSpeedBoost();
        if (PowerTimer > 0)
            TickPower();
        if (ShieldTimer > 0)
            TickShield();
        if (Gold > 0)
            UnloadGold();

        // 12. Flying tanks set mines off too.
        const int32_t cx = CellX();
        // Taken before the movement below, so mine and grating act on the cell where the tick
        // began.
        const int32_t cy = CellY();
        if (Map && Map->GetObject(cx, cy) == moMine)
            Map->TriggerObject(cx, cy, false, false);

        // 13. A burning grating singes whatever stands on it.
        if (Map && Map->GetKind(cx, cy) == ckGrate && Map->GetBurning(cx, cy) == 1 && FrameCounter % 4 == 0)
            Damage(1, false, false);

        // 14. The tracks roll while the hull turns on the spot.
        bool centred = IsCentred();
        // Judged before the hull turns. In the tick that completes a turn it is therefore still
        // false, although the angles already match further down.
        bool ready = ReadyAtTargetCell(centred);
        const double oldAngle = BodyAngle;
        TurnTowards(BodyAngle, BodyTarget, TurnRate);
        if (BodyAngle != oldAngle)
            TrackOffset += 0.005 * std::fabs(oldAngle - BodyAngle);
        TurnTowards(TurretAngle, TurretTarget, TurnRate);
        // Cleared so that a tank that does not drive this tick gives the springs no push; MoveStep
        // fills them in.
        StepDX = 0;
        StepDY = 0;

        // 15.
        if (PlayerControlled && IsPlayerTank())
            ControlPlayerTank();

        // 16. The computer decides only standing centred in its target cell
        // with the hull aligned.
        if (!PlayerControlled && Mobile) {
            // Driving waits for the hull to finish turning, because MoveStep goes by BodyTarget
            // and would otherwise slide the tank sideways. If the turn ended in the middle of the
            // target cell, the call returns without moving.
            if (!ready && Round(BodyAngle) == Round(BodyTarget))
                MoveStep(centred, false);
            // Both are worked out again because the step and the turn may just have completed the
            // arrival; the tank then decides in this same tick and does not lose one standing.
            centred = IsCentred();
            ready = ReadyAtTargetCell(centred);
            if (ready)
                DrivingDecision();
        }

        // 17.
        if (!PlayerControlled && GunnerAI)
            TurretDecision();

        // 18.
        UpdateAntennaSway();
        UpdateTurretSway();
    }

    // 19.
    Ease = RunningAverage(7, Ease, Moved ? 1.0 : 0.2);

    // 20.
    UpdateEngineSound();
    // Uses the new position, which may lie in another cell than the one unmarked at the start.
    MarkCell();
}

// Moves one tick along BodyTarget, not BodyAngle, so the caller has to align the hull first.
// Returns true when the tank moved or had already arrived, false when the way was blocked.
bool TCzolg::MoveStep(bool stopWhenCentred, bool reverse)
{
    // Only the cell is compared here; the caller passes in whether the tank is centred. Otherwise
    // it would stop at the edge of the target cell.
    if (CellX() == TargetCellX && CellY() == TargetCellY && stopWhenCentred)
        return true;

    // Ease tends to 1 while driving and to 0.2 at rest, so a tank pulls away gently: with Speed
    // 0.1 and Ease 0.2 the first step is 0.02.
    const double v = reverse ? -Ease : Ease;
    double dx = 0;
    double dy = 0;
    // Angles run clockwise from up the map: 0 is toward smaller Y, 90 toward larger X. Any other
    // angle leaves the step at zero.
    switch (Round(BodyTarget)) {
    case 90:
        dx = Speed * v;
        break;
    case 180:
        dy = Speed * v;
        break;
    case 270:
        dx = -Speed * v;
        break;
    case 0:
        dy = -Speed * v;
        break;
    default:
        break;
    }

    // The point half a cell ahead decides whether the way is free.
    const double hx = dx > 0 ? 0.5 : (dx < 0 ? -0.5 : 0.0);
    const double hy = dy > 0 ? 0.5 : (dy < 0 ? -0.5 : 0.0);

    // Keep to the middle of the lane, so the tank fits through every gap.
    if (dx != 0) {
        // Driving along X with Y = 7.3 puts the tank at 7.4, while 7.55 stays as it is. Only the
        // axis across the movement is corrected.
        const double f = Frac(Y);
        if (f < 0.4)
            Y = static_cast<double>(Trunc(Y)) + 0.4;
        else if (f > 0.6)
            Y = static_cast<double>(Trunc(Y)) + 0.6;
    }
    if (dy != 0) {
        const double f = Frac(X);
        if (f < 0.4)
            X = static_cast<double>(Trunc(X)) + 0.4;
        else if (f > 0.6)
            X = static_cast<double>(Trunc(X)) + 0.6;
    }

    const bool passable =
        Map && Map->IsPassable(FloorOf(X + hx), FloorOf(Y + hy), Flying, true, true, true);
    bool result;
    // Driving toward larger X, a tank at 3.49 tests its own cell 3, but from 3.5 on it tests cell
    // 4. It can thus reach the middle of its cell before an obstacle stops it.
    if (passable) {
        Moved = true;
        const double length = std::sqrt(dx * dx + dy * dy);
        // The tracks roll at half the distance driven, backwards in reverse.
        TrackOffset += reverse ? -length / 2 : length / 2;
        X += dx;
        Y += dy;
        Idle = 0;
        result = true;
    } else {
        // Blocked: the target falls back to the present cell and the tank snaps to its centre. It
        // then counts as arrived, and the computer chooses a new way instead of pushing on.
        TargetCellX = CellX();
        TargetCellY = CellY();
        X = TargetCellX + 0.5;
        Y = TargetCellY + 0.5;
        result = false;
    }
    // Holds the attempted step, also when it was blocked, so the springs still feel the push.
    StepDX = dx;
    StepDY = dy;
    if (Moved)
        LeaveTrackMarks();
    return result;
}

// True implies that Gra and its player exist, which lets Update read Gra->Stage right after this
// test.
bool TCzolg::IsPlayerTank() const { return Gra && Gra->Player && Gra->Player->Tank == this; }

// The window is 0.2 wide on each axis. TickSpeedBoost caps the boosted speed at 0.135, so a
// boosted tank cannot jump across it in one step.
bool TCzolg::IsCentred() const
{
    const double fx = Frac(X);
    const double fy = Frac(Y);
    return fx > 0.4 && fx < 0.6 && fy > 0.4 && fy < 0.6;
}

bool TCzolg::ReadyAtTargetCell(bool centred) const
{
    // The angles are compared rounded, so a tiny remainder from turning does not keep the tank
    // waiting.
    return CellX() == TargetCellX && CellY() == TargetCellY && Round(BodyAngle) == Round(BodyTarget) && centred;
}

void TCzolg::MarkCell()
{
    const int32_t cx = CellX();
    const int32_t cy = CellY();
    // Occupied is a flag and not a count. Positions outside the map are ignored.
    if (Map && Map->Inside(cx, cy))
        Map->Cell(cx, cy).Occupied = 1;
}

void TCzolg::UnmarkCell()
{
    const int32_t cx = CellX();
    const int32_t cy = CellY();
    if (Map && Map->Inside(cx, cy))
        Map->Cell(cx, cy).Occupied = 0;
}

bool TCzolg::IsProtected() const
{
    // A rising tank is protected by its countdown alone, whatever its shield timer says.
    return ShieldTimer > 0 || SpawnCountdown > 0;
}

void TCzolg::ClearGoal()
{
    GoalX = -1;
    GoalY = -1;
    GoalKind = gkNone;
}

void TCzolg::LeaveTrackMarks()
{
    if (Flying || !Map)
        return;
    const int32_t cx = CellX();
    const int32_t cy = CellY();
    if (!Map->Inside(cx, cy))
        return;
    TMapCell& cell = Map->Cell(cx, cy);
    // Exact angles only: a hull still turning leaves no marks. Each step adds 0.0004, so a lane
    // reaches the limit of 0.3 after about 750 steps.
    if (BodyAngle == 90.0 || BodyAngle == 270.0)
        cell.TracksX = std::min(cell.TracksX + 0.0004, 0.3);
    else if (BodyAngle == 0.0 || BodyAngle == 180.0)
        cell.TracksY = std::min(cell.TracksY + 0.0004, 0.3);
}

void TCzolg::UpdateEngineSound()
{
    int32_t frequency;
    double volume;
    if (Moved) {
        // With Speed 0.1 the pitch climbs from 24000 at Ease 0.2 to 32000 at full Ease; turning on
        // the spot gives 28000 and standing 15000.
        frequency = Round32(Speed * Ease * 100000 + 22000);
        volume = 1.0;
    } else if (Round(BodyAngle) != Round(BodyTarget)) {
        frequency = Round32(Speed * 100000 + 18000);
        volume = 1.0;
    } else {
        frequency = 15000;
        volume = 0.6;
    }
    int32_t slot = sndEngine;
    if (Flying) {
        slot = sndEngineFlying;
        volume *= 1.3;
    }
    if (!Mobile)
        return;
    const int32_t channel = PlaySampleOnChannel(slot, EngineChannel, frequency, X, 0, Y);
    // The channel is kept so that later ticks adjust the same sound. While it is still -1, the
    // next tick tries again.
    if (EngineChannel == -1)
        EngineChannel = channel;
    FSOUND_SetVolume(EngineChannel, Round32((IsPlayerTank() ? 120.0 : 100.0) * volume));
}

// A damped spring on two axes: the offset moves by last tick's speed, then the speed loses 3
// percent, takes the push against the step and is pulled back toward the middle by 0.08 of the
// offset.
void TCzolg::UpdateAntennaSway()
{
    if (!Sprung)
        return;
    double a = 0;
    double b = 0;
    // Turns the step from map axes into the hull's own, so the same manoeuvre sways the antenna
    // alike in every direction.
    switch (DirectionIndex(BodyAngle)) {
    case 0:
        a = -StepDY;
        b = -StepDX;
        break;
    case 1:
        a = StepDX;
        b = -StepDY;
        break;
    case 2:
        a = StepDY;
        b = StepDX;
        break;
    case 3:
        a = -StepDX;
        b = StepDY;
        break;
    default:
        break;
    }
    // Some of the push always goes the other way, so the tip wobbles rather
    // than swinging in a plane.
    if (std::fabs(a) > std::fabs(b))
        b = (RandomReal() - 0.5) * 0.8 * a;
    else
        a = (RandomReal() - 0.5) * 0.8 * b;

    AntennaSide += AntennaSideSpeed;
    AntennaSideSpeed = 0.97 * AntennaSideSpeed - 0.2 * a;
    AntennaFore += AntennaForeSpeed;
    AntennaForeSpeed = 0.97 * AntennaForeSpeed - 0.2 * b;

    if (AntennaSide > 0)
        AntennaSideSpeed -= std::fabs(0.08 * AntennaSide);
    else if (AntennaSide < 0)
        AntennaSideSpeed += std::fabs(0.08 * AntennaSide);
    if (AntennaFore > 0)
        AntennaForeSpeed -= std::fabs(0.08 * AntennaFore);
    else if (AntennaFore < 0)
        AntennaForeSpeed += std::fabs(0.08 * AntennaFore);

    // An antenna of length 0.4 may lean by at most 0.2 either way; the speed itself is not
    // limited.
    const double limit = AntennaLength / 2;
    AntennaSide = std::clamp(AntennaSide, -limit, limit);
    AntennaFore = std::clamp(AntennaFore, -limit, limit);

    AntennaHeight = AntennaLength * std::cos(AntennaSide * kDegToRad) * std::cos(AntennaFore * kDegToRad);
}

// The same kind of spring as the antenna's but on one axis and stiffer: it loses 8 percent of its
// speed per tick and is pulled back by 0.15 of the offset, so it settles sooner.
void TCzolg::UpdateTurretSway()
{
    double forward = 0;
    switch (DirectionIndex(BodyAngle)) {
    case 0:
        forward = StepDX;
        break;
    case 1:
        forward = StepDY;
        break;
    case 2:
        forward = -StepDX;
        break;
    case 3:
        forward = -StepDY;
        break;
    default:
        break;
    }
    TurretSway += TurretSwaySpeed;
    TurretSwaySpeed = 0.92 * TurretSwaySpeed - 0.1 * forward;
    if (TurretSway > 0)
        TurretSwaySpeed -= std::fabs(0.15 * TurretSway);
    else if (TurretSway < 0)
        TurretSwaySpeed += std::fabs(0.15 * TurretSway);
    TurretSway = std::clamp(TurretSway, -0.06, 0.06);
}

void TCzolg::TickSpeedBoost()
{
    if (SpeedTimer > 0) {
        // A base speed of 0.08 becomes 0.12, but 0.1 becomes 0.135 and not 0.15.
        Speed = std::min(BaseSpeed * 1.5, 0.135);
        TurnRate = BaseTurnRate * 1.5;
        --SpeedTimer;
    }
    // Runs in the same call that counts the timer down to 0. Update stops calling once the timer
    // is 0, so a later reset would never come and the boost would stay.
    if (SpeedTimer <= 0) {
        Speed = BaseSpeed;
        TurnRate = BaseTurnRate;
    }
}

void TCzolg::TickPower()
{
    if (PowerTimer > 0)
        --PowerTimer;
}

void TCzolg::TickShield()
{
    if (ShieldTimer > 0)
        --ShieldTimer;
}

TCzolg* CreateTank(int32_t x, int32_t y, int32_t level, int32_t weapon, int32_t kind, bool bossBoost, Tmapa* map,
                   int32_t team)
{
    const int32_t direction = Random(4);
    if (!Gra)
        return nullptr;
    // Held by the smart pointer until the list takes it over; callers get a plain pointer valid
    // only as long as the list keeps the tank.
    auto tank = std::make_unique<TCzolg>(x, y, map, direction, level, weapon, kind);
    tank->Team = team;
    if (bossBoost && Gra->Stage && Gra->Stage->Boss && Gra->Player && team != Gra->Player->Team) {
        // Multiplied in 64 bits and clamped, so a large value cannot overflow: 100 becomes 1000.
        tank->MaxStrength = static_cast<int32_t>(
            std::clamp<int64_t>(static_cast<int64_t>(tank->MaxStrength) * 10, INT32_MIN, INT32_MAX));
        // The constructor filled Strength from the unboosted maximum, so it has to be raised as
        // well.
        tank->Strength = tank->MaxStrength;
        tank->Grenades = 20;
    }
    return Gra->Tanks.Add(std::move(tank));
}

TCzolg* CreateGunnerTankAtRandom(Tmapa* map)
{
    int32_t x = -1;
    int32_t y = -1;
    if (map)
        map->FindFreeCell(x, y);
    // Both start at -1, so a search that finds nothing, or a missing map, ends here without a
    // tank.
    if (x < 0 || y < 0)
        return nullptr;
    return CreateGunnerTank(x, y, map);
}

TCzolg* CreateGunnerTank(int32_t x, int32_t y, Tmapa* map)
{
    const int32_t weapon = Random(4);
    TCzolg* tank = CreateTank(x, y, 0, weapon, 0, false, map, 0);
    if (!tank)
        return nullptr;
    // The constructor set the tank up as a driving one. Mobile must be cleared before SetupWeapon
    // runs again, because that call then switches the springs off.
    tank->Mobile = false;
    tank->Flying = false;
    tank->ShieldTimer = 0;
    tank->Grenades = 0;
    tank->TurnRate = 2.0;
    tank->SetupWeapon();
    return tank;
}

void CreatePlayerTank(int32_t x, int32_t y, Tmapa* map)
{
    if (!Gra || !Gra->Player)
        return;
    if (Gra->Map && Gra->Map->Inside(x, y)) {
        // Whatever stood on the start cell is replaced by free floor, so the player's tank does
        // not begin inside an obstacle.
        TMapCell& cell = Gra->Map->Cell(x, y);
        cell.Kind = ckFloor;
        cell.Occupied = 0;
    }
    // Without a profile the player gets level, weapon and model 0.
    const int32_t level = Profil ? Profil->TechLevel : 0;
    const int32_t weapon = Profil ? Profil->Weapon : 0;
    const int32_t model = Profil ? Profil->Model : 0;
    TCzolg* tank = CreateTank(x, y, level, weapon, model, false, map, Gra->Player->Team);
    tank->PlayerControlled = true;
    tank->Weapon = weapon;
    tank->Kind = model;
    tank->SetupWeapon();
    // From here on IsPlayerTank holds for this tank; the destructor clears the link again.
    Gra->Player->Tank = tank;
}

TCzolg* TankAt(int32_t x, int32_t y)
{
    if (!Gra)
        return nullptr;
    for (int32_t i = 0; i < Gra->Tanks.Count(); ++i) {
        TCzolg* tank = Gra->Tanks[i];
        // A dying tank is passed over, although its cell stays marked as occupied until it is
        // freed.
        if (tank->DeathTimer == 0 && tank->CellX() == x && tank->CellY() == y)
            return tank;
    }
    return nullptr;
}

namespace {

// Living, driving tanks that pass the team test; stationary gunners never count.
template <typename TeamTest>
int32_t CountTanks(bool excludePlayer, TeamTest teamTest)
{
    if (!Gra)
        return 0;
    // Without a player this is null and matches no tank, so excludePlayer then leaves nobody out.
    const TCzolg* player = Gra->Player ? Gra->Player->Tank : nullptr;
    int32_t count = 0;
    for (int32_t i = 0; i < Gra->Tanks.Count(); ++i) {
        const TCzolg* tank = Gra->Tanks[i];
        // Tanks still rising out of the ground are counted, since SpawnCountdown is not tested.
        if (tank->DeathTimer != 0 || !tank->Mobile || !teamTest(tank->Team))
            continue;
        if (excludePlayer && tank == player)
            continue;
        ++count;
    }
    return count;
}

} // namespace

int32_t CountActiveTanks(bool excludePlayer)
{
    return CountTanks(excludePlayer, [](int32_t) { return true; });
}

int32_t CountTeamTanks(int32_t team, bool excludePlayer)
{
    return CountTanks(excludePlayer, [team](int32_t t) { return t == team; });
}

// Complements CountTeamTanks: for the same arguments the two results add up to CountActiveTanks.
int32_t CountOtherTeamTanks(int32_t team, bool excludePlayer)
{
    return CountTanks(excludePlayer, [team](int32_t t) { return t != team; });
}
