#include "NumericRules.h"

#include <chrono>
#include <cmath>
#include <limits>

namespace {

template <typename Int>
Int Saturate(double x)
{
    if (std::isnan(x))
        return 0;
    // Compare against the limits as doubles; the upper limit of int64 is not
    // representable, so use the first value past it.
    constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double hiExclusive = -lo;
    if (x < lo)
        return std::numeric_limits<Int>::min();
    if (x >= hiExclusive)
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(x);
}

uint32_t NextSeed()
{
    RandSeed = RandSeed * 0x08088405u + 1u;
    return RandSeed;
}

} // namespace

uint32_t RandSeed = 0;

int64_t Round(double x)
{
    // nearbyint honours the current rounding mode, which the program never
    // changes from round-to-nearest-even.
    return Saturate<int64_t>(std::nearbyint(x));
}

int64_t Trunc(double x) { return Saturate<int64_t>(std::trunc(x)); }

int32_t Round32(double x) { return Saturate<int32_t>(std::nearbyint(x)); }

int32_t Trunc32(double x) { return Saturate<int32_t>(std::trunc(x)); }

int32_t FloorOf(double x) { return x >= 0 ? Trunc32(x) : Trunc32(x - 1.0); }

int32_t Random(int32_t n)
{
    const uint64_t seed = NextSeed();
    if (n <= 1)
        return 0;
    return static_cast<int32_t>((seed * static_cast<uint64_t>(n)) >> 32);
}

double RandomReal() { return static_cast<double>(NextSeed()) / 4294967296.0; }

void Randomize()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    RandSeed = static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void Halt(int exitCode) { throw EHalt{exitCode}; }
