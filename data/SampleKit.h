// Building blocks of the sound effects: filtered noise, falling sine thumps,
// struck resonant modes, crackle, circular (loopable) rendering and the final
// levelling of a sample.
#pragma once

#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace samplekit {

using Buffer = std::vector<float>;
using synth::Rng;
using synth::Svf;
using synth::TwoPi;

constexpr double Rate = 22050.0;

inline Buffer MakeBuffer(double seconds)
{
    return Buffer(static_cast<size_t>(seconds * Rate + 0.5), 0.0f);
}

// Whole samples of a loop of about `seconds`; loops are designed on whole-hertz
// components, so a loop of whole seconds holds whole cycles of all of them.
inline size_t LoopLength(double seconds)
{
    return static_cast<size_t>(seconds * Rate + 0.5);
}

// Linear rise over `time`, then 1.
inline double Attack(double t, double time)
{
    return t >= time ? 1.0 : t / time;
}

enum class FilterKind { Low, Band, High };

// Noise from `start` for `len` seconds through a state-variable filter whose
// cutoff and level follow the given functions of the time since `start`.
template <class Cutoff, class Level>
void AddNoise(Buffer& b, Rng& rng, double start, double len, FilterKind kind, Cutoff cutoff, double q, Level level)
{
    Svf f;
    const size_t first = static_cast<size_t>(start * Rate);
    const size_t count = static_cast<size_t>(len * Rate);
    for (size_t i = 0; i < count && first + i < b.size(); ++i) {
        const double t = i / Rate;
        if (i % 16 == 0)
            f.Set(cutoff(t), q, Rate);
        f.Process(rng.Bipolar());
        const double v = kind == FilterKind::Low ? f.low : kind == FilterKind::Band ? f.band : f.high;
        b[first + i] += static_cast<float>(v * level(t));
    }
}

// A sine whose pitch falls exponentially from f0 to f1 over `glide` seconds,
// rising over `attack` and dying away with time constant `tau`: the body of
// thumps and booms.
inline void AddSweepSine(Buffer& b, double start, double len, double f0, double f1, double glide, double amp,
                         double attack, double tau)
{
    const size_t first = static_cast<size_t>(start * Rate);
    const size_t count = static_cast<size_t>(len * Rate);
    double phase = 0.0;
    for (size_t i = 0; i < count && first + i < b.size(); ++i) {
        const double t = i / Rate;
        const double hz = synth::ExpGlide(f0, f1, t / glide);
        const double fade = std::min(1.0, (len - t) / 0.01);
        b[first + i] += static_cast<float>(amp * Attack(t, attack) * std::exp(-t / tau) * fade * std::sin(phase));
        phase += TwoPi * hz / Rate;
    }
}

// One resonance of a struck object: frequency, decay time constant, level.
struct Mode
{
    double hz, tau, amp;
};

// Strikes a set of modes at `start`; `scale` shifts all of them (a smaller or
// larger piece of the same material).
inline void AddModes(Buffer& b, double start, const std::vector<Mode>& modes, double gain, double scale = 1.0)
{
    const size_t first = static_cast<size_t>(start * Rate);
    for (const Mode& m : modes) {
        const double hz = m.hz * scale;
        if (hz > 0.45 * Rate)
            continue;
        const size_t count = static_cast<size_t>(m.tau * 8.0 * Rate);
        const double w = TwoPi * hz / Rate;
        for (size_t i = 0; i < count && first + i < b.size(); ++i) {
            const double t = i / Rate;
            b[first + i] += static_cast<float>(gain * m.amp * std::exp(-t / m.tau) * std::sin(w * i));
        }
    }
}

// Sparse crackle: `count` tiny high-passed bursts, thick at `start` and
// thinning out with time constant `densityTau` over `duration` seconds.
inline void AddCrackle(Buffer& b, Rng& rng, double start, double duration, int count, double densityTau, double amp,
                       double highPass)
{
    Buffer layer(b.size(), 0.0f);
    for (int k = 0; k < count; ++k) {
        const double offset = std::min(duration * rng.Uniform(), -densityTau * std::log(1.0 - rng.Uniform()));
        const double gain = amp * rng.Range(0.25, 1.0) * std::exp(-offset / (duration * 0.6));
        const double tau = rng.Range(0.0003, 0.0012);
        const size_t first = static_cast<size_t>((start + offset) * Rate);
        const size_t len = static_cast<size_t>(tau * 6.0 * Rate) + 1;
        for (size_t i = 0; i < len && first + i < layer.size(); ++i)
            layer[first + i] += static_cast<float>(gain * rng.Bipolar() * std::exp(-(i / Rate) / tau));
    }
    Svf hp;
    hp.Set(highPass, 0.7, Rate);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] += static_cast<float>(hp.High(layer[i]));
}

