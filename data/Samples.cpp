// The game's sound effects: 16-bit mono WAV files at 22050 Hz.
//
// The game replays most effects at a frequency of its own (engines 15000 to
// 35500 Hz with the tank's speed, explosions 16000 to 24000 Hz, ricochets and
// rubble around their own rate), so each effect is voiced to sound right over
// the range it is played at rather than only at 22050 Hz. The looping ones
// (engines, laser) are rendered on a circular time line: every event that runs
// over the end wraps to the start and every filter runs over the period until
// it has settled, so the last sample leads into the first without a click.
#include "Generators.h"
#include "SampleKit.h"
#include "Wav.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace synth;
using namespace samplekit;

namespace {

// ---------------------------------------------------------------- weapons

// Main gun (BALL and BIG BALL, three shots a second at most): a sharp muzzle
// crack over a deep falling thump, the breech clanking shut under the tail.
Buffer CannonShot()
{
    Rng rng(101);
    Buffer b = MakeBuffer(0.9);
    AddNoise(b, rng, 0.0, 0.05, FilterKind::High, [](double) { return 1800.0; }, 0.7,
             [](double t) { return 0.9 * std::exp(-t / 0.007); });
    AddNoise(b, rng, 0.0, 0.6, FilterKind::Low, [](double t) { return ExpGlide(5000.0, 350.0, t / 0.25); }, 0.9,
             [](double t) { return 0.8 * Attack(t, 0.001) * std::exp(-t / 0.11); });
    AddSweepSine(b, 0.0, 0.7, 180.0, 48.0, 0.16, 1.1, 0.002, 0.17);
    AddNoise(b, rng, 0.02, 0.85, FilterKind::Low, [](double) { return 260.0; }, 0.7,
             [](double t) { return 0.5 * Attack(t, 0.03) * std::exp(-t / 0.28); });
    AddModes(b, 0.045, {{880.0, 0.05, 0.5}, {1430.0, 0.035, 0.35}, {2210.0, 0.025, 0.25}, {3120.0, 0.018, 0.15}},
             0.12);
    Saturate(b, 1.6);
    return b;
}

// Double gun (two barrels, seven and a half shots a second): short and dry so
// a burst stays crisp instead of smearing into a roar.
Buffer RapidShot()
{
    Rng rng(102);
    Buffer b = MakeBuffer(0.3);
    AddNoise(b, rng, 0.0, 0.03, FilterKind::High, [](double) { return 2500.0; }, 0.7,
             [](double t) { return 0.9 * std::exp(-t / 0.004); });
    AddNoise(b, rng, 0.0, 0.15, FilterKind::Band, [](double t) { return ExpGlide(1800.0, 700.0, t / 0.06); }, 0.9,
             [](double t) { return 1.0 * Attack(t, 0.0005) * std::exp(-t / 0.022); });
    AddSweepSine(b, 0.0, 0.15, 240.0, 95.0, 0.04, 0.8, 0.0008, 0.035);
    AddNoise(b, rng, 0.005, 0.25, FilterKind::Low, [](double t) { return ExpGlide(2200.0, 500.0, t / 0.1); }, 0.7,
             [](double t) { return 0.3 * Attack(t, 0.005) * std::exp(-t / 0.055); });
    Saturate(b, 1.4);
    return b;
}

// Laser beam, held for as long as the trigger is: a phase-modulated buzz, a
// singing FM whine and a crackle, pulsing fifteen times a second. One second
// long; every component has a whole number of cycles in it.
Buffer LaserLoop()
{
    Rng rng(103);
    const size_t n = LoopLength(1.0);
    Buffer b(n, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / Rate;
        const double wobble = 0.35 * std::sin(TwoPi * 6.0 * t);
        double buzz = 0.0;
        for (int k = 1; k * 110 < 8000; ++k)
            buzz += std::sin(k * (TwoPi * 110.0 * t + wobble)) / k * std::exp(-k * 110.0 / 2600.0);
        const double index = 2.0 + 1.5 * std::sin(TwoPi * 3.0 * t);
        const double whine = std::sin(TwoPi * 1320.0 * t + index * std::sin(TwoPi * 220.0 * t));
        const double pulse = 0.78 + 0.22 * std::sin(TwoPi * 15.0 * t);
        b[i] = static_cast<float>(pulse * (0.55 * buzz + 0.22 * whine));
    }
    Buffer crackle(n);
    for (size_t i = 0; i < n; ++i)
        crackle[i] = static_cast<float>(rng.Bipolar() * (rng.Uniform() < 0.08 ? 1.0 : 0.25));
    Svf hp;
    hp.Set(3500.0, 0.8, Rate);
    crackle = FilterPeriodic(crackle, [&](double x) { return hp.High(x); });
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / Rate;
        b[i] += static_cast<float>(0.25 * crackle[i] * (0.6 + 0.4 * std::sin(TwoPi * 30.0 * t)));
    }
    return b;
}

