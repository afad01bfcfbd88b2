/*
 * Plays sound effects and Ogg Vorbis music through OpenAL. Effects share a pool of sources made in
 * Init, and a voice is freed lazily, when a lookup or a search for a free one finds it ended. Each
 * music stream owns a source and a few buffers that ServiceStream keeps refilling. A handle
 * combines a slot index with a generation, with music slots numbered after the effect slots.
 * Public calls that use this state take Impl->Lock, while the TImpl methods, apart from
 * ServiceLoop, expect the caller to hold it. Init comes before loading or opening anything, and
 * Close invalidates every sample and stream pointer.
 */
#include "OpenALSound.h"

#include "ChannelHandle.h"
#include "WavFile.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// One buffer holds the whole sample and may be attached to several sources at once, so it is
// deleted only after the sources are gone.
struct TAlSample : TSoundSample, TSampleSettings
{
    ALuint Buffer = 0;
};

// The source lives as long as the pool; the other fields describe its current use.
struct TEffectChannel
{
    ALuint Source = 0;
    // Moves on at every Release, so handles given out for an earlier sound stop matching.
    uint32_t Generation = 1;
    // nullptr while the channel is free.
    TAlSample* Sample = nullptr;
    bool Paused = false;
    // Played since it was handed out, so a stopped source means it ended.
    bool Started = false;
    // The requested volume before master scaling, kept so that ApplyGain can work the gain out
    // again when the master changes.
    int32_t Volume = 255;
    bool Absolute = false;
};

// Moves from opened to Started in Stream_Play, then to EndOfFile when the decoder has no more, and
// to Finished once the queue has drained as well.
struct TAlStream : TSoundStream
{
    OggVorbis_File File{};
    int32_t Rate = 0;
    int32_t Channels = 0;
    int32_t LengthMs = 0;
    ALuint Source = 0;
    std::array<ALuint, TOpenALSound::kStreamBuffers> Buffers{};
    // Each buffer is either here or in the source's queue.
    std::vector<ALuint> FreeBuffers;
    // Frames in each queued buffer, oldest first.
    std::deque<int32_t> QueuedFrames;
    // Frames of the buffers already played and taken off the queue.
    int64_t FramesDone = 0;
    // Index into StreamChannels, -1 until the first Stream_Play. It is kept after the music ends,
    // until the stream is destroyed.
    int32_t ChannelSlot = -1;
    bool Started = false;
    bool EndOfFile = false;
    bool Finished = false;
    // Tells ServiceStream not to restart a stopped source while the music is meant to be silent.
    bool Paused = false;
    std::vector<int16_t> Scratch;
};

// Gives a playing stream a handle. The generation advances in DestroyStream, so a handle outlives
// the end of the music but not the stream.
struct TStreamChannel
{
    TAlStream* Stream = nullptr;
    uint32_t Generation = 1;
};

// The game's frame is left-handed, OpenAL's right-handed: mirroring Z keeps
// right on the right.
void SetMirrored(ALuint source, ALenum param, const TSoundVector& v) { alSource3f(source, param, v.X, v.Y, -v.Z); }

// Fills `frames` frames of 16-bit samples; fewer only at the end of the file
// (or at a damage it cannot read past, which ends the music the same way).
int32_t Decode(TAlStream& stream, int32_t frames)
{
    // Two bytes per sample: a stereo frame takes 4 bytes, so 8192 frames need 32768.
    const size_t frameBytes = static_cast<size_t>(stream.Channels) * 2;
    stream.Scratch.resize(static_cast<size_t>(frames) * stream.Channels);
    char* out = reinterpret_cast<char*>(stream.Scratch.data());
    const size_t capacity = static_cast<size_t>(frames) * frameBytes;
    size_t filled = 0;
    int holes = 0;
    while (filled < capacity) {
        int section = 0;
        // One call usually returns far less than asked for, hence the loop. The arguments 0, 2, 1
        // ask for little-endian, 16-bit, signed samples.
        const long got = ov_read(&stream.File, out + filled, static_cast<int>(capacity - filled), 0, 2, 1, &section);
        // A hole is a gap in the data that decoding can continue after. Seven are skipped per
        // call; the eighth falls through to the next test, where its negative code ends the
        // stream.
        if (got == OV_HOLE && ++holes < 8)
            continue;
        if (got <= 0) {
            stream.EndOfFile = true;
            break;
        }
        const vorbis_info* info = ov_info(&stream.File, section);
        // A chained file may change its channel count between sections. The buffer format is fixed
        // per stream, so the music ends here and the bytes just read are not counted.
        if (info == nullptr || info->channels != stream.Channels) {
            stream.EndOfFile = true;
            break;
        }
        filled += static_cast<size_t>(got);
    }
    return static_cast<int32_t>(filled / frameBytes);
}

} // namespace

