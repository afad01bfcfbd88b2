// Sound effects: starting the sound library, the table of samples, playing
// them at map positions, the listener and the two volume settings.
//
// Positions are (map X, height, map Y); world objects play at height 0.
// Everything here runs on the GUI thread.
#pragma once

#include "SoundLibrary.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

enum TSoundSlot : int32_t
{
    sndShot1 = 0,
    sndShot2 = 1,
    sndLaser = 3,
    sndDebris = 4,
    sndItemAppears = 5,
    sndExplosion1 = 6,
    sndExplosion2 = 7,
    sndExplosion3 = 8,
    sndExplosion4 = 9,
    sndRicochet1 = 10,
    sndRicochet2 = 11,
    sndGrate = 12,
    sndEngine = 13,
    sndEngineFlying = 14,
    sndEntrance = 15,
    sndGrenade = 16,
    sndStones = 17,
    sndPickup = 18,
    sndPickupGold = 19,
    sndPickupWeapon = 20,
    sndCrate = 21,
    sndPlank = 22,
    sndMenu = 23,
};

struct TSampleSlot
{
    // nullptr for an empty slot.
    TSoundSample* Handle = nullptr;
    // The channel of the sample's latest start.
    int32_t Channel = -1;
    // A looped sample has been started (it is started only once).
    bool Started = false;
    bool Looped = false;
    // Where it was played last.
    TSoundVector Position;
};

// One entry of the sample table, loaded in this order from "Data\".
struct TSampleFile
{
    int32_t Slot;
    const char* FileName;
    bool Looped;
    bool Is3D;
};

extern const std::array<TSampleFile, 23> SampleFiles;

constexpr float MinFmodVersion = 3.73f;
constexpr int32_t kSampleMinDistance = 50;
constexpr int32_t kSampleMaxDistance = 500;

// Indexed by TSoundSlot; filled by InitSound (slot 2 stays empty).
extern std::vector<TSampleSlot> Samples;

// Handed to the library by the camera every step; the velocity is always 0.
extern TSoundVector ListenerPosition;
extern TSoundVector ListenerVelocity;

// Starts the library, loads the sample table, creates OggPlayer and applies
// the volumes. A library that cannot start or a sample that cannot be read
// ends the program (message box, then Halt with a non-zero code). A library
// that is too old leaves the game silent: no samples, no music player.
void InitSound();

void LoadSample(const std::string& FileName, int32_t Slot, bool Looped, bool Is3D, int32_t MinDistance,
                int32_t MaxDistance);

// Plays a slot once at (X, Y, Z); Frequency in Hz, 0 for the sample's own.
// A looped slot is started once; later calls move and retune that channel.
void PlaySample(int32_t Slot, bool Use3D, int32_t Frequency, double X, double Y, double Z);

// One looping sound per owner: Channel below 0 starts the slot on a new
// channel, otherwise that channel is reused. The channel is moved, retuned
// when Frequency is not 0, and kept playing; the owner stores the returned
// channel and stops it with FSOUND_StopSound when the sound is to end.
int32_t PlaySampleOnChannel(int32_t Slot, int32_t Channel, int32_t Frequency, double X, double Y, double Z);

// "SoundVolume" and "MusicVolume" of group "Sound" (0..25, default 25), as
// library volumes 0..250. Values outside 0..25 count as the nearest end.
int32_t EffectsVolume();
int32_t MusicVolume();

// Effects master volume, and the music's volume when a track was started.
void ApplyVolumes();

// Listener at the origin, at rest, facing -Z with its top along -Y.
void ResetListener();
