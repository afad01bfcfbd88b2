#include "SoundTestSupport.h"

#include "NumericRules.h"
#include "OpenALSound.h"

#include <set>

namespace {

// Never the machine's speakers: OpenAL reads this once, at its first call.
const bool kNullDriver = ::setenv("ALSOFT_DRIVERS", "null", 0) == 0;

class MusicPlaylist : public SoundTest
{
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        ASSERT_TRUE(Null.Init(44100, 32, 0));
    }

    // Tracks t0.ogg .. t<count-1>.ogg in the player's list.
    void AddTracks(int count)
    {
        for (int i = 0; i < count; ++i)
            Player.Add(Track("t" + std::to_string(i) + ".ogg"));
    }

    static std::string Name(int track) { return "t" + std::to_string(track) + ".ogg"; }

    TOggPlayer Player;
};

} // namespace

TEST_F(MusicPlaylist, NextTrackStartsWhenTheCurrentOneEnds)
{
    Config->WriteInteger("Sound", "MusicVolume", 9);
    AddTracks(3);
    Player.Play();
    EXPECT_TRUE(Player.Playing);
    EXPECT_EQ(OpenTrack(Player), Name(0));
    const TNullSound::TChannel* channel = Null.Channel(Player.Channel);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->Volume, 90);
    EXPECT_TRUE(channel->Absolute);
    EXPECT_FALSE(channel->Paused);

    TSoundStream* first = Player.Stream;
    Player.Update();
    EXPECT_EQ(Player.Stream, first) << "moved on before the end";
    for (int expected : {1, 2, 0}) {
        EndTrack(Player);
        Player.Update();
        EXPECT_EQ(OpenTrack(Player), Name(expected));
        EXPECT_EQ(Null.Streams.size(), 1u) << "the old track was not closed";
    }
}

TEST_F(MusicPlaylist, NextOnAStoppedPlayerOnlyMovesTheIndex)
{
    AddTracks(5);
    Player.Index = 4;
    Player.Next();
    EXPECT_EQ(Player.Index, 0);
    EXPECT_FALSE(Player.Playing);
    EXPECT_TRUE(Null.Streams.empty());
    Player.Update();
    EXPECT_TRUE(Null.Streams.empty());
}

// Shuffled, the first track is drawn excluding the entry at the old index,
// and each change of track is one draw excluding the track that ended.
TEST_F(MusicPlaylist, ShuffleDrawsInTheWrittenOrder)
{
    AddTracks(5);
    Player.Shuffle = true;
    for (uint32_t seed : {1u, 77u, 123456789u}) {
        RandSeed = seed;
        int32_t start, next;
        do
            start = Random(5);
        while (start == 2);
        do
            next = Random(5);
        while (next == start);
        const uint32_t seedAfter = RandSeed;

        RandSeed = seed;
        Player.Stop();
        Player.Index = 2;
        Player.Play();
        EXPECT_EQ(Player.Index, start) << seed;
        EXPECT_EQ(OpenTrack(Player), Name(start)) << seed;
        EndTrack(Player);
        Player.Update();
        EXPECT_EQ(Player.Index, next) << seed;
        EXPECT_EQ(OpenTrack(Player), Name(next)) << seed;
        EXPECT_EQ(RandSeed, seedAfter) << seed;
    }
}

// However the draws fall, the track that just ended never comes straight
// again when there is another; two tracks therefore take turns.
TEST_F(MusicPlaylist, ShuffleNeverRepeatsTheTrackThatEnded)
{
    for (const int count : {2, 3, 5}) {
        SCOPED_TRACE(count);
        Player.StopAndClear();
        AddTracks(count);
        Player.Shuffle = true;
        RandSeed = 2024;
        Player.Play();
        std::set<std::string> heard = {OpenTrack(Player)};
        for (int change = 0; change < 200; ++change) {
            const std::string ended = OpenTrack(Player);
            EndTrack(Player);
            Player.Update();
            ASSERT_NE(OpenTrack(Player), ended) << "change " << change;
            ASSERT_EQ(Null.Streams.size(), 1u);
            heard.insert(OpenTrack(Player));
        }
        EXPECT_EQ(heard.size(), size_t(count));
    }
}