struct TOpenALSound::TImpl
{
    TDevice Kind = TDevice::Default;
    ALCdevice* Device = nullptr;
    ALCcontext* Context = nullptr;
    // Set only for the loopback device; RenderLoopback refuses to work while it is null.
    LPALCRENDERSAMPLESSOFT RenderSamples = nullptr;
    int32_t MasterVolume = 255;
    // Sized once per Init, so pointers into it hold until Teardown. Its size is also the index of
    // the first music handle.
    std::vector<TEffectChannel> Effects;
    std::array<TStreamChannel, kMaxStreamChannels> StreamChannels{};
    std::vector<std::unique_ptr<TAlSample>> Samples;
    std::vector<std::unique_ptr<TAlStream>> Streams;

    std::mutex Lock;
    std::condition_variable Wake;
    std::thread Service;
    // Written and read under Lock, so the thread cannot miss it between its test and its wait.
    bool StopService = false;

    bool Open() const { return Context != nullptr; }

    ALint SourceState(ALuint source) const
    {
        // A failed query leaves the variable untouched, so such a source counts as stopped.
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state;
    }

    // Returns a voice to the pool but keeps its source. The stop comes first because OpenAL
    // refuses to change the buffer of a source that is playing or paused.
    void Release(TEffectChannel& c)
    {
        alSourceStop(c.Source);
        alSourcei(c.Source, AL_BUFFER, 0);
        c.Sample = nullptr;
        c.Generation = NextGeneration(c.Generation);
        c.Paused = false;
        c.Started = false;
    }

    // Tells a sound that ran out from one that is paused or was never started. A looping sample
    // does not stop by itself, so its channel stays taken until StopSound.
    bool Ended(const TEffectChannel& c) const
    {
        return c.Sample != nullptr && c.Started && !c.Paused && SourceState(c.Source) == AL_STOPPED;
    }

    // The live effect channel of a handle; an ended one is released here, so
    // its handle is dead from now on.
    TEffectChannel* Effect(int32_t handle)
    {
        int32_t index = 0;
        uint32_t generation = 0;
        // With 32 effect voices, indexes 0 to 31 are effects and 32 to 39 music, so a music handle
        // is turned away here and callers go on to try MusicChannel.
        if (!DecodeChannel(handle, index, generation) || index >= static_cast<int32_t>(Effects.size()))
            return nullptr;
        TEffectChannel& c = Effects[index];
        if (c.Sample == nullptr || c.Generation != generation)
            return nullptr;
        if (Ended(c)) {
            Release(c);
            return nullptr;
        }
        return &c;
    }

    // Removes the effect slots from the index: with 32 voices, index 33 is music slot 1. Finished
    // music is still found, so calls on its handle succeed until Stream_Close.
    TAlStream* MusicChannel(int32_t handle)
    {
        int32_t index = 0;
        uint32_t generation = 0;
        if (!DecodeChannel(handle, index, generation))
            return nullptr;
        const int32_t slot = index - static_cast<int32_t>(Effects.size());
        if (slot < 0 || slot >= kMaxStreamChannels)
            return nullptr;
        const TStreamChannel& c = StreamChannels[slot];
        return c.Generation == generation ? c.Stream : nullptr;
    }

