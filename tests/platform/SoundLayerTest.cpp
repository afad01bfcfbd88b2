// The sound layer on OpenAL Soft's loopback device: what the game relies on,
// measured in the mixed output.
#include "OpenALSound.h"
#include "SoundFixtures.h"
#include "SoundLibrary.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <stdlib.h>

using namespace soundtest;

namespace {

// Never the machine's speakers: OpenAL reads this once, at its first call.
const bool kNullDriver = ::setenv("ALSOFT_DRIVERS", "null", 0) == 0;

constexpr int32_t kMixRate = 44100;
constexpr int32_t kSampleRate = 22050;

class SoundLayer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Device.Init(kMixRate, 32, 0));
        SetSoundBackend(&Device);
        // The game's listener: facing -Z, top along -Y.
        FSOUND_3D_Listener_SetAttributes(&Origin, &Origin, 0.0f, 0.0f, -1.0f, 0.0f, -1.0f, 0.0f);
    }

    void TearDown() override
    {
        SetSoundBackend(nullptr);
        Device.Close();
    }

    std::string Path(const std::string& name) const { return (Folder.Path() / name).string(); }

    TSoundSample* Load(const std::vector<int16_t>& samples, uint32_t mode)
    {
        const std::string path = Path("s" + std::to_string(++Files) + ".wav");
        WriteFile(path, Wav16(kSampleRate, 1, samples));
        TSoundSample* sample = FSOUND_Sample_Load(path, mode);
        EXPECT_NE(sample, nullptr);
        FSOUND_Sample_SetMinMaxDistance(sample, 50.0f, 500.0f);
        return sample;
    }

    // A second of 441 Hz, looping.
    TSoundSample* LoopingTone(uint32_t mode = FSOUND_HW3D)
    {
        return Load(Sine(kSampleRate, kSampleRate, 441.0), mode | FSOUND_LOOP_NORMAL);
    }

    int32_t Start(TSoundSample* sample, const TSoundVector& at)
    {
        const int32_t channel = FSOUND_PlaySoundEx(FSOUND_FREE, sample, true);
        FSOUND_3D_SetAttributes(channel, &at, nullptr);
        FSOUND_SetPaused(channel, false);
        return channel;
    }

    std::vector<float> Render(double seconds)
    {
        std::vector<float> out(2 * static_cast<size_t>(seconds * kMixRate));
        EXPECT_TRUE(Device.RenderLoopback(out.data(), static_cast<int32_t>(out.size() / 2)));
        return out;
    }

    // Skips the short fade OpenAL applies to new sounds and gain changes.
    TLevels Settled(double seconds)
    {
        Render(0.05);
        return Rms(Render(seconds));
    }

    TTempFolder Folder;
    TOpenALSound Device{TOpenALSound::TDevice::Loopback};
    TSoundVector Origin;
    int Files = 0;
};

int ZeroCrossings(const std::vector<float>& stereo)
{
    int count = 0;
    for (size_t i = 2; i < stereo.size(); i += 2)
        if ((stereo[i - 2] < 0.0f) != (stereo[i] < 0.0f))
            ++count;
    return count;
}

} // namespace

// The game's frame is left-handed; a sound east of the listener (larger map
// X) must be heard on the right, also with the camera's raised listener.
TEST_F(SoundLayer, SoundEastOfTheListenerPansRight)
{
    TSoundSample* tone = LoopingTone();
    const struct {
        TSoundVector Listener;
        TSoundVector Sound;
        bool Right;
    } cases[] = {
        {{0, 0, 0}, {10, 0, 0}, true},
        {{0, 0, 0}, {-10, 0, 0}, false},
        {{20, 4, 25}, {24, 0, 22}, true},
        {{20, 4, 25}, {16, 0, 28}, false},
    };
    for (const auto& c : cases) {
        FSOUND_3D_Listener_SetAttributes(&c.Listener, &Origin, 0.0f, 0.0f, -1.0f, 0.0f, -1.0f, 0.0f);
        FSOUND_Update();
        const int32_t channel = Start(tone, c.Sound);
        const TLevels levels = Settled(0.2);
        FSOUND_StopSound(channel);
        const double louder = c.Right ? levels.Right : levels.Left;
        const double quieter = c.Right ? levels.Left : levels.Right;
        EXPECT_GT(louder, 1.5 * quieter) << c.Sound.X << "," << c.Sound.Z << " L " << levels.Left << " R "
                                         << levels.Right;
    }
}

