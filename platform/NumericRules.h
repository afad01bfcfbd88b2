// The game's numeric rules.
//
// Balance, the tables and every level a seed generates depend on exactly
// these rules: rounding goes to the even neighbour, integers wrap at 32 bits,
// and the random generator is one specific linear congruential generator, so
// a seed always gives the same stage. Everything the rules touch goes through
// these helpers instead of the C++ defaults.
#pragma once

#include <cstdint>

// Round to nearest, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
// Saturating and NaN-safe: NaN gives 0, out-of-range values the nearest limit.
int64_t Round(double x);

// Drops the fraction (toward zero); saturating and NaN-safe like Round.
int64_t Trunc(double x);

// Round or Trunc narrowed to a 32-bit result, saturating at the int32 limits.
int32_t Round32(double x);
int32_t Trunc32(double x);

// The cell index of a coordinate: x >= 0 truncates, x < 0 truncates (x - 1),
// so every negative coordinate lies outside the map (-1.0 gives -2).
int32_t FloorOf(double x);

// 32-bit integer arithmetic that wraps, as counters such as the frame counter
// rely on, instead of being undefined behaviour on overflow.
constexpr int32_t WrapInt32(int64_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}
constexpr int32_t AddWrap(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t SubWrap(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t MulWrap(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// Integer division and remainder truncate toward zero, which C++ '/' and '%'
// already do; these exist so call sites read like the rules they implement,
// and so that a zero divisor yields 0 instead of a crash.
constexpr int64_t Div(int64_t a, int64_t b) { return b == 0 ? 0 : a / b; }
constexpr int64_t Mod(int64_t a, int64_t b) { return b == 0 ? 0 : a % b; }

// The program-wide random generator: every draw first advances
// seed = seed * 0x08088405 + 1 (mod 2^32).
//
// C++ leaves the order of evaluating function arguments open, so an
// expression never holds two draws: draw into locals in the written order.
extern uint32_t RandSeed;

// 0 .. n-1 from the high half of seed * n; 0 for n <= 1 (the seed still
// advances, as every draw does).
int32_t Random(int32_t n);

// A real in [0, 1): the new seed divided by 2^32.
double RandomReal();

// Seeds from the clock, as the game does once at start.
void Randomize();

// Ends the program with an exit code by unwinding to the program entry, which
// returns the code: loaders that hit a fatal error stay testable and every
// destructor still runs.
struct EHalt {
    int ExitCode;
};
[[noreturn]] void Halt(int exitCode);
