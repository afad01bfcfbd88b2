// The player's keys turned into what the player's tank does.
#include "Tank.h"

#include "Captions.h"
#include "Game.h"
#include "Map.h"
#include "Player.h"

#include "NumericRules.h"
#include "KeyBindings.h"

#include <climits>

namespace {

// The game's actions, in the order of the key table.
enum TAction : int {
    actUp = 0,
    actDown = 1,
    actLeft = 2,
    actRight = 3,
    actTurretUp = 4,
    actTurretDown = 5,
    actTurretLeft = 6,
    actTurretRight = 7,
    actShoot = 8,
    actGrenade = 9,
    actSuicide = 11,
    actExitToTitle = 12,
    actShowMission = 13,
};

bool Perpendicular(int64_t a, int64_t b)
{
    return ((a == 0 || a == 180) && (b == 90 || b == 270)) || ((a == 90 || a == 270) && (b == 0 || b == 180));
}

bool Opposite(int64_t a, int64_t b)
{
    return (a == 0 && b == 180) || (a == 180 && b == 0) || (a == 90 && b == 270) || (a == 270 && b == 90);
}

void Drive(TGracz& player, TCzolg& t)
{
    int64_t d = -1;
    const int64_t b = Round(t.BodyTarget);
    const bool centred = t.IsCentred();
    // Later keys win.
    if (IsActionKeyDown(actUp) && t.Y > 0.5)
        d = 0;
    if (IsActionKeyDown(actRight))
        d = 90;
    if (IsActionKeyDown(actDown))
        d = 180;
    if (IsActionKeyDown(actLeft) && t.X > 0.5)
        d = 270;
    const int64_t requested = d;
    if (d == -1)
        return;

    // A tank between cells cannot turn; it keeps to its lane.
    if (!centred && Perpendicular(d, b))
        d = b;

    // Asking for the way back reverses without turning; a sideways request
    // between cells keeps a reversing tank reversing.
    const bool reverse = Opposite(d, b) || (d == b && d != requested && player.ReverseDrive);

    int32_t dx = 0;
    int32_t dy = 0;
    StepFromAngle(b, dx, dy);
    const int32_t cx = t.CellX();
    const int32_t cy = t.CellY();
    const int32_t sign = reverse ? -1 : 1;
    if (t.Map && t.Map->Inside(cx + sign * dx, cy + sign * dy)) {
        t.TargetCellX = cx + dx;
        t.TargetCellY = cy + dy;
    }

    if (Perpendicular(d, b))
        t.BodyTarget = static_cast<double>(d);

    if (Round(t.BodyAngle) == Round(t.BodyTarget)) {
        t.MoveStep(centred, reverse);
        player.ReverseDrive = reverse;
    }
}

void AimAndShoot(TCzolg& t)
{
    int32_t target = -1;
    if (IsActionKeyDown(actTurretUp))
        target = 0;
    if (IsActionKeyDown(actTurretRight))
        target = 90;
    if (IsActionKeyDown(actTurretDown))
        target = 180;
    if (IsActionKeyDown(actTurretLeft))
        target = 270;
    if (target >= 0)
        t.TurretTarget = target;

    // The gun fires only once the turret points where it is meant to.
    if (IsActionKeyDown(actShoot) && Round(t.TurretAngle) == Round(t.TurretTarget))
        t.Fire();
    if (IsActionKeyDown(actGrenade) && Round(t.TurretAngle) == Round(t.TurretTarget))
        t.ThrowGrenade();
}

} // namespace

void ControlPlayerTank()
{
    if (!Gra || !Gra->Player)
        return;
    TGracz& player = *Gra->Player;
    TCzolg* t = player.Tank;

    // A tank still rising out of the ground neither drives nor fires.
    const bool controllable = t && t->DeathTimer == 0 && t->SpawnCountdown == 0 && Gra->Stage &&
                              Gra->Stage->EndCountdown == 0 && !Gra->Stage->Finished;
    if (controllable) {
        Drive(player, *t);
        AimAndShoot(*t);
        if (IsActionKeyPressed(actSuicide)) {
            t->ShieldTimer = 0;
            t->Damage(INT32_MAX, false, false);
        }
    }

    if (IsActionKeyPressed(actShowMission) && Gra->ScoreInfo) {
        if (Gra->ScoreInfo->IsShown())
            Gra->ScoreInfo->Hide();
        else
            Gra->ScoreInfo->Show();
    }

    // A finished stage is decided for good: at the end of a won set, which
    // waits for "Shoot", there is no game left to leave.
    const bool finished = Gra->Stage && Gra->Stage->Finished;
    if (IsActionKeyPressed(actExitToTitle) && !finished) {
        if (t) {
            // Leaving waits neither for a rising tank's protection nor for
            // the truce of the end countdown: the tank goes at once.
            t->ShieldTimer = 0;
            t->Damage(INT32_MAX, false, true);
            t->Wreck();
        }
        Gra->Lives = 0;
    }
}
