#include "Random.h"

#include <chrono>
#include <random>

namespace toolkit {
namespace {
std::mt19937& generator()
{
    static std::mt19937 engine;
    return engine;
}
} // namespace

void Randomize()
{
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    SetRandSeed(static_cast<std::uint32_t>(ticks));
}

void SetRandSeed(std::uint32_t seed)
{
    generator().seed(seed);
}

std::int32_t Random(std::int32_t n)
{
    return std::uniform_int_distribution<std::int32_t>(0, n - 1)(generator());
}

} // namespace toolkit
