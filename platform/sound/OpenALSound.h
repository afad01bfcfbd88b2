// The sound backend of the program: OpenAL Soft for mixing and positioning,
// libvorbisfile for the music.
//
// Threading: music is decoded into a short queue of buffers. On a real device
// a small thread of this object tops the queue up every kServicePeriodMs, so
// the music keeps going through long steps of the game (a stage being built,
// a stalled window) that a once-per-step service could not cover. Every call
// and every pass of that thread hold one lock, so the calls stay safe while
// the thread runs.
//
// The loopback device (ALC_SOFT_loopback) renders into memory on demand; it
// has no thread: each RenderLoopback call services the music before it
// mixes, as the thread would have, so tests are exact and repeatable.
#pragma once

#include "SoundLibrary.h"

#include <memory>

class TOpenALSound : public TSoundBackend
{
public:
    enum class TDevice
    {
        // The system's default output (ALSOFT_DRIVERS chooses the driver).
        Default,
        // Stereo float at the Init rate, no HRTF and no limiter, so levels
        // and panning are measured as they were mixed.
        Loopback,
    };

    static constexpr int32_t kServicePeriodMs = 20;
    // 4 buffers of 8192 frames hold about 0.7 s of music at 44100 Hz.
    static constexpr int32_t kStreamBuffers = 4;
    static constexpr int32_t kStreamBufferFrames = 8192;
    static constexpr int32_t kMaxStreamChannels = 8;

    explicit TOpenALSound(TDevice device = TDevice::Default);
    ~TOpenALSound() override;
    TOpenALSound(const TOpenALSound&) = delete;
    TOpenALSound& operator=(const TOpenALSound&) = delete;

    TSoundError GetError() override;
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

    // Loopback only: mixes `frames` stereo frames into `out` (2 floats per
    // frame, left first). False on another device or before Init.
    bool RenderLoopback(float* out, int32_t frames);

private:
    struct TImpl;
    std::unique_ptr<TImpl> Impl;
};
