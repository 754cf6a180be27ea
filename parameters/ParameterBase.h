#pragma once

#include <string>

// What every entry of the parameter table has: its fixed index, its ID (also the host
// parameter ID and the preset-file key) and how many floats the engine publishes for it.
class ParameterBase
{
public:
    ParameterBase (int indexIn, std::string idIn, int outputSizeIn)
        : index (indexIn), id (std::move (idIn)), outputSize (outputSizeIn)
    {}
    virtual ~ParameterBase() = default;

    ParameterBase (const ParameterBase&) = delete;
    ParameterBase& operator= (const ParameterBase&) = delete;

    const int index;
    const std::string id;
    const int outputSize; // 0 = nothing published
};