// Gentle tanh saturation that keeps the level: gives blasts their weight.
inline void Saturate(Buffer& b, double drive)
{
    const double peak = std::max(synth::Peak(b), 1e-9);
    const double norm = std::tanh(drive);
    for (float& s : b)
        s = static_cast<float>(peak * std::tanh(drive * s / peak) / norm);
}

inline void NormalisePeak(Buffer& b, double peak)
{
    const double p = synth::Peak(b);
    if (p > 0.0)
        synth::Scale(b, peak / p);
}

// Adds v at a fractional position of a circular buffer (linear split between
// the two neighbouring samples, wrapping over the end).
inline void AddWrapped(Buffer& b, double pos, double v)
{
    const double n = static_cast<double>(b.size());
    pos = std::fmod(pos, n);
    if (pos < 0.0)
        pos += n;
    const size_t i0 = static_cast<size_t>(pos);
    const double frac = pos - static_cast<double>(i0);
    b[i0 % b.size()] += static_cast<float>(v * (1.0 - frac));
    b[(i0 + 1) % b.size()] += static_cast<float>(v * frac);
}

// Runs a stateful filter over one period of a periodic signal until it has
// settled and keeps the last pass, so the output is periodic as well.
template <class Filter>
Buffer FilterPeriodic(const Buffer& x, Filter&& filter, int passes = 4)
{
    Buffer y(x.size());
    for (int p = 0; p < passes; ++p)
        for (size_t i = 0; i < x.size(); ++i) {
            const double v = filter(static_cast<double>(x[i]));
            if (p == passes - 1)
                y[i] = static_cast<float>(v);
        }
    return y;
}

// Loudest short-term level as heard: the signal high-passed at 100 Hz (what
// small speakers leave of the bass), then its RMS over 100 ms windows (a
// shorter sound counts as the window it sits in); loops use their whole period.
inline double ShortTermRms(const Buffer& signal, bool loop)
{
    if (signal.empty())
        return 0.0;
    Svf weight;
    weight.Set(100.0, 0.7, Rate);
    Buffer b;
    if (loop) {
        b = FilterPeriodic(signal, [&](double x) { return weight.High(x); });
    } else {
        b.resize(signal.size());
        for (size_t i = 0; i < signal.size(); ++i)
            b[i] = static_cast<float>(weight.High(signal[i]));
    }
    if (loop) {
        double sum = 0.0;
        for (float s : b)
            sum += static_cast<double>(s) * s;
        return std::sqrt(sum / static_cast<double>(b.size()));
    }
    const size_t window = static_cast<size_t>(0.1 * Rate);
    double best = 0.0;
    for (size_t start = 0; start < b.size(); start += 128) {
        double sum = 0.0;
        for (size_t i = start; i < std::min(b.size(), start + window); ++i)
            sum += static_cast<double>(b[i]) * b[i];
        best = std::max(best, sum / static_cast<double>(window));
        if (start + window >= b.size())
            break;
    }
    return std::sqrt(best);
}

// Highest peak any sample may reach: just under -1 dBFS, so that rounding
// to 16 bits cannot lift it over.
inline double PeakCeiling()
{
    return synth::DbToGain(-1.05);
}

// Final touch of every sample: DC removed, a one-shot trimmed behind its
// tail and faded at both ends, then levelled to its loudness without
// exceeding the ceiling.
inline void Finish(Buffer& b, double loudnessDb, bool loop)
{
    if (loop) {
        double mean = 0.0;
        for (float s : b)
            mean += s;
        mean /= static_cast<double>(b.size());
        for (float& s : b)
            s = static_cast<float>(s - mean);
    } else {
        synth::OnePole dc;
        dc.Set(25.0, Rate);
        for (float& s : b)
            s = static_cast<float>(dc.High(s));
        const double floor = synth::Peak(b) * synth::DbToGain(-66.0);
        size_t end = b.size();
        while (end > 0 && std::fabs(b[end - 1]) < floor)
            --end;
        b.resize(std::min(b.size(), end + static_cast<size_t>(0.01 * Rate)));
        const size_t fadeIn = std::min<size_t>(8, b.size());
        for (size_t i = 0; i < fadeIn; ++i)
            b[i] = static_cast<float>(b[i] * (static_cast<double>(i) / fadeIn));
        const size_t fadeOut = std::min(b.size(), static_cast<size_t>(0.015 * Rate));
        for (size_t i = 0; i < fadeOut; ++i) {
            const double g = 0.5 - 0.5 * std::cos(synth::Pi * static_cast<double>(i) / fadeOut);
            b[b.size() - 1 - i] = static_cast<float>(b[b.size() - 1 - i] * g);
        }
    }
    const double rms = std::max(ShortTermRms(b, loop), 1e-9);
    double gain = synth::DbToGain(loudnessDb) / rms;
    const double peak = synth::Peak(b);
    if (peak * gain > PeakCeiling())
        gain = PeakCeiling() / peak;
    synth::Scale(b, gain);
}

} // namespace samplekit