// ---------------------------------------------------------------- engines

// Tank engine: a big diesel, thirty firing strokes per period at 22050 Hz, so
// it idles at about 20 strokes a second (15000 Hz) and runs up to about 48 at
// full boost (35500 Hz). Six cylinders fire a little unevenly, which gives
// the rumble its lope; exhaust, block and intake resonances colour the pops.
Buffer TankEngineLoop()
{
    Rng rng(113);
    const size_t n = LoopLength(1.0);
    const int strokes = 30;
    const double cylinder[6] = {1.0, 0.82, 0.93, 0.76, 0.97, 0.86};
    Buffer pops(n, 0.0f);
    for (int k = 0; k < strokes; ++k) {
        const double start = (k * static_cast<double>(n) / strokes) + rng.Bipolar() * 12.0;
        const double amp = cylinder[k % 6] * (0.9 + 0.2 * rng.Uniform());
        const int len = static_cast<int>(0.012 * Rate);
        for (int i = 0; i < len; ++i) {
            const double t = i / Rate;
            const double v = amp * (0.55 * rng.Bipolar() + (i < 3 ? 1.0 : 0.0)) * std::exp(-t / 0.0035);
            AddWrapped(pops, start + i, v);
        }
    }
    Svf exhaust, block, intake, rattle;
    exhaust.Set(82.0, 2.2, Rate);
    block.Set(185.0, 3.0, Rate);
    intake.Set(430.0, 4.0, Rate);
    rattle.Set(1900.0, 1.2, Rate);
    const Buffer body = FilterPeriodic(pops, [&](double x) {
        exhaust.Process(x);
        block.Process(x);
        intake.Process(x);
        rattle.Process(x);
        return 1.0 * exhaust.low + 0.65 * block.band + 0.12 * intake.band + 0.05 * rattle.band;
    });
    Buffer b(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / Rate;
        // Gearbox whine, tied to the stroke rate so it rises with the engine.
        const double whine = 0.02 * std::sin(TwoPi * 300.0 * t) * (1.0 + 0.5 * std::sin(TwoPi * 30.0 * t));
        b[i] = static_cast<float>(body[i] + whine);
    }
    NormalisePeak(b, 1.0);
    Saturate(b, 1.8);
    // The saturation's edge is for grit, not fizz: keep it below 3 kHz.
    Svf soften;
    soften.Set(3000.0, 0.6, Rate);
    return FilterPeriodic(b, [&](double x) { return soften.Low(x); });
}

// Flying tank: a hover turbine instead of a diesel; two blade tones three
// hertz apart beat slowly over a low fan hum and the rush of air.
Buffer HoverEngineLoop()
{
    Rng rng(114);
    const size_t n = LoopLength(1.0);
    Buffer air(n), rumble(n);
    for (size_t i = 0; i < n; ++i) {
        air[i] = static_cast<float>(rng.Bipolar());
        rumble[i] = static_cast<float>(rng.Bipolar());
    }
    Svf airBand, rumbleLow;
    airBand.Set(1300.0, 0.8, Rate);
    rumbleLow.Set(260.0, 0.9, Rate);
    air = FilterPeriodic(air, [&](double x) { return airBand.Band(x); });
    rumble = FilterPeriodic(rumble, [&](double x) { return rumbleLow.Low(x); });
    NormalisePeak(air, 1.0);
    NormalisePeak(rumble, 1.0);
    Buffer b(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / Rate;
        const double blades = 0.30 * std::sin(TwoPi * 520.0 * t) + 0.22 * std::sin(TwoPi * 523.0 * t + 1.0) +
                              0.14 * std::sin(TwoPi * 1040.0 * t + 0.4) + 0.07 * std::sin(TwoPi * 1563.0 * t + 2.1) +
                              0.03 * std::sin(TwoPi * 2086.0 * t + 0.7);
        const double hum = (0.5 * std::sin(TwoPi * 65.0 * t) + 0.28 * std::sin(TwoPi * 130.0 * t + 0.5)) *
                           (1.0 + 0.3 * std::sin(TwoPi * 4.0 * t));
        const double rush = 0.45 * air[i] * (1.0 + 0.3 * std::sin(TwoPi * 2.0 * t)) + 0.55 * rumble[i];
        b[i] = static_cast<float>(0.55 * blades + 0.6 * hum + 0.5 * rush);
    }
    return b;
}

