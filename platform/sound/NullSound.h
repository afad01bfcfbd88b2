// A silent backend that keeps the state a device would have, for tests of
// the code that plays sounds and music.
//
// Files are really read (WAV parsed, OGG opened), so load failures happen as
// they would on a device. Nothing advances by itself: a music stream stays at
// time 0 until a test moves TimeMs. Sounds that play once count as finished
// as soon as they are unpaused, but their channel keeps its state until a
// new sound needs the channel; looping sounds play until stopped.
#pragma once

#include "SoundLibrary.h"

#include <memory>
#include <vector>

class TNullSound : public TSoundBackend
{
public:
    struct TSample : TSoundSample, TSampleSettings
    {
        std::string Path;
    };

    struct TStream : TSoundStream
    {
        std::string Path;
        int32_t LengthMs = 0;
        int32_t TimeMs = 0;
        // -1 until played.
        int32_t Channel = -1;
    };

    struct TChannel
    {
        uint32_t Generation = 1;
        // One of the two is set while the channel is in use.
        TSample* Sample = nullptr;
        TStream* Stream = nullptr;
        bool Paused = false;
        // Set by a 3D position, so unpositioned plays can be told apart.
        bool Positioned = false;
        TSoundVector Position;
        // 0: the sample's own.
        int32_t Frequency = 0;
        int32_t Volume = 255;
        bool Absolute = false;
        // How often the sound was started from its beginning.
        int32_t Starts = 0;
    };

    // Set by tests before InitSound-like code runs.
    float Version = kSoundLayerVersion;
    bool FailInit = false;

    // The state, read by tests.
    bool Initialized = false;
    int32_t InitRate = 0;
    int32_t InitChannels = 0;
    int32_t MasterVolume = 255;
    TSoundVector ListenerPosition;
    TSoundVector ListenerVelocity;
    TSoundVector ListenerForward;
    TSoundVector ListenerTop;
    int32_t Updates = 0;
    std::vector<std::unique_ptr<TSample>> Samples;
    std::vector<std::unique_ptr<TStream>> Streams;
    std::vector<TChannel> Channels;

    // The live channel of a handle, or nullptr for a stale or unknown one.
    const TChannel* Channel(int32_t handle) const;
    int32_t ChannelsInUse() const;

    float GetVersion() override { return Version; }
    bool Init(int32_t mixRate, int32_t maxChannels, uint32_t flags) override;
    void Close() override;

    TSoundSample* Sample_Load(const std::string& path, uint32_t mode) override;
    bool Sample_SetMinMaxDistance(TSoundSample* sample, float min, float max) override;
    bool Sample_SetMode(TSoundSample* sample, uint32_t mode) override;

    int32_t PlaySoundEx(int32_t channel, TSoundSample* sample, bool paused) override;
    bool Set3DAttributes(int32_t channel, const TSoundVector* position, const TSoundVector* velocity) override;
    bool SetFrequency(int32_t channel, int32_t hz) override;
    bool SetPaused(int32_t channel, bool paused) override;
    bool SetVolume(int32_t channel, int32_t volume) override;
    bool SetVolumeAbsolute(int32_t channel, int32_t volume) override;
    void SetSFXMasterVolume(int32_t volume) override;
    bool StopSound(int32_t channel) override;

    void SetListener(const TSoundVector* position, const TSoundVector* velocity, float forwardX, float forwardY,
                     float forwardZ, float topX, float topY, float topZ) override;
    void Update() override;

    TSoundStream* Stream_Open(const std::string& path, uint32_t mode) override;
    int32_t Stream_Play(int32_t channel, TSoundStream* stream) override;
    bool Stream_Close(TSoundStream* stream) override;
    int32_t Stream_GetTime(TSoundStream* stream) override;
    int32_t Stream_GetLengthMs(TSoundStream* stream) override;

private:
    TChannel* Live(int32_t handle);
    int32_t Allocate();
    void Release(TChannel& channel);
    bool SetChannelVolume(int32_t channel, int32_t volume, bool absolute);
    TSample* FindSample(TSoundSample* sample) const { return FindOwned(Samples, sample); }
    TStream* FindStream(TSoundStream* stream) const { return FindOwned(Streams, stream); }
};
