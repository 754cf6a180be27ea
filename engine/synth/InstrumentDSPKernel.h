#pragma once

#include "engine/midi/MidiKernel.h"

// The level every instrument engine derives from; it adds nothing of its own.
class InstrumentDSPKernel : public MidiKernel
{
public:
    InstrumentDSPKernel() = default;
    ~InstrumentDSPKernel() override = default;
};