// ---------------------------------------------------------------- explosions

// The four explosions are picked at random and replayed between 16000 and
// 24000 Hz, so each has its own shape rather than being one sound four times.

// A heavy, deep blast with a long rolling rumble.
Buffer ExplosionHeavy()
{
    Rng rng(121);
    Buffer b = MakeBuffer(2.4);
    AddNoise(b, rng, 0.0, 0.8, FilterKind::Low, [](double t) { return ExpGlide(6000.0, 220.0, t / 0.45); }, 0.8,
             [](double t) { return 1.0 * Attack(t, 0.002) * std::exp(-t / 0.16); });
    AddNoise(b, rng, 0.0, 2.0, FilterKind::Low, [](double t) { return ExpGlide(1800.0, 150.0, t / 1.3); }, 0.9,
             [](double t) { return 0.8 * Attack(t, 0.012) * std::exp(-t / 0.45); });
    AddSweepSine(b, 0.0, 1.2, 160.0, 36.0, 0.4, 1.2, 0.004, 0.4);
    AddNoise(b, rng, 0.01, 2.35, FilterKind::Low, [](double t) { return ExpGlide(420.0, 90.0, t / 1.6); }, 1.0,
             [](double t) { return 0.9 * Attack(t, 0.06) * std::exp(-t / 0.6); });
    AddCrackle(b, rng, 0.08, 1.4, 40, 0.45, 0.3, 2200.0);
    Saturate(b, 2.2);
    return b;
}

// A sharp, bright crack with plenty of crackling debris afterwards.
Buffer ExplosionCrack()
{
    Rng rng(122);
    Buffer b = MakeBuffer(1.7);
    AddNoise(b, rng, 0.0, 0.06, FilterKind::High, [](double) { return 1500.0; }, 0.7,
             [](double t) { return 1.0 * std::exp(-t / 0.012); });
    AddNoise(b, rng, 0.0, 0.7, FilterKind::Low, [](double t) { return ExpGlide(9000.0, 500.0, t / 0.3); }, 1.1,
             [](double t) { return 0.85 * Attack(t, 0.001) * std::exp(-t / 0.1); });
    AddNoise(b, rng, 0.0, 1.2, FilterKind::Low, [](double t) { return ExpGlide(3000.0, 300.0, t / 0.7); }, 0.8,
             [](double t) { return 0.6 * Attack(t, 0.008) * std::exp(-t / 0.25); });
    AddSweepSine(b, 0.0, 0.6, 190.0, 50.0, 0.22, 0.9, 0.002, 0.18);
    AddNoise(b, rng, 0.02, 1.6, FilterKind::Low, [](double) { return 320.0; }, 0.8,
             [](double t) { return 0.45 * Attack(t, 0.04) * std::exp(-t / 0.38); });
    AddCrackle(b, rng, 0.03, 1.3, 120, 0.35, 0.55, 1800.0);
    Saturate(b, 1.8);
    return b;
}

