/*
 * Passes each FSOUND_ call on to the current backend and holds the checks and settings that
 * backends share. SoundBackend picks the target anew on every call: the one given to
 * SetSoundBackend, or else a built-in OpenAL device. The free functions take no lock of their own.
 * The TSoundBackend helpers report failure by returning false and setting LastError, also without
 * locking, so a backend calls them with its own lock held, as TOpenALSound does.
 */
#include "SoundLibrary.h"

#include "OpenALSound.h"
#include "WavFile.h"

#include <sys/stat.h>

namespace {

// Not owned: whoever sets it keeps the object alive for as long as it is in use.
TSoundBackend* g_backend = nullptr;

} // namespace

// Returns string literals, so the caller frees nothing. The last return serves values outside the
// enumeration.
const char* FSOUND_ErrorString(TSoundError error)
{
    switch (error) {
    case TSoundError::None:
        return "No errors.";
    case TSoundError::Uninitialized:
        return "The sound system has not been started.";
    case TSoundError::Init:
        return "No sound device could be opened.";
    case TSoundError::Memory:
        return "Not enough memory or sound resources.";
    case TSoundError::FileNotFound:
        return "File not found.";
    case TSoundError::FileFormat:
        return "Unsupported sound file format.";
    case TSoundError::FileBad:
        return "The sound file is damaged or truncated.";
    case TSoundError::NoChannel:
        return "No free channel.";
    case TSoundError::InvalidParam:
        return "Invalid parameter.";
    }
    return "Unknown error.";
}

// Only records the number, whatever it is; TOpenALSound does not consult it when it opens a
// device. The driver and mixer setters work the same way.
bool TSoundBackend::SetOutput(int32_t output)
{
    Output = output;
    return true;
}

bool TSoundBackend::SetDriver(int32_t driver)
{
    Driver = driver;
    return true;
}

bool TSoundBackend::SetMixer(int32_t mixer)
{
    Mixer = mixer;
    return true;
}

// Reports no capability bits for any driver number; caps may be null.
bool TSoundBackend::GetDriverCaps(int32_t, uint32_t* caps)
{
    if (caps != nullptr)
        *caps = 0;
    return true;
}

// The device is checked before the file, so a call made too early reports Uninitialized even when
// the path is wrong too.
bool TSoundBackend::ReadSampleFile(bool deviceOpen, const std::string& path, TWavData& wav)
{
    if (!deviceOpen) {
        LastError = TSoundError::Uninitialized;
        return false;
    }
    const TSoundError error = LoadWavFile(path, wav);
    if (error != TSoundError::None) {
        LastError = error;
        return false;
    }
    return true;
}

void TSoundBackend::InitSampleSettings(TSampleSettings& sample, uint32_t mode, int32_t rate)
{
    // Resets only the settings part: for a TAlSample passed in by reference, the Buffer member is
    // untouched.
    sample = TSampleSettings{};
    sample.Rate = rate;
    sample.Is3D = (mode & FSOUND_HW3D) != 0;
    sample.Loop = (mode & FSOUND_LOOP_NORMAL) != 0;
}

bool TSoundBackend::SetSampleDistances(TSampleSettings* sample, float min, float max)
{
    // Written as negated comparisons so that NaN is refused too, since every comparison with it is
    // false. A minimum of 0 is refused, while equal distances are accepted.
    if (sample == nullptr || !(min > 0.0f) || !(max >= min)) {
        LastError = TSoundError::InvalidParam;
        return false;
    }
    sample->MinDistance = min;
    sample->MaxDistance = max;
    return true;
}

bool TSoundBackend::SetSampleLoopMode(TSampleSettings* sample, uint32_t mode)
{
    if (sample == nullptr) {
        LastError = TSoundError::InvalidParam;
        return false;
    }
    // The loop flag wins if both are given. With neither, the sample stays as it was and the call
    // still succeeds.
    if ((mode & FSOUND_LOOP_NORMAL) != 0)
        sample->Loop = true;
    else if ((mode & FSOUND_LOOP_OFF) != 0)
        sample->Loop = false;
    return true;
}

// Callers cannot choose a channel themselves: anything but FSOUND_FREE is refused, as is a sample
// or stream the backend does not know.
bool TSoundBackend::AcceptPlay(int32_t channel, bool known)
{
    if (channel != FSOUND_FREE || !known) {
        LastError = TSoundError::InvalidParam;
        return false;
    }
    return true;
}

bool TSoundBackend::CheckStreamFile(bool deviceOpen, const std::string& path)
{
    if (!deviceOpen) {
        LastError = TSoundError::Uninitialized;
        return false;
    }
    struct stat st;
    // Tells a missing file from a malformed one, which Stream_Open reports as FileFormat when the
    // decoder rejects it. A directory counts as not found.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        LastError = TSoundError::FileNotFound;
        return false;
    }
    return true;
}

