/*
 * Binds a sample view to up to eight parameters by position and carries their changes from any
 * thread to the view. The constructor caches each linked entry's ID; attach registers as listener
 * for those the tree has, copies their current values into the view and keeps the three cursor
 * hosts. parameterChanged converts a value and posts it to that position's pending record; refresh
 * applies what was posted, then repaints the waveforms that apply marked. Cursor moves from the
 * view go the other way, written straight to their hosts.
 */
#include "ui/controls/SampleViewContainer.h"

#include "foundation/PitchAndLevel.h"
#include "parameters/Parameter.h"
#include "parameters/ParameterUI.h"

#include <cmath>

namespace
{
juce::File chooserStartingPlace()
{
    const auto desktop = juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
    // Falls back to a default File when there is no desktop directory.
    return desktop.isDirectory() ? desktop : juce::File();
}
}

SampleViewContainer::SampleViewContainer (ParameterUI* display, const std::vector<Parameter*>& linkedIn,
                                          const std::string& nameIn)
    : ViewContainer (display, nameIn)
{
    // The view must exist before the chooser, which takes its file patterns from it.
    showView (std::make_unique<SampleView> (this));
    chooser = std::make_unique<juce::FileChooser> ("Open audio file...", chooserStartingPlace(),
                                                   view->getAudioFileWildcard());
    pollByTimer = true;

    // Bounded by both sizes: entries past the eighth are ignored and positions not given stay
    // null.
    for (size_t i = 0; i < linked.size() && i < linkedIn.size(); ++i)
    {
        linked[i] = linkedIn[i];
        if (linked[i] != nullptr)
        {
            linkedIds[i] = juce::String (linked[i]->id);
            pending[i].parameterIndex = linked[i]->index;
        }
    }
}

SampleViewContainer::~SampleViewContainer()
{
    // Removal takes the framework's listener lock, so no audio-thread call is still inside the
    // records once it returns.
    if (tree != nullptr)
        for (size_t i = 0; i < linked.size(); ++i)
            if (listening[i])
                tree->removeParameterListener (linkedIds[i], this);

    chooser.reset();
    // The view has this control as its delegate: it goes while the control is whole.
    view.reset();
}

//==================================================================================================
float SampleViewContainer::pendingValueFor (int position, float v)
{
    // Percent becomes a fraction (50 → 0.5) and switch or mode values are rounded (0.6 → 1), so
    // apply can test and cast them directly.
    switch (position)
    {
        case 1: return Level::gainOfDecibels (v);
        case 2:
        case 3:
        case 4:
        case 7: return v / 100.0f;
        default: return std::round (v);
    }
}

void SampleViewContainer::apply (int position, float value)
{
    switch (position)
    {
        case 0: view->setReverse (value != 0.0f); break;
        case 1:
            for (auto& waveform : view->window->waveforms)
            {
                waveform->gain = value;
                // Waveforms are only marked here; refresh repaints them after all pending values
                // are applied.
                waveform->needsRepaint = waveform->needsNewOutline = true;
            }
            break;
        case 2: view->setFirstCursor (value); break;
        case 3: view->setSecondCursor (value); break;
        case 4: view->setThirdCursor (value); break;
        case 5:
            mode = (int) value;
            updateRegion();
            break;
        case 6:
            regionSwitch = (int) value;
            updateRegion();
            break;
        case 7:
            fade = value;
            updateRegion();
            break;
        default: break;
    }
}

void SampleViewContainer::updateRegion()
{
    // Mode 1 with the switch on shows the region without fade, mode 0 also fades it, and mode 2 or
    // the switch off hides it along with the third cursor.
    const bool visible = regionSwitch != 0 && mode != 2;
    auto& controls = *view->window->controls;
    controls.regionVisible = visible;
    controls.cursors[2]->setVisible (visible);
    controls.fade = mode == 0 ? fade : 0.0f;
    requestRepaint (controls);
}

//==================================================================================================
void SampleViewContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    // Only the first attach acts, so listeners are never added twice.
    if (tree != nullptr)
        return;
    tree = &state;

    std::array<juce::RangedAudioParameter*, linkedCount> hosts {};
    for (size_t i = 0; i < linked.size(); ++i)
    {
        if (linked[i] == nullptr)
            continue;
        hosts[i] = state.getParameter (linkedIds[i]);
        if (hosts[i] != nullptr)
        {
            state.addParameterListener (linkedIds[i], this);
            listening[i] = true;
        }
    }

    for (size_t k = 0; k < cursorParameters.size(); ++k)
        cursorParameters[k] = hosts[k + 2];

    // Start in step with the host; an entry the tree lacks keeps the view's own start. Mode,
    // region switch and fade are taken together and the region laid out once.
    const auto current = [&] (size_t i) { return pendingValueFor ((int) i, readPlainValue (*hosts[i])); };
    for (size_t i = 0; i < 5; ++i)
        if (hosts[i] != nullptr)
            apply ((int) i, current (i));
    if (hosts[5] != nullptr)
        mode = (int) current (5);
    if (hosts[6] != nullptr)
        regionSwitch = (int) current (6);
    if (hosts[7] != nullptr)
        fade = current (7);
    // One layout for all three region values, where apply would lay it out once per value.
    updateRegion();
}

void SampleViewContainer::parameterChanged (const juce::String& parameterId, float value)
{
    for (size_t i = 0; i < linked.size(); ++i)
    {
        // Compares with the cached IDs in linked order; the first match posts and an ID matching
        // none is ignored.
        if (linked[i] != nullptr && parameterId == linkedIds[i])
        {
            pending[i].post (pendingValueFor ((int) i, value));
            return;
        }
    }
}

void SampleViewContainer::refresh()
{
    for (size_t i = 0; i < pending.size(); ++i)
    {
        float value;
        // Only the last value posted since the previous tick arrives, and positions are applied in
        // order 0 to 7.
        if (pending[i].take (value))
            apply ((int) i, value);
    }

    for (auto& waveform : view->window->waveforms)
    {
        if (waveform->needsRepaint)
        {
            requestRepaint (*waveform);
            waveform->needsRepaint = false;
        }
    }
}

//==================================================================================================
void SampleViewContainer::writeCursor (int cursor, float position)
{
    if (auto* host = cursorParameters[(size_t) cursor])
        writePlainValue (*host, position * 100.0f);
}

void SampleViewContainer::firstCursorMoved (float position) { writeCursor (0, position); }
void SampleViewContainer::secondCursorMoved (float position) { writeCursor (1, position); }
void SampleViewContainer::thirdCursorMoved (float position) { writeCursor (2, position); }