// A fireball: a softer onset that swells into a roar, with the fire
// crackling on as it burns out.
Buffer ExplosionFireball()
{
    Rng rng(123);
    Buffer b = MakeBuffer(2.1);
    AddNoise(b, rng, 0.0, 1.3, FilterKind::Low, [](double t) { return ExpGlide(2600.0, 300.0, t / 0.9); }, 1.4,
             [](double t) { return 1.0 * Attack(t, 0.018) * std::exp(-t / 0.3); });
    AddNoise(b, rng, 0.0, 1.8, FilterKind::Band, [](double t) { return ExpGlide(700.0, 240.0, t / 1.3); }, 1.2,
             [](double t) { return 1.1 * Attack(t, 0.12) * std::exp(-t / 0.5); });
    AddSweepSine(b, 0.0, 0.9, 130.0, 40.0, 0.45, 1.0, 0.012, 0.3);
    AddCrackle(b, rng, 0.3, 1.7, 80, 0.6, 0.35, 2600.0);
    Saturate(b, 1.7);
    return b;
}

// Two blasts in quick succession (a tank and its ammunition) and metal
// fragments clattering down afterwards.
Buffer ExplosionDouble()
{
    Rng rng(124);
    Buffer b = MakeBuffer(2.1);
    for (int blast = 0; blast < 2; ++blast) {
        const double at = blast * 0.14;
        const double size = blast == 0 ? 0.75 : 1.0;
        AddNoise(b, rng, at, 0.7, FilterKind::Low,
                 [blast](double t) { return ExpGlide(blast == 0 ? 5000.0 : 3500.0, 260.0, t / 0.35); }, 0.9,
                 [size](double t) { return size * Attack(t, 0.002) * std::exp(-t / 0.13); });
        AddNoise(b, rng, at, 1.2, FilterKind::Low, [](double t) { return ExpGlide(2000.0, 220.0, t / 0.8); }, 0.8,
                 [size](double t) { return 0.55 * size * Attack(t, 0.01) * std::exp(-t / 0.28); });
        AddSweepSine(b, at, 0.9, blast == 0 ? 170.0 : 120.0, 40.0, 0.3, size, 0.003, 0.25);
    }
    AddNoise(b, rng, 0.15, 1.9, FilterKind::Low, [](double) { return 260.0; }, 0.8,
             [](double t) { return 0.6 * Attack(t, 0.05) * std::exp(-t / 0.5); });
    for (int k = 0; k < 11; ++k) {
        const double at = 0.35 + 1.1 * rng.Uniform() * rng.Uniform();
        const double scale = rng.Range(0.7, 1.5);
        const double gain = rng.Range(0.05, 0.13);
        AddNoise(b, rng, at, 0.015, FilterKind::High, [](double) { return 2500.0; }, 0.7,
                 [gain](double t) { return 1.5 * gain * std::exp(-t / 0.002); });
        AddModes(b, at,
                 {{620.0 * scale, 0.05, 0.6}, {1490.0 * scale, 0.035, 0.4}, {2370.0 * scale, 0.025, 0.3},
                  {3610.0 * scale, 0.018, 0.2}},
                 gain);
    }
    Saturate(b, 1.9);
    return b;
}

// ---------------------------------------------------------------- impacts

// Ricochet: a ping and a falling, fluttering whine as the ball flies off.
Buffer Ricochet1()
{
    Rng rng(131);
    Buffer b = MakeBuffer(0.6);
    AddNoise(b, rng, 0.0, 0.03, FilterKind::High, [](double) { return 2500.0; }, 0.8,
             [](double t) { return 0.7 * std::exp(-t / 0.004); });
    AddModes(b, 0.0, {{2650.0, 0.06, 0.6}, {4120.0, 0.04, 0.35}}, 0.35);
    Osc osc;
    const size_t len = static_cast<size_t>(0.5 * Rate);
    for (size_t i = 0; i < len; ++i) {
        const double t = i / Rate;
        const double hz = ExpGlide(3300.0, 1300.0, t / 0.45) * (1.0 + 0.02 * std::sin(TwoPi * 31.0 * t));
        const double env = Attack(t, 0.01) * std::exp(-t / 0.16) * (1.0 - t / 0.5);
        b[i] += static_cast<float>(0.45 * env * osc.Sine(hz, Rate));
    }
    return b;
}

