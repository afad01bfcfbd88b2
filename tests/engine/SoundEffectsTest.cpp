/*
 * Drives the sound effect layer against a silent recording backend and reads back which samples
 * were loaded, which channels run, and with what volume, frequency and position. Most tests call
 * Start, which writes the sample files and then runs InitSound; settings meant to count at
 * start-up are written before it. Samples, OggPlayer, Progress and the current backend are shared
 * state, so a test that starts the sound several times or swaps the backend resets them itself.
 * The menu sound test renders real audio through a loopback mixer, because loudness and balance
 * cannot be read from recorded calls.
 */
#include "SoundTestSupport.h"

#include "NumericRules.h"
#include "OpenALSound.h"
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
        // The files must be in place first, since InitSound ends the program when a sample is
        // missing.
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

    // Looks up a running channel by its handle. An unknown handle is reported as a test failure
    // and answered with a blank channel, so the caller's next checks do not go through a null
    // pointer.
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
    // Written before Start because InitSound applies the volumes; the setting 7 becomes a master
    // volume of 70.
    Config->WriteInteger("Sound", "SoundVolume", 7);
    Start();
    EXPECT_TRUE(Null.Initialized);
    EXPECT_EQ(Null.InitRate, 44100);
    EXPECT_EQ(Null.InitChannels, 32);
    ASSERT_EQ(Samples.size(), 24u);
    // Slot 2 is an empty place in the table, hence 24 slots but 23 samples and 23 steps of
    // progress.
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
        // Slots load in order and slot 2 is skipped: wybuch3.wav sits in slot 8, after 0, 1 and 3
        // to 7, which makes 7 loaded samples. krata.wav in slot 12 comes after 11.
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
        // Puts back the file that the previous case removed or damaged.
        WriteSampleFiles();
        if (c.Missing)
            std::filesystem::remove(std::string("Data/") + c.Missing);
        // The length is given because the text contains zero bytes; without it the string would
        // end at the first one. The file breaks off right after the name of its format chunk.
        if (c.Damaged)
            soundtest::WriteFile(std::string("Data/") + c.Damaged, std::string("RIFF\x10\0\0\0WAVEfmt ", 16));
        Null.FailInit = c.FailInit;
        // Boxes, progress and samples start empty, so the checks below count this case's run
        // alone.
        Boxes.Boxes.clear();
        Progress = 0;
        Samples.clear();
        EXPECT_TRUE(HaltsWithAFailure(InitSound)) << c.Name;
        EXPECT_EQ(Shown(), (std::vector<std::string>{c.Box})) << c.Name;
        EXPECT_EQ(Progress, c.LoadedBefore) << c.Name;
        // A failed start must not leave a music player behind.
        EXPECT_EQ(OggPlayer, nullptr) << c.Name;
    }
}

// A library older than required only says so on the standard output; the
// game then runs silent and every sound call is harmless.
TEST_F(SoundEffects, TooOldLibraryLeavesTheGameSilent)
{
    // With all sample files present, the silence can come only from the version number.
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
    // The negative result tells the owner that it still has no channel.
    EXPECT_LT(PlaySampleOnChannel(sndEngine, -1, 20000, 1, 0, 1), 0);
    ApplyVolumes();
    ResetListener();
}

TEST_F(SoundEffects, EachPlayOfAOneShotSoundsOnItsOwnChannel)
{
    Start();
    PlaySample(sndPickupGold, true, 28000, 3.0, 0.0, 4.5);
    // The slot remembers just its latest channel, so the first handle has to be copied before the
    // second play.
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
    // A frequency of 0 means that none is set, so the recorded channel still shows 0.
    EXPECT_EQ(ChannelOf(second).Frequency, 0);
    EXPECT_EQ(Samples[sndPickupGold].Position.X, 7.0f);

    PlaySample(sndMenu, false, 0, 0, 0, 0);
    EXPECT_FALSE(ChannelOf(Samples[sndMenu].Channel).Positioned);
    EXPECT_FALSE(ChannelOf(Samples[sndMenu].Channel).Paused);

    // Slot 2 is empty and 99 lies beyond the table. Neither takes a channel, so the count stays at
    // 3: two gold pickups and the menu sound.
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
    // A single start shows that the loop was moved and retuned while running, not begun again.
    EXPECT_EQ(ChannelOf(channel).Starts, 1);
}

