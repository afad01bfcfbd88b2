#include "SoundTestSupport.h"

#include "Delphi.h"
#include "support/Halt.h"

#include <set>
#include <string>
#include <vector>

namespace {

class SoundEffects : public SoundTest
{
protected:
    void Start()
    {
        WriteSampleFiles();
        InitSound();
    }

    // Every box shown so far as "caption|text".
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> shown;
        for (const auto& box : Boxes.Boxes)
            shown.push_back(box.Caption + "|" + box.Text);
        return shown;
    }

    const TNullSound::TChannel& ChannelOf(int32_t handle)
    {
        const TNullSound::TChannel* channel = Null.Channel(handle);
        EXPECT_NE(channel, nullptr) << handle;
        static const TNullSound::TChannel none;
        return channel ? *channel : none;
    }
};

} // namespace

TEST_F(SoundEffects, InitSoundLoadsTheTableAndAppliesTheVolumes)
{
    Config->WriteInteger("Sound", "SoundVolume", 7);
    Start();
    EXPECT_TRUE(Null.Initialized);
    EXPECT_EQ(Null.InitRate, 44100);
    EXPECT_EQ(Null.InitChannels, 32);
    ASSERT_EQ(Samples.size(), 24u);
    EXPECT_EQ(Samples[2].Handle, nullptr);
    EXPECT_EQ(Null.Samples.size(), 23u);
    EXPECT_EQ(Progress, 23);
    std::set<int> looped, flat;
    for (int slot = 0; slot < 24; ++slot) {
        const auto* sample = static_cast<const TNullSound::TSample*>(Samples[slot].Handle);
        if (sample == nullptr)
            continue;
        EXPECT_EQ(sample->MinDistance, 50.0f);
        EXPECT_EQ(sample->MaxDistance, 500.0f);
        EXPECT_EQ(sample->Loop, Samples[slot].Looped);
        if (sample->Loop)
            looped.insert(slot);
        if (!sample->Is3D)
            flat.insert(slot);
    }
    EXPECT_EQ(looped, (std::set<int>{sndLaser, sndEngine, sndEngineFlying}));
    EXPECT_EQ(flat, (std::set<int>{sndMenu}));
    ASSERT_NE(OggPlayer, nullptr);
    EXPECT_FALSE(OggPlayer->Playing);
    EXPECT_EQ(Null.MasterVolume, 70);
}

// A sound system that cannot start, and a sample that cannot be read, end
// the program after saying why; the exit code reports the failure.
TEST_F(SoundEffects, StartFailuresShowWhyAndEndTheProgram)
{
    WriteSampleFiles();
    const struct {
        const char* Name;
        const char* Missing;
        const char* Damaged;
        bool FailInit;
        const char* Box;
        int LoadedBefore;
    } cases[] = {
        {"no device", nullptr, nullptr, true,
         "Error|Error while inititalizing soundcard!\r\nNo sound device could be opened.", 0},
        {"missing sample", "wybuch3.wav", nullptr, false, "Error|Error reading sound file wybuch3.wav\r\nFile not found.",
         7},
        {"damaged sample", nullptr, "krata.wav", false,
         "Error|Error reading sound file krata.wav\r\nThe sound file is damaged or truncated.", 11},
    };
    for (const auto& c : cases) {
        WriteSampleFiles();
        if (c.Missing)
            std::filesystem::remove(std::string("Data/") + c.Missing);
        if (c.Damaged)
            soundtest::WriteFile(std::string("Data/") + c.Damaged, std::string("RIFF\x10\0\0\0WAVEfmt ", 16));
        Null.FailInit = c.FailInit;
        Boxes.Boxes.clear();
        Progress = 0;
        Samples.clear();
        EXPECT_TRUE(HaltsWithAFailure(InitSound)) << c.Name;
        EXPECT_EQ(Shown(), (std::vector<std::string>{c.Box})) << c.Name;
        EXPECT_EQ(Progress, c.LoadedBefore) << c.Name;
        EXPECT_EQ(OggPlayer, nullptr) << c.Name;
    }
}

// A library older than required only says so on the standard output; the
// game then runs silent and every sound call is harmless.
TEST_F(SoundEffects, TooOldLibraryLeavesTheGameSilent)
{
    WriteSampleFiles();
    Null.Version = 3.6f;
    testing::internal::CaptureStdout();
    InitSound();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error: You are using FMOD version 3.60.  You should be using version 3.73\n");
    EXPECT_FALSE(Null.Initialized);
    EXPECT_TRUE(Samples.empty());
    EXPECT_EQ(OggPlayer, nullptr);
    EXPECT_TRUE(Boxes.Boxes.empty());

    PlaySample(sndShot1, true, 0, 1, 0, 1);
    EXPECT_LT(PlaySampleOnChannel(sndEngine, -1, 20000, 1, 0, 1), 0);
    ApplyVolumes();
    ResetListener();
}