// A second ricochet: a duller smack with a shorter, higher whine.
Buffer Ricochet2()
{
    Rng rng(132);
    Buffer b = MakeBuffer(0.45);
    AddNoise(b, rng, 0.0, 0.06, FilterKind::Low, [](double) { return 2200.0; }, 0.9,
             [](double t) { return 0.9 * std::exp(-t / 0.012); });
    AddSweepSine(b, 0.0, 0.08, 300.0, 150.0, 0.04, 0.5, 0.0005, 0.02);
    Osc osc;
    const size_t len = static_cast<size_t>(0.4 * Rate);
    for (size_t i = 0; i < len; ++i) {
        const double t = i / Rate;
        const double hz = ExpGlide(2500.0, 1750.0, t / 0.3) * (1.0 + 0.03 * std::sin(TwoPi * 23.0 * t));
        const double tone = osc.Sine(hz, Rate);
        const double env = Attack(t, 0.02) * std::exp(-t / 0.09) * (1.0 - t / 0.4);
        b[i] += static_cast<float>(0.4 * env * (tone + 0.2 * tone * tone * tone));
    }
    AddModes(b, 0.0, {{3870.0, 0.05, 0.5}}, 0.15);
    return b;
}

// Wall debris bouncing (played slightly high, often many at once): a short
// stony tock with a small second bounce.
Buffer StoneDebris()
{
    Rng rng(141);
    Buffer b = MakeBuffer(0.2);
    const std::vector<Mode> stone = {
        {720.0, 0.022, 0.6}, {1130.0, 0.016, 0.5}, {1740.0, 0.012, 0.4}, {2460.0, 0.008, 0.3}, {3320.0, 0.006, 0.2}};
    AddNoise(b, rng, 0.0, 0.02, FilterKind::Low, [](double) { return 3500.0; }, 0.7,
             [](double t) { return 0.8 * std::exp(-t / 0.003); });
    AddModes(b, 0.0, stone, 0.6);
    AddNoise(b, rng, 0.048, 0.02, FilterKind::Low, [](double) { return 3000.0; }, 0.7,
             [](double t) { return 0.25 * std::exp(-t / 0.002); });
    AddModes(b, 0.048, stone, 0.2, 1.12);
    return b;
}

// Grating rubble bouncing (17000 to 27000 Hz): a ringing steel clank and two
// smaller rattles as the piece settles.
Buffer GrateClank()
{
    Rng rng(142);
    Buffer b = MakeBuffer(0.6);
    const std::vector<Mode> steel = {{410.0, 0.20, 0.5},  {987.0, 0.16, 0.6},  {1533.0, 0.12, 0.45},
                                     {2170.0, 0.10, 0.4}, {2891.0, 0.07, 0.3}, {3790.0, 0.05, 0.25},
                                     {4610.0, 0.035, 0.2}};
    const double hits[3][2] = {{0.0, 1.0}, {0.065, 0.45}, {0.118, 0.22}};
    for (const auto& hit : hits) {
        AddNoise(b, rng, hit[0], 0.02, FilterKind::High, [](double) { return 2000.0; }, 0.7,
                 [&](double t) { return 0.5 * hit[1] * std::exp(-t / 0.003); });
        AddModes(b, hit[0], steel, 0.35 * hit[1], 1.0 + 0.03 * hit[0]);
    }
    return b;
}

// Plank chips bouncing: a small hollow wooden knock.
Buffer WoodChip()
{
    Rng rng(143);
    Buffer b = MakeBuffer(0.16);
    const std::vector<Mode> wood = {{330.0, 0.035, 0.7}, {715.0, 0.022, 0.55}, {1290.0, 0.013, 0.35},
                                    {2110.0, 0.008, 0.2}};
    AddNoise(b, rng, 0.0, 0.012, FilterKind::Band, [](double) { return 2600.0; }, 0.8,
             [](double t) { return 0.6 * std::exp(-t / 0.002); });
    AddModes(b, 0.0, wood, 0.7);
    AddModes(b, 0.052, wood, 0.22, 1.07);
    return b;
}

// Grenade bouncing: a dull thud of the body and the tink of its steel case.
Buffer GrenadeBounce()
{
    Rng rng(144);
    Buffer b = MakeBuffer(0.4);
    AddSweepSine(b, 0.0, 0.12, 140.0, 80.0, 0.04, 0.7, 0.001, 0.03);
    AddNoise(b, rng, 0.0, 0.03, FilterKind::Low, [](double) { return 1800.0; }, 0.7,
             [](double t) { return 0.5 * std::exp(-t / 0.006); });
    AddModes(b, 0.0,
             {{2310.0, 0.11, 0.5}, {3655.0, 0.08, 0.4}, {5120.0, 0.06, 0.3}, {6710.0, 0.04, 0.2}, {1480.0, 0.05, 0.3}},
             0.3);
    return b;
}

