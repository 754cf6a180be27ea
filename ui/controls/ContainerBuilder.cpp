/*
 * Turns a control description (a type code, a main entry, linked entries, labels and values) into
 * a new control. Entries are cast to the kind each control takes: a settable Parameter or a
 * display ParameterUI. Arguments a control cannot do without are fetched through required, which
 * throws std::out_of_range when the description is too short. The control is held in a unique_ptr
 * until the end and only then released to the caller, who takes ownership; an unknown type builds
 * nothing and returns null.
 */
#include "ui/controls/ContainerBuilder.h"

#include "parameters/Parameter.h"
#include "parameters/ParameterUI.h"
#include "ui/controls/ADSRContainer.h"
#include "ui/controls/AnimatedDisplayContainers.h"
#include "ui/controls/CurveSequencerContainer.h"
#include "ui/controls/DoubleFilterContainer.h"
#include "ui/controls/DoubleSliderContainer.h"
#include "ui/controls/DropdownListContainer.h"
#include "ui/controls/DynamicsViewContainers.h"
#include "ui/controls/LEDContainer.h"
#include "ui/controls/MutableContainer.h"
#include "ui/controls/OnOffContainer.h"
#include "ui/controls/OnOffGroupContainer.h"
#include "ui/controls/PeakMeterContainer.h"
#include "ui/controls/PhaserViewContainer.h"
#include "ui/controls/RadioContainer.h"
#include "ui/controls/SampleViewContainer.h"
#include "ui/controls/SimpleButtonContainer.h"
#include "ui/controls/SimpleCurveContainer.h"
#include "ui/controls/SliderContainer.h"
#include "ui/controls/StepSequencerContainer.h"
#include "ui/controls/TableViewContainers.h"
#include "ui/controls/TimeStopXYControlContainer.h"
#include "ui/controls/WaveshaperViewContainer.h"
#include "ui/controls/XYControlContainer.h"
#include "ui/controls/XYMidiContainer.h"

#include <memory>
#include <stdexcept>

namespace
{
// dynamic_cast yields null for a null entry or for one of the other kind, so a mismatch reaches
// the control as a null pointer instead of failing here.
Parameter* asParameter (ParameterBase* entry) { return dynamic_cast<Parameter*> (entry); }
ParameterUI* asDisplay (ParameterBase* entry) { return dynamic_cast<ParameterUI*> (entry); }

std::vector<Parameter*> asParameters (const std::vector<ParameterBase*>& entries)
{
    // There is one slot per entry, nulls included, so positions in the result match positions in
    // the description.
    std::vector<Parameter*> result;
    for (auto* entry : entries)
        result.push_back (asParameter (entry));
    return result;
}

    // The controls over a group of entries take the main one first, then the linked ones.
std::vector<Parameter*> mainThenLinked (ParameterBase* main, const std::vector<ParameterBase*>& linked)
{
    auto group = asParameters (linked);
    // Example: main entry M with linked [A, B] gives [M, A, B].
    group.insert (group.begin(), asParameter (main));
    return group;
}

    // A required argument the description lacks: the standard out-of-range error.
template <typename T>
const T& required (const std::vector<T>& list, size_t k)
{
    // Example: a doubleSlider with no linked entries asks for k = 0 of a list of size 0 and throws
    // before any control is built.
    if (k >= list.size())
        throw std::out_of_range ("invalid vector subscript");
    return list[k];
}
}