TEST_F(SoundEffects, EachPlayOfAOneShotSoundsOnItsOwnChannel)
{
    Start();
    PlaySample(sndPickupGold, true, 28000, 3.0, 0.0, 4.5);
    const int32_t first = Samples[sndPickupGold].Channel;
    PlaySample(sndPickupGold, true, 0, 7.0, 0.0, 1.0);
    const int32_t second = Samples[sndPickupGold].Channel;
    EXPECT_NE(first, second);

    const TNullSound::TChannel& gold = ChannelOf(first);
    EXPECT_FALSE(gold.Paused);
    EXPECT_EQ(gold.Frequency, 28000);
    EXPECT_TRUE(gold.Positioned);
    EXPECT_EQ(gold.Position.X, 3.0f);
    EXPECT_EQ(gold.Position.Z, 4.5f);
    EXPECT_EQ(ChannelOf(second).Frequency, 0);
    EXPECT_EQ(Samples[sndPickupGold].Position.X, 7.0f);

    PlaySample(sndMenu, false, 0, 0, 0, 0);
    EXPECT_FALSE(ChannelOf(Samples[sndMenu].Channel).Positioned);
    EXPECT_FALSE(ChannelOf(Samples[sndMenu].Channel).Paused);

    PlaySample(2, true, 0, 1, 0, 1);
    PlaySample(99, true, 0, 1, 0, 1);
    EXPECT_EQ(Null.ChannelsInUse(), 3);
}

// A looped slot played through PlaySample starts once; later calls move and
// retune the same channel.
TEST_F(SoundEffects, LoopedSlotIsStartedOnce)
{
    Start();
    PlaySample(sndLaser, true, 20000, 1, 0, 1);
    const int32_t channel = Samples[sndLaser].Channel;
    PlaySample(sndLaser, true, 30000, 2, 0, 5);
    EXPECT_EQ(Samples[sndLaser].Channel, channel);
    EXPECT_EQ(Null.ChannelsInUse(), 1);
    EXPECT_EQ(ChannelOf(channel).Frequency, 30000);
    EXPECT_EQ(ChannelOf(channel).Position.Z, 5.0f);
    EXPECT_EQ(ChannelOf(channel).Starts, 1);
}

TEST_F(SoundEffects, EveryOwnerKeepsItsOwnLoopingChannel)
{
    Start();
    const int32_t engine = PlaySampleOnChannel(sndEngine, -1, 15000, 1, 0, 2);
    ASSERT_GE(engine, 0);
    EXPECT_EQ(PlaySampleOnChannel(sndEngine, engine, 0, 3, 0, 4), engine);
    const TNullSound::TChannel& state = ChannelOf(engine);
    EXPECT_EQ(state.Position.X, 3.0f);
    EXPECT_EQ(state.Position.Z, 4.0f);
    EXPECT_EQ(state.Frequency, 15000);
    EXPECT_FALSE(state.Paused);
    EXPECT_EQ(state.Starts, 1);

    const int32_t other = PlaySampleOnChannel(sndEngine, -1, 16000, 9, 0, 9);
    EXPECT_NE(other, engine);
    EXPECT_EQ(Null.ChannelsInUse(), 2);
    EXPECT_TRUE(FSOUND_StopSound(engine));
    EXPECT_EQ(Null.Channel(engine), nullptr);
    EXPECT_EQ(Null.ChannelsInUse(), 1);
}

TEST_F(SoundEffects, VolumesAreScaledAndClamped)
{
    Start();
    OggPlayer->Add(Track("intro.ogg"));
    OggPlayer->Play();
    const struct {
        int Sound;
        int Music;
        int Master;
        int MusicVolume;
    } cases[] = {
        {0, -1, 0, 250},
        {25, 12, 250, 120},
        {40, -3, 250, 0},
        {-1, 30, 250, 250},
    };
    for (const auto& c : cases) {
        Config->DeleteOption("Sound", "SoundVolume");
        Config->DeleteOption("Sound", "MusicVolume");
        if (c.Sound >= 0)
            Config->WriteInteger("Sound", "SoundVolume", c.Sound);
        if (c.Music != -1)
            Config->WriteInteger("Sound", "MusicVolume", c.Music);
        ApplyVolumes();
        EXPECT_EQ(Null.MasterVolume, c.Master) << c.Sound;
        EXPECT_EQ(ChannelOf(OggPlayer->Channel).Volume, c.MusicVolume) << c.Music;
        EXPECT_TRUE(ChannelOf(OggPlayer->Channel).Absolute);
    }
}

TEST_F(SoundEffects, ResetListenerPutsItAtTheOriginFacingNorth)
{
    Start();
    const TSoundVector away{5, 6, 7};
    FSOUND_3D_Listener_SetAttributes(&away, &away, 1, 0, 0, 0, 1, 0);
    ListenerVelocity = away;
    ResetListener();
    const auto same = [](const TSoundVector& v, float x, float y, float z) {
        return v.X == x && v.Y == y && v.Z == z;
    };
    EXPECT_TRUE(same(Null.ListenerPosition, 0, 0, 0));
    EXPECT_TRUE(same(Null.ListenerVelocity, 0, 0, 0));
    EXPECT_TRUE(same(ListenerVelocity, 0, 0, 0));
    EXPECT_TRUE(same(Null.ListenerForward, 0, 0, -1));
    EXPECT_TRUE(same(Null.ListenerTop, 0, -1, 0));
    EXPECT_EQ(Null.Updates, 1);
}