// A wall or building coming down: a crack, a low rumble and a long cascade of
// stones of every size.
Buffer CollapsingStones()
{
    Rng rng(145);
    Buffer b = MakeBuffer(1.9);
    AddNoise(b, rng, 0.0, 0.12, FilterKind::Band, [](double) { return 1600.0; }, 0.7,
             [](double t) { return 0.9 * std::exp(-t / 0.02); });
    AddSweepSine(b, 0.0, 0.4, 110.0, 45.0, 0.15, 0.7, 0.003, 0.12);
    AddNoise(b, rng, 0.0, 1.85, FilterKind::Low, [](double) { return 230.0; }, 0.8,
             [](double t) { return 0.8 * Attack(t, 0.05) * std::exp(-t / 0.5); });
    const std::vector<Mode> stone = {{560.0, 0.03, 0.6}, {930.0, 0.022, 0.5}, {1480.0, 0.015, 0.4},
                                     {2290.0, 0.01, 0.3}};
    for (int k = 0; k < 130; ++k) {
        double at = -0.45 * std::log(1.0 - rng.Uniform());
        if (at > 1.5)
            at = rng.Uniform() * 1.5;
        const double size = rng.Range(0.55, 1.8);
        const double gain = rng.Range(0.05, 0.22) * std::exp(-at / 1.2);
        AddNoise(b, rng, at, 0.01, FilterKind::Low, [](double) { return 3000.0; }, 0.7,
                 [gain](double t) { return gain * std::exp(-t / 0.002); });
        AddModes(b, at, stone, gain, 1.0 / size);
    }
    Saturate(b, 1.3);
    return b;
}

// A crate smashed: the crack of its boards, the hollow knock of the box and
// splinters clattering about.
Buffer CrateSmash()
{
    Rng rng(146);
    Buffer b = MakeBuffer(0.9);
    AddNoise(b, rng, 0.0, 0.08, FilterKind::Band, [](double) { return 1700.0; }, 1.0,
             [](double t) { return 1.0 * std::exp(-t / 0.014); });
    AddModes(b, 0.0, {{175.0, 0.07, 0.8}, {410.0, 0.05, 0.6}, {655.0, 0.035, 0.45}, {990.0, 0.02, 0.3}}, 0.8);
    const std::vector<Mode> plank = {{380.0, 0.03, 0.6}, {820.0, 0.02, 0.5}, {1450.0, 0.012, 0.35},
                                     {2300.0, 0.007, 0.2}};
    for (int k = 0; k < 34; ++k) {
        const double at = 0.01 + 0.55 * rng.Uniform() * rng.Uniform();
        const double gain = rng.Range(0.08, 0.3) * std::exp(-at / 0.35);
        AddNoise(b, rng, at, 0.01, FilterKind::Band, [](double) { return 3000.0; }, 0.8,
                 [gain](double t) { return gain * std::exp(-t / 0.0015); });
        AddModes(b, at, plank, gain, rng.Range(0.8, 1.6));
    }
    Saturate(b, 1.3);
    return b;
}

// ---------------------------------------------------------------- items and menu

// A bell-like tone: two-operator FM with a soft attack.
void AddBell(Buffer& b, double start, double hz, double gain, double decay, double ratio = 3.5, double index = 1.2)
{
    const size_t first = static_cast<size_t>(start * Rate);
    const size_t len = static_cast<size_t>(decay * 7.0 * Rate);
    for (size_t i = 0; i < len && first + i < b.size(); ++i) {
        const double t = i / Rate;
        const double env = Attack(t, 0.003) * std::exp(-t / decay);
        const double mod = index * std::exp(-t / (decay * 0.5)) * std::sin(TwoPi * hz * ratio * t);
        b[first + i] += static_cast<float>(gain * env * std::sin(TwoPi * hz * t + mod));
    }
}