TEST_F(SoundEffects, EveryOwnerKeepsItsOwnLoopingChannel)
{
    Start();
    // Passing -1 asks for a new channel. The owner keeps the returned handle and passes it back on
    // later calls to move the same sound.
    const int32_t engine = PlaySampleOnChannel(sndEngine, -1, 15000, 1, 0, 2);
    ASSERT_GE(engine, 0);
    EXPECT_EQ(PlaySampleOnChannel(sndEngine, engine, 0, 3, 0, 4), engine);
    const TNullSound::TChannel& state = ChannelOf(engine);
    EXPECT_EQ(state.Position.X, 3.0f);
    EXPECT_EQ(state.Position.Z, 4.0f);
    // The second call gave a frequency of 0, which leaves the running one as it was.
    EXPECT_EQ(state.Frequency, 15000);
    EXPECT_FALSE(state.Paused);
    EXPECT_EQ(state.Starts, 1);

    // A second owner of the same slot gets its own channel, so stopping the first does not silence
    // it.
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
    // A track has to be playing, or there would be no music channel whose volume could be read.
    OggPlayer->Add(Track("intro.ogg"));
    OggPlayer->Play();
    // Settings are multiplied by ten and held between 0 and 250: 12 gives 120, 40 would give 400
    // and is cut to 250, and -3 gives 0. In the inputs -1 stands for an option that is not
    // written, which yields 250.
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
        // Both options are deleted first, so that a value from the previous case cannot pass for a
        // missing one.
        Config->DeleteOption("Sound", "SoundVolume");
        Config->DeleteOption("Sound", "MusicVolume");
        if (c.Sound >= 0)
            Config->WriteInteger("Sound", "SoundVolume", c.Sound);
        if (c.Music != -1)
            Config->WriteInteger("Sound", "MusicVolume", c.Music);
        ApplyVolumes();
        EXPECT_EQ(Null.MasterVolume, c.Master) << c.Sound;
        EXPECT_EQ(ChannelOf(OggPlayer->Channel).Volume, c.MusicVolume) << c.Music;
        // An absolute volume is not scaled by the master volume; in the first case the effects are
        // at 0 while the music stays at 250.
        EXPECT_TRUE(ChannelOf(OggPlayer->Channel).Absolute);
    }
}

TEST_F(SoundEffects, ResetListenerPutsItAtTheOriginFacingNorth)
{
    Start();
    // The listener is first moved and turned away, so that the reset has something to undo.
    const TSoundVector away{5, 6, 7};
    FSOUND_3D_Listener_SetAttributes(&away, &away, 1, 0, 0, 0, 1, 0);
    ListenerVelocity = away;
    ResetListener();
    const auto same = [](const TSoundVector& v, float x, float y, float z) {
        return v.X == x && v.Y == y && v.Z == z;
    };
    EXPECT_TRUE(same(Null.ListenerPosition, 0, 0, 0));
    EXPECT_TRUE(same(Null.ListenerVelocity, 0, 0, 0));
    // The game's own copy of the velocity must be cleared along with the one in the backend.
    EXPECT_TRUE(same(ListenerVelocity, 0, 0, 0));
    EXPECT_TRUE(same(Null.ListenerForward, 0, 0, -1));
    EXPECT_TRUE(same(Null.ListenerTop, 0, -1, 0));
    // ResetListener runs the update itself; the caller need not add one.
    EXPECT_EQ(Null.Updates, 1);
}

