/*
 * Draws and edits a row of bar-style sequencer steps, each bound to one host parameter through its
 * own listener binding. The container builds one StepSequencerStep per entry, lays out up to
 * visibleStepCount of them and, on each tick, repaints itself and calls every step's refresh. A
 * step's listener only raises an atomic flag, and refresh turns that flag, or a running flash,
 * into a repaint. A press opens an undo transaction in mouseDown, mouseDrag or mouseUp writes
 * through the step's gesture, and mouseUp closes it.
 */
#include "ui/controls/StepSequencerContainer.h"

#include "parameters/Parameter.h"
#include "ui/LayoutMetrics.h"

#include <algorithm>
#include <cmath>

// A null entry gives the step an empty name, and attach then leaves the binding unattached, so the
// bar reads 0.
StepSequencerStep::StepSequencerStep (Parameter* entry)
    : UIContainer (entry, entry != nullptr ? entry->id : std::string())
{
    hideTitle();
}

StepSequencerStep::~StepSequencerStep() { binding.detach(); }

void StepSequencerStep::attach (juce::AudioProcessorValueTreeState& state)
{
    if (parameter != nullptr)
        binding.attach (state, juce::String (parameter->id), *this);
}

void StepSequencerStep::parameterChanged (const juce::String&, float)
{
    valueChanged.store (true, std::memory_order_release);
}

float StepSequencerStep::barProportion() const
{
    auto* host = binding.hostParameter;
    if (host == nullptr)
        return 0.0f;
    const auto& range = host->getNormalisableRange();
    // Snapping first keeps a stepped parameter's bar on a legal value before it is mapped to 0..1.
    return range.convertTo0to1 (range.snapToLegalValue (readPlainValue (*host)));
}

void StepSequencerStep::refresh()
{
    // The exchange clears the flag as it reads it, so a listener call landing after this raises it
    // again for the next tick.
    bool changed = valueChanged.exchange (false, std::memory_order_acquire);

    if (isFlashing && ! (flashLength > 0.0f))
    {
        // A flash of no length has nothing to show (and would divide by zero).
        isFlashing = false;
        flashTick = 0;
        flashLevel = 0.0f;
        changed = true;
    }
    else if (isFlashing)
    {
        // Worked example with flashLength 10: the level is 0.8 at tick 0, 0.4 at tick 5 and 0 at
        // tick 10; at tick 11 the difference is negative and the flash ends.
        flashLevel = juce::jlimit (0.0f, 0.8f, (flashLength - (float) flashTick) * 0.8f / flashLength);
        if (flashLength - (float) flashTick < 0.0f)
        {
            flashLevel = 0.0f;
            isFlashing = false;
            flashTick = 0;
        }
        else
        {
            ++flashTick;
        }
        changed = true;
    }

    if (changed)
        requestRepaint (*this);
}

void StepSequencerStep::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const float v = barProportion();

    g.setColour (barColour.withAlpha ((juce::uint8) 0x66));
    g.fillRect (juce::Rectangle<float> (0.0f, (1.0f - v) * h, w, v * h));
    g.setColour (barColour);
    g.drawRect (0.0f, 0.0f, w, h, scaledThinLineWidth (*this));
    // The overlay's alpha follows flashLevel, so 0.8 gives 204 and a finished flash lays nothing
    // visible over the step.
    g.setColour (juce::Colour (0xffffffff)
                     .withAlpha ((juce::uint8) juce::roundToInt (juce::jlimit (0.0f, 1.0f, flashLevel) * 255.0f)));
    g.fillRect (0.0f, 0.0f, w, h);
}

void StepSequencerStep::writeProportion (float proportion)
{
    if (auto* host = binding.hostParameter)
        gesture.write (*host, host->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, proportion)));
}

void StepSequencerStep::mouseDown (const juce::MouseEvent& e)
{
    UIContainer::mouseDown (e);
    if (e.mods.isRightButtonDown() || binding.hostParameter == nullptr)
        return;

    binding.beginTransaction();
    isDragged = false;
    // A step counts as on when its value is above the range's start; mouseUp uses this to choose
    // the click's toggle.
    wasOn = readPlainValue (*binding.hostParameter) > binding.hostParameter->getNormalisableRange().start;
}

void StepSequencerStep::mouseDrag (const juce::MouseEvent& e)
{
    const auto h = (float) getHeight();
    if (e.mods.isRightButtonDown() || h <= 0.0f)
        return;

    // The distance is rounded to whole pixels. At a height of 200, a 1 px move gives exactly 0.005
    // and is still a click, while 2 px makes it a drag.
    if (std::abs (std::round (e.position.y - e.mouseDownPosition.y)) / h > 0.005f)
    {
        isDragged = true;
        // The top edge maps to 1 and the bottom to 0; writeProportion clamps positions dragged
        // past either edge.
        writeProportion (1.0f - e.position.y / h);
    }
}

void StepSequencerStep::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;
    if (! isDragged)
        writeProportion (wasOn ? 0.0f : 1.0f);
    // Ends the press's gesture, dragged or not; a right-button release returns before this.
    gesture.end();
}

//==================================================================================================
StepSequencerContainer::StepSequencerContainer (Parameter* main, const std::vector<Parameter*>& linked,
                                                const std::string& nameIn)
    : UIContainer (main, nameIn)
{
    pollByTimer = true;
    // The row takes no clicks itself but lets its children take theirs.
    setInterceptsMouseClicks (false, true);

    std::vector<Parameter*> parameters (linked);
    parameters.insert (parameters.begin(), main);
    for (auto* p : parameters)
    {
        auto step = std::make_unique<StepSequencerStep> (p);
        addAndMakeVisible (*step);
        steps.push_back (std::move (step));
    }
}

StepSequencerContainer::~StepSequencerContainer() { steps.clear(); }

void StepSequencerContainer::resized()
{
    UIContainer::resized();
    for (auto& step : steps)
        step->setVisible (false);

    const int count = std::min (visibleStepCount, (int) steps.size());
    if (count < 1)
        return;

    const auto area = getContentArea();
    // For example, a 400 px content area with 16 steps gives 25 px each; fractional widths are
    // truncated, so the last step may end short of the edge.
    const float stepWidth = area.getWidth() / (float) count;
    for (int i = 0; i < count; ++i)
    {
        auto& step = *steps[(size_t) i];
        step.setBounds ((int) ((float) i * stepWidth + area.getX()), (int) area.getY(), (int) stepWidth,
                        (int) area.getHeight());
        step.setVisible (true);
    }
}

void StepSequencerContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    for (auto& step : steps)
    {
        step->attach (state);
        // The delegate is copied at attach, so one set on the row afterwards does not reach its
        // steps through this loop.
        step->delegate = delegate;
    }
}

void StepSequencerContainer::refresh()
{
    requestRepaint (*this);
    for (auto& step : steps)
        step->refresh();
}
