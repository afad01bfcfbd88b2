/*
 * Plays sounds and music without a device by recording what each call would change. Init sizes one
 * channel table: effects use the front, streams the last kStreamChannels entries. Playing claims a
 * channel and returns a handle made of its index and generation, and the channel setters look that
 * handle up through Live. Releasing a channel moves its generation on, which makes old handles
 * fail. Samples and streams are owned here and referenced from channels by raw pointer.
 */
#include "NullSound.h"

#include "ChannelHandle.h"
#include "WavFile.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>

namespace {

// These channels come on top of the number asked for: with 32 requested, 0 to 31 are for effects
// and 32 to 39 for streams.
constexpr int32_t kStreamChannels = 8;

} // namespace

const TNullSound::TChannel* TNullSound::Channel(int32_t handle) const
{
    return const_cast<TNullSound*>(this)->Live(handle);
}

int32_t TNullSound::ChannelsInUse() const
{
    // Paused sounds and finished one-shot sounds count too, since they hold their channel until it
    // is released.
    return static_cast<int32_t>(
        std::count_if(Channels.begin(), Channels.end(), [](const TChannel& c) { return c.Sample || c.Stream; }));
}

TNullSound::TChannel* TNullSound::Live(int32_t handle)
{
    int32_t index = 0;
    uint32_t generation = 0;
    if (!DecodeChannel(handle, index, generation) || index >= static_cast<int32_t>(Channels.size()))
        return nullptr;
    TChannel& c = Channels[index];
    // Both checks are needed: a released channel has no sound, and a reused one has a newer
    // generation. Handle 259 is index 3, generation 1; once that channel is released it is at
    // generation 2 and 259 finds nothing.
    if ((c.Sample == nullptr && c.Stream == nullptr) || c.Generation != generation)
        return nullptr;
    return &c;
}

int32_t TNullSound::Allocate()
{
    // Before Init the table is empty and this is -8, so both loops are skipped and the result is
    // -1.
    const int32_t effects = static_cast<int32_t>(Channels.size()) - kStreamChannels;
    for (int32_t i = 0; i < effects; ++i)
        if (Channels[i].Sample == nullptr)
            return i;
    // With no channel free, the first one-shot sound that is not paused gives up its place.
    // Looping and paused sounds are never displaced, so -1 means they fill every effect channel.
    for (int32_t i = 0; i < effects; ++i) {
        TChannel& c = Channels[i];
        if (!c.Sample->Loop && !c.Paused) {
            Release(c);
            return i;
        }
    }
    return -1;
}

void TNullSound::Release(TChannel& channel)
{
    // The generation is carried across the reset; a fresh TChannel starts at 1 again, which could
    // bring old handles back to life.
    const uint32_t next = NextGeneration(channel.Generation);
    channel = TChannel{};
    channel.Generation = next;
}

bool TNullSound::Init(int32_t mixRate, int32_t maxChannels, uint32_t)
{
    // Even an Init that then fails has dropped the earlier samples, streams and channels.
    Close();
    if (FailInit || mixRate <= 0) {
        LastError = TSoundError::Init;
        return false;
    }
    Initialized = true;
    InitRate = mixRate;
    InitChannels = maxChannels;
    // The total stays within kMaxVoices so that an index fits the handle's low byte: a request for
    // 0 gives 1 + 8 channels, one for 1000 gives 248 + 8.
    Channels.assign(static_cast<size_t>(std::clamp(maxChannels, 1, kMaxVoices - kStreamChannels) + kStreamChannels),
                    TChannel{});
    return true;
}

void TNullSound::Close()
{
    Initialized = false;
    Channels.clear();
    Samples.clear();
    Streams.clear();
    MasterVolume = 255;
}

TSoundSample* TNullSound::Sample_Load(const std::string& path, uint32_t mode)
{
    TWavData wav;
    if (!ReadSampleFile(Initialized, path, wav))
        return nullptr;
    auto sample = std::make_unique<TSample>();
    InitSampleSettings(*sample, mode, wav.Rate);
    sample->Path = path;
    // Held by unique_ptr, the sample keeps its address when the vector grows, so the returned
    // pointer stays good until Close.
    Samples.push_back(std::move(sample));
    return Samples.back().get();
}

bool TNullSound::Sample_SetMinMaxDistance(TSoundSample* sample, float min, float max)
{
    return SetSampleDistances(FindSample(sample), min, max);
}

bool TNullSound::Sample_SetMode(TSoundSample* sample, uint32_t mode)
{
    return SetSampleLoopMode(FindSample(sample), mode);
}

int32_t TNullSound::PlaySoundEx(int32_t channel, TSoundSample* sample, bool paused)
{
    TSample* s = FindSample(sample);
    if (!AcceptPlay(channel, s != nullptr))
        return -1;
    const int32_t index = Allocate();
    if (index < 0) {
        LastError = TSoundError::NoChannel;
        return -1;
    }
    TChannel& c = Channels[index];
    c.Sample = s;
    c.Paused = paused;
    // A sound created paused has not started yet; SetPaused counts the start when it is first let
    // go.
    c.Starts = paused ? 0 : 1;
    return EncodeChannel(index, c.Generation);
}