    // Returns the lowest slot that is free or whose sound has ended, or -1 when all are busy; a
    // sound still in use is not cut off.
    int32_t FreeEffect()
    {
        for (size_t i = 0; i < Effects.size(); ++i) {
            TEffectChannel& c = Effects[i];
            if (c.Sample == nullptr)
                return static_cast<int32_t>(i);
            if (Ended(c)) {
                Release(c);
                return static_cast<int32_t>(i);
            }
        }
        return -1;
    }

    // Multiplies the two volumes as fractions of 255. Volume 128 under master 128 gives about
    // 0.25, or about 0.5 when Absolute leaves the master out.
    void ApplyGain(const TEffectChannel& c) const
    {
        float gain = static_cast<float>(c.Volume) / 255.0f;
        if (!c.Absolute)
            gain *= static_cast<float>(MasterVolume) / 255.0f;
        alSourcef(c.Source, AL_GAIN, gain);
    }

    // Effect channels keep their volume for later master volume changes;
    // music is never scaled by the master volume.
    bool SetChannelVolume(int32_t handle, int32_t volume, bool absolute)
    {
        if (TEffectChannel* c = Effect(handle)) {
            c->Volume = volume;
            c->Absolute = absolute;
            ApplyGain(*c);
            return true;
        }
        if (TAlStream* s = MusicChannel(handle)) {
            alSourcef(s->Source, AL_GAIN, static_cast<float>(volume) / 255.0f);
            return true;
        }
        return false;
    }

    // Decodes into free buffers until none is left or the file ends. QueuedFrames must grow in
    // step with the source's queue, since ServiceStream pairs the two by order.
    void QueueMore(TAlStream& s)
    {
        while (!s.EndOfFile && !s.FreeBuffers.empty()) {
            const int32_t frames = Decode(s, kStreamBufferFrames);
            // Nothing was decoded, so the buffer stays in FreeBuffers and no empty one is queued.
            if (frames == 0)
                break;
            const ALuint buffer = s.FreeBuffers.back();
            s.FreeBuffers.pop_back();
            // OpenAL copies the samples, so Scratch can be reused at once. The size uses the
            // frames really decoded, which makes the last buffer of a file shorter.
            alBufferData(buffer, s.Channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, s.Scratch.data(),
                         frames * s.Channels * 2, s.Rate);
            alSourceQueueBuffers(s.Source, 1, &buffer);
            s.QueuedFrames.push_back(frames);
        }
    }