// Full volume up to the minimum distance, min / distance beyond it, and no
// quieter beyond the maximum.
TEST_F(SoundLayer, LoudnessFollowsTheMinimumAndMaximumDistance)
{
    TSoundSample* tone = LoopingTone();
    const auto levelAt = [&](float x) {
        const int32_t channel = Start(tone, {x, 0, 0});
        const double level = Settled(0.2).Both();
        FSOUND_StopSound(channel);
        return level;
    };
    const double nearLevel = levelAt(10.0f);
    ASSERT_GT(nearLevel, 0.05);
    const struct {
        float Distance;
        double Gain;
    } cases[] = {{50, 1.0}, {100, 0.5}, {250, 0.2}, {500, 0.1}, {2000, 0.1}};
    for (const auto& c : cases)
        EXPECT_NEAR(levelAt(c.Distance) / nearLevel, c.Gain, 0.02 * c.Gain + 0.005) << c.Distance;
}

// Frequencies are absolute: the sample's own rate plays it as recorded.
TEST_F(SoundLayer, FrequencyIsInHertz)
{
    TSoundSample* tone = LoopingTone(FSOUND_HW2D);
    const struct {
        int32_t Hz;
        double ToneHz;
    } cases[] = {{0, 441.0}, {kSampleRate, 441.0}, {2 * kSampleRate, 882.0}, {15000, 300.0}};
    for (const auto& c : cases) {
        const int32_t channel = FSOUND_PlaySoundEx(FSOUND_FREE, tone, true);
        if (c.Hz != 0)
            FSOUND_SetFrequency(channel, c.Hz);
        FSOUND_SetPaused(channel, false);
        const int crossings = ZeroCrossings(Render(1.0));
        FSOUND_StopSound(channel);
        EXPECT_NEAR(crossings / 2.0, c.ToneHz, 3.0) << c.Hz;
    }
}

TEST_F(SoundLayer, EffectsMasterVolumeLeavesTheMusicAlone)
{
    const std::string track = Path("music.ogg");
    ASSERT_TRUE(WriteOgg(track, kMixRate, 2 * kMixRate, 330.0));
    TSoundStream* music = FSOUND_Stream_Open(track, FSOUND_NORMAL);
    ASSERT_NE(music, nullptr);
    const int32_t musicChannel = FSOUND_Stream_Play(FSOUND_FREE, music);
    FSOUND_SetVolumeAbsolute(musicChannel, 250);
    FSOUND_SetSFXMasterVolume(250);
    const double musicFull = Settled(0.2).Both();
    FSOUND_SetSFXMasterVolume(0);
    const double musicWithEffectsOff = Settled(0.2).Both();
    EXPECT_GT(musicFull, 0.05);
    EXPECT_NEAR(musicWithEffectsOff, musicFull, 0.05 * musicFull);
    FSOUND_Stream_Close(music);

    const int32_t effect = Start(LoopingTone(), {0, 0, -10});
    EXPECT_LT(Settled(0.2).Both(), 1e-4);
    FSOUND_SetSFXMasterVolume(125);
    const double half = Settled(0.2).Both();
    FSOUND_SetSFXMasterVolume(250);
    EXPECT_NEAR(half / Settled(0.2).Both(), 0.5, 0.02);
    FSOUND_SetVolume(effect, 0);
    EXPECT_LT(Settled(0.2).Both(), 1e-4);
}