// Null brings the built-in device back. The previous backend is not closed, and its samples,
// streams and handles mean nothing to the new one.
void SetSoundBackend(TSoundBackend* backend) { g_backend = backend; }

TSoundBackend& SoundBackend()
{
    if (g_backend != nullptr)
        return *g_backend;
    // Made on the first call that finds no backend set, so a program that always sets its own
    // never creates it. Its destructor closes the device at program exit.
    static TOpenALSound device;
    return device;
}

float FSOUND_GetVersion() { return SoundBackend().GetVersion(); }
bool FSOUND_SetOutput(int32_t output) { return SoundBackend().SetOutput(output); }
int32_t FSOUND_GetOutput() { return SoundBackend().GetOutput(); }
bool FSOUND_SetDriver(int32_t driver) { return SoundBackend().SetDriver(driver); }
bool FSOUND_SetMixer(int32_t mixer) { return SoundBackend().SetMixer(mixer); }
int32_t FSOUND_GetDriver() { return SoundBackend().GetDriver(); }
bool FSOUND_GetDriverCaps(int32_t driver, uint32_t* caps) { return SoundBackend().GetDriverCaps(driver, caps); }

bool FSOUND_Init(int32_t mixRate, int32_t maxChannels, uint32_t flags)
{
    return SoundBackend().Init(mixRate, maxChannels, flags);
}

TSoundError FSOUND_GetError() { return SoundBackend().GetError(); }
void FSOUND_Close() { SoundBackend().Close(); }

// The backend owns the sample; with TOpenALSound the pointer is valid until FSOUND_Close or the
// next FSOUND_Init.
TSoundSample* FSOUND_Sample_Load(const std::string& path, uint32_t mode)
{
    return SoundBackend().Sample_Load(path, mode);
}

bool FSOUND_Sample_SetMinMaxDistance(TSoundSample* sample, float min, float max)
{
    return SoundBackend().Sample_SetMinMaxDistance(sample, min, max);
}

bool FSOUND_Sample_SetMode(TSoundSample* sample, uint32_t mode) { return SoundBackend().Sample_SetMode(sample, mode); }

int32_t FSOUND_PlaySoundEx(int32_t channel, TSoundSample* sample, bool paused)
{
    return SoundBackend().PlaySoundEx(channel, sample, paused);
}

bool FSOUND_3D_SetAttributes(int32_t channel, const TSoundVector* position, const TSoundVector* velocity)
{
    return SoundBackend().Set3DAttributes(channel, position, velocity);
}

bool FSOUND_SetFrequency(int32_t channel, int32_t hz) { return SoundBackend().SetFrequency(channel, hz); }
bool FSOUND_SetPaused(int32_t channel, bool paused) { return SoundBackend().SetPaused(channel, paused); }
bool FSOUND_SetVolume(int32_t channel, int32_t volume) { return SoundBackend().SetVolume(channel, volume); }

bool FSOUND_SetVolumeAbsolute(int32_t channel, int32_t volume)
{
    return SoundBackend().SetVolumeAbsolute(channel, volume);
}

void FSOUND_SetSFXMasterVolume(int32_t volume) { SoundBackend().SetSFXMasterVolume(volume); }
bool FSOUND_StopSound(int32_t channel) { return SoundBackend().StopSound(channel); }

void FSOUND_3D_Listener_SetAttributes(const TSoundVector* position, const TSoundVector* velocity, float forwardX,
                                      float forwardY, float forwardZ, float topX, float topY, float topZ)
{
    SoundBackend().SetListener(position, velocity, forwardX, forwardY, forwardZ, topX, topY, topZ);
}

// Has no effect with TOpenALSound, whose Update is empty.
void FSOUND_Update() { SoundBackend().Update(); }

// The backend owns the stream, which is given back with FSOUND_Stream_Close and must not be used
// afterwards.
TSoundStream* FSOUND_Stream_Open(const std::string& path, uint32_t mode)
{
    return SoundBackend().Stream_Open(path, mode);
}

int32_t FSOUND_Stream_Play(int32_t channel, TSoundStream* stream) { return SoundBackend().Stream_Play(channel, stream); }
bool FSOUND_Stream_Close(TSoundStream* stream) { return SoundBackend().Stream_Close(stream); }
int32_t FSOUND_Stream_GetTime(TSoundStream* stream) { return SoundBackend().Stream_GetTime(stream); }
int32_t FSOUND_Stream_GetLengthMs(TSoundStream* stream) { return SoundBackend().Stream_GetLengthMs(stream); }
