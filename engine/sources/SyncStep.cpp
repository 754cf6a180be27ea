/*
 * Defines the tabulated sync step shared by every synced oscillator.
 */
#include "engine/sources/SyncStep.h"

namespace SyncStep
{
// The extra last point lets `at` interpolate from the final segment.
const std::array<float, frames * pointsPerFrame + 1> table {
#include "engine/sources/SyncStepTable.inc"
};
} // namespace SyncStep