// An item appears: a rising sparkle of bell notes over a glittering shimmer.
Buffer ItemAppears()
{
    Rng rng(151);
    Buffer b = MakeBuffer(1.0);
    const double notes[] = {79, 83, 86, 91, 95}; // G5 B5 D6 G6 B6
    for (int k = 0; k < 5; ++k)
        AddBell(b, 0.045 * k, MidiToHz(notes[k]), 0.32, 0.22, 2.0, 0.8);
    AddNoise(b, rng, 0.0, 0.7, FilterKind::High, [](double) { return 6500.0; }, 0.7, [](double t) {
        return 0.12 * Attack(t, 0.15) * std::exp(-t / 0.2) * (0.6 + 0.4 * std::sin(TwoPi * 24.0 * t));
    });
    return b;
}

// An item taken, and the click of the options menu: two quick rising notes.
Buffer Pickup()
{
    Buffer b = MakeBuffer(0.32);
    const double notes[2][3] = {{0.0, 88.0, 0.05}, {0.065, 95.0, 0.09}}; // E6, B6
    for (const auto& n : notes) {
        Osc osc;
        Svf tone;
        tone.Set(5000.0, 0.7, Rate);
        const double hz = MidiToHz(n[1]);
        const size_t first = static_cast<size_t>(n[0] * Rate);
        const size_t len = static_cast<size_t>(0.25 * Rate);
        for (size_t i = 0; i < len && first + i < b.size(); ++i) {
            const double t = i / Rate;
            const double env = Attack(t, 0.002) * std::exp(-t / n[2]);
            const double v = 0.5 * tone.Low(osc.Pulse(hz, Rate, 0.3)) + 0.6 * std::sin(TwoPi * hz * t);
            b[first + i] += static_cast<float>(0.5 * env * v);
        }
    }
    return b;
}

// Gold taken or delivered (delivery plays it at 28000 Hz): two coin strikes,
// the second ringing on.
Buffer GoldPickup()
{
    Buffer b = MakeBuffer(0.9);
    auto coin = [](double f, double decay) {
        return std::vector<Mode>{{f, decay, 0.6},
                                 {f * 2.76, decay * 0.7, 0.45},
                                 {f * 5.40, decay * 0.5, 0.3},
                                 {f * 8.93, decay * 0.35, 0.15}};
    };
    AddModes(b, 0.0, coin(1870.0, 0.08), 0.35);
    AddModes(b, 0.075, coin(2490.0, 0.22), 0.45);
    AddBell(b, 0.075, MidiToHz(100.0), 0.12, 0.2, 1.0, 0.0);
    return b;
}

// A weapon taken: the click and slide of a new gun being loaded, then a
// rising power-up tone.
Buffer WeaponPickup()
{
    Rng rng(152);
    Buffer b = MakeBuffer(0.7);
    AddNoise(b, rng, 0.0, 0.02, FilterKind::High, [](double) { return 3000.0; }, 0.8,
             [](double t) { return 0.6 * std::exp(-t / 0.003); });
    AddModes(b, 0.0, {{1850.0, 0.03, 0.5}, {3300.0, 0.02, 0.4}, {5100.0, 0.012, 0.3}}, 0.4);
    AddNoise(b, rng, 0.04, 0.09, FilterKind::Band, [](double t) { return ExpGlide(1800.0, 4200.0, t / 0.08); }, 2.0,
             [](double t) { return 0.25 * Attack(t, 0.02) * (1.0 - t / 0.09); });
    AddNoise(b, rng, 0.15, 0.02, FilterKind::Low, [](double) { return 2500.0; }, 0.8,
             [](double t) { return 0.8 * std::exp(-t / 0.005); });
    AddModes(b, 0.15, {{620.0, 0.05, 0.6}, {1240.0, 0.035, 0.45}, {2350.0, 0.02, 0.3}}, 0.55);
    Osc osc;
    Svf tone;
    const size_t first = static_cast<size_t>(0.17 * Rate);
    const size_t len = static_cast<size_t>(0.5 * Rate);
    for (size_t i = 0; i < len && first + i < b.size(); ++i) {
        const double t = i / Rate;
        const double hz = ExpGlide(MidiToHz(57.0), MidiToHz(69.0), t / 0.22);
        if (i % 16 == 0)
            tone.Set(ExpGlide(600.0, 3500.0, t / 0.22), 1.5, Rate);
        const double env = Attack(t, 0.01) * (t < 0.25 ? 1.0 : std::exp(-(t - 0.25) / 0.07));
        const double trem = 0.75 + 0.25 * std::sin(TwoPi * 20.0 * t);
        b[first + i] += static_cast<float>(0.35 * env * trem * tone.Low(osc.Saw(hz, Rate)));
    }
    return b;
}