// The title screen swaps in its one track while a game's shuffle is still
// on: the intro plays, and repeats when it ends.
TEST_F(MusicPlaylist, OneTrackRepeatsEvenShuffled)
{
    AddTracks(5);
    Player.Shuffle = true;
    Player.Play();
    Player.Index = 3;
    Player.StopAndClear();
    EXPECT_TRUE(Null.Streams.empty());
    EXPECT_EQ(Player.Index, 3);
    Player.Add(Track("intro.ogg"));
    Player.Play();
    EXPECT_EQ(OpenTrack(Player), "intro.ogg");
    EndTrack(Player);
    Player.Update();
    EXPECT_EQ(OpenTrack(Player), "intro.ogg");
    // Opened again from its start. (Not told by the stream's address: the
    // new stream may well take the memory of the one just closed.)
    ASSERT_NE(StreamOf(Player), nullptr);
    EXPECT_EQ(StreamOf(Player)->TimeMs, 0);
    EXPECT_EQ(Player.Index, 0);
}

TEST_F(MusicPlaylist, TrackThatCannotBeOpenedIsSilenceAndIsLeftAtOnce)
{
    OggPlayer = std::make_unique<TOggPlayer>();
    OggPlayer->Add((Folder.Path() / "missing.ogg").string());
    OggPlayer->Add(Track("t0.ogg"));
    OggPlayer->Play();
    EXPECT_TRUE(OggPlayer->Playing);
    EXPECT_EQ(OggPlayer->Stream, nullptr);
    EXPECT_EQ(Null.Channel(OggPlayer->Channel), nullptr);
    ApplyVolumes();
    OggPlayer->Update();
    EXPECT_EQ(OpenTrack(*OggPlayer), Name(0));
}

TEST_F(MusicPlaylist, CurrentFileNameBringsTheIndexBackIntoRange)
{
    EXPECT_EQ(Player.CurrentFileName(), "");
    AddTracks(5);
    Player.Index = 7;
    EXPECT_EQ(std::filesystem::path(Player.CurrentFileName()).filename(), Name(0));
    EXPECT_EQ(Player.Index, 0);
    Player.Play();
    Player.Stop();
    Player.Stop();
    EXPECT_FALSE(Player.Playing);
    EXPECT_TRUE(Null.Streams.empty());
}

// The whole way on the real mixer: the playlist only advances if the
// stream's time really reaches its length when the track has been heard.
TEST(MusicOnTheMixer, PlaylistAdvancesWhenATrackHasBeenHeard)
{
    const TTempFolder temp;
    const std::string folder = temp.Path().string();
    ASSERT_TRUE(soundtest::WriteOgg(folder + "/a.ogg", 44100, 4410, 440.0));
    ASSERT_TRUE(soundtest::WriteOgg(folder + "/b.ogg", 44100, 44100, 440.0));
    TOpenALSound mixer(TOpenALSound::TDevice::Loopback);
    ASSERT_TRUE(mixer.Init(44100, 32, 0));
    SetSoundBackend(&mixer);
    TOggPlayer player;
    player.Add(folder + "/a.ogg");
    player.Add(folder + "/b.ogg");
    player.Play();
    std::vector<float> step(2 * 44100 / 60);
    int steps = 0;
    for (; steps < 60 && player.Index == 0; ++steps) {
        mixer.RenderLoopback(step.data(), 44100 / 60);
        player.Update();
    }
    EXPECT_EQ(player.Index, 1);
    EXPECT_GE(steps, 6);
    EXPECT_LE(steps, 8);
    EXPECT_TRUE(player.Playing);
    EXPECT_GT(FSOUND_Stream_GetLengthMs(player.Stream), 900);
    player.Stop();
    SetSoundBackend(nullptr);
    mixer.Close();
}
