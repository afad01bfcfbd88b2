#include "MusicPlayer.h"

#include "NumericRules.h"
#include "Paths.h"
#include "SoundEffects.h"

std::unique_ptr<TOggPlayer> OggPlayer;

void TOggPlayer::Add(const std::string& FileName)
{
    auto elem = std::make_unique<TPlaylistElem>();
    elem->FileName = FileName;
    Playlist.push_back(std::move(elem));
}

void TOggPlayer::StopAndClear()
{
    Stop();
    Playlist.clear();
}

std::string TOggPlayer::CurrentFileName()
{
    if (Index < 0 || Index >= static_cast<int32_t>(Playlist.size()))
        Index = 0;
    return Playlist.empty() ? std::string() : Playlist[Index]->FileName;
}

void TOggPlayer::Play()
{
    if (Playing)
        Stop();
    else if (Shuffle)
        RandomNext();
    StartCurrent();
}

void TOggPlayer::StartCurrent()
{
    // A track that cannot be opened plays silence: the player still counts
    // as playing, and Update moves on at once, as its time and length are 0.
    Stream = FSOUND_Stream_Open(ResolvePath(CurrentFileName()), FSOUND_NORMAL);
    Channel = FSOUND_Stream_Play(FSOUND_FREE, Stream);
    FSOUND_SetVolumeAbsolute(Channel, MusicVolume());
    FSOUND_SetPaused(Channel, false);
    Playing = true;
}

void TOggPlayer::Stop()
{
    FSOUND_Stream_Close(Stream);
    Stream = nullptr;
    Playing = false;
}

void TOggPlayer::Next()
{
    if (Shuffle) {
        RandomNext();
        return;
    }
    const bool wasPlaying = Playing;
    Stop();
    ++Index;
    if (Index >= static_cast<int32_t>(Playlist.size()))
        Index = 0;
    if (wasPlaying)
        Play();
}

void TOggPlayer::RandomNext()
{
    const bool wasPlaying = Playing;
    Stop();
    const int32_t count = static_cast<int32_t>(Playlist.size());
    const int32_t previous = Index;
    do
        Index = Random(count);
    while (count > 1 && Index == previous);
    // The track drawn here is the one that plays: going through Play would
    // draw again, excluding only this track, and could bring back the one
    // that just ended.
    if (wasPlaying)
        StartCurrent();
}

void TOggPlayer::Update()
{
    if (Playing && FSOUND_Stream_GetLengthMs(Stream) <= FSOUND_Stream_GetTime(Stream))
        Next();
}
