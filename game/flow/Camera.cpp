/*
 * Moves the game camera towards a target that is worked out anew on each update. UpdateCamera
 * picks the target from one of three situations (open panel, normal play, stage about to end),
 * adds any shake to it, places the sound listener, and then eases Eye, Centre and Up towards it.
 * WallBehindCell decides how far behind the tank the eye should stand. Camera coordinates have
 * their origin at the map centre, so cell positions are shifted by half the map size on the way in
 * and back again for the listener.
 */
#include "Camera.h"

#include "NumericRules.h"
#include "Game.h"
#include "Globals.h"
#include "Map.h"
#include "MathHelpers.h"
#include "Player.h"
#include "SoundEffects.h"
#include "Tank.h"

#include <cmath>

int32_t CameraScreenWidth = 0;
int32_t CameraScreenHeight = 0;

void TWidok::Reset()
{
    for (int i = 0; i < 3; ++i) {
        TargetEye[i] = TargetCentre[i] = TargetUp[i] = 0.0;
        Eye[i] = Centre[i] = Up[i] = 0.0;
    }
    // This is also the eye target of the stage-end pull-back, so a new stage starts where the
    // previous one's camera was heading.
    Eye[0] = 0.0;
    Eye[1] = 1.0;
    Eye[2] = 40.0;
    Smoothing = 70;
    Shake = 0;
    TargetDistance = 10.0;
    Distance = 10.0;
}

bool WallBehindCell(const Tmapa& map, int32_t x, int32_t y)
{
    // The last row has no row south of it. The test also covers y == Height, which UpdateCamera
    // can pass as cellY + 1.
    if (y >= map.Height - 1)
        return false;
    const auto tallWall = [&map](int32_t cx, int32_t cy) {
        return map.GetKind(cx, cy) == ckWall && map.GetWallHeight(cx, cy) >= 1.5;
    };
    if (tallWall(x, y + 1))
        return true;
    if (x > 0 && tallWall(x - 1, y + 1))
        return true;
    if (x < map.Width - 1 && tallWall(x + 1, y + 1))
        return true;
    return false;
}

void UpdateSoundListener(const TWidok& view, const Tmapa& map)
{
    // With a map 40 wide, an eye at X 0 gives listener X 20.
    ListenerPosition.X = static_cast<float>(map.Width / 2.0 + view.Eye[0]);
    ListenerPosition.Y = static_cast<float>(view.Eye[1] / 3.0);
    ListenerPosition.Z = static_cast<float>(map.Height / 2.0 + view.Eye[2]);
    // Zero velocity keeps the camera's own movement from adding a Doppler shift.
    ListenerVelocity = {};
    FSOUND_3D_Listener_SetAttributes(&ListenerPosition, &ListenerVelocity, 0.0f, 0.0f, -1.0f, 0.0f, -1.0f, 0.0f);
    FSOUND_Update();
}

namespace {

void SetVector(double* v, double x, double y, double z)
{
    v[0] = x;
    v[1] = y;
    v[2] = z;
}

} // namespace

