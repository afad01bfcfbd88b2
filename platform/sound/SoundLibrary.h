// The game's sound library: positioned effects on numbered channels and
// streamed music, as a small set of FSOUND_* calls.
//
// The game was written against the FSOUND call set of an old sound library;
// this is our own implementation of just the calls it makes, with the
// behaviour those call sites rely on. The calls go to one installed backend:
// the OpenAL Soft device by default (OpenALSound.h), or a silent in-memory
// one for tests (NullSound.h).
//
// Space: positions are (map X, height, map Y) in a left-handed frame with the
// game's listener looking along -Z and its top along -Y, so a sound at larger
// X than the listener is heard on the right.
//
// Channels are integers. A channel handle carries a generation, so a handle
// kept after its sound ended or was stopped never touches the sound that
// later reuses the same voice; calls on such a handle do nothing. Negative
// handles are never valid.
//
// The game makes every call from its GUI thread. The OpenAL backend runs a
// music thread of its own that shares its state under a lock; the null
// backend has no thread.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TWavData;

struct TSoundVector
{
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;
};

// A loaded sample and an open music stream; owned by the backend that made
// them and valid until its FSOUND_Close (samples) or FSOUND_Stream_Close.
class TSoundSample
{
public:
    virtual ~TSoundSample() = default;
};

class TSoundStream
{
public:
    virtual ~TSoundStream() = default;
};

// How a loaded sample is to be played, kept alike by every backend.
struct TSampleSettings
{
    // The rate it was recorded at, in Hz.
    int32_t Rate = 0;
    bool Is3D = false;
    bool Loop = false;
    float MinDistance = 1.0f;
    float MaxDistance = 1000000000.0f;
};

// "Any free channel" for FSOUND_PlaySoundEx and FSOUND_Stream_Play; also what
// a failed start returns.
constexpr int32_t FSOUND_FREE = -1;

// Sample and stream modes, combined with |.
constexpr uint32_t FSOUND_NORMAL = 0;
constexpr uint32_t FSOUND_LOOP_OFF = 1u << 0;
constexpr uint32_t FSOUND_LOOP_NORMAL = 1u << 1;
// Positioned (mono) and unpositioned samples.
constexpr uint32_t FSOUND_HW3D = 1u << 2;
constexpr uint32_t FSOUND_HW2D = 1u << 3;

// The output the game asks for. Recorded only: every backend has one output.
constexpr int32_t FSOUND_OUTPUT_DSOUND = 2;
constexpr int32_t FSOUND_MIXER_AUTODETECT = 0;

// The version this layer reports: the level of the call set it provides.
constexpr float kSoundLayerVersion = 3.73f;

enum class TSoundError
{
    None,
    Uninitialized,
    Init,
    Memory,
    FileNotFound,
    FileFormat,
    FileBad,
    NoChannel,
    InvalidParam,
};

// One fixed English line per error, as shown in the game's error boxes.
const char* FSOUND_ErrorString(TSoundError error);

// What every backend provides. Channel volumes run 0..255, the effects master
// volume 0..255; values outside are clamped.
class TSoundBackend
{
public:
    virtual ~TSoundBackend() = default;

    virtual float GetVersion() { return kSoundLayerVersion; }
    // Output, driver and mixer choices are kept and reported back; there is
    // only ever one output.
    virtual bool SetOutput(int32_t output);
    virtual int32_t GetOutput() { return Output; }
    virtual bool SetDriver(int32_t driver);
    virtual int32_t GetDriver() { return Driver; }
    virtual bool SetMixer(int32_t mixer);
    virtual bool GetDriverCaps(int32_t driver, uint32_t* caps);
    // The error of the latest failed call; successful calls leave it.
    virtual TSoundError GetError() { return LastError; }

    // Opens the device; maxChannels effect channels. Streams play on voices
    // of their own, so music never takes an effect channel.
    virtual bool Init(int32_t mixRate, int32_t maxChannels, uint32_t flags) = 0;
    // Stops everything and releases every sample, stream and the device.
    virtual void Close() = 0;

    // A RIFF WAVE file of 8- or 16-bit PCM. FSOUND_HW3D samples are mixed
    // down to mono, since only mono sounds can be positioned.
    virtual TSoundSample* Sample_Load(const std::string& path, uint32_t mode) = 0;
    // Inverse-distance attenuation: full volume up to min, quieter as
    // min / distance beyond it, and no quieter beyond max.
    virtual bool Sample_SetMinMaxDistance(TSoundSample* sample, float min, float max) = 0;
    // FSOUND_LOOP_NORMAL or FSOUND_LOOP_OFF, for channels started later.
    virtual bool Sample_SetMode(TSoundSample* sample, uint32_t mode) = 0;

    // Starts the sample on a free channel at volume 255 and the sample's own
    // frequency; a paused start stays silent until SetPaused(false). Returns
    // the channel, or -1 when none is free.
    virtual int32_t PlaySoundEx(int32_t channel, TSoundSample* sample, bool paused) = 0;
    // Position and, unless nullptr, velocity of a positioned channel; ignored
    // for unpositioned channels and music.
    virtual bool Set3DAttributes(int32_t channel, const TSoundVector* position,
                                 const TSoundVector* velocity) = 0;
    // Absolute playback rate in Hz (the sample's own rate plays it as
    // recorded); 0 or less is refused.
    virtual bool SetFrequency(int32_t channel, int32_t hz) = 0;
    // Unpausing a channel that already plays leaves it playing where it is.
    virtual bool SetPaused(int32_t channel, bool paused) = 0;
    // Effect channels are scaled by the effects master volume.
    virtual bool SetVolume(int32_t channel, int32_t volume) = 0;
    // Not scaled by the effects master volume; what music uses.
    virtual bool SetVolumeAbsolute(int32_t channel, int32_t volume) = 0;
    // Loudness of every effect channel; never of music.
    virtual void SetSFXMasterVolume(int32_t volume) = 0;
    // Ends an effect channel at once; its handle is dead afterwards.
    virtual bool StopSound(int32_t channel) = 0;

