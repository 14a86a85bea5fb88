/*
 * Keeps one shared generator behind all draws, so seeding or replacing it affects each later
 * Random() call.
 */
#include "Random.h"

#include <chrono>
#include <utility>

namespace toolkit {
namespace {
RandomGenerator& generator()
{
    static RandomGenerator engine;
    return engine;
}
} // namespace

void Randomize()
{
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    generator().seed(static_cast<std::uint32_t>(ticks));
}

std::int32_t Random(std::int32_t n)
{
    // Both bounds are inclusive: n = 6 gives 0 to 5.
    return std::uniform_int_distribution<std::int32_t>(0, n - 1)(generator());
}

RandomGenerator SetRandomGenerator(RandomGenerator replacement)
{
    return std::exchange(generator(), std::move(replacement));
}

} // namespace toolkit
