#include "engine/sources/SyncStep.h"

#include <array>

namespace SyncStep
{
namespace
{
constexpr std::array<float, frames * pointsPerFrame + 1> table {
#include "engine/sources/SyncStepTable.inc"
};
} // namespace

float at (float age) noexcept
{
    const float x = age * (float) pointsPerFrame;
    if (! (x > 0.0f))
        return 0.0f;
    if (! (x < (float) (frames * pointsPerFrame)))
        return 1.0f;
    const auto k = (std::size_t) x;
    const float t = x - (float) k;
    return table[k] + t * (table[k + 1] - table[k]);
}
} // namespace SyncStep
