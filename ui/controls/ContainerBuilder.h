#pragma once

#include <string>
#include <vector>

class ParameterBase;
class UIContainer;

/*
    Makes a control from a type code: the editor describes each parameter it shows by a code,
    a name, linked entries, labels and values, and hands them here once per description. The
    builder keeps nothing, so one builder serves any number of calls.

    Codes: 0 vertical slider, 1 double slider (lower main, upper linked[0], values the three band
    colours), 2 knob (linked[0], a display entry, lights its activity dot), 3 waveform knob
    (labels[0] names its icon), 4 switch, 5 group of switches (main and every linked entry), 6 bit
    flags (one switch per bit of main), 7 push button, 8 two-parameter pad (x main, y linked[0]), 9
    time-stop pad (x main, y linked[0], stop linked[1]), 10 spring-back pad (x main, y linked[0],
    hold switch linked[1] when given), 11 filter pad (cutoff main, resonance linked[0]), 12 double
    filter (main and linked sorted into the two sections by type), 13 radio buttons, 14 meter, 15
    lamp, 16 dropdown, 17 oscilloscope, 18 granulizer, 19 step sequencer (one step per entry, main
    first), 20 curve sequencer (step 1 main, the other value parameters and any shape parameters
    linked), 21 waveshaper curve (none or two linked drag parameters), 22 phaser (linked[0] the
    second frequency), 23 mode group (main and at least two linked), 24 envelope, 25 firefly, 26
    wavetable (linked[0]), 27 table waveshaper (linked[0], linked[1]), 28 simple curve (display entry
    linked[0], mode linked[1], any further entries unused), 29 compressor and 31 double compressor
    (display entry main, two linked thresholds), 30 multiband compressor (display entry main, the
    bands' parameters linked), 32 sample view (display entry main, eight linked parameters). Any
    code outside 0..32 gives null.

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
