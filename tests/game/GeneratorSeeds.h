// Seeds of the game's random generator chosen for what the next draws give,
// so a test can put a draw exactly on the edge of a rule (the last value
// that still passes a one-in-n test, the highest amount of a bonus).
#pragma once

#include <cstdint>

constexpr uint32_t kGeneratorMultiplier = 0x08088405u;

// The generator's state after n draws from seed.
constexpr uint32_t SeedAfter(uint32_t seed, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        seed = seed * kGeneratorMultiplier + 1u;
    return seed;
}

// The seed from which the next draw moves the generator to state.
constexpr uint32_t SeedBefore(uint32_t state)
{
    // The multiplier is odd, so it has an inverse modulo 2^32; each Newton
    // step doubles the number of correct low bits (3, 6, 12, 24, 48).
    uint32_t inverse = kGeneratorMultiplier;
    for (int i = 0; i < 4; ++i)
        inverse *= 2u - kGeneratorMultiplier * inverse;
    return (state - 1u) * inverse;
}

// The lowest state for which a draw of 0 .. n-1 gives value.
constexpr uint32_t LowestStateGiving(int32_t n, int32_t value)
{
    return static_cast<uint32_t>(((static_cast<uint64_t>(value) << 32) + static_cast<uint64_t>(n) - 1u) /
                                 static_cast<uint64_t>(n));
}

// The highest state for which a draw of 0 .. n-1 gives value.
constexpr uint32_t HighestStateGiving(int32_t n, int32_t value) { return LowestStateGiving(n, value + 1) - 1u; }

static_assert(SeedAfter(SeedBefore(12345u), 1) == 12345u);
static_assert(SeedAfter(SeedBefore(0u), 1) == 0u);
static_assert((static_cast<uint64_t>(HighestStateGiving(36, 0)) * 36u) >> 32 == 0);
static_assert((static_cast<uint64_t>(HighestStateGiving(36, 0) + 1u) * 36u) >> 32 == 1);
static_assert(HighestStateGiving(150, 149) == 0xFFFFFFFFu);
