#pragma once

#include <memory>

class LinearSmoother;

// The engine-side value holder of one parameter entry. A smoothed entry ramps through its own
// LinearSmoother; an Immediate entry has none and keeps its engine value (plain x scale) in
// `value`. Only the engine touches it, on the thread rules of the smoother.
struct SmoothedParameterValue
{
    SmoothedParameterValue();
    ~SmoothedParameterValue();
    SmoothedParameterValue (SmoothedParameterValue&&) noexcept;
    SmoothedParameterValue& operator= (SmoothedParameterValue&&) noexcept;

    std::unique_ptr<LinearSmoother> smoother; // none for an Immediate entry
    float value = 0.0f;                       // engine value of an entry without a smoother
    bool roundToInteger = false;              // every ramp of the smoother ends on a whole number
};

// With a smoother: one at 0 with its zeroed block buffer.
SmoothedParameterValue createSmoothedParameterValue (bool withSmoother, bool roundToInteger);
