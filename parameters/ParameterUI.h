#pragma once

#include "parameters/ParameterBase.h"

// A display-only entry (level meter, LFO scope, current sequencer step): the engine publishes
// outputSize floats for it; it is never a host parameter and never smoothed.
class ParameterUI : public ParameterBase
{
public:
    ParameterUI (int indexIn, std::string idIn, int outputSizeIn)
        : ParameterBase (indexIn, std::move (idIn), outputSizeIn)
    {}
};
