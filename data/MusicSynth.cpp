// The music synthesizer: one voice per note, rendered part by part into a
// stereo mix with reverb and echo sends, then levelled by a gentle limiter.
#include "Music.h"
#include "Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <vector>

namespace music {
namespace {

using namespace synth;
// Kept as a double so that i / Rate in the voices is a floating-point division and gives
// fractional seconds.
constexpr double Rate = SampleRate;

// Where a voice writes: the part's stereo buffer from the note's first sample.
class Out
{
public:
    // Keeps references to the part buffers, so both vectors must outlive this object and must not
    // be resized while a voice is writing.
    Out(std::vector<float>& left, std::vector<float>& right, size_t first)
        : left_(left), right_(right), first_(first)
    {
    }

    // Tests the left buffer alone, so the right one must be at least as long; RenderSong allocates
    // both with the same total. Voices call this in their loop condition because Add does no
    // bounds check of its own.
    bool Has(size_t i) const { return first_ + i < left_.size(); }

    // Adds to what is already there, which is how overlapping notes and chords of one part mix.
    // The buffers therefore have to be cleared before each part.
    void Add(size_t i, double l, double r)
    {
        left_[first_ + i] += static_cast<float>(l);
        right_[first_ + i] += static_cast<float>(r);
    }

    void Mono(size_t i, double v) { Add(i, v, v); }

private:
    std::vector<float>& left_;
    std::vector<float>& right_;
    size_t first_;
};

// Everything a voice needs to know about its note.
struct VoiceCall
{
    double hz;
    double hold;     // seconds the note is held
    double velocity; // 0..1
    double bright;   // part's filter scale
    double phase;    // song time of the note's start, for slow modulations
};

size_t Samples(double seconds)
{
    // Negative times give 0 and fractions are cut off: at 44100 samples a second, 0.025 s is
    // 1102.5 and becomes 1102.
    return static_cast<size_t>(std::max(0.0, seconds) * Rate);
}

// Short fade over the last few milliseconds so that no voice stops on a step.
double EndFade(size_t i, size_t len)
{
    const size_t fade = 256;
    // Needs i < len, since len - i is unsigned. Comparing i + fade with len avoids the wrap that
    // len - fade would have for short notes. The gain runs from 1.0 at 256 samples before the end
    // down to 1/256 on the last one. A voice of only 100 samples starts at 100/256, about 0.39.
    return i + fade >= len ? static_cast<double>(len - i) / fade : 1.0;
}

// Returns a factor to multiply a frequency by, not an offset. With a depth of 0.2 semitones the
// factor peaks at 2^(0.2/12), about 1.0116.
double Vibrato(double t, double delay, double rate, double semitones)
{
    if (t < delay)
        return 1.0;
    // The depth grows from zero over 0.3 s and the sine is also zero at t == delay, so the pitch
    // leaves the plain 1.0 without a jump.
    const double depth = semitones * std::min(1.0, (t - delay) / 0.3);
    return std::pow(2.0, depth * std::sin(TwoPi * rate * (t - delay)) / 12.0);
}

// ---------------------------------------------------------------- pitched voices

void BassVoice(const VoiceCall& c, Out& out)
{
    // The four numbers are attack, decay, sustain level and release. The same envelope sizes the
    // loop below and drives the player, so the two agree on when the release ends.
    const Adsr env{0.004, 0.25, 0.75, 0.07};
    const size_t len = Samples(env.Length(c.hold));
    AdsrPlayer envelope(env, c.hold, Rate);
    Osc saw, square, sub;
    Svf filter;
    // The loop stops at the end of the voice or of the buffer, whichever comes first, so a note
    // close to the end of the render is cut short rather than written past it.
    for (size_t i = 0; i < len && out.Has(i); ++i) {
        const double t = i / Rate;
        // The cutoff is refreshed on every eighth sample, which is enough for a slow sweep. As 0 %
        // 8 is 0, the filter is also set before its first use; the other voices with moving
        // filters rely on the same thing.
        if (i % 8 == 0) {
            const double cutoff =
                c.hz * 1.5 + ((600.0 + 2400.0 * c.velocity) * std::exp(-t / 0.12) + 300.0) * c.bright;
            filter.Set(cutoff, 1.1, Rate);
        }
        // The square is tuned 0.3 percent sharp of the saw, so the two beat slowly against each
        // other.
        const double osc = 0.6 * saw.Saw(c.hz, Rate) + 0.4 * square.Pulse(c.hz * 1.003, Rate);
        double v = 0.8 * filter.Low(osc) + 0.5 * sub.Sine(c.hz, Rate);
        // The saturation comes before velocity and envelope, so a soft or fading note gets quieter
        // without its amount of distortion changing here.
        v = std::tanh(1.3 * v);
        // The envelope player is stepped by Next, so it must be called exactly once per sample, as
        // each voice that uses it does.
        out.Mono(i, v * c.velocity * envelope.Next() * EndFade(i, len));
    }
}

void ReeseVoice(const VoiceCall& c, Out& out)
{
    const Adsr env{0.01, 0.3, 0.85, 0.1};
    const size_t len = Samples(env.Length(c.hold));
    AdsrPlayer envelope(env, c.hold, Rate);
    Osc a, b, m, sub;
    Svf fl, fr;
    for (size_t i = 0; i < len && out.Has(i); ++i) {
        const double t = i / Rate;
        if (i % 8 == 0) {
            // Runs on song time, c.phase + t, so the sweep carries on from note to note instead of
            // restarting with each one. The value stays within 0..1.
            const double wobble = 0.5 + 0.5 * std::sin(TwoPi * 0.35 * (c.phase + t));
            const double cutoff = (350.0 + 700.0 * wobble + 900.0 * std::exp(-t / 0.15)) * c.bright;
            fl.Set(cutoff, 1.3, Rate);
            // The right filter sits 5 percent higher than the left, which makes the sides differ
            // even where they share a source.
            fr.Set(cutoff * 1.05, 1.3, Rate);
        }
        // The flat saw goes to the left and the sharp one to the right, while the centre saw and
        // the sine sub feed both. The width comes from the detuned pair and the low end stays in
        // the middle.
        const double sa = a.Saw(c.hz * 0.993, Rate);
        const double sb = b.Saw(c.hz * 1.007, Rate);
        const double sm = m.Saw(c.hz, Rate);
        const double s = sub.Sine(c.hz, Rate);
        const double l = std::tanh(1.6 * (fl.Low(sa + 0.6 * sm) * 0.6 + 0.55 * s));
        const double r = std::tanh(1.6 * (fr.Low(sb + 0.6 * sm) * 0.6 + 0.55 * s));
        const double amp = c.velocity * envelope.Next() * EndFade(i, len);
        out.Add(i, l * amp, r * amp);
    }
}

void PadVoice(const VoiceCall& c, Out& out)
{
    // The attack is at most half the hold, so short notes still reach full level before release: a
    // hold of 0.4 s gives an attack of 0.2 s rather than 0.5 s.
    const Adsr env{std::min(0.5, c.hold * 0.5), 0.8, 0.8, 0.9};
    const size_t len = Samples(env.Length(c.hold));
    AdsrPlayer envelope(env, c.hold, Rate);
    std::array<Osc, 3> osc;
    for (size_t k = 0; k < osc.size(); ++k)
        osc[k].SetPhase(0.31 * k + c.hz * 0.001);
    // Ratios for 0.14 semitones down, none, and 0.14 up; the outer ones are about 0.992 and 1.008.
    const double detune[3] = {std::pow(2.0, -0.14 / 12.0), 1.0, std::pow(2.0, 0.14 / 12.0)};
    Svf fl, fr;
    for (size_t i = 0; i < len && out.Has(i); ++i) {
        const double t = i / Rate;
        if (i % 16 == 0) {
            const double lfo = std::sin(TwoPi * 0.18 * (c.phase + t));
            // The note's frequency is added outside the brightness scale, so the cutoff stays
            // above the fundamental however dark the part is. At brightness 1 the rest swings
            // between 750 and 1450 Hz, on song time as in ReeseVoice.
            const double cutoff = (1100.0 + 350.0 * lfo) * c.bright + c.hz;
            fl.Set(cutoff, 0.7, Rate);
            fr.Set(cutoff * 1.08, 0.7, Rate);
        }
        const double s0 = osc[0].Saw(c.hz * detune[0], Rate);
        const double s1 = osc[1].Saw(c.hz * detune[1], Rate);
        const double s2 = osc[2].Saw(c.hz * detune[2], Rate);
        const double amp = 0.5 * c.velocity * envelope.Next() * EndFade(i, len);
        out.Add(i, fl.Low(s0 + 0.7 * s1) * amp, fr.Low(s2 + 0.7 * s1) * amp);
    }
}

void StringsVoice(const VoiceCall& c, Out& out)
{
    // As with the pad, the attack shrinks with short notes, here to at most 40 percent of the
    // hold.
    const Adsr env{std::min(0.2, c.hold * 0.4), 0.5, 0.85, 0.5};
    const size_t len = Samples(env.Length(c.hold));
    AdsrPlayer envelope(env, c.hold, Rate);
    std::array<Osc, 4> osc;
    // Saws 0 and 2 go left, 1 and 3 go right, so each side carries its own pair about 0.8 percent
    // apart and beats independently of the other.
    const double detune[4] = {0.994, 0.998, 1.002, 1.006};
    for (size_t k = 0; k < osc.size(); ++k)
        osc[k].SetPhase(0.23 * k);
    Svf fl, fr, hl, hr;
    fl.Set(2600.0 * c.bright, 0.6, Rate);
    fr.Set(2800.0 * c.bright, 0.6, Rate);
    // High-passes at 180 Hz behind the low-passes thin out the bottom of the section, leaving room
    // for the bass parts.
    hl.Set(180.0, 0.6, Rate);
    hr.Set(180.0, 0.6, Rate);
    double vib = 1.0;
    for (size_t i = 0; i < len && out.Has(i); ++i) {
        const double t = i / Rate;
        if (i % 8 == 0)
            vib = Vibrato(t, 0.15, 5.2, 0.12);
        double l = 0.0, r = 0.0;
        for (size_t k = 0; k < osc.size(); ++k) {
            const double v = osc[k].Saw(c.hz * detune[k] * vib, Rate);
            (k % 2 == 0 ? l : r) += v;
        }
        const double amp = 0.4 * c.velocity * envelope.Next() * EndFade(i, len);
        out.Add(i, hl.High(fl.Low(l)) * amp, hr.High(fr.Low(r)) * amp);
    }
}

void LeadVoice(const VoiceCall& c, Out& out)
{
    const Adsr env{0.008, 0.3, 0.75, 0.18};
    const size_t len = Samples(env.Length(c.hold));
    AdsrPlayer envelope(env, c.hold, Rate);
    Osc saw, pulse;
    Svf filter;
    double vib = 1.0;
    for (size_t i = 0; i < len && out.Has(i); ++i) {
        const double t = i / Rate;
        if (i % 8 == 0)
            filter.Set((2600.0 + 2200.0 * std::exp(-t / 0.2)) * c.bright, 1.0, Rate);
        if (i % 8 == 0)
            vib = Vibrato(t, 0.25, 5.5, 0.2);
        // One vibrato factor drives both oscillators, so their 0.2 percent detuning is kept while
        // the pitch moves.
        const double hz = c.hz * vib;
        const double v = filter.Low(0.55 * saw.Saw(hz, Rate) + 0.45 * pulse.Pulse(hz * 1.002, Rate, 0.35));
        out.Mono(i, 0.7 * v * c.velocity * envelope.Next() * EndFade(i, len));
    }
}

void SquareLeadVoice(const VoiceCall& c, Out& out)
{
    const Adsr env{0.005, 0.2, 0.7, 0.12};
    const size_t len = Samples(env.Length(c.hold));
    AdsrPlayer envelope(env, c.hold, Rate);
    Osc pulse, sub;
    Svf filter;
    filter.Set(3500.0 * c.bright, 0.9, Rate);
    double vib = 1.0;
    for (size_t i = 0; i < len && out.Has(i); ++i) {
        const double t = i / Rate;
        if (i % 8 == 0)
            vib = Vibrato(t, 0.2, 6.0, 0.15);
        const double hz = c.hz * vib;
        // The pulse width drifts between 0.35 and 0.65 on song time, so successive notes pick up
        // the movement where the last one left it.
        const double width = 0.5 + 0.15 * std::sin(TwoPi * 0.8 * (c.phase + t));
        // The second pulse runs an octave below the note at a fixed even width and thickens the
        // tone without taking part in the width sweep.
        const double v = filter.Low(pulse.Pulse(hz, Rate, width) + 0.3 * sub.Pulse(hz * 0.5, Rate, 0.5));
        out.Mono(i, 0.6 * v * c.velocity * envelope.Next() * EndFade(i, len));
    }
}

void PluckVoice(const VoiceCall& c, Out& out)
{
    // The sustain level is zero, so the note dies away over the 0.22 s decay however long it is
    // held.
    const Adsr env{0.002, 0.22, 0.0, 0.1};
    // Caps the work for long notes: with nothing sustained there is nothing to hear later. The
    // hold given to the player is capped as well.
    const size_t len = Samples(std::min(env.Length(c.hold), 1.2));
    AdsrPlayer envelope(env, std::min(c.hold, 1.0), Rate);
    Osc a, b;
    b.SetPhase(0.5);
    Svf fl, fr;
    for (size_t i = 0; i < len && out.Has(i); ++i) {
        const double t = i / Rate;
        if (i % 8 == 0) {
            // Velocity scales the sweep and not just the level, so harder plucks open the filter
            // further: at brightness 1 it starts at 4950 Hz plus the note's frequency for velocity
            // 1, and at 2700 Hz plus it for 0.5.
            const double cutoff = (450.0 + 4500.0 * c.velocity * std::exp(-t / 0.08)) * c.bright + c.hz;
            fl.Set(cutoff, 1.4, Rate);
            fr.Set(cutoff, 1.4, Rate);
        }
        const double sa = a.Saw(c.hz * 0.997, Rate);
        const double sb = b.Saw(c.hz * 1.003, Rate);
        const double amp = 0.6 * c.velocity * envelope.Next() * EndFade(i, len);
        out.Add(i, fl.Low(sa) * amp, fr.Low(sb) * amp);
    }
}

// Frequency modulation with a modulator at twice the note's frequency. Everything is computed
// directly from t, so there is no oscillator or envelope state to keep in step.
void BellVoice(const VoiceCall& c, Out& out)
{
    const double hold = std::min(c.hold, 2.5);
    const size_t len = Samples(hold + 2.0);
    for (size_t i = 0; i < len && out.Has(i); ++i) {
        const double t = i / Rate;
        // Equals 1 at the moment of release, so the faster decay joins on without a step. The two
        // seconds allowed after the hold bring it down to exp(-5), below one percent.
        const double released = t > hold ? std::exp(-(t - hold) / 0.4) : 1.0;
        const double env = std::min(1.0, t / 0.002) * std::exp(-t / 0.9) * released;
        // The modulation index falls from 1.9 to 0.3, so the strike is rich in overtones and the
        // ring settles close to a plain sine.
        const double index = 1.6 * std::exp(-t / 0.35) + 0.3;
        const double mod = index * std::sin(TwoPi * c.hz * 2.0 * t);
        const double v = std::sin(TwoPi * c.hz * t + mod) + 0.2 * std::sin(TwoPi * c.hz * 3.51 * t) * std::exp(-t / 0.2);
        out.Mono(i, 0.45 * v * c.velocity * env * EndFade(i, len));
    }
}

void BrassVoice(const VoiceCall& c, Out& out)
{
    const Adsr env{0.03, 0.3, 0.8, 0.15};
    const size_t len = Samples(env.Length(c.hold));
    AdsrPlayer envelope(env, c.hold, Rate);
    std::array<Osc, 3> osc;
    const double detune[3] = {0.9965, 1.0, 1.0035};
    Svf fl, fr;
    const double peak = (1500.0 + 2200.0 * c.velocity) * c.bright;
    double vib = 1.0;
    for (size_t i = 0; i < len && out.Has(i); ++i) {
        const double t = i / Rate;
        if (i % 8 == 0) {
            // The cutoff rises to its peak in 70 ms, then relaxes towards 70 percent of it. The
            // second branch starts at 0.7 + 0.3 = 1.0 times the peak, which is where the glide
            // arrives. At velocity 1 and brightness 1 the peak is 3700 Hz and the resting value
            // 2590 Hz.
            const double swell = t < 0.07 ? ExpGlide(300.0, peak, t / 0.07) : peak * (0.7 + 0.3 * std::exp(-(t - 0.07) / 0.3));
            fl.Set(swell + c.hz, 0.9, Rate);
            fr.Set(swell * 1.05 + c.hz, 0.9, Rate);
        }
        if (i % 8 == 0)
            vib = Vibrato(t, 0.35, 5.0, 0.1);
        const double s0 = osc[0].Saw(c.hz * detune[0] * vib, Rate);
        const double s1 = osc[1].Saw(c.hz * detune[1] * vib, Rate);
        const double s2 = osc[2].Saw(c.hz * detune[2] * vib, Rate);
        const double amp = 0.5 * c.velocity * envelope.Next() * EndFade(i, len);
        out.Add(i, fl.Low(s0 + 0.8 * s1) * amp, fr.Low(s2 + 0.8 * s1) * amp);
    }
}

void StaccatoVoice(const VoiceCall& c, Out& out)
{
    const Adsr env{0.008, 0.1, 0.25, 0.06};
    // The hold is capped at 0.25 s both here and in the player. Change the two together, or the
    // envelope's release no longer lines up with the end of the loop.
    const size_t len = Samples(env.Length(std::min(c.hold, 0.25)));
    AdsrPlayer envelope(env, std::min(c.hold, 0.25), Rate);
    Osc a, b;
    Svf fl, fr;
    fl.Set(2400.0 * c.bright, 0.7, Rate);
    fr.Set(2500.0 * c.bright, 0.7, Rate);
    for (size_t i = 0; i < len && out.Has(i); ++i) {
        const double amp = 0.55 * c.velocity * envelope.Next() * EndFade(i, len);
        out.Add(i, fl.Low(a.Saw(c.hz * 0.997, Rate)) * amp, fr.Low(b.Saw(c.hz * 1.003, Rate)) * amp);
    }
}

// Plucked string: a filtered noise burst circulating in a tuned delay line.
// Plucking near the bridge (the comb on the burst) gives the nasal, twangy
// colour of an oud.
void OudVoice(const VoiceCall& c, Out& out, Rng& rng)
{
    // The string rings while the note is held (a little longer: the finger
    // lifts), then is muted over a fifth of a second.
    const double ring = std::min(c.hold + 0.25, 3.0);
    const double mute = 0.2;
    const size_t len = Samples(ring + mute);
    // At 44100 Hz and a note of 220.5 Hz this is 200 - 0.5 = 199.5 samples; with the half sample
    // from the averaging, one trip round the loop takes the full 200.
    const double period = Rate / c.hz - 0.5; // the loop's averaging filter adds half a sample
    const size_t burst = static_cast<size_t>(period);
    // Holds the whole note rather than one period, so the delayed samples are found by plain
    // indexing with no wrap-around.
    std::vector<double> line(len + 4, 0.0);
    Svf tone;
    tone.Set((1800.0 + 4000.0 * c.velocity) * c.bright, 0.7, Rate);
    std::vector<double> excite(burst + 1, 0.0);
    for (double& e : excite)
        e = tone.Low(rng.Bipolar());
    // The distance between the burst and its inverted copy: a burst of 199 samples gives 25. At
    // least 1, because with 0 the burst would cancel itself and the string would be silent.
    const size_t pick = std::max<size_t>(1, static_cast<size_t>(0.13 * burst));
    // Loss per trip round the loop, slightly greater for higher notes: about 0.9957 at 220 Hz. It
    // must stay below 1 for the string to die away.
    const double damp = 0.996 - 0.0000015 * c.hz;
    Svf body;
    body.Set(260.0, 1.5, Rate);
    for (size_t i = 0; i < len && out.Has(i); ++i) {
        const double t = i / Rate;
        double x = 0.0;
        // The burst is fed in once, minus itself delayed by pick samples. After that the string
        // lives on feedback alone.
        if (i < excite.size())
            x = excite[i] - (i >= pick ? excite[i - pick] : 0.0);
        double fed = 0.0;
        const double pos = static_cast<double>(i) - period;
        // Feedback waits until one period has passed; the bound is 1.0 rather than 0 because
        // line[p - 1] is read below.
        if (pos >= 1.0) {
            const size_t p = static_cast<size_t>(pos);
            const double f = pos - p;
            // The period is rarely a whole number, so the delayed sample is interpolated. With a
            // period of 199.5, i = 201 gives pos 1.5, and d0 is halfway between line[1] and
            // line[2]. d1 is the same reading one sample earlier, and averaging the two is what
            // darkens the string as it rings.
            const double d0 = line[p] * (1.0 - f) + line[p + 1] * f;
            const double d1 = line[p - 1] * (1.0 - f) + line[p] * f;
            fed = damp * 0.5 * (d0 + d1);
        }
        line[i] = x + fed;
        const double v = line[i] + 0.35 * body.Band(line[i]);
        // A half cosine from 1 to 0 that ends with the loop, which is why this voice does without
        // EndFade.
        const double muted = t > ring ? 0.5 + 0.5 * std::cos(Pi * std::min(1.0, (t - ring) / mute)) : 1.0;
        out.Mono(i, 0.7 * v * c.velocity * muted);
    }
}

void FluteVoice(const VoiceCall& c, Out& out, Rng& rng)
{
    const Adsr env{0.07, 0.2, 0.85, 0.15};
    const size_t len = Samples(env.Length(c.hold));
    AdsrPlayer envelope(env, c.hold, Rate);
    Svf breath;
    breath.Set(c.hz * 2.0, 2.0, Rate);
    double phase = 0.0;
    double vib = 1.0;
    for (size_t i = 0; i < len && out.Has(i); ++i) {
        const double t = i / Rate;
        if (i % 8 == 0)
            vib = Vibrato(t, 0.2, 5.0, 0.22);
        const double hz = c.hz * vib;
        // The phase is accumulated because the pitch moves; computing sin of frequency times t
        // would make the phase jump whenever the vibrato changed. The overtones use multiples of
        // the same phase and so stay locked to it.
        phase += TwoPi * hz / Rate;
        const double tone = std::sin(phase) + 0.25 * std::sin(2.0 * phase) + 0.08 * std::sin(3.0 * phase);
        const double chiff = 0.5 * std::exp(-t / 0.06);
        // Breath noise around twice the note's frequency. Its level starts at 0.68 and settles to
        // 0.18 within a few tens of milliseconds, which gives the puff at the start of the note.
        const double air = breath.Band(rng.Bipolar()) * (0.18 + chiff);
        out.Mono(i, 0.55 * (tone + air) * c.velocity * envelope.Next() * EndFade(i, len));
    }
}

// ---------------------------------------------------------------- percussion

void KickVoice(const VoiceCall& c, Out& out, Rng& rng)
{
    // The length is fixed: drums ring out by themselves and take no notice of how long the note is
    // held.
    const size_t len = Samples(1.0);
    double phase = 0.0;
    Svf click;
    click.Set(3000.0, 0.7, Rate);
    for (size_t i = 0; i < len && out.Has(i); ++i) {
        const double t = i / Rate;
        // The pitch drops from 168 Hz towards 48 Hz and is the same for every note; c.hz is not
        // used.
        phase += TwoPi * (48.0 + 120.0 * std::exp(-t / 0.035)) / Rate;
        double v = std::sin(phase) * std::exp(-t / 0.26);
        v += 0.35 * click.High(rng.Bipolar()) * std::exp(-t / 0.002);
        // Dividing by tanh(1.6) makes an input of 1 come out as 1 again, so the drive adds weight
        // without lowering the peak.
        v = std::tanh(1.6 * v) / std::tanh(1.6);
        out.Mono(i, v * c.velocity * EndFade(i, len));
    }
}

void SnareVoice(const VoiceCall& c, Out& out, Rng& rng)
{
    const size_t len = Samples(0.8);
    Svf hp, lp;
    hp.Set(1200.0, 0.7, Rate);
    lp.Set(9000.0 * c.bright, 0.7, Rate);
    for (size_t i = 0; i < len && out.Has(i); ++i) {
        const double t = i / Rate;
        const double tone = 0.5 * std::sin(TwoPi * 185.0 * t) * std::exp(-t / 0.06) +
                            0.3 * std::sin(TwoPi * 330.0 * t) * std::exp(-t / 0.04);
        // High-pass then low-pass noise forms the rattle. Its 0.13 s decay outlasts both tones, so
        // the hit begins with body and ends in noise.
        const double noise = lp.Low(hp.High(rng.Bipolar())) * std::exp(-t / 0.13);
        out.Mono(i, (0.9 * tone + 1.8 * noise) * c.velocity * EndFade(i, len));
    }
}

void ClapVoice(const VoiceCall& c, Out& out, Rng& rng)
{
    const size_t len = Samples(0.7);
    Svf band;
    band.Set(1150.0, 1.2, Rate);
    for (size_t i = 0; i < len && out.Has(i); ++i) {
        const double t = i / Rate;
        double env = 0.0;
        // Three bursts 11 ms apart, each nearly gone before the next: exp(-11/4) is about 0.06.
        // The ear takes them as several hands, and the longer tail starting with the third one
        // acts as the room.
        for (double at : {0.0, 0.011, 0.022})
            if (t >= at)
                env += std::exp(-(t - at) / 0.004);
        if (t >= 0.022)
            env += 0.7 * std::exp(-(t - 0.022) / 0.11);
        out.Mono(i, 5.0 * band.Band(rng.Bipolar()) * env * c.velocity * EndFade(i, len));
    }
}

// Six detuned square waves at inharmonic ratios: the metallic core of
// hi-hats and cymbals.
class Metal
{
public:
    explicit Metal(double scale)
    {
        // Brightness does not enter here. The callers choose the scale: 1.7 for hats puts the
        // pulses between about 349 and 1360 Hz, 1.3 for the crash puts the top one at 1040 Hz.
        const double base[6] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
        for (int k = 0; k < 6; ++k)
            hz_[k] = base[k] * scale;
    }