    // Takes played buffers off the queue, refills them and restarts a source
    // that ran dry. The state is read before the queue, so a source that
    // stops in between is seen stopped only with all its buffers counted as
    // played, and no buffer is ever played twice.
    void ServiceStream(TAlStream& s)
    {
        if (!s.Started || s.Finished)
            return;
        const ALint state = SourceState(s.Source);
        ALint processed = 0;
        alGetSourcei(s.Source, AL_BUFFERS_PROCESSED, &processed);
        // Buffers come off in the order they were queued, so the front of QueuedFrames belongs to
        // the one just removed. Its length moves to FramesDone, which keeps the position in
        // Stream_GetTime continuous.
        for (; processed > 0 && !s.QueuedFrames.empty(); --processed) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(s.Source, 1, &buffer);
            s.FramesDone += s.QueuedFrames.front();
            s.QueuedFrames.pop_front();
            s.FreeBuffers.push_back(buffer);
        }
        QueueMore(s);
        if (state == AL_PLAYING || state == AL_PAUSED)
            return;
        // The source has stopped. With an empty queue the music is over if the file is too; with a
        // refilled queue it only ran dry and is started again, unless paused, in which case
        // SetPaused starts it later.
        if (s.QueuedFrames.empty())
            s.Finished = s.EndOfFile;
        else if (!s.Paused)
            alSourcePlay(s.Source);
    }

    void ServiceStreams()
    {
        for (const auto& s : Streams)
            ServiceStream(*s);
    }

    // Body of the service thread. It holds Lock during a pass and gives it up only inside
    // wait_for, which is when other calls get in. An early wake-up merely causes an extra pass.
    void ServiceLoop()
    {
        std::unique_lock<std::mutex> guard(Lock);
        while (!StopService) {
            ServiceStreams();
            Wake.wait_for(guard, std::chrono::milliseconds(kServicePeriodMs));
        }
    }

    // Frees what the stream holds but leaves it in Streams for the caller to remove. Detaching
    // empties the queue, and the source goes before the buffers because OpenAL does not delete
    // buffers still in use.
    void DestroyStream(TAlStream& s)
    {
        alSourceStop(s.Source);
        alSourcei(s.Source, AL_BUFFER, 0);
        alDeleteSources(1, &s.Source);
        alDeleteBuffers(kStreamBuffers, s.Buffers.data());
        ov_clear(&s.File);
        if (s.ChannelSlot >= 0) {
            TStreamChannel& c = StreamChannels[s.ChannelSlot];
            c.Stream = nullptr;
            c.Generation = NextGeneration(c.Generation);
        }
    }

    // May fail with Device already set; Init then calls Teardown, which closes whatever was
    // opened.
    bool OpenDevice(int32_t mixRate)
    {
        if (Kind == TDevice::Default) {
            Device = alcOpenDevice(nullptr);
            if (Device == nullptr)
                return false;
            // The game has no effect slots: voices without auxiliary sends
            // take less memory.
            const ALCint attributes[] = {ALC_FREQUENCY, mixRate, ALC_MAX_AUXILIARY_SENDS, 0, 0};
            Context = alcCreateContext(Device, attributes);
            return Context != nullptr;
        }
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
            return false;
        // Looked up with a null device, because this function is what opens the loopback device.
        auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        RenderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (openLoopback == nullptr || RenderSamples == nullptr)
            return false;
        Device = openLoopback(nullptr);
        if (Device == nullptr)
            return false;
        // Channels and type must match what RenderLoopback's caller provides: two floats per
        // frame, so 512 frames fill 4096 bytes.
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY, mixRate, ALC_HRTF_SOFT, ALC_FALSE,
                                     ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, ALC_MAX_AUXILIARY_SENDS, 0, 0};
        Context = alcCreateContext(Device, attributes);
        return Context != nullptr;
    }

    // Succeeds only if every source could be made. The error state is cleared before each attempt
    // so that an older error is not blamed on it, and voices not made keep source 0, which
    // Teardown skips.
    bool CreateVoices(int32_t count)
    {
        Effects.assign(static_cast<size_t>(count), TEffectChannel{});
        for (TEffectChannel& c : Effects) {
            alGetError();
            alGenSources(1, &c.Source);
            if (alGetError() != AL_NO_ERROR) {
                c.Source = 0;
                return false;
            }
        }
        return true;
    }

    // Copes with a half-finished Init and with repeated calls. Sources go before the buffers they
    // use, and all of them before the context and then the device. Kind is kept, so a later Init
    // opens the same sort of device.
    void Teardown()
    {
        for (const auto& s : Streams)
            DestroyStream(*s);
        Streams.clear();
        for (TEffectChannel& c : Effects) {
            if (c.Source != 0) {
                alSourceStop(c.Source);
                alSourcei(c.Source, AL_BUFFER, 0);
                alDeleteSources(1, &c.Source);
            }
        }
        Effects.clear();
        for (const auto& s : Samples)
            alDeleteBuffers(1, &s->Buffer);
        Samples.clear();
        StreamChannels = {};
        if (Context != nullptr) {
            // A context must not be current when it is destroyed; another one that is current is
            // left alone.
            if (alcGetCurrentContext() == Context)
                alcMakeContextCurrent(nullptr);
            alcDestroyContext(Context);
            Context = nullptr;
        }
        if (Device != nullptr) {
            alcCloseDevice(Device);
            Device = nullptr;
        }
        RenderSamples = nullptr;
        MasterVolume = 255;
    }
};

// Only notes the kind of device; nothing is opened until Init.
TOpenALSound::TOpenALSound(TDevice device) : Impl(std::make_unique<TImpl>())
{
    Impl->Kind = device;
}

// The service thread has to be joined before Impl goes, since destroying a joinable std::thread
// terminates the program.
TOpenALSound::~TOpenALSound() { Close(); }

// Reading does not clear the error and successful calls leave it alone, so it is meaningful only
// right after a failure.
TSoundError TOpenALSound::GetError()
{
    std::lock_guard<std::mutex> guard(Impl->Lock);
    return LastError;
}

