// Small synthesis toolkit shared by the sound effects and the music:
// a seeded generator, band-limited oscillators, filters and envelopes.
// Everything is plain arithmetic so that a build always writes the same bytes.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace synth {

constexpr double Pi = 3.14159265358979323846;
constexpr double TwoPi = 2.0 * Pi;

// xorshift64*: the same stream for the same seed on every build.
class Rng
{
public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull)
    {
        if (state_ == 0)
            state_ = 1;
    }

    uint64_t Next()
    {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }

    // [0, 1)
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    // [-1, 1)
    double Bipolar() { return Uniform() * 2.0 - 1.0; }
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    int Int(int n) { return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }

private:
    uint64_t state_;
};

inline double MidiToHz(double note)
{
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

inline double DbToGain(double db)
{
    return std::pow(10.0, db / 20.0);
}

inline double Lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

// Exponential glide from a to b: t in [0, 1].
inline double ExpGlide(double a, double b, double t)
{
    return a * std::pow(b / a, std::clamp(t, 0.0, 1.0));
}

// Correction that removes the step discontinuity of a naive oscillator.
inline double PolyBlep(double t, double dt)
{
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Phase accumulator with band-limited saw, square/pulse and triangle outputs.
class Osc
{
public:
    void SetPhase(double p) { phase_ = p - std::floor(p); }
    double Phase() const { return phase_; }

    double Saw(double hz, double rate)
    {
        const double dt = std::min(hz / rate, 0.5);
        const double v = 2.0 * phase_ - 1.0 - PolyBlep(phase_, dt);
        Advance(dt);
        return v;
    }

    double Pulse(double hz, double rate, double width = 0.5)
    {
        const double dt = std::min(hz / rate, 0.5);
        double v = phase_ < width ? 1.0 : -1.0;
        v += PolyBlep(phase_, dt);
        double t2 = phase_ + 1.0 - width;
        t2 -= std::floor(t2);
        v -= PolyBlep(t2, dt);
        Advance(dt);
        return v;
    }

    // Leaky-integrated square: a band-limited triangle.
    double Triangle(double hz, double rate)
    {
        const double dt = std::min(hz / rate, 0.5);
        const double sq = Pulse(hz, rate, 0.5);
        tri_ = dt * 4.0 * sq + (1.0 - dt * 0.05) * tri_;
        return tri_;
    }

    double Sine(double hz, double rate)
    {
        const double v = std::sin(TwoPi * phase_);
        Advance(hz / rate);
        return v;
    }

private:
    void Advance(double dt)
    {
        phase_ += dt;
        phase_ -= std::floor(phase_);
    }

    double phase_ = 0.0;
    double tri_ = 0.0;
};

// Trapezoidal state-variable filter: low, band and high outputs from one state.
class Svf
{
public:
    void Set(double cutoff, double q, double rate)
    {
        cutoff = std::clamp(cutoff, 10.0, rate * 0.45);
        const double g = std::tan(Pi * cutoff / rate);
        k_ = 1.0 / std::max(q, 0.05);
        a1_ = 1.0 / (1.0 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }

    void Process(double v0)
    {
        const double v3 = v0 - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        low = v2;
        band = v1;
        high = v0 - k_ * v1 - v2;
    }

    double Low(double v)
    {
        Process(v);
        return low;
    }
    double Band(double v)
    {
        Process(v);
        return band;
    }
    double High(double v)
    {
        Process(v);
        return high;
    }

    double low = 0.0, band = 0.0, high = 0.0;

private:
    double k_ = 1.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
    double ic1_ = 0.0, ic2_ = 0.0;
};

// One-pole smoothing low-pass and its complementary high-pass.
class OnePole
{
public:
    void Set(double cutoff, double rate) { a_ = std::exp(-TwoPi * cutoff / rate); }
    double Low(double x)
    {
        z_ = x + a_ * (z_ - x);
        return z_;
    }
    double High(double x) { return x - Low(x); }

private:
    double a_ = 0.0, z_ = 0.0;
};

// Attack-decay-sustain-release level at time t of a note held for `hold` seconds.
struct Adsr
{
    double attack = 0.005, decay = 0.1, sustain = 1.0, release = 0.1;

    double At(double t, double hold) const
    {
        auto held = [&](double u) {
            if (u < attack)
                return u / attack;
            const double d = u - attack;
            return sustain + (1.0 - sustain) * std::exp(-d / std::max(decay, 1e-4));
        };
        if (t < hold)
            return held(t);
        const double r = t - hold;
        if (r >= release * 6.0)
            return 0.0;
        return held(hold) * std::exp(-r / std::max(release, 1e-4));
    }

    // Long enough for the release to fall by over 40 dB.
    double Length(double hold) const { return hold + release * 5.0; }
};

// Steps through an Adsr sample by sample with the same shape as Adsr::At,
// using one multiplication per sample instead of exponentials.
class AdsrPlayer
{
public:
    AdsrPlayer(const Adsr& a, double hold, double rate)
        : sustain_(a.sustain),
          attackStep_(1.0 / std::max(1.0, a.attack * rate)),
          holdSamples_(static_cast<long>(hold * rate)),
          decayFactor_(std::exp(-1.0 / (std::max(a.decay, 1e-4) * rate))),
          releaseFactor_(std::exp(-1.0 / (std::max(a.release, 1e-4) * rate)))
    {
    }

    double Next()
    {
        double v;
        if (n_ >= holdSamples_) {
            if (n_ == holdSamples_)
                released_ = Held();
            else
                released_ *= releaseFactor_;
            v = released_;
        } else {
            v = Held();
        }
        Advance();
        ++n_;
        return v;
    }

private:
    double Held() const { return rising_ < 1.0 ? rising_ : sustain_ + (1.0 - sustain_) * decay_; }

    void Advance()
    {
        if (rising_ < 1.0)
            rising_ += attackStep_;
        else
            decay_ *= decayFactor_;
    }

    double sustain_, attackStep_;
    long holdSamples_;
    double decayFactor_, releaseFactor_;
    long n_ = 0;
    double rising_ = 0.0, decay_ = 1.0, released_ = 0.0;
};

inline double SoftClip(double x)
{
    return std::tanh(x);
}

inline double Peak(const std::vector<float>& v)
{
    double p = 0.0;
    for (float s : v)
        p = std::max(p, static_cast<double>(std::fabs(s)));
    return p;
}

inline void Scale(std::vector<float>& v, double gain)
{
    for (float& s : v)
        s = static_cast<float>(s * gain);
}

} // namespace synth