    // Averages the six pulses, so the sum is no louder than one of them. The oscillators move on
    // with each call, so call it once per sample and make a new object for each note.
    double Next()
    {
        double v = 0.0;
        for (int k = 0; k < 6; ++k)
            v += osc_[k].Pulse(hz_[k], Rate);
        return v / 6.0;
    }

private:
    double hz_[6];
    Osc osc_[6];
};

// Closed and open hats differ only in decay, which RenderNote passes in: 0.035 s and 0.2 s.
void HatVoice(const VoiceCall& c, Out& out, Rng& rng, double decay)
{
    // Six decay times bring the level down to exp(-6), about 0.25 percent, so a closed hat takes
    // 0.21 s and an open one 1.2 s.
    const size_t len = Samples(decay * 6.0);
    Metal metal(1.7);
    Svf band, high;
    band.Set(9500.0 * c.bright, 1.0, Rate);
    high.Set(7000.0, 0.7, Rate);
    for (size_t i = 0; i < len && out.Has(i); ++i) {
        const double t = i / Rate;
        const double v = high.High(band.Band(metal.Next() + 0.6 * rng.Bipolar()));
        const double amp = 4.5 * c.velocity * std::exp(-t / decay) * EndFade(i, len);
        out.Add(i, v * amp * 0.85, v * amp);
    }
}

void CrashVoice(const VoiceCall& c, Out& out, Rng& rng)
{
    const size_t len = Samples(5.0);
    Metal metal(1.3);
    Svf hl, hr;
    hl.Set(4200.0, 0.7, Rate);
    hr.Set(4600.0, 0.7, Rate);
    for (size_t i = 0; i < len && out.Has(i); ++i) {
        const double t = i / Rate;
        const double m = metal.Next();
        // A fast and a slow decay added together: the splash fades in about 0.15 s and leaves the
        // long wash underneath.
        const double env = std::min(1.0, t / 0.001) * (0.6 * std::exp(-t / 0.9) + 0.4 * std::exp(-t / 0.15));
        const double amp = 1.8 * c.velocity * env * EndFade(i, len);
        // Both sides share the metallic core but draw separate noise and use different filters,
        // which spreads the cymbal while its centre holds.
        out.Add(i, hl.High(m + 0.8 * rng.Bipolar()) * amp, hr.High(m + 0.8 * rng.Bipolar()) * amp);
    }
}

void TomVoice(const VoiceCall& c, Out& out, Rng& rng)
{
    const size_t len = Samples(1.2);
    double phase = 0.0;
    Svf lp;
    lp.Set(3000.0, 0.7, Rate);
    for (size_t i = 0; i < len && out.Has(i); ++i) {
        const double t = i / Rate;
        // Follows the note's pitch, starting 1.6 times higher and falling back to it. The changing
        // frequency is accumulated as in the kick.
        phase += TwoPi * c.hz * (1.0 + 0.6 * std::exp(-t / 0.04)) / Rate;
        const double v = std::sin(phase) * std::exp(-t / 0.22) + 0.3 * lp.Low(rng.Bipolar()) * std::exp(-t / 0.01);
        out.Mono(i, std::tanh(1.3 * v) * c.velocity * EndFade(i, len));
    }
}

void TimpaniVoice(const VoiceCall& c, Out& out, Rng& rng)
{
    // Five drum-head modes as decaying phasors; the head's pitch sags a
    // little right after the stroke.
    const size_t len = Samples(6.0);
    // Frequencies of the modes relative to the note. The higher ones start quieter and die sooner,
    // so the tone grows purer as it rings.
    const double ratio[5] = {1.0, 1.5, 1.98, 2.44, 2.9};
    const double amp[5] = {1.0, 0.5, 0.35, 0.2, 0.1};
    const double decay[5] = {1.1, 0.7, 0.5, 0.35, 0.25};
    double re[5], im[5], stepRe[5] = {}, stepIm[5] = {}, damping[5];
    for (int k = 0; k < 5; ++k) {
        re[k] = amp[k];
        im[k] = 0.0;
        // The factor per sample that shrinks a mode to 1/e after decay[k] seconds.
        damping[k] = std::exp(-1.0 / (decay[k] * Rate));
    }
    Svf mallet;
    mallet.Set(700.0, 0.7, Rate);
    for (size_t i = 0; i < len && out.Has(i); ++i) {
        const double t = i / Rate;
        // Sines and cosines are computed once per 32 samples, since the pitch only bends from 3
        // percent sharp back to the note. The pass at i = 0 fills the steps before they are first
        // used.
        if (i % 32 == 0) {
            const double bend = 1.0 + 0.03 * std::exp(-t / 0.05);
            for (int k = 0; k < 5; ++k) {
                const double w = TwoPi * c.hz * ratio[k] * bend / Rate;
                stepRe[k] = damping[k] * std::cos(w);
                stepIm[k] = damping[k] * std::sin(w);
            }
        }
        double v = 0.0;
        for (int k = 0; k < 5; ++k) {
            // One complex multiplication turns the phasor by w and shrinks it. The new real part
            // waits in r because the line for im still needs the old one.
            const double r = re[k] * stepRe[k] - im[k] * stepIm[k];
            im[k] = re[k] * stepIm[k] + im[k] * stepRe[k];
            re[k] = r;
            // The imaginary part is the sine and starts at zero, so the stroke has no click
            // although the amplitudes start at full size.
            v += im[k];
        }
        // By 0.2 s the mallet noise has fallen to exp(-10), so the filter and the random draws are
        // skipped from there on.
        if (t < 0.2)
            v += 0.5 * mallet.Low(rng.Bipolar()) * std::exp(-t / 0.02);
        out.Mono(i, 0.6 * v * c.velocity * EndFade(i, len));
    }
}

void DoumVoice(const VoiceCall& c, Out& out, Rng& rng)
{
    const size_t len = Samples(1.6);
    double phase = 0.0;
    Svf skin;
    skin.Set(450.0, 0.8, Rate);
    for (size_t i = 0; i < len && out.Has(i); ++i) {
        const double t = i / Rate;
        // A fixed pitch that falls from 110 Hz towards 78 Hz; the pitch of the note is ignored.
        phase += TwoPi * (78.0 + 32.0 * std::exp(-t / 0.03)) / Rate;
        const double v = std::sin(phase) * std::exp(-t / 0.28) + 0.4 * skin.Low(rng.Bipolar()) * std::exp(-t / 0.015);
        out.Mono(i, v * c.velocity * EndFade(i, len));
    }
}

void TekVoice(const VoiceCall& c, Out& out, Rng& rng)
{
    const size_t len = Samples(0.25);
    Svf band;
    band.Set(3400.0 * c.bright, 2.0, Rate);
    for (size_t i = 0; i < len && out.Has(i); ++i) {
        const double t = i / Rate;
        const double v = 1.4 * band.Band(rng.Bipolar()) * std::exp(-t / 0.014) +
                         0.45 * std::sin(TwoPi * 720.0 * t) * std::exp(-t / 0.035);
        out.Add(i, v * c.velocity * 0.9 * EndFade(i, len), v * c.velocity * EndFade(i, len));
    }
}

void ShakerVoice(const VoiceCall& c, Out& out, Rng& rng)
{
    const size_t len = Samples(0.22);
    Svf high;
    high.Set(5500.0 * c.bright, 0.8, Rate);
    for (size_t i = 0; i < len && out.Has(i); ++i) {
        const double t = i / Rate;
        // A 12 ms rise and then an exponential fall. The max holds the exponent at zero during the
        // rise, so the two parts meet at 1.
        const double env = std::min(1.0, t / 0.012) * std::exp(-std::max(0.0, t - 0.012) / 0.045);
        const double amp = 3.0 * env * c.velocity;
        out.Add(i, high.High(rng.Bipolar()) * amp, high.High(rng.Bipolar()) * amp * 0.8);
    }
}

void RiserVoice(const VoiceCall& c, Out& out, Rng& rng)
{
    const size_t len = Samples(c.hold);
    Svf fl, fr;
    for (size_t i = 0; i < len && out.Has(i); ++i) {
        const double t = i / Rate;
        const double u = t / std::max(c.hold, 1e-3);
        if (i % 16 == 0) {
            const double cutoff = ExpGlide(300.0, 8000.0 * c.bright, u);
            fl.Set(cutoff, 2.0, Rate);
            fr.Set(cutoff * 1.1, 2.0, Rate);
        }
        // Squaring the progress keeps the build-up low for long: halfway through, the level is a
        // quarter of the final one. The end fade then closes the peak without a click.
        const double amp = 0.8 * c.velocity * u * u * EndFade(i, len);
        out.Add(i, fl.Band(rng.Bipolar()) * amp, fr.Band(rng.Bipolar()) * amp);
    }
}

void ImpactVoice(const VoiceCall& c, Out& out, Rng& rng)
{
    const size_t len = Samples(5.0);
    const double modes[6] = {197.0, 331.0, 478.0, 706.0, 1133.0, 1747.0};
    Svf lp;
    double phase = 0.0;
    for (size_t i = 0; i < len && out.Has(i); ++i) {
        const double t = i / Rate;
        phase += TwoPi * ExpGlide(75.0, 30.0, t / 0.8) / Rate;
        double v = 1.1 * std::sin(phase) * std::exp(-t / 0.9);
        // The decay time shrinks by 0.1 s per mode, from 0.9 s for the lowest to 0.4 s for the
        // highest. A seventh mode would still work, but the times reach zero at k = 9.
        for (int k = 0; k < 6; ++k)
            v += 0.12 * std::sin(TwoPi * modes[k] * t) * std::exp(-t / (0.9 - 0.1 * k));
        if (i % 16 == 0)
            lp.Set(ExpGlide(3000.0, 200.0, t / 1.0), 0.7, Rate);
        v += 0.6 * lp.Low(rng.Bipolar()) * std::exp(-t / 0.4);
        out.Mono(i, std::tanh(v) * c.velocity * EndFade(i, len));
    }
}

// Noise voices also take the shared generator; the others need only the note. There is no default
// case, so an instrument without a case here adds nothing to the mix. A new one needs its own
// line.
void RenderNote(Instrument instrument, const VoiceCall& c, Out& out, Rng& rng)
{
    switch (instrument) {
    case Instrument::Bass: return BassVoice(c, out);
    case Instrument::ReeseBass: return ReeseVoice(c, out);
    case Instrument::Pad: return PadVoice(c, out);
    case Instrument::Strings: return StringsVoice(c, out);
    case Instrument::Lead: return LeadVoice(c, out);
    case Instrument::SquareLead: return SquareLeadVoice(c, out);
    case Instrument::Pluck: return PluckVoice(c, out);
    case Instrument::Bell: return BellVoice(c, out);
    case Instrument::Brass: return BrassVoice(c, out);
    case Instrument::Staccato: return StaccatoVoice(c, out);
    case Instrument::Oud: return OudVoice(c, out, rng);
    case Instrument::Flute: return FluteVoice(c, out, rng);
    case Instrument::Kick: return KickVoice(c, out, rng);
    case Instrument::Snare: return SnareVoice(c, out, rng);
    case Instrument::Clap: return ClapVoice(c, out, rng);
    case Instrument::HatClosed: return HatVoice(c, out, rng, 0.035);
    case Instrument::HatOpen: return HatVoice(c, out, rng, 0.2);
    case Instrument::Crash: return CrashVoice(c, out, rng);
    case Instrument::Tom: return TomVoice(c, out, rng);
    case Instrument::Timpani: return TimpaniVoice(c, out, rng);
    case Instrument::Doum: return DoumVoice(c, out, rng);
    case Instrument::Tek: return TekVoice(c, out, rng);
    case Instrument::Shaker: return ShakerVoice(c, out, rng);
    case Instrument::Riser: return RiserVoice(c, out, rng);
    case Instrument::Impact: return ImpactVoice(c, out, rng);
    }
}

// ---------------------------------------------------------------- effects

// Schroeder-Moorer reverb in the well-known "Freeverb" arrangement: eight
// damped combs and four all-passes per side, the right side spread a little.
class Reverb
{
public:
    Reverb(double roomSize, double damping)
    {
        // Lengths are in samples, so the delays in seconds depend on the sample rate. They share
        // few common factors, which keeps the echoes from piling up into a ringing pitch.
        const int combs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        const int passes[4] = {556, 441, 341, 225};
        // Each line on the right is 23 samples longer than its partner on the left, 1139 against
        // 1116 for the first comb. Both sides get the same input, so this is what makes the reverb
        // stereo.
        for (int side = 0; side < 2; ++side) {
            for (int k = 0; k < 8; ++k)
                comb_[side][k].line.assign(combs[k] + side * 23, 0.0f);
            for (int k = 0; k < 4; ++k)
                pass_[side][k].line.assign(passes[k] + side * 23, 0.0f);
        }
        // A room size of 0.5 gives 0.84 and 1.0 gives 0.98. The result must stay below 1, or the
        // combs would grow instead of fading.
        feedback_ = static_cast<float>(roomSize * 0.28 + 0.7);
        damp_ = static_cast<float>(damping);
    }