bool TOpenALSound::Init(int32_t mixRate, int32_t maxChannels, uint32_t)
{
    // Drops everything from an earlier Init. It must run before the lock is taken, because Close
    // takes the same non-recursive mutex.
    Close();
    std::lock_guard<std::mutex> guard(Impl->Lock);
    // Leaves room for the music sources within kMaxVoices; a request for 0 voices still gets 1.
    const int32_t voices = std::clamp(maxChannels, 1, kMaxVoices - kMaxStreamChannels);
    if (mixRate <= 0 || !Impl->OpenDevice(mixRate) || !alcMakeContextCurrent(Impl->Context)) {
        Impl->Teardown();
        LastError = TSoundError::Init;
        return false;
    }
    // With rolloff 1, the gain is full up to the minimum distance, then minimum divided by
    // distance, and constant beyond the maximum. For 2 and 100, a sound at 8 plays at 0.25 and one
    // past 100 at 0.02.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    if (!Impl->CreateVoices(voices)) {
        Impl->Teardown();
        LastError = TSoundError::Memory;
        return false;
    }
    if (Impl->Kind == TDevice::Default) {
        // Close left this flag set, so without the reset the new thread would exit at once. The
        // thread then waits for Lock until Init returns.
        Impl->StopService = false;
        Impl->Service = std::thread([this] { Impl->ServiceLoop(); });
    }
    return true;
}

void TOpenALSound::Close()
{
    {
        // The lock is dropped again before the join: the thread needs it to see the flag, and
        // joining while holding it would deadlock.
        std::lock_guard<std::mutex> guard(Impl->Lock);
        Impl->StopService = true;
    }
    Impl->Wake.notify_all();
    if (Impl->Service.joinable())
        Impl->Service.join();
    std::lock_guard<std::mutex> guard(Impl->Lock);
    Impl->Teardown();
}

TSoundSample* TOpenALSound::Sample_Load(const std::string& path, uint32_t mode)
{
    std::lock_guard<std::mutex> guard(Impl->Lock);
    TWavData wav;
    if (!ReadSampleFile(Impl->Open(), path, wav))
        return nullptr;
    auto sample = std::make_unique<TAlSample>();
    InitSampleSettings(*sample, mode, wav.Rate);
    // OpenAL positions only mono buffers; a stereo one would play without panning or distance.
    if (sample->Is3D)
        DownmixToMono(wav);
    alGetError();
    alGenBuffers(1, &sample->Buffer);
    alBufferData(sample->Buffer, wav.Channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, wav.Samples.data(),
                 static_cast<ALsizei>(wav.Samples.size() * sizeof(int16_t)), wav.Rate);
    // Covers both calls above. If no buffer was made the name is still 0, which alDeleteBuffers
    // ignores.
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &sample->Buffer);
        LastError = TSoundError::Memory;
        return nullptr;
    }
    // Samples owns the object through a pointer, so the address returned stays valid as the vector
    // grows, until Teardown.
    Impl->Samples.push_back(std::move(sample));
    return Impl->Samples.back().get();
}

// The distances are read when a sound starts, so channels already playing keep the old ones.
bool TOpenALSound::Sample_SetMinMaxDistance(TSoundSample* sample, float min, float max)
{
    std::lock_guard<std::mutex> guard(Impl->Lock);
    return SetSampleDistances(FindOwned(Impl->Samples, sample), min, max);
}

// Takes effect at the next PlaySoundEx; sounds already playing go on as they began.
bool TOpenALSound::Sample_SetMode(TSoundSample* sample, uint32_t mode)
{
    std::lock_guard<std::mutex> guard(Impl->Lock);
    return SetSampleLoopMode(FindOwned(Impl->Samples, sample), mode);
}