void TGra::UpdateCamera()
{
    if (!View || !Map)
        return;
    TWidok& view = *View;
    const Tmapa& map = *Map;
    const TCzolg* tank = Player ? Player->Tank : nullptr;
    const double t = FrameCounter;

    // Without a tank the last tracked position stays, so the camera keeps watching the place where
    // the tank was.
    if (tank) {
        view.TrackX = tank->X - map.Width / 2.0;
        view.TrackZ = tank->Y - map.Height / 2.0;
    }

    const int32_t countdown = Stage ? Stage->EndCountdown : 0;
    if (GameInfoScreen) {
        // Orbit around the map while the world stands still behind a panel.
        SetVector(view.TargetEye, std::sin(t / 250.0) * (map.Width + 5), std::sin(t / 124.0) * 4.0 + 6.0,
                  std::cos(t / 250.0) * (map.Height + 5));
        SetVector(view.TargetCentre, 0.0, 0.0, 0.0);
        SetVector(view.TargetUp, 0.0, 1.0, 0.0);
        view.Smoothing = 10;
    } else if (countdown == 0 || countdown > 50) {
        double eyeX = view.TrackX / 2.0;
        // A minimised window has no height: the aspect is then unbounded and
        // the eye is not held near the tank at all.
        if (CameraScreenHeight > 0) {
            // The eye may trail the tank sideways by at most this much. At 640 x 480 it is 12 *
            // 640 / 480 / 6 = 2.67, so a tank at TrackX 10 pulls the eye from 5 to 7.33.
            const double half = 12.0 * CameraScreenWidth / CameraScreenHeight / 6.0;
            if (eyeX < view.TrackX - half)
                eyeX = view.TrackX - half;
            if (eyeX > view.TrackX + half)
                eyeX = view.TrackX + half;
        }
        // TargetDistance still holds the previous update's choice here. Zero means a tall wall
        // right behind the tank: the eye then follows TrackZ in full and, as Distance shrinks,
        // moves almost overhead to look over the wall.
        const double eyeZ =
            view.TargetDistance != 0.0 ? view.TrackZ / 2.0 + view.Distance : view.TrackZ + view.Distance;
        SetVector(view.TargetEye, eyeX, 20.0, eyeZ);

        view.TargetDistance = 10.0;
        if (tank) {
            const int32_t cellX = tank->CellX();
            const int32_t cellY = tank->CellY();
            if (WallBehindCell(map, cellX, cellY))
                view.TargetDistance = 0.0;
            else if (WallBehindCell(map, cellX, cellY + 1))
                view.TargetDistance = 5.0;
        }

        SetVector(view.TargetCentre, eyeX, 0.0, view.TrackZ);
        // Keeps the view from pointing straight down, which would make it parallel to the up
        // vector. With TrackZ 10 and Distance 0 the centre moves to 9.5.
        if (view.TargetCentre[2] > eyeZ - 0.5)
            view.TargetCentre[2] = eyeZ - 0.5;
        SetVector(view.TargetUp, 0.0, 1.0, 0.0);
        view.Smoothing = 20;
    } else {
        // The stage is about to end: pull back to the overview.
        SetVector(view.TargetEye, 0.0, 1.0, 40.0);
        SetVector(view.TargetCentre, 0.0, 0.0, 0.0);
        SetVector(view.TargetUp, 0.0, 1.0, 0.0);
        view.Smoothing = 80;
    }

    if (view.Shake > 0) {
        // A Shake of 60 gives 3.0, cut to 2.0; from 40 down the swing fades evenly, 20 giving 1.0.
        double amplitude = view.Shake / 20.0;
        if (amplitude > 2.0)
            amplitude = 2.0;
        const double dx = std::sin(0.7 * t) * amplitude;
        const double dz = std::cos(0.7 * t) * amplitude;
        // Eye and centre get the same offset, so the view slides without turning.
        view.TargetCentre[0] += dx;
        view.TargetEye[0] += dx;
        view.TargetCentre[2] += dz;
        view.TargetEye[2] += dz;
        --view.Shake;
    }

    // Runs before the easing below, so the listener sits at the eye of the previous update.
    UpdateSoundListener(view, map);

    for (int i = 0; i < 3; ++i) {
        view.Eye[i] = RunningAverage(view.Smoothing, view.Eye[i], view.TargetEye[i]);
        view.Centre[i] = RunningAverage(view.Smoothing, view.Centre[i], view.TargetCentre[i]);
        view.Up[i] = RunningAverage(view.Smoothing, view.Up[i], view.TargetUp[i]);
    }
    // Eased at its own fixed rate, whatever Smoothing the situation chose, so a wall changes the
    // distance gradually.
    view.Distance = RunningAverage(70, view.Distance, view.TargetDistance);
}