    // Takes one mono sample and overwrites left and right rather than adding to them. The state
    // moves on with each call, so feed it every sample in order, silence included.
    void Process(float in, float& left, float& right)
    {
        // Eight combs with strong feedback add up to far more than their input, so the signal goes
        // in small.
        const float x = in * 0.015f;
        for (int side = 0; side < 2; ++side) {
            float acc = 0.0f;
            for (Comb& c : comb_[side]) {
                // Reading before writing at the same position makes the delay exactly the length
                // of the line.
                const float y = c.line[c.pos];
                // A one-pole low-pass inside the feedback path: the treble loses a little more on
                // every trip, so the tail darkens as it fades.
                c.store = y * (1.0f - damp_) + c.store * damp_;
                c.line[c.pos] = x + c.store * feedback_;
                if (++c.pos == c.line.size())
                    c.pos = 0;
                acc += y;
            }
            // The all-passes run one after the other on the sum of the combs and smear it into a
            // dense tail. The line is written before acc is replaced, because it needs the
            // incoming value.
            for (Comb& a : pass_[side]) {
                const float buffered = a.line[a.pos];
                a.line[a.pos] = acc + buffered * 0.5f;
                if (++a.pos == a.line.size())
                    a.pos = 0;
                acc = buffered - acc;
            }
            (side == 0 ? left : right) = acc;
        }
    }

private:
    // Also serves the all-passes, which use line and pos and leave store alone.
    struct Comb
    {
        std::vector<float> line;
        size_t pos = 0;
        float store = 0.0f;
    };
    Comb comb_[2][8];
    Comb pass_[2][4];
    float feedback_ = 0.84f, damp_ = 0.2f;
};

// Mono in, stereo echoes bouncing between the sides, each darker than the last.
void PingPong(const std::vector<float>& in, double delaySeconds, double feedback, std::vector<float>& left,
              std::vector<float>& right)
{
    // At least one sample, because the loop reads position 0 of each line even when the delay is
    // zero.
    const size_t d = std::max<size_t>(1, Samples(delaySeconds));
    std::vector<float> lineL(d, 0.0f), lineR(d, 0.0f);
    OnePole tone, thin;
    tone.Set(3500.0, Rate);
    thin.Set(250.0, Rate);
    size_t pos = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        // Both outputs are read before either line is written. The input enters the left line
        // only, so a click is heard on the left after d samples, on the right after 2d, and on the
        // left again after 3d, scaled by the feedback and filtered. Feedback must stay below 1 for
        // the echoes to die out.
        const float outL = lineL[pos];
        const float outR = lineR[pos];
        lineL[pos] = static_cast<float>(thin.High(tone.Low(in[i] + feedback * outR)));
        lineR[pos] = outL;
        left[i] += outL;
        right[i] += outR;
        if (++pos == d)
            pos = 0;
    }
}

// Offline look-ahead limiter: the gain each sample needs is spread as a
// minimum over a short window and smoothed with a window no wider, so the
// gain never exceeds what any sample under it needs and never jumps.
void Limit(std::vector<float>& left, std::vector<float>& right, double ceiling)
{
    const size_t n = left.size();
    const size_t radius = Samples(0.02);
    std::vector<float> need(n);
    for (size_t i = 0; i < n; ++i) {
        const double p = std::max(std::fabs(left[i]), std::fabs(right[i]));
        // The gain that brings this sample's louder side down to the ceiling, or 1 if it is
        // already below. One gain for both sides keeps the stereo image still.
        need[i] = static_cast<float>(p > ceiling ? ceiling / p : 1.0);
    }
    // Sliding minimum over [i - radius, i + radius].
    std::vector<float> low(n);
    // Holds sample indices whose needs increase from front to back, so the front is the window's
    // minimum. Each index enters and leaves at most once, which keeps the cost linear whatever the
    // radius.
    std::deque<size_t> window;
    size_t next = 0;
    for (size_t i = 0; i < n; ++i) {
        while (next < n && next <= i + radius) {
            // An older sample that needs no less reduction than a newer one would be needed only
            // if it were smaller; as it leaves the window first, it can be dropped.
            while (!window.empty() && need[window.back()] >= need[next])
                window.pop_back();
            window.push_back(next++);
        }
        // Written as a sum because i - radius would wrap for the first samples. The window is not
        // empty here: the index pushed last is at least i.
        while (window.front() + radius < i)
            window.pop_front();
        low[i] = need[window.front()];
    }
    // Moving average over the same radius.
    std::vector<double> sum(n + 1, 0.0);
    // Running totals let each average below be one subtraction. They are doubles because small
    // differences are taken between large sums.
    for (size_t i = 0; i < n; ++i)
        sum[i + 1] = sum[i] + low[i];
    for (size_t i = 0; i < n; ++i) {
        const size_t a = i >= radius ? i - radius : 0;
        const size_t b = std::min(n, i + radius + 1);
        // Each low value averaged here had sample i in its own window, so none exceeds need[i],
        // nor does their mean. With radius 2 and needs 1, 1, 0.5, 1, 1, 1, the low values are five
        // times 0.5 and then 1, giving gains of 0.5 at index 2 and 0.6 at index 3. At the ends the
        // window is cut and divided by its real width.
        const double g = (sum[b] - sum[a]) / static_cast<double>(b - a);
        left[i] = static_cast<float>(left[i] * g);
        right[i] = static_cast<float>(right[i] * g);
    }
}

// Averages the power of the two sides before taking the root. Empty input gives 0.
double Rms(const std::vector<float>& left, const std::vector<float>& right)
{
    double sum = 0.0;
    for (size_t i = 0; i < left.size(); ++i)
        sum += 0.5 * (static_cast<double>(left[i]) * left[i] + static_cast<double>(right[i]) * right[i]);
    return std::sqrt(sum / std::max<size_t>(left.size(), 1));
}

// Music sits under the effects: about -17 dBFS RMS for every track, so they
// match in loudness. Peaks are held at -2 dBFS because lossy encoding adds up
// to about a decibel of ripple; the limiter never takes off more than 6 dB.
constexpr double TargetRmsDb = -17.0;
// As linear gains, the ceiling is about 0.794 and the target level about 0.141.
constexpr double CeilingDb = -2.0;
constexpr double MaxLimitingDb = 6.0;

// The order matters: an offset would falsify the level measurement, the level sets the gain, and
// the limiter has to see the signal after that gain.
void Master(Stereo& mix, bool loop)
{
    // DC blocking; a loop is filtered twice round and keeps the settled pass
    // so its end still meets its start.
    const size_t n = mix.left.size();
    OnePole dcL, dcR;
    dcL.Set(20.0, Rate);
    dcR.Set(20.0, Rate);
    // For a loop, pass 0 only runs the filters to settle their state and pass 1 writes. Otherwise
    // the count starts at 1 and there is a single pass.
    for (int pass = loop ? 0 : 1; pass < 2; ++pass)
        for (size_t i = 0; i < n; ++i) {
            const double l = dcL.High(mix.left[i]);
            const double r = dcR.High(mix.right[i]);
            if (pass == 1) {
                mix.left[i] = static_cast<float>(l);
                mix.right[i] = static_cast<float>(r);
            }
        }
    const double peak = std::max(Peak(mix.left), Peak(mix.right));
    const double rms = Rms(mix.left, mix.right);
    // A silent or empty mix leaves here, before the division by its zero level.
    if (peak <= 0.0)
        return;
    const double ceiling = DbToGain(CeilingDb);
    double gain = DbToGain(TargetRmsDb) / rms;
    // Lets the peak go at most 6 dB over the ceiling, to about 1.585. With a level of 0.05 and a
    // peak of 0.9, the target asks for a gain of 2.83 but the cap allows 1.76, so very peaky
    // tracks end up below the target loudness.
    gain = std::min(gain, ceiling * DbToGain(MaxLimitingDb) / peak);
    Scale(mix.left, gain);
    Scale(mix.right, gain);
    if (loop) {
        // Limit a copy with a wrapped margin on both sides, so the gain at
        // the end matches the gain at the start.
        const size_t margin = std::min(n, Samples(0.1));
        // The limiter looks 20 ms to each side for the minimum and another 20 ms for the average.
        // The 100 ms margin covers both, and the min keeps it within a shorter loop.
        Stereo wrapped;
        for (std::vector<float>* side : {&mix.left, &mix.right}) {
            std::vector<float>& w = side == &mix.left ? wrapped.left : wrapped.right;
            // The layout is the last margin samples, the whole loop, then the first margin
            // samples, so sample i of the loop sits at margin + i. The copies below take that
            // middle part back.
            w.insert(w.end(), side->end() - static_cast<std::ptrdiff_t>(margin), side->end());
            w.insert(w.end(), side->begin(), side->end());
            w.insert(w.end(), side->begin(), side->begin() + static_cast<std::ptrdiff_t>(margin));
        }
        Limit(wrapped.left, wrapped.right, ceiling);
        std::copy(wrapped.left.begin() + static_cast<std::ptrdiff_t>(margin),
                  wrapped.left.begin() + static_cast<std::ptrdiff_t>(margin + n), mix.left.begin());
        std::copy(wrapped.right.begin() + static_cast<std::ptrdiff_t>(margin),
                  wrapped.right.begin() + static_cast<std::ptrdiff_t>(margin + n), mix.right.begin());
    } else {
        Limit(mix.left, mix.right, ceiling);
    }
    // The limiter's smoothing can leave a hair above the ceiling; settle it.
    const double after = std::max(Peak(mix.left), Peak(mix.right));
    if (after > ceiling) {
        // One factor for the whole track and both sides, so nothing but the overall level changes.
        Scale(mix.left, ceiling / after);
        Scale(mix.right, ceiling / after);
    }
}

} // namespace

