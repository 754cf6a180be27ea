#pragma once

#include "ui/ControlTestSupport.h"

#include <memory>

/*  A small engine for the pad tests: linear float entries (the host does not quantise them),
    where cutoff and resonance publish their engine values in slots of one float, as the filter
    pad's modulated curve needs, and the plain pad's two 0..10 entries have none. */
namespace PadTest
{
class PadList : public ParameterList
{
public:
    enum
    {
        cutoff,
        resonance,
        padX,
        padY,
        count
    };

    PadList() : ParameterList (count)
    {
        registerParameter (
            std::make_unique<Parameter> ((int) cutoff, "Filter1Cutoff",
                                         ParameterRange (20.0f, 20000.0f, ParameterType::Plain, {}, 1.0f), 1000.0f, 1));
        registerParameter (std::make_unique<Parameter> ((int) resonance, "Filter1Resonance",
                                                        ParameterRange (-24.0f, 24.0f, ParameterType::Plain, {}, 1.0f),
                                                        0.0f, 1));
        registerParameter (std::make_unique<Parameter> ((int) padX, "PadX",
                                                        ParameterRange (0.0f, 10.0f, ParameterType::Plain, {}, 1.0f),
                                                        0.0f, 0));
        registerParameter (std::make_unique<Parameter> ((int) padY, "PadY",
                                                        ParameterRange (0.0f, 10.0f, ParameterType::Plain, {}, 1.0f),
                                                        0.0f, 0));
    }
};

class PadProcessor : public ControlTest::ListProcessor<PadList>
{
public:
    PadProcessor() : ListProcessor ("pad-fixture") {}

    Parameter* entry (int index) { return dynamic_cast<Parameter*> (&getKernel().getParameterList().getEntry (index)); }
};
}