int32_t TOpenALSound::PlaySoundEx(int32_t channel, TSoundSample* sample, bool paused)
{
    std::lock_guard<std::mutex> guard(Impl->Lock);
    TAlSample* s = FindOwned(Impl->Samples, sample);
    if (!AcceptPlay(channel, s != nullptr))
        return -1;
    const int32_t index = Impl->FreeEffect();
    if (index < 0) {
        LastError = TSoundError::NoChannel;
        return -1;
    }
    TEffectChannel& c = Impl->Effects[index];
    c.Sample = s;
    c.Paused = paused;
    // A channel handed out paused counts as started only once SetPaused resumes it.
    c.Started = !paused;
    c.Volume = 255;
    c.Absolute = false;
    const ALuint src = c.Source;
    // Brings the source to its initial state, so a new buffer can be attached. Every property is
    // then set again because a pooled source keeps the values of its last sound.
    alSourceRewind(src);
    alSourcei(src, AL_BUFFER, static_cast<ALint>(s->Buffer));
    alSourcei(src, AL_LOOPING, s->Loop ? AL_TRUE : AL_FALSE);
    alSourcef(src, AL_PITCH, 1.0f);
    alSource3f(src, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSource3f(src, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    if (s->Is3D) {
        // A 3D sound begins at the world origin. Starting it paused lets the caller place it with
        // Set3DAttributes before it is heard.
        alSourcei(src, AL_SOURCE_RELATIVE, AL_FALSE);
        alSourcef(src, AL_REFERENCE_DISTANCE, s->MinDistance);
        alSourcef(src, AL_MAX_DISTANCE, s->MaxDistance);
        alSourcef(src, AL_ROLLOFF_FACTOR, 1.0f);
    } else {
        // Fixed to the listener with no rolloff, so a 2D sound keeps its level wherever the
        // listener goes.
        alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(src, AL_ROLLOFF_FACTOR, 0.0f);
    }
    Impl->ApplyGain(c);
    if (!paused)
        alSourcePlay(src);
    return EncodeChannel(index, c.Generation);
}

bool TOpenALSound::Set3DAttributes(int32_t channel, const TSoundVector* position, const TSoundVector* velocity)
{
    std::lock_guard<std::mutex> guard(Impl->Lock);
    TEffectChannel* c = Impl->Effect(channel);
    if (c == nullptr)
        return false;
    // A 2D source is relative to the listener, so a world position would push it off centre; the
    // call is accepted and ignored.
    if (!c->Sample->Is3D)
        return true;
    if (position != nullptr)
        SetMirrored(c->Source, AL_POSITION, *position);
    if (velocity != nullptr)
        SetMirrored(c->Source, AL_VELOCITY, *velocity);
    return true;
}

bool TOpenALSound::SetFrequency(int32_t channel, int32_t hz)
{
    std::lock_guard<std::mutex> guard(Impl->Lock);
    if (hz <= 0) {
        LastError = TSoundError::InvalidParam;
        return false;
    }
    if (TEffectChannel* c = Impl->Effect(channel)) {
        // Pitch is a ratio to the recorded rate: a 22050 Hz sample set to 44100 plays at 2.0,
        // twice as fast and an octave higher.
        alSourcef(c->Source, AL_PITCH, static_cast<float>(hz) / static_cast<float>(c->Sample->Rate));
        return true;
    }
    if (TAlStream* s = Impl->MusicChannel(channel)) {
        alSourcef(s->Source, AL_PITCH, static_cast<float>(hz) / static_cast<float>(s->Rate));
        return true;
    }
    return false;
}

bool TOpenALSound::SetPaused(int32_t channel, bool paused)
{
    std::lock_guard<std::mutex> guard(Impl->Lock);
    if (TEffectChannel* c = Impl->Effect(channel)) {
        if (paused && !c->Paused) {
            alSourcePause(c->Source);
            c->Paused = true;
        } else if (!paused && c->Paused) {
            // Only a paused channel is started: a source that plays would
            // start over from its beginning.
            alSourcePlay(c->Source);
            c->Paused = false;
            c->Started = true;
        }
        return true;
    }
    if (TAlStream* s = Impl->MusicChannel(channel)) {
        if (paused && !s->Paused) {
            alSourcePause(s->Source);
            s->Paused = true;
        } else if (!paused && s->Paused) {
            // Cleared even when the queue is empty, so that a later service pass may start the
            // source once it has buffers.
            s->Paused = false;
            if (!s->QueuedFrames.empty())
                alSourcePlay(s->Source);
        }
        return true;
    }
    return false;
}

// Also puts an effect channel back under the master volume after SetVolumeAbsolute.
bool TOpenALSound::SetVolume(int32_t channel, int32_t volume)
{
    std::lock_guard<std::mutex> guard(Impl->Lock);
    return Impl->SetChannelVolume(channel, ClampVolume(volume), false);
}

bool TOpenALSound::SetVolumeAbsolute(int32_t channel, int32_t volume)
{
    std::lock_guard<std::mutex> guard(Impl->Lock);
    return Impl->SetChannelVolume(channel, ClampVolume(volume), true);
}

// Reaches sounds already playing; free channels pick the value up in PlaySoundEx. Init resets it
// to 255 through Teardown, so it has to be set after Init.
void TOpenALSound::SetSFXMasterVolume(int32_t volume)
{
    std::lock_guard<std::mutex> guard(Impl->Lock);
    Impl->MasterVolume = ClampVolume(volume);
    for (const TEffectChannel& c : Impl->Effects)
        if (c.Sample != nullptr)
            Impl->ApplyGain(c);
}

// Works on effects only; music is ended with Stream_Close.
bool TOpenALSound::StopSound(int32_t channel)
{
    std::lock_guard<std::mutex> guard(Impl->Lock);
    TEffectChannel* c = Impl->Effect(channel);
    if (c == nullptr)
        return false;
    Impl->Release(*c);
    return true;
}

void TOpenALSound::SetListener(const TSoundVector* position, const TSoundVector* velocity, float forwardX,
                               float forwardY, float forwardZ, float topX, float topY, float topZ)
{
    std::lock_guard<std::mutex> guard(Impl->Lock);
    if (!Impl->Open())
        return;
    if (position != nullptr)
        alListener3f(AL_POSITION, position->X, position->Y, -position->Z);
    if (velocity != nullptr)
        alListener3f(AL_VELOCITY, velocity->X, velocity->Y, -velocity->Z);
    // Forward comes first, then up, both mirrored like the positions. The game's forward (0, 0, 1)
    // becomes (0, 0, -1), which with up (0, 1, 0) keeps +X on the right.
    const ALfloat orientation[6] = {forwardX, forwardY, -forwardZ, topX, topY, -topZ};
    alListenerfv(AL_ORIENTATION, orientation);
}

// Nothing to do per step: the thread or RenderLoopback services the music, and ended effects are
// noticed on lookup.
void TOpenALSound::Update() {}

TSoundStream* TOpenALSound::Stream_Open(const std::string& path, uint32_t)
{
    std::lock_guard<std::mutex> guard(Impl->Lock);
    if (!CheckStreamFile(Impl->Open(), path))
        return nullptr;
    auto stream = std::make_unique<TAlStream>();
    if (ov_fopen(path.c_str(), &stream->File) != 0) {
        LastError = TSoundError::FileFormat;
        return nullptr;
    }
    const vorbis_info* info = ov_info(&stream->File, -1);
    const ogg_int64_t frames = ov_pcm_total(&stream->File, -1);
    // The total is negative when the file cannot be seeked, and the buffer formats used here cover
    // only mono and stereo.
    if (info == nullptr || (info->channels != 1 && info->channels != 2) || info->rate <= 0 || frames < 0) {
        ov_clear(&stream->File);
        LastError = TSoundError::FileFormat;
        return nullptr;
    }
    stream->Rate = static_cast<int32_t>(info->rate);
    stream->Channels = info->channels;
    // Multiplying first, in 64 bits, keeps the milliseconds: 441000 frames at 44100 Hz give 10000.
    stream->LengthMs = static_cast<int32_t>(std::min<ogg_int64_t>(frames * 1000 / info->rate, INT32_MAX));
    alGetError();
    alGenSources(1, &stream->Source);
    alGenBuffers(kStreamBuffers, stream->Buffers.data());
    if (alGetError() != AL_NO_ERROR) {
        ov_clear(&stream->File);
        LastError = TSoundError::Memory;
        return nullptr;
    }
    stream->FreeBuffers.assign(stream->Buffers.begin(), stream->Buffers.end());
    const ALuint src = stream->Source;
    alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(src, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(src, AL_ROLLOFF_FACTOR, 0.0f);
    Impl->Streams.push_back(std::move(stream));
    return Impl->Streams.back().get();
}

int32_t TOpenALSound::Stream_Play(int32_t channel, TSoundStream* stream)
{
    std::lock_guard<std::mutex> guard(Impl->Lock);
    TAlStream* s = FindOwned(Impl->Streams, stream);
    if (!AcceptPlay(channel, s != nullptr))
        return -1;
    const int32_t base = static_cast<int32_t>(Impl->Effects.size());
    // A stream that already has a channel gets the same handle back and is not restarted, even
    // after it has finished; hearing it again means opening it again.
    if (s->ChannelSlot >= 0)
        return EncodeChannel(base + s->ChannelSlot, Impl->StreamChannels[s->ChannelSlot].Generation);
    auto& slots = Impl->StreamChannels;
    const auto free = std::find_if(slots.begin(), slots.end(), [](const TStreamChannel& c) { return !c.Stream; });
    if (free == slots.end()) {
        LastError = TSoundError::NoChannel;
        return -1;
    }
    free->Stream = s;
    s->ChannelSlot = static_cast<int32_t>(free - slots.begin());
    alSourcef(s->Source, AL_GAIN, 1.0f);
    s->Started = true;
    // Buffers must be queued before the play call, since a source with an empty queue would stop
    // immediately.
    Impl->QueueMore(*s);
    // Not one frame could be decoded. The caller still gets a valid handle, and Stream_GetTime
    // reports the full length.
    if (s->QueuedFrames.empty())
        s->Finished = true;
    else
        alSourcePlay(s->Source);
    return EncodeChannel(base + s->ChannelSlot, free->Generation);
}

bool TOpenALSound::Stream_Close(TSoundStream* stream)
{
    std::lock_guard<std::mutex> guard(Impl->Lock);
    TAlStream* s = FindOwned(Impl->Streams, stream);
    if (s == nullptr)
        return false;
    Impl->DestroyStream(*s);
    EraseOwned(Impl->Streams, s);
    return true;
}

int32_t TOpenALSound::Stream_GetTime(TSoundStream* stream)
{
    std::lock_guard<std::mutex> guard(Impl->Lock);
    TAlStream* s = FindOwned(Impl->Streams, stream);
    if (s == nullptr || !s->Started)
        return 0;
    // Brings FramesDone up to date and notices the end of the music without waiting for the next
    // service pass.
    Impl->ServiceStream(*s);
    if (s->Finished)
        return s->LengthMs;
    ALint offset = 0;
    alGetSourcei(s->Source, AL_SAMPLE_OFFSET, &offset);
    // The offset counts from the start of the oldest buffer still queued, so the removed frames
    // are added. With 16384 done and offset 5666, 22050 frames at 44100 Hz make 500 ms.
    const int64_t ms = (s->FramesDone + offset) * 1000 / s->Rate;
    return static_cast<int32_t>(std::min<int64_t>(ms, s->LengthMs));
}

int32_t TOpenALSound::Stream_GetLengthMs(TSoundStream* stream)
{
    std::lock_guard<std::mutex> guard(Impl->Lock);
    const TAlStream* s = FindOwned(Impl->Streams, stream);
    return s == nullptr ? 0 : s->LengthMs;
}

bool TOpenALSound::RenderLoopback(float* out, int32_t frames)
{
    // Music is serviced before each chunk, so a long request cannot outrun the queue at ordinary
    // speeds. A request for 1200 frames is mixed as 512, 512 and 176.
    constexpr int32_t kChunk = 512;
    std::lock_guard<std::mutex> guard(Impl->Lock);
    if (Impl->Kind != TDevice::Loopback || Impl->RenderSamples == nullptr)
        return false;
    for (int32_t done = 0; done < frames;) {
        const int32_t n = std::min(kChunk, frames - done);
        Impl->ServiceStreams();
        Impl->RenderSamples(Impl->Device, out + 2 * static_cast<size_t>(done), n);
        done += n;
    }
    return true;
}