// Parts are rendered and panned into the mix, the echo and reverb returns are added, the tail is
// folded or faded, and mastering comes last so that it measures what is really heard.
Stereo RenderSong(const Song& song)
{
    const double spb = song.SecondsPerBeat();
    const double tailSeconds = 4.0;
    const size_t body = Samples(song.beats * spb);
    // Four seconds beyond the last beat give releases, echoes and reverb room to ring out.
    const size_t total = body + Samples(tailSeconds);

    Stereo mix;
    mix.left.assign(total, 0.0f);
    mix.right.assign(total, 0.0f);
    std::vector<float> reverbSend(total, 0.0f), delaySend(total, 0.0f);
    std::vector<float> partL(total), partR(total);
    // One generator runs through all notes in order, so the same song and seed repeat the same
    // noise, while adding or moving a note changes the noise of those after it.
    Rng rng(song.seed);

    for (const Part& part : song.parts) {
        std::fill(partL.begin(), partL.end(), 0.0f);
        std::fill(partR.begin(), partR.end(), 0.0f);
        for (const Note& note : part.notes) {
            // Notes starting beyond the tail have no room and are skipped; those starting within
            // the tail are still rendered.
            const size_t first = Samples(note.beat * spb);
            if (first >= total)
                continue;
            Out out(partL, partR, first);
            // Beats become seconds here, so the voices know nothing of the tempo. The last value
            // is the note's start time, used by the slow modulations.
            const VoiceCall call{MidiToHz(note.pitch), note.length * spb, note.velocity, part.brightness,
                                 note.beat * spb};
            RenderNote(part.instrument, call, out, rng);
        }
        // Constant-power panning: -1..1 maps to an angle of 0 to a quarter turn. The factor
        // sqrt(2) makes the centre exactly 1 per side, and a hard-panned part gets about 1.41 on
        // its one side.
        const double angle = (std::clamp(part.pan, -1.0, 1.0) + 1.0) * Pi / 4.0;
        const double gl = part.gain * std::cos(angle) * std::sqrt(2.0);
        const double gr = part.gain * std::sin(angle) * std::sqrt(2.0);
        for (size_t i = 0; i < total; ++i) {
            const double l = partL[i] * gl;
            const double r = partR[i] * gr;
            mix.left[i] += static_cast<float>(l);
            mix.right[i] += static_cast<float>(r);
            // The sends are taken after gain and pan and are mono, so turning a part down lowers
            // its echo and reverb as well.
            reverbSend[i] += static_cast<float>(0.5 * (l + r) * part.reverb);
            delaySend[i] += static_cast<float>(0.5 * (l + r) * part.delay);
        }
    }

    // The echoes go straight into the mix and not into the reverb send, so they stay dry. The
    // delay is given in beats and follows the tempo.
    PingPong(delaySend, song.delayBeats * spb, song.delayFeedback, mix.left, mix.right);

    // Reverb with a short pre-delay and without the low end, which would
    // only muddy the bass.
    Reverb reverb(song.roomSize, 0.25);
    OnePole thin;
    thin.Set(220.0, Rate);
    const size_t preDelay = Samples(0.025);
    for (size_t i = 0; i < total; ++i) {
        const float in = i >= preDelay ? reverbSend[i - preDelay] : 0.0f;
        float l = 0.0f, r = 0.0f;
        reverb.Process(static_cast<float>(thin.High(in)), l, r);
        mix.left[i] += 1.3f * l;
        mix.right[i] += 1.3f * r;
    }

    if (song.loop) {
        // Whatever rings past the end is heard again over the start when the
        // track repeats, so it is folded onto the start and the loop is exact.
        for (size_t i = body; i < total; ++i) {
            // Sample body lands on sample 0. This runs after the effects so that echoes and reverb
            // wrap round too, and the tail is cut off only once it has been added.
            mix.left[i - body] += mix.left[i];
            mix.right[i - body] += mix.right[i];
        }
        mix.left.resize(body);
        mix.right.resize(body);
    } else {
        // A last fade so the reverb tail ends in silence.
        const size_t fade = Samples(1.5);
        // Counts back from the end: the last sample gets gain 0 and the gain rises to nearly 1 at
        // 1.5 s before it. The four-second tail is longer than the fade, so the index cannot run
        // below zero and the body is left untouched.
        for (size_t i = 0; i < fade; ++i) {
            const double g = 0.5 - 0.5 * std::cos(Pi * static_cast<double>(i) / fade);
            mix.left[total - 1 - i] = static_cast<float>(mix.left[total - 1 - i] * g);
            mix.right[total - 1 - i] = static_cast<float>(mix.right[total - 1 - i] * g);
        }
    }
    Master(mix, song.loop);
    return mix;
}

} // namespace music