// The sample table: each slot holds its own file, loops or not, and is placed
// in the world or not, and the slots load in slot order.
TEST_F(SoundEffects, EverySlotHoldsItsFileLoopAndPlacement)
{
    // Slots 18 and 23 use the same file but load it as two samples, one placed in the world and
    // one not.
    const struct {
        int Slot;
        const char* File;
        bool Looped;
        bool Is3D;
    } table[] = {
        {0, "strzal1.wav", false, true},       {1, "strzal2.wav", false, true},
        {3, "laser1.wav", true, true},         {4, "sciana.wav", false, true},
        {5, "przedmiotpok.wav", false, true},  {6, "wybuch1.wav", false, true},
        {7, "wybuch2.wav", false, true},       {8, "wybuch3.wav", false, true},
        {9, "wybuch4.wav", false, true},       {10, "rikoszet1.wav", false, true},
        {11, "rikoszet2.wav", false, true},    {12, "krata.wav", false, true},
        {13, "silnik1.wav", true, true},       {14, "silnik2.wav", true, true},
        {15, "wejscie.wav", false, true},      {16, "granat.wav", false, true},
        {17, "kamienie.wav", false, true},     {18, "prznorm.wav", false, true},
        {19, "przzloto.wav", false, true},     {20, "przbron.wav", false, true},
        {21, "paczka.wav", false, true},       {22, "deska.wav", false, true},
        {23, "prznorm.wav", false, false},
    };
    Start();
    ASSERT_EQ(Samples.size(), 24u);
    ASSERT_EQ(Null.Samples.size(), std::size(table));
    EXPECT_EQ(Samples[2].Handle, nullptr);
    for (size_t i = 0; i < std::size(table); ++i) {
        const auto& e = table[i];
        SCOPED_TRACE(e.Slot);
        const auto* sample = static_cast<const TNullSound::TSample*>(Samples[e.Slot].Handle);
        ASSERT_NE(sample, nullptr);
        // The index i counts loaded samples, not slots: from slot 3 on it is one behind, so slot 3
        // is sample 2.
        EXPECT_EQ(sample, Null.Samples[i].get()); // loaded in slot order
        EXPECT_EQ(std::filesystem::path(sample->Path).filename(), e.File);
        EXPECT_EQ(sample->Loop, e.Looped);
        EXPECT_EQ(Samples[e.Slot].Looped, e.Looped);
        EXPECT_EQ(sample->Is3D, e.Is3D);
    }
}

// The menu sound is not a sound of the world: wherever the listener stands
// and whatever position it is given, it plays at full level from the middle,
// as loud as the same sound played close in front of the listener.
TEST_F(SoundEffects, TheMenuSoundIsNotPlacedInTheWorld)
{
    WriteSampleFiles(22050);
    TOpenALSound mixer(TOpenALSound::TDevice::Loopback);
    // The mixer must be the current backend before InitSound, so that the samples are loaded into
    // it.
    SetSoundBackend(&mixer);
    InitSound();
    ASSERT_TRUE(Boxes.Boxes.empty());
    // The listener stands far from the origin and faces towards negative Z, so a sound at Z 390 is
    // ten units ahead.
    const TSoundVector listener{400, 0, 400}, still;
    FSOUND_3D_Listener_SetAttributes(&listener, &still, 0.0f, 0.0f, -1.0f, 0.0f, -1.0f, 0.0f);
    FSOUND_Update();

    // Plays a slot, discards the first twentieth of a second and measures the next fifth. The
    // second render overwrites the buffer from its start, and the channel is stopped so that it
    // does not add to the next measurement.
    const auto levels = [&](int32_t slot, bool use3D, double x, double z) {
        PlaySample(slot, use3D, 0, x, 0, z);
        std::vector<float> out(2 * 44100 / 5);
        mixer.RenderLoopback(out.data(), 44100 / 20); // past the fade-in
        mixer.RenderLoopback(out.data(), 44100 / 5);
        FSOUND_StopSound(Samples[slot].Channel);
        return soundtest::Rms(out);
    };
    // The same file as a sound of the world, ten units ahead.
    const soundtest::TLevels ahead = levels(sndPickup, true, 400, 390);
    // Without this floor, two silent results would pass the relative comparisons below.
    ASSERT_GT(ahead.Both(), 0.05);
    // The origin is about 566 units from the listener, beyond the maximum distance of 500, and X
    // 420 is off to one side. A sound placed in the world would come out fainter or off balance
    // there.
    const struct {
        const char* Name;
        bool Use3D;
        double X, Z;
    } cases[] = {
        {"unpositioned", false, 0, 0},
        {"given a position far away", true, 0, 0},
        {"given a position to the side", true, 420, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const soundtest::TLevels menu = levels(sndMenu, c.Use3D, c.X, c.Z);
        EXPECT_NEAR(menu.Both(), ahead.Both(), 0.05 * ahead.Both());
        // Equal left and right levels show that the sound comes from the middle.
        EXPECT_NEAR(menu.Left, menu.Right, 0.05 * menu.Both());
    }

    // The samples and the player belong to this mixer, so they are dropped while it is still the
    // backend. The fixture's own backend is then put back before the mixer closes.
    Samples.clear();
    OggPlayer.reset();
    SetSoundBackend(&Null);
    mixer.Close();
}
