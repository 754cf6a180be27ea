#pragma once

#include <string>

class Parameter;

/** The plain range and ID through which a view maps a 0..1 position onto one host parameter and
    recognises that parameter's changes. The owning control copies it from a table entry. */
struct ParameterAxis
{
    float min = 0.0f;
    float max = 1.0f;
    std::string parameterId;

    static ParameterAxis from (const Parameter&);

    /** (value − min) / (max − min), unclamped; 0 on an axis of zero width. */
    float proportionOf (float value) const noexcept;

    /** min + p × (max − min). */
    float valueAt (float p) const noexcept { return min + p * (max - min); }
};