    virtual void SetListener(const TSoundVector* position, const TSoundVector* velocity, float forwardX,
                             float forwardY, float forwardZ, float topX, float topY, float topZ) = 0;
    // Changes take effect as they are made; kept for the call order the game
    // follows.
    virtual void Update() = 0;

    // An Ogg Vorbis file (mono or stereo), decoded while it plays. nullptr
    // when it cannot be opened; every stream call accepts nullptr and then
    // reports time 0 and length 0.
    virtual TSoundStream* Stream_Open(const std::string& path, uint32_t mode) = 0;
    // Plays the stream once, unpaused, at volume 255; returns its channel.
    virtual int32_t Stream_Play(int32_t channel, TSoundStream* stream) = 0;
    // Stops the music and releases the stream.
    virtual bool Stream_Close(TSoundStream* stream) = 0;
    // Milliseconds played; equals the length once the last sound was heard.
    virtual int32_t Stream_GetTime(TSoundStream* stream) = 0;
    virtual int32_t Stream_GetLengthMs(TSoundStream* stream) = 0;

protected:
    static int32_t ClampVolume(int32_t volume) { return std::clamp(volume, 0, 255); }

    // The first steps of Sample_Load: false, with the reason recorded, when
    // the device is not open or the file cannot be read.
    bool ReadSampleFile(bool deviceOpen, const std::string& path, TWavData& wav);
    // A new sample's settings from the mode it is loaded with.
    static void InitSampleSettings(TSampleSettings& sample, uint32_t mode, int32_t rate);
    // Sample_SetMinMaxDistance and Sample_SetMode on the backend's own
    // sample; nullptr (a sample not found) is refused like bad values.
    bool SetSampleDistances(TSampleSettings* sample, float min, float max);
    bool SetSampleLoopMode(TSampleSettings* sample, uint32_t mode);
    // Only "any free channel" starts a sound, and only a known sample or
    // stream; false with the error recorded otherwise.
    bool AcceptPlay(int32_t channel, bool known);
    // The first steps of Stream_Open: false, with the reason recorded, when
    // the device is not open or there is no such file.
    bool CheckStreamFile(bool deviceOpen, const std::string& path);

    // The backend's own object behind a handle the game passed in, or
    // nullptr for one it does not own.
    template <class TOwned, class THandle>
    static TOwned* FindOwned(const std::vector<std::unique_ptr<TOwned>>& owned, const THandle* handle)
    {
        for (const auto& item : owned)
            if (item.get() == handle)
                return item.get();
        return nullptr;
    }

    template <class TOwned>
    static void EraseOwned(std::vector<std::unique_ptr<TOwned>>& owned, const TOwned* item)
    {
        std::erase_if(owned, [item](const auto& p) { return p.get() == item; });
    }

    TSoundError LastError = TSoundError::None;
    int32_t Output = FSOUND_OUTPUT_DSOUND;
    int32_t Driver = 0;
    int32_t Mixer = FSOUND_MIXER_AUTODETECT;
};

// Installs the backend every FSOUND_* call goes to; nullptr restores the
// default, the program's OpenAL device. The caller keeps ownership.
void SetSoundBackend(TSoundBackend* backend);
TSoundBackend& SoundBackend();

float FSOUND_GetVersion();
bool FSOUND_SetOutput(int32_t output);
int32_t FSOUND_GetOutput();
bool FSOUND_SetDriver(int32_t driver);
bool FSOUND_SetMixer(int32_t mixer);
int32_t FSOUND_GetDriver();
bool FSOUND_GetDriverCaps(int32_t driver, uint32_t* caps);
bool FSOUND_Init(int32_t mixRate, int32_t maxChannels, uint32_t flags);
TSoundError FSOUND_GetError();
void FSOUND_Close();

TSoundSample* FSOUND_Sample_Load(const std::string& path, uint32_t mode);
bool FSOUND_Sample_SetMinMaxDistance(TSoundSample* sample, float min, float max);
bool FSOUND_Sample_SetMode(TSoundSample* sample, uint32_t mode);

int32_t FSOUND_PlaySoundEx(int32_t channel, TSoundSample* sample, bool paused);
bool FSOUND_3D_SetAttributes(int32_t channel, const TSoundVector* position, const TSoundVector* velocity);
bool FSOUND_SetFrequency(int32_t channel, int32_t hz);
bool FSOUND_SetPaused(int32_t channel, bool paused);
bool FSOUND_SetVolume(int32_t channel, int32_t volume);
bool FSOUND_SetVolumeAbsolute(int32_t channel, int32_t volume);
void FSOUND_SetSFXMasterVolume(int32_t volume);
bool FSOUND_StopSound(int32_t channel);

void FSOUND_3D_Listener_SetAttributes(const TSoundVector* position, const TSoundVector* velocity, float forwardX,
                                      float forwardY, float forwardZ, float topX, float topY, float topZ);
void FSOUND_Update();

TSoundStream* FSOUND_Stream_Open(const std::string& path, uint32_t mode);
int32_t FSOUND_Stream_Play(int32_t channel, TSoundStream* stream);
bool FSOUND_Stream_Close(TSoundStream* stream);
int32_t FSOUND_Stream_GetTime(TSoundStream* stream);
int32_t FSOUND_Stream_GetLengthMs(TSoundStream* stream);