// Which linked entries, labels and values a control takes depends on its type; the others are
// ignored.
UIContainer* ContainerBuilder::createContainer (ParameterBase* main, std::string name, int type,
                                                std::vector<ParameterBase*> linked, std::vector<std::string> labels,
                                                std::vector<float> values)
{
    // Held until it is handed over, so a control that fails part-way is freed.
    std::unique_ptr<UIContainer> control;

    // type is a plain int compared with the ControlType constants; a value that matches none falls
    // through to default.
    switch (type)
    {
        case ControlType::verticalSlider:
            control = std::make_unique<SliderContainer> (asParameter (main), name, labels);
            break;

        case ControlType::doubleSlider:
            control = std::make_unique<DoubleSliderContainer> (asParameter (main), asParameter (required (linked, 0)),
                                                               name, values);
            break;

        case ControlType::knob:
        {
            auto knob = std::make_unique<KnobContainer> (asParameter (main), name, labels);
            // The activity source is optional: no linked entry leaves it as the knob set it, and
            // an entry that is not a display becomes null.
            if (! linked.empty())
                knob->activitySource = asDisplay (linked[0]);
            control = std::move (knob);
            break;
        }

        case ControlType::waveformKnob:
        {
            auto knob = std::make_unique<WaveformKnobContainer> (asParameter (main), name);
            // This lookup runs after the knob is built, so a missing label throws while the knob
            // is still in its own unique_ptr, which frees it.
            knob->lookAndFeel.iconName = required (labels, 0);
            control = std::move (knob);
            break;
        }

        case ControlType::onOff: control = std::make_unique<OnOffContainer> (asParameter (main), name, labels); break;

        case ControlType::onOffGroup:
            control = std::make_unique<OnOffGroupContainer> (mainThenLinked (main, linked), name, labels);
            break;

        case ControlType::bitFlags:
            control = std::make_unique<BitFlagsGroupContainer> (asParameter (main), name, labels);
            break;

        case ControlType::pushButton:
            control = std::make_unique<SimpleButtonContainer> (asParameter (main), name);
            break;

        case ControlType::pad:
            control = std::make_unique<XYControlContainer<XYControlView>> (asParameter (main),
                                                                           asParameter (required (linked, 0)), name);
            break;

        case ControlType::timeStopPad:
        {
            // Both lookups run before construction, so a description with fewer than two linked
            // entries throws with nothing built.
            auto* y = asParameter (required (linked, 0));
            auto* stop = asParameter (required (linked, 1));
            control = std::make_unique<TimeStopXYControlContainer> (asParameter (main), y, stop, name);
            break;
        }

        case ControlType::springBackPad:
        {
            // Without a third entry the pad has no hold switch and keeps hold on.
            auto* y = asParameter (required (linked, 0));
            auto* hold = linked.size() >= 2 ? asParameter (linked[1]) : nullptr;
            control = std::make_unique<XYMidiContainer> (asParameter (main), y, hold, name);
            break;
        }

        case ControlType::filterPad:
            control = std::make_unique<FilterContainer> (asParameter (main), asParameter (required (linked, 0)), name);
            break;

        case ControlType::doubleFilter:
            // groupParameters receives the whole group, main entry first, and its result goes
            // straight to the constructor.
            control = std::make_unique<DoubleFilterContainer> (DoubleFilterContainer::groupParameters (
                                                                   mainThenLinked (main, linked)),
                                                               name);
            break;

        case ControlType::radio: control = std::make_unique<RadioContainer> (asParameter (main), name, labels); break;

        case ControlType::meter: control = std::make_unique<PeakMeterContainer> (asDisplay (main), name); break;

        case ControlType::lamp: control = std::make_unique<LEDContainer> (asDisplay (main), name); break;

        case ControlType::dropdown:
            control = std::make_unique<DropdownListContainer> (main, name, labels, values);
            break;

        case ControlType::oscilloscope:
            control = std::make_unique<MultiOscilloscopeContainer> (asDisplay (main), name);
            break;

        case ControlType::granulizer:
            control = std::make_unique<GranulizerViewContainer> (asDisplay (main), name);
            break;

        case ControlType::stepSequencer:
            control = std::make_unique<StepSequencerContainer> (asParameter (main), asParameters (linked), name);
            break;

        case ControlType::curveSequencer:
            control = std::make_unique<CurveSequencerContainer> (asParameter (main), asParameters (linked), name);
            break;

        case ControlType::waveshaper:
        {
            auto shaper = std::make_unique<WaveshaperViewContainer> (asParameter (main), name);
            // Either no linked entries or both: one alone names no drag axis.
            if (! linked.empty())
            {
                // The second entry is checked before either is stored, so a single linked entry
                // throws without leaving the window half set; the shaper is freed by its
                // unique_ptr.
                auto* second = asParameter (required (linked, 1));
                shaper->window->parameter0 = asParameter (linked[0]);
                shaper->window->parameter1 = second;
            }
            control = std::move (shaper);
            break;
        }

        case ControlType::phaser:
            control =
                std::make_unique<PhaserViewContainer> (asParameter (main), asParameter (required (linked, 0)), name);
            break;

        case ControlType::modeGroup:
        {
            const auto group = mainThenLinked (main, linked);
            // This call is made only for its check: the group must hold the main entry and at
            // least two linked ones, or it throws. The result is discarded.
            required (group, 2);
            control = std::make_unique<MutableContainer> (group, name);
            break;
        }

        case ControlType::envelope:
        {
            // There is no length check: the envelope takes any number of linked entries.
            control = std::make_unique<ADSRContainer> (asParameter (main), asParameters (linked), name);
            break;
        }

        case ControlType::firefly: control = std::make_unique<FireflyViewContainer> (asDisplay (main), name); break;

        case ControlType::wavetable:
            control =
                std::make_unique<WavetableViewContainer> (asParameter (main), asParameter (required (linked, 0)), name);
            break;

        case ControlType::tableWaveshaper:
        {
            auto* second = asParameter (required (linked, 0));
            auto* symmetry = asParameter (required (linked, 1));
            control = std::make_unique<TableWaveshaperViewContainer> (asParameter (main), second, symmetry, name);
            break;
        }

        case ControlType::simpleCurve:
        {
            // Entries past the mode parameter are not used.
            auto* display = linked.size() >= 1 ? asDisplay (linked[0]) : nullptr;
            // The first linked entry is cast to a display and the second to a parameter; each one
            // that is missing is passed as null.
            auto* mode = linked.size() >= 2 ? asParameter (linked[1]) : nullptr;
            control = std::make_unique<SimpleCurveContainer> (asParameter (main), name, display, mode);
            break;
        }

        case ControlType::multibandCompressor:
            control = std::make_unique<MultibandCompressorContainer> (asDisplay (main), asParameters (linked), name);
            break;

        case ControlType::compressor:
        case ControlType::doubleCompressor:
        {
            // Both compressor types need two linked entries, which are checked before either
            // control is built; type then picks the class.
            auto* first = asParameter (required (linked, 0));
            auto* second = asParameter (required (linked, 1));
            if (type == ControlType::compressor)
                control = std::make_unique<CompressorViewContainer> (asDisplay (main), first, second, name);
            else
                control = std::make_unique<DoubleCompressorViewContainer> (asDisplay (main), first, second, name);
            break;
        }

        case ControlType::sampleView:
        {
            // Only the last index the sample view needs is checked, so the linked list must hold
            // at least linkedCount entries. Any further entries are passed on with the rest.
            required (linked, SampleViewContainer::linkedCount - 1);
            control = std::make_unique<SampleViewContainer> (asDisplay (main), asParameters (linked), name);
            break;
        }

        // Nothing has been built at this point, so returning null leaks nothing.
        default: return nullptr;
    }

    // release hands the control to the caller, who owns it from here on.
    return control.release();
}
