/*
 * Starts the FMOD library, loads the sample table into Samples and plays slots from it. InitSound
 * has to run first: it fills Samples through LoadSample, then creates OggPlayer and applies the
 * volumes. PlaySample keeps the channel in the slot, one per sample, whereas PlaySampleOnChannel
 * leaves it with the caller, so several owners can loop the same sample. Both look the slot up
 * through SlotSample, which turns them into no-ops when nothing was loaded.
 */
#include "SoundEffects.h"

#include "NumericRules.h"
#include "Globals.h"
#include "MessageBox.h"
#include "Paths.h"
#include "MusicPlayer.h"
#include "SettingsStore.h"

#include <algorithm>
#include <cstdio>

// Rows are stored by their Slot, not by their position. The count is part of the type here and in
// the header: with fewer rows than it says, the rest would hold a null FileName, which cannot
// become a std::string. sndMenu uses the same file as sndPickup, but loaded without 3D.
const std::array<TSampleFile, 23> SampleFiles = {{
    {sndShot1, "strzal1.wav", false, true},
    {sndShot2, "strzal2.wav", false, true},
    {sndLaser, "laser1.wav", true, true},
    {sndDebris, "sciana.wav", false, true},
    {sndItemAppears, "przedmiotpok.wav", false, true},
    {sndExplosion1, "wybuch1.wav", false, true},
    {sndExplosion2, "wybuch2.wav", false, true},
    {sndExplosion3, "wybuch3.wav", false, true},
    {sndExplosion4, "wybuch4.wav", false, true},
    {sndRicochet1, "rikoszet1.wav", false, true},
    {sndRicochet2, "rikoszet2.wav", false, true},
    {sndGrate, "krata.wav", false, true},
    {sndEngine, "silnik1.wav", true, true},
    {sndEngineFlying, "silnik2.wav", true, true},
    {sndEntrance, "wejscie.wav", false, true},
    {sndGrenade, "granat.wav", false, true},
    {sndStones, "kamienie.wav", false, true},
    {sndPickup, "prznorm.wav", false, true},
    {sndPickupGold, "przzloto.wav", false, true},
    {sndPickupWeapon, "przbron.wav", false, true},
    {sndCrate, "paczka.wav", false, true},
    {sndPlank, "deska.wav", false, true},
    {sndMenu, "prznorm.wav", false, false},
}};

std::vector<TSampleSlot> Samples;
TSoundVector ListenerPosition;
TSoundVector ListenerVelocity;

namespace {

// A start-up failure of the sound system is fatal: the game is not meant to
// run without it. The exit code says it failed.
constexpr int kSoundFailureExitCode = 1;

// Reads the library's last error when called, so it belongs directly after the failing call and
// before any other library call.
void ShowFailure(const std::string& text)
{
    ShowMessageBox("Error", text + "\r\n" + FSOUND_ErrorString(FSOUND_GetError()), TMsgButtons::Ok, TMsgIcon::Stop);
}

// Gives 250 for the default 25 and for a stored 40, and 0 for -3. Without a Config the default
// applies.
int32_t ReadVolume(const char* key)
{
    const int32_t value = Config ? Config->ReadInteger("Sound", key, 25) : 25;
    return std::clamp(value, 0, 25) * 10;
}

// The slot's sample, or nullptr for an empty or unknown slot (also every
// slot when the library was too old to load any).
TSoundSample* SlotSample(int32_t Slot)
{
    if (Slot < 0 || Slot >= static_cast<int32_t>(Samples.size()))
        return nullptr;
    return Samples[Slot].Handle;
}

TSoundVector ToVector(double X, double Y, double Z)
{
    return {static_cast<float>(X), static_cast<float>(Y), static_cast<float>(Z)};
}

} // namespace

int32_t EffectsVolume() { return ReadVolume("SoundVolume"); }

int32_t MusicVolume() { return ReadVolume("MusicVolume"); }

