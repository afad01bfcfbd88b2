// A scratch working folder, a settings store and the silent sound backend
// for tests of the sound effects and the music.
#pragma once

#include "Globals.h"
#include "MessageBox.h"
#include "NullSound.h"
#include "UDzwieki.h"
#include "UOggPlayer.h"
#include "UnitKonfig.h"
#include "platform/SoundFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <stdlib.h>

class TRecordedBoxes : public IMessageBoxes
{
public:
    TMsgResult Show(const std::string& caption, const std::string& text, TMsgButtons, TMsgIcon) override
    {
        Shown.push_back(caption + "|" + text);
        return TMsgResult::Ok;
    }
    std::vector<std::string> Shown;
};

class SoundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OldCwd = std::filesystem::current_path();
        char pattern[] = "/tmp/zarvok-sound-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        Folder = pattern;
        std::filesystem::current_path(Folder);
        std::filesystem::create_directory("Data");
        Config = std::make_unique<TConfig>("unused.cfg", "");
        SetSoundBackend(&Null);
        SetMessageBoxes(&Boxes);
        OnLoadingProgress = [this] { ++Progress; };
        Samples.clear();
        OggPlayer.reset();
    }

    void TearDown() override
    {
        OggPlayer.reset();
        Samples.clear();
        OnLoadingProgress = nullptr;
        SetMessageBoxes(nullptr);
        SetSoundBackend(nullptr);
        Config.reset();
        std::filesystem::current_path(OldCwd);
        std::error_code ignored;
        std::filesystem::remove_all(Folder, ignored);
    }

    // Every sample of the game's table as a tiny 22050 Hz mono WAV.
    static void WriteSampleFiles()
    {
        for (const TSampleFile& file : SampleFiles)
            soundtest::WriteFile(std::string("Data/") + file.FileName,
                                 soundtest::Wav16(22050, 1, soundtest::Sine(441, 22050, 441.0)));
    }

    // A 50 ms track in the working folder; returns its absolute path.
    std::string Track(const std::string& name) const
    {
        const std::string path = (Folder / name).string();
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

    std::filesystem::path OldCwd;
    std::filesystem::path Folder;
    TNullSound Null;
    TRecordedBoxes Boxes;
    int Progress = 0;
};