// A tank rising from its spawn point (one second) or sinking out of the level:
// the hum and whine of a hydraulic lift, a rush of air, and the lock at the end.
Buffer Entrance()
{
    Rng rng(161);
    Buffer b = MakeBuffer(1.4);
    Osc hum, whine;
    Svf humTone;
    const size_t len = static_cast<size_t>(1.15 * Rate);
    for (size_t i = 0; i < len; ++i) {
        const double t = i / Rate;
        const double rise = std::clamp(t / 1.0, 0.0, 1.0);
        if (i % 16 == 0)
            humTone.Set(Lerp(350.0, 1300.0, rise), 1.2, Rate);
        const double env = Attack(t, 0.1) * (t < 1.0 ? 1.0 : std::exp(-(t - 1.0) / 0.04));
        const double h = humTone.Low(hum.Saw(ExpGlide(55.0, 110.0, rise), Rate));
        const double w = whine.Sine(ExpGlide(420.0, 940.0, rise), Rate);
        b[i] += static_cast<float>(env * (0.55 * h + 0.13 * w * (0.8 + 0.2 * std::sin(TwoPi * 9.0 * t))));
    }
    AddNoise(b, rng, 0.0, 1.1, FilterKind::Band, [](double t) { return ExpGlide(500.0, 3000.0, t); }, 1.4,
             [](double t) { return 0.45 * Attack(t, 0.6) * (t < 0.9 ? 1.0 : std::exp(-(t - 0.9) / 0.06)); });
    AddSweepSine(b, 1.0, 0.3, 110.0, 70.0, 0.05, 0.6, 0.002, 0.06);
    AddModes(b, 1.0, {{780.0, 0.08, 0.5}, {1650.0, 0.05, 0.4}, {2740.0, 0.03, 0.25}}, 0.25);
    return b;
}

struct Effect
{
    const char* file;
    Buffer (*make)();
    double loudnessDb; // short-term loudness of the finished sample
    bool loop;
};

// Loudness is balanced for play at full volume: explosions on top, shots
// next, the engines (turned down further by the game) and the many small
// bouncing pieces well below.
const Effect Effects[] = {
    {"strzal1.wav", CannonShot, -12.0, false},
    {"strzal2.wav", RapidShot, -15.0, false},
    {"laser1.wav", LaserLoop, -17.0, true},
    {"sciana.wav", StoneDebris, -22.0, false},
    {"przedmiotpok.wav", ItemAppears, -20.0, false},
    {"wybuch1.wav", ExplosionHeavy, -10.0, false},
    {"wybuch2.wav", ExplosionCrack, -10.0, false},
    {"wybuch3.wav", ExplosionFireball, -10.0, false},
    {"wybuch4.wav", ExplosionDouble, -10.0, false},
    {"rikoszet1.wav", Ricochet1, -20.0, false},
    {"rikoszet2.wav", Ricochet2, -20.0, false},
    {"krata.wav", GrateClank, -21.0, false},
    {"silnik1.wav", TankEngineLoop, -14.0, true},
    {"silnik2.wav", HoverEngineLoop, -15.0, true},
    {"wejscie.wav", Entrance, -17.0, false},
    {"granat.wav", GrenadeBounce, -20.0, false},
    {"kamienie.wav", CollapsingStones, -14.0, false},
    {"prznorm.wav", Pickup, -18.0, false},
    {"przzloto.wav", GoldPickup, -18.0, false},
    {"przbron.wav", WeaponPickup, -17.0, false},
    {"paczka.wav", CrateSmash, -15.0, false},
    {"deska.wav", WoodChip, -23.0, false},
};

} // namespace

void GenerateSamples(const std::string& dataDir)
{
    for (const Effect& e : Effects) {
        Buffer b = e.make();
        Finish(b, e.loudnessDb, e.loop);
        wav::WriteMono16(dataDir + e.file, b, static_cast<uint32_t>(Rate));
    }
}