void InitSound()
{
    const float version = FSOUND_GetVersion();
    // Returning here leaves Samples empty and OggPlayer null, so code that uses OggPlayer has to
    // check it, as ApplyVolumes does.
    if (version < MinFmodVersion) {
        std::printf("Error: You are using FMOD version %3.2f.  You should be using version %3.2f\n", version,
                    MinFmodVersion);
        std::fflush(stdout);
        return;
    }
    // Output, driver and mixer are chosen before FSOUND_Init, which opens the device with them.
    FSOUND_SetOutput(FSOUND_OUTPUT_DSOUND);
    FSOUND_GetOutput();
    FSOUND_SetDriver(0);
    FSOUND_SetMixer(FSOUND_MIXER_AUTODETECT);
    uint32_t caps = 0;
    FSOUND_GetDriverCaps(FSOUND_GetDriver(), &caps);
    if (!FSOUND_Init(44100, 32, 0)) {
        ShowFailure("Error while inititalizing soundcard!");
        FSOUND_Close();
        Halt(kSoundFailureExitCode);
    }
    for (const TSampleFile& file : SampleFiles)
        LoadSample(file.FileName, file.Slot, file.Looped, file.Is3D, kSampleMinDistance, kSampleMaxDistance);
    OggPlayer = std::make_unique<TOggPlayer>();
    ApplyVolumes();
}

void LoadSample(const std::string& FileName, int32_t Slot, bool Looped, bool Is3D, int32_t MinDistance,
                int32_t MaxDistance)
{
    if (Slot < 0)
        return;
    // Grows the table just far enough: slot 23 needs 24 entries. Slots passed over keep a null
    // Handle and stay silent.
    if (static_cast<int32_t>(Samples.size()) < Slot + 1)
        Samples.resize(static_cast<size_t>(Slot) + 1);
    TSoundSample* sample = FSOUND_Sample_Load(ResolvePath("Data\\" + FileName), Is3D ? FSOUND_HW3D : FSOUND_HW2D);
    if (sample == nullptr) {
        ShowFailure("Error reading sound file " + FileName);
        Halt(kSoundFailureExitCode);
    }
    FSOUND_Sample_SetMinMaxDistance(sample, static_cast<float>(MinDistance), static_cast<float>(MaxDistance));
    FSOUND_Sample_SetMode(sample, Looped ? FSOUND_LOOP_NORMAL : FSOUND_LOOP_OFF);
    // The reference is taken after the resize, which may move the elements.
    TSampleSlot& slot = Samples[Slot];
    slot.Handle = sample;
    slot.Started = false;
    slot.Looped = Looped;
    AdvanceLoadingProgress();
}

void PlaySample(int32_t Slot, bool Use3D, int32_t Frequency, double X, double Y, double Z)
{
    TSoundSample* sample = SlotSample(Slot);
    if (sample == nullptr)
        return;
    TSampleSlot& slot = Samples[Slot];
    slot.Position = ToVector(X, Y, Z);
    // A one-shot slot gets a new channel on each call, so its sounds can overlap and Channel holds
    // the latest. A looped slot gets one only the first time; later calls fall through to move and
    // retune it.
    if (!slot.Looped || !slot.Started) {
        // Started paused, so that position and frequency are in place before the first sound is
        // heard; the unpause at the end lets it go.
        slot.Channel = FSOUND_PlaySoundEx(FSOUND_FREE, sample, true);
        if (slot.Looped)
            slot.Started = true;
    }
    if (Use3D)
        FSOUND_3D_SetAttributes(slot.Channel, &slot.Position, nullptr);
    if (Frequency != 0)
        FSOUND_SetFrequency(slot.Channel, Frequency);
    FSOUND_SetPaused(slot.Channel, false);
}

int32_t PlaySampleOnChannel(int32_t Slot, int32_t Channel, int32_t Frequency, double X, double Y, double Z)
{
    TSoundSample* sample = SlotSample(Slot);
    // The caller's channel comes back unchanged, so storing the result is right in this case too.
    if (sample == nullptr)
        return Channel;
    if (Channel < 0)
        Channel = FSOUND_PlaySoundEx(FSOUND_FREE, sample, true);
    const TSoundVector position = ToVector(X, Y, Z);
    FSOUND_3D_SetAttributes(Channel, &position, nullptr);
    if (Frequency != 0)
        FSOUND_SetFrequency(Channel, Frequency);
    FSOUND_SetPaused(Channel, false);
    return Channel;
}

void ApplyVolumes()
{
    FSOUND_SetSFXMasterVolume(EffectsVolume());
    // The music has its own absolute volume, which the effects master volume does not touch. When
    // nothing plays there is no channel to set, and StartCurrent reads the setting itself for the
    // next track.
    if (OggPlayer && OggPlayer->Playing)
        FSOUND_SetVolumeAbsolute(OggPlayer->Channel, MusicVolume());
}

void ResetListener()
{
    ListenerVelocity = {};
    const TSoundVector origin;
    FSOUND_3D_Listener_SetAttributes(&origin, &ListenerVelocity, 0.0f, 0.0f, -1.0f, 0.0f, -1.0f, 0.0f);
    // FMOD applies changed 3D settings only on an update.
    FSOUND_Update();
}
