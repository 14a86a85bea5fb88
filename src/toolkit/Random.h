#pragma once
// The pseudo-random generator: seeded once per run from a clock, draws
// uniform in 0 to n-1.

#include <cstdint>

namespace toolkit {

/// Seeds from the low 32 bits of a high-resolution clock.
void Randomize();
/// Seeds with a known value (tests).
void SetRandSeed(std::uint32_t seed);
/// A draw uniform in 0 to n-1; n must be at least 1.
std::int32_t Random(std::int32_t n);

} // namespace toolkit
