/*
 * Derives all its noise from one integer hash: ValueNoise blends four hashed lattice corners, Fbm
 * layers that noise, and Dice walks along one row of the lattice. Only Dice keeps state, so its
 * results depend on call order.
 */
#include "Noise.h"

#include <cmath>

namespace artgen {

namespace {

std::uint32_t Mix(std::uint32_t h)
{
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

double Smooth(double t)
{
    // The slope is zero at 0 and 1, so neighbouring cells meet without a crease.
    return t * t * (3.0 - 2.0 * t);
}

} // namespace

std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
    std::uint32_t h = Mix(seed ^ 0x9e3779b9U);
    // Multiplying as unsigned wraps; signed overflow would be undefined.
    h = Mix(h ^ static_cast<std::uint32_t>(x) * 0x85ebca6bU);
    h = Mix(h ^ static_cast<std::uint32_t>(y) * 0xc2b2ae35U);
    return h;
}

double Hash01(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
    // The 24 bits kept give at most 16777215 / 16777216, below 1.
    return (Hash(x, y, seed) >> 8) * (1.0 / 16777216.0);
}

double ValueNoise(double x, double y, std::uint32_t seed)
{
    // Unlike a cast, floor takes -0.25 to cell -1, fraction 0.75.
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const auto ix = static_cast<std::int32_t>(fx);
    const auto iy = static_cast<std::int32_t>(fy);
    const double tx = Smooth(x - fx);
    const double ty = Smooth(y - fy);
    const double a = Hash01(ix, iy, seed);
    const double b = Hash01(ix + 1, iy, seed);
    const double c = Hash01(ix, iy + 1, seed);
    const double d = Hash01(ix + 1, iy + 1, seed);
    const double top = a + (b - a) * tx;
    const double bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

double Fbm(double x, double y, std::uint32_t seed, int octaves)
{
    double sum = 0.0;
    double weight = 0.5;
    double total = 0.0;
    for (int i = 0; i < octaves; ++i) {
        sum += weight * ValueNoise(x, y, seed + 101U * static_cast<std::uint32_t>(i));
        total += weight;
        x *= 2.03;
        y *= 2.03;
        weight *= 0.5;
    }
    // Three octaves weigh 0.875 together; `octaves` must be at least 1.
    return sum / total;
}

double Dice::Next()
{
    return Hash01(counter_++, 0x5eed, seed_);
}

} // namespace artgen