// Engines and lasers unpause their channel every step; that must not start
// the loop over. The loop here is a short burst followed by silence.
TEST_F(SoundLayer, UnpausingAPlayingLoopDoesNotRestartIt)
{
    std::vector<int16_t> burst(kSampleRate, 0);
    const std::vector<int16_t> tone = Sine(1000, kSampleRate, 441.0);
    std::copy(tone.begin(), tone.end(), burst.begin());
    TSoundSample* loop = Load(burst, FSOUND_HW3D | FSOUND_LOOP_NORMAL);
    const int32_t channel = Start(loop, {0, 0, -10});
    EXPECT_GT(Rms(Render(0.25)).Both(), 0.01);
    for (int step = 0; step < 15; ++step) {
        const TSoundVector moved{0, 0, -10.0f - step};
        FSOUND_3D_SetAttributes(channel, &moved, nullptr);
        FSOUND_SetFrequency(channel, kSampleRate);
        FSOUND_SetPaused(channel, false);
        EXPECT_LT(Rms(Render(1.0 / 60)).Both(), 1e-4) << step;
    }
    // Still looping: the burst comes back when the second is over.
    EXPECT_GT(Rms(Render(0.6)).Both(), 0.005);
}

TEST_F(SoundLayer, StaleHandleDoesNotTouchTheSoundThatReusedItsChannel)
{
    TSoundSample* shot = Load(Sine(kSampleRate / 20, kSampleRate, 441.0), FSOUND_HW3D | FSOUND_LOOP_OFF);
    const int32_t ended = Start(shot, {0, 0, -10});
    Render(0.2);
    const int32_t engine = Start(LoopingTone(), {0, 0, -10});
    EXPECT_NE(engine, ended);
    EXPECT_FALSE(FSOUND_StopSound(ended));
    EXPECT_FALSE(FSOUND_SetVolume(ended, 0));
    EXPECT_FALSE(FSOUND_SetPaused(ended, true));
    EXPECT_GT(Settled(0.1).Both(), 0.05);
    EXPECT_TRUE(FSOUND_StopSound(engine));
    EXPECT_LT(Settled(0.1).Both(), 1e-4);
    EXPECT_FALSE(FSOUND_SetPaused(engine, false));
    EXPECT_LT(Settled(0.1).Both(), 1e-4);
}

TEST_F(SoundLayer, AllChannelsBusyGivesNoChannelAndKeepsTheOthers)
{
    TSoundSample* tone = LoopingTone();
    for (int i = 0; i < 32; ++i)
        ASSERT_GE(FSOUND_PlaySoundEx(FSOUND_FREE, tone, true), 0) << i;
    EXPECT_EQ(FSOUND_PlaySoundEx(FSOUND_FREE, tone, true), -1);
    EXPECT_EQ(FSOUND_GetError(), TSoundError::NoChannel);
}

// The playlist moves on only when the time has reached the length, so the
// time must get there exactly when the track has been heard to its end.
TEST_F(SoundLayer, StreamTimeReachesItsLengthAtTheEnd)
{
    const std::string track = Path("short.ogg");
    ASSERT_TRUE(WriteOgg(track, kMixRate, kMixRate * 3 / 10, 440.0));
    TSoundStream* stream = FSOUND_Stream_Open(track, FSOUND_NORMAL);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(FSOUND_Stream_GetLengthMs(stream), 300);
    EXPECT_EQ(FSOUND_Stream_GetTime(stream), 0);
    const int32_t channel = FSOUND_Stream_Play(FSOUND_FREE, stream);
    EXPECT_GE(channel, 0);
    FSOUND_SetVolumeAbsolute(channel, 250);
    int32_t previous = 0;
    int rendered = 0;
    while (FSOUND_Stream_GetTime(stream) < 300 && rendered < 1000) {
        Render(0.01);
        rendered += 10;
        const int32_t time = FSOUND_Stream_GetTime(stream);
        EXPECT_GE(time, previous);
        EXPECT_LE(time, 300);
        if (rendered <= 280) {
            EXPECT_LT(time, 300) << rendered;
        }
        previous = time;
    }
    EXPECT_EQ(FSOUND_Stream_GetTime(stream), 300);
    EXPECT_LE(rendered, 350);
    EXPECT_LT(Rms(Render(0.1)).Both(), 1e-4);
    EXPECT_EQ(FSOUND_Stream_GetTime(stream), 300);
    EXPECT_TRUE(FSOUND_Stream_Close(stream));
}

