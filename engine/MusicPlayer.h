// The music: OGG tracks streamed one after another from a playlist, in list
// order or shuffled. Runs on the GUI thread; the main loop calls Update once
// per process step so the next track starts when one has ended.
#pragma once

#include "SoundLibrary.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TPlaylistElem
{
public:
    // The track's path as the caller spelled it ("data\01-...ogg").
    std::string FileName;
};

// Destroying the player frees its list but does not stop a playing stream.
class TOggPlayer
{
public:
    void Add(const std::string& FileName);
    // Stop, then forget every track; Index is kept.
    void StopAndClear();
    // Brings Index back into range first; "" for an empty playlist.
    std::string CurrentFileName();
    void Play();
    void Stop();
    void Next();
    // Stops, draws a track other than the current one (when there is
    // another) and plays it when a track was playing.
    void RandomNext();
    // Next when the current track has ended.
    void Update();

    std::vector<std::unique_ptr<TPlaylistElem>> Playlist;
    int32_t Index = 0;
    // nullptr when stopped, or when the track could not be opened.
    TSoundStream* Stream = nullptr;
    bool Shuffle = false;
    // A track was started and not stopped, also one that failed to open.
    bool Playing = false;
    int32_t Channel = -1;

private:
    // Opens and plays the track at Index, whatever Shuffle says.
    void StartCurrent();
};

// Created by InitSound when the sound library started; never freed.
extern std::unique_ptr<TOggPlayer> OggPlayer;
