// A silent sound library with a sample in every slot of the game's table,
// recording each sound the world plays: slot, frequency and position. The
// game's looping samples loop here too, so a channel left running shows.
//
// While it lives it is the sound backend and fills Samples; it leaves both
// empty again at the end.
#pragma once

#include "NullSound.h"
#include "SoundEffects.h"
#include "platform/SoundFixtures.h"
#include "support/TempFolder.h"

#include <cstdint>
#include <string>
#include <vector>

class TWorldSounds : public TNullSound {
public:
    struct TPlay {
        int32_t Slot = -1;
        int32_t Frequency = 0; // 0: the sample's own
        TSoundVector Position;
    };

    std::vector<TPlay> Plays;

    TWorldSounds()
    {
        SetSoundBackend(this);
        FSOUND_Init(22050, 32, 0);
        const std::string path = (Folder.Path() / "tick.wav").string();
        // A few silent frames of 16-bit mono.
        soundtest::WriteFile(path, soundtest::Wav16(22050, 1, std::vector<int16_t>(64, 0)));
        // The game's table, not the library's own list of the same name.
        ::Samples.assign(kSlots, TSampleSlot{});
        for (int32_t slot = 0; slot < kSlots; ++slot)
            ::Samples[static_cast<size_t>(slot)].Handle = FSOUND_Sample_Load(path, FSOUND_HW3D);
        for (const TSampleFile& file : SampleFiles)
            if (file.Looped) {
                TSampleSlot& slot = ::Samples[static_cast<size_t>(file.Slot)];
                FSOUND_Sample_SetMode(slot.Handle, FSOUND_LOOP_NORMAL);
                slot.Looped = true;
            }
    }

    // The game's slot of the sample that a live channel plays; -1 for a
    // stopped or unknown channel.
    int32_t SlotOn(int32_t handle) const
    {
        const TChannel* channel = Channel(handle);
        for (int32_t slot = 0; channel != nullptr && slot < static_cast<int32_t>(::Samples.size()); ++slot)
            if (::Samples[static_cast<size_t>(slot)].Handle == channel->Sample)
                return slot;
        return -1;
    }

    ~TWorldSounds() override
    {
        ::Samples.clear();
        FSOUND_Close();
        SetSoundBackend(nullptr);
    }

    TWorldSounds(const TWorldSounds&) = delete;
    TWorldSounds& operator=(const TWorldSounds&) = delete;

    int32_t PlaySoundEx(int32_t channel, TSoundSample* sample, bool paused) override
    {
        const int32_t handle = TNullSound::PlaySoundEx(channel, sample, paused);
        TPlay play;
        for (int32_t slot = 0; slot < static_cast<int32_t>(::Samples.size()); ++slot)
            if (::Samples[static_cast<size_t>(slot)].Handle == sample)
                play.Slot = slot;
        Plays.push_back(play);
        LastHandle = handle;
        return handle;
    }

    bool SetFrequency(int32_t channel, int32_t hz) override
    {
        if (channel == LastHandle && !Plays.empty())
            Plays.back().Frequency = hz;
        return TNullSound::SetFrequency(channel, hz);
    }

    bool Set3DAttributes(int32_t channel, const TSoundVector* position, const TSoundVector* velocity) override
    {
        if (channel == LastHandle && !Plays.empty() && position != nullptr)
            Plays.back().Position = *position;
        return TNullSound::Set3DAttributes(channel, position, velocity);
    }

private:
    static constexpr int32_t kSlots = sndMenu + 1;

    TTempFolder Folder;
    int32_t LastHandle = -1;
};