// A long track outlasts the queued buffers many times over: it keeps
// sounding and its time keeps pace with what was rendered.
TEST_F(SoundLayer, LongStreamKeepsPlayingPastItsBuffers)
{
    const std::string track = Path("long.ogg");
    ASSERT_TRUE(WriteOgg(track, kMixRate, kMixRate * 4, 440.0));
    TSoundStream* stream = FSOUND_Stream_Open(track, FSOUND_NORMAL);
    ASSERT_NE(stream, nullptr);
    FSOUND_Stream_Play(FSOUND_FREE, stream);
    for (int second = 1; second <= 3; ++second) {
        EXPECT_GT(Rms(Render(1.0)).Both(), 0.05) << second;
        EXPECT_NEAR(FSOUND_Stream_GetTime(stream), 1000 * second, 30) << second;
    }
    FSOUND_Stream_Close(stream);
}

TEST_F(SoundLayer, StreamsThatFailToOpenAreSafeEverywhere)
{
    const std::string notOgg = Path("not.ogg");
    WriteFile(notOgg, "this is no music");
    const struct {
        std::string Path;
        TSoundError Error;
    } cases[] = {{Path("missing.ogg"), TSoundError::FileNotFound}, {notOgg, TSoundError::FileFormat}};
    for (const auto& c : cases) {
        TSoundStream* stream = FSOUND_Stream_Open(c.Path, FSOUND_NORMAL);
        EXPECT_EQ(stream, nullptr);
        EXPECT_EQ(FSOUND_GetError(), c.Error);
        const int32_t channel = FSOUND_Stream_Play(FSOUND_FREE, stream);
        EXPECT_EQ(channel, -1);
        EXPECT_FALSE(FSOUND_SetVolumeAbsolute(channel, 250));
        EXPECT_FALSE(FSOUND_SetPaused(channel, false));
        EXPECT_EQ(FSOUND_Stream_GetTime(stream), 0);
        EXPECT_EQ(FSOUND_Stream_GetLengthMs(stream), 0);
        EXPECT_FALSE(FSOUND_Stream_Close(stream));
    }
}

TEST_F(SoundLayer, UnreadableSamplesReportWhy)
{
    const std::string broken = Path("broken.wav");
    WriteFile(broken, Wav16(kSampleRate, 1, {1, 2, 3}).substr(0, 30));
    EXPECT_EQ(FSOUND_Sample_Load(Path("missing.wav"), FSOUND_HW3D), nullptr);
    EXPECT_EQ(FSOUND_GetError(), TSoundError::FileNotFound);
    EXPECT_EQ(FSOUND_Sample_Load(broken, FSOUND_HW3D), nullptr);
    EXPECT_EQ(FSOUND_GetError(), TSoundError::FileBad);
}

// The real device as the game opens it, with its music thread: the track is
// heard to its end in real time without anyone servicing it.
TEST(SoundDevice, MusicThreadPlaysATrackToItsEnd)
{
    TOpenALSound device;
    if (!device.Init(44100, 32, 0))
        GTEST_SKIP() << "no sound device here";
    const TTempFolder folder;
    const std::string track = (folder.Path() / "t.ogg").string();
    // Longer than the queued buffers, so the thread must refill them.
    ASSERT_TRUE(WriteOgg(track, 44100, 44100 * 3 / 2, 440.0));
    TSoundStream* stream = device.Stream_Open(track, FSOUND_NORMAL);
    ASSERT_NE(stream, nullptr);
    EXPECT_GE(device.Stream_Play(FSOUND_FREE, stream), 0);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_GT(device.Stream_GetTime(stream), 700);
    while (device.Stream_GetTime(stream) < 1500 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(device.Stream_GetTime(stream), 1500);
    device.Close();
}
