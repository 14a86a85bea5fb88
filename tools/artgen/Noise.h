#pragma once
// Seeded, platform-independent noise: every picture comes out the same, byte
// for byte, on every build. Nothing here uses rand() or a distribution of
// the standard library, whose results differ between implementations.

#include <cstdint>

namespace artgen {

/// A well-mixed 32-bit hash of two integer coordinates and a seed.
std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t seed);

/// Hash mapped to [0, 1).
double Hash01(std::int32_t x, std::int32_t y, std::uint32_t seed);

/// Smoothly interpolated lattice noise in [0, 1].
double ValueNoise(double x, double y, std::uint32_t seed);

/// Fractal sum of `octaves` layers of value noise, in [0, 1].
double Fbm(double x, double y, std::uint32_t seed, int octaves);

/// A small generator of uniform numbers for placing details (chips, nails,
/// splinters); seeded explicitly so each picture has its own fixed sequence.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : seed_(seed) {}
    /// Uniform in [0, 1).
    double Next();
    /// Uniform in [low, high).
    double Between(double low, double high) { return low + (high - low) * Next(); }

private:
    std::uint32_t seed_;
    std::int32_t counter_ = 0;
};

} // namespace artgen
