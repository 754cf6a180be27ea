/*
 * Feeds a PeakMeterView from an engine display slot found at attach. Each tick compares the
 * published levels and the stereo flag with the last ones seen, so the view repaints only on a
 * change or while it pulses.
 */
#include "ui/controls/PeakMeterContainer.h"

#include "parameters/ParameterUI.h"

PeakMeterContainer::PeakMeterContainer (ParameterUI* entry, const std::string& nameIn) : ViewContainer (entry, nameIn)
{
    pollByTimer = true;
    showView (std::make_unique<PeakMeterView>());
}

void PeakMeterContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    if (parameter != nullptr)
        view->values = EngineOutputSlot::find (state, parameter->index);
}

void PeakMeterContainer::setAccentColour (juce::Colour c)
{
    accentColour = c;
    view->colour = c;
}

void PeakMeterContainer::refresh()
{
    auto& v = *view;
    // A mono view reads only channel 0 and a stereo view reads both; a change of the stereo flag
    // alone forces a repaint.
    const int channels = v.stereo ? 2 : 1;
    bool changed = v.stereo != v.lastStereo;
    v.lastStereo = v.stereo;

    if (v.values.exists())
    {
        for (int c = 0; c < channels; ++c)
        {
            const float published = v.values.read (c);
            if (published != v.lastValues[c])
            {
                v.lastValues[c] = published;
                changed = true;
            }
        }
    }

    if (changed || v.pulsing)
    {
        requestRepaint (v);
        ++v.pulseCounter;
    }
}
