#pragma once
// The pseudo-random generator: seeded once per run from a clock, draws
// uniform in 0 to n-1.

#include <cstdint>
#include <random>

namespace toolkit {

using RandomGenerator = std::mt19937;

/// Seeds the generator from the low 32 bits of a high-resolution clock.
void Randomize();
/// A draw uniform in 0 to n-1; n must be at least 1.
std::int32_t Random(std::int32_t n);

/// Installs a generator (a test's, with a known seed) and returns the previous one.
RandomGenerator SetRandomGenerator(RandomGenerator generator);

} // namespace toolkit
