#pragma once

#include "ui/controls/ControlType.h"

#include <string>
#include <vector>

class ParameterBase;
class UIContainer;

/*
    Makes a control from a type code: the editor describes each parameter it shows by a code,
    a name, linked entries, labels and values, and hands them here once per description. The
    builder keeps nothing, so one builder serves any number of calls.

    Codes (ControlType): verticalSlider, doubleSlider (lower main, upper linked[0], values the
    three band colours), knob (linked[0], a display entry, lights its activity dot), waveformKnob
    (labels[0] names its icon), onOff, onOffGroup (main and every linked entry), bitFlags (one
    switch per bit of main), pushButton, pad (x main, y linked[0]), timeStopPad (x main, y
    linked[0], stop linked[1]), springBackPad (x main, y linked[0], hold switch linked[1] when
    given), filterPad (cutoff main, resonance linked[0]), doubleFilter (main and linked sorted into
    the two sections by type), radio, meter, lamp, dropdown, oscilloscope, granulizer,
    stepSequencer (one step per entry, main first), curveSequencer (step 1 main, the other value
    parameters and any shape parameters linked), waveshaper (none or two linked drag parameters),
    phaser (linked[0] the second frequency), modeGroup (main and at least two linked), envelope,
    firefly, wavetable (linked[0]), tableWaveshaper (linked[0], linked[1]), simpleCurve (display
    entry linked[0], mode linked[1], any further entries unused), compressor and doubleCompressor
    (display entry main, two linked thresholds), multibandCompressor (display entry main, the
    bands' parameters linked), sampleView (display entry main, eight linked parameters). Any code
    outside 0..32 (ControlType::count) gives null.

    A code that needs an argument the call lacks (a waveform knob without a label, a pad or double
    slider without its second entry, a mode group with fewer than three, a waveshaper with one
    linked entry, a sample view with fewer than eight) raises
    std::out_of_range, a curve sequencer with fewer than 16 value parameters
    std::invalid_argument, and returns nothing; a control that fails part-way is freed before the
    exception passes on. The caller owns what is returned; it is not yet attached.
*/
class ContainerBuilder
{
public:
    ContainerBuilder() = default;
    virtual ~ContainerBuilder() = default;

    virtual UIContainer* createContainer (ParameterBase* main, std::string name, int type,
                                          std::vector<ParameterBase*> linked, std::vector<std::string> labels,
                                          std::vector<float> values);

    ContainerBuilder (const ContainerBuilder&) = delete;
    ContainerBuilder& operator= (const ContainerBuilder&) = delete;
};
