// A scratch working folder, a settings store and the silent sound backend
// for tests of the sound effects and the music.
#pragma once

#include "Globals.h"
#include "NullSound.h"
#include "SoundEffects.h"
#include "MusicPlayer.h"
#include "SettingsStore.h"
#include "platform/SoundFixtures.h"
#include "support/RecordingMessageBoxes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class SoundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directory("Data");
        Config = std::make_unique<TConfig>("unused.cfg", "");
        SetSoundBackend(&Null);
        OnLoadingProgress = [this] { ++Progress; };
        Samples.clear();
        OggPlayer.reset();
    }

    void TearDown() override
    {
        OggPlayer.reset();
        Samples.clear();
        OnLoadingProgress = nullptr;
        SetSoundBackend(nullptr);
        Config.reset();
    }

    // Every sample of the game's table as a 22050 Hz mono WAV of a 441 Hz
    // sine, `frames` long (by default a tiny 20 ms).
    static void WriteSampleFiles(int32_t frames = 441)
    {
        for (const TSampleFile& file : SampleFiles)
            soundtest::WriteFile(std::string("Data/") + file.FileName,
                                 soundtest::Wav16(22050, 1, soundtest::Sine(frames, 22050, 441.0)));
    }

    // A 50 ms track in the working folder; returns its absolute path.
    std::string Track(const std::string& name) const
    {
        const std::string path = (Folder.Path() / name).string();
        EXPECT_TRUE(soundtest::WriteOgg(path, 22050, 1102, 440.0));
        return path;
    }

    static TNullSound::TStream* StreamOf(const TOggPlayer& player)
    {
        return static_cast<TNullSound::TStream*>(player.Stream);
    }

    // The file name of the track the player has open, "" for none.
    static std::string OpenTrack(const TOggPlayer& player)
    {
        const TNullSound::TStream* stream = StreamOf(player);
        return stream ? std::filesystem::path(stream->Path).filename().string() : std::string();
    }

    static void EndTrack(const TOggPlayer& player)
    {
        if (TNullSound::TStream* stream = StreamOf(player))
            stream->TimeMs = stream->LengthMs;
    }

    TTempFolder Folder;
    TNullSound Null;
    TRecordingMessageBoxes Boxes;
    int Progress = 0;
};
