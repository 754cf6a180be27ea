/*
 * Defines the value holder's special members and the factory that makes one with or without a
 * smoother.
 */
#include "parameters/SmoothedParameterValue.h"

#include "foundation/LinearSmoother.h"

// These are defined here, where LinearSmoother is a complete type, because destroying a unique_ptr
// needs the full type.
SmoothedParameterValue::SmoothedParameterValue() = default;
SmoothedParameterValue::~SmoothedParameterValue() = default;
SmoothedParameterValue::SmoothedParameterValue (SmoothedParameterValue&&) noexcept = default;
SmoothedParameterValue& SmoothedParameterValue::operator= (SmoothedParameterValue&&) noexcept = default;

SmoothedParameterValue createSmoothedParameterValue (bool withSmoother, bool roundToInteger)
{
    SmoothedParameterValue record;
    record.roundToInteger = roundToInteger;
    // Without a smoother nothing is allocated and value stays 0.
    if (withSmoother)
        record.smoother = std::make_unique<LinearSmoother> (0.0f);
    return record;
}