bool TNullSound::Set3DAttributes(int32_t channel, const TSoundVector* position, const TSoundVector*)
{
    TChannel* c = Live(channel);
    if (c == nullptr)
        return false;
    // Flat samples, streams and a null position leave the channel unchanged, yet the call succeeds
    // because the handle is live.
    if (c->Sample != nullptr && c->Sample->Is3D && position != nullptr) {
        c->Position = *position;
        c->Positioned = true;
    }
    return true;
}

bool TNullSound::SetFrequency(int32_t channel, int32_t hz)
{
    TChannel* c = Live(channel);
    // Refusing 0 keeps it free to mean the sample's own frequency.
    if (c == nullptr || hz <= 0)
        return false;
    c->Frequency = hz;
    return true;
}

bool TNullSound::SetPaused(int32_t channel, bool paused)
{
    TChannel* c = Live(channel);
    if (c == nullptr)
        return false;
    // Only the first release from pause is a start; later ones resume the sound and leave Starts
    // at 1.
    if (c->Paused && !paused && c->Sample != nullptr && c->Starts == 0)
        c->Starts = 1;
    c->Paused = paused;
    return true;
}

bool TNullSound::SetChannelVolume(int32_t channel, int32_t volume, bool absolute)
{
    TChannel* c = Live(channel);
    if (c == nullptr)
        return false;
    c->Volume = ClampVolume(volume);
    c->Absolute = absolute;
    return true;
}

bool TNullSound::SetVolume(int32_t channel, int32_t volume) { return SetChannelVolume(channel, volume, false); }

bool TNullSound::SetVolumeAbsolute(int32_t channel, int32_t volume)
{
    return SetChannelVolume(channel, volume, true);
}

void TNullSound::SetSFXMasterVolume(int32_t volume) { MasterVolume = ClampVolume(volume); }

bool TNullSound::StopSound(int32_t channel)
{
    TChannel* c = Live(channel);
    // Streams are refused here; their channel is released by Stream_Close.
    if (c == nullptr || c->Sample == nullptr)
        return false;
    Release(*c);
    return true;
}

void TNullSound::SetListener(const TSoundVector* position, const TSoundVector* velocity, float forwardX,
                             float forwardY, float forwardZ, float topX, float topY, float topZ)
{
    if (position != nullptr)
        ListenerPosition = *position;
    if (velocity != nullptr)
        ListenerVelocity = *velocity;
    ListenerForward = {forwardX, forwardY, forwardZ};
    ListenerTop = {topX, topY, topZ};
}

void TNullSound::Update() { ++Updates; }

TSoundStream* TNullSound::Stream_Open(const std::string& path, uint32_t)
{
    if (!CheckStreamFile(Initialized, path))
        return nullptr;
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) {
        LastError = TSoundError::FileFormat;
        return nullptr;
    }
    const vorbis_info* info = ov_info(&file, -1);
    const ogg_int64_t frames = ov_pcm_total(&file, -1);
    auto stream = std::make_unique<TStream>();
    stream->Path = path;
    // Multiplying first keeps the fraction of a second: 66150 frames at 44100 Hz give 1500 ms.
    // When the total cannot be told, the length stays 0.
    if (info != nullptr && info->rate > 0 && frames > 0)
        stream->LengthMs = static_cast<int32_t>(frames * 1000 / info->rate);
    ov_clear(&file);
    Streams.push_back(std::move(stream));
    return Streams.back().get();
}

int32_t TNullSound::Stream_Play(int32_t channel, TSoundStream* stream)
{
    TStream* s = FindStream(stream);
    if (!AcceptPlay(channel, s != nullptr))
        return -1;
    // A stream holds one channel at most, so playing it again returns the same handle and does not
    // restart it.
    if (s->Channel >= 0)
        return s->Channel;
    // The search starts at the first stream channel. The size check keeps the unsigned subtraction
    // from wrapping on an empty table, where the loop then finds nothing.
    for (size_t i = Channels.size() < kStreamChannels ? Channels.size() : Channels.size() - kStreamChannels; i < Channels.size(); ++i) {
        TChannel& c = Channels[i];
        if (c.Stream == nullptr) {
            c.Stream = s;
            c.Starts = 1;
            s->Channel = EncodeChannel(static_cast<int32_t>(i), c.Generation);
            return s->Channel;
        }
    }
    LastError = TSoundError::NoChannel;
    return -1;
}

bool TNullSound::Stream_Close(TSoundStream* stream)
{
    TStream* s = FindStream(stream);
    if (s == nullptr)
        return false;
    // The channel is released before the stream is erased, or it would keep pointing at it. A
    // stream never played has -1 here, which Live rejects.
    if (TChannel* c = Live(s->Channel))
        Release(*c);
    EraseOwned(Streams, s);
    return true;
}

int32_t TNullSound::Stream_GetTime(TSoundStream* stream)
{
    const TStream* s = FindStream(stream);
    // TimeMs may be set past the end; the reported time stops at the length, and is 0 when the
    // length is unknown.
    return s == nullptr ? 0 : std::min(s->TimeMs, s->LengthMs);
}

int32_t TNullSound::Stream_GetLengthMs(TSoundStream* stream)
{
    const TStream* s = FindStream(stream);
    return s == nullptr ? 0 : s->LengthMs;
}
