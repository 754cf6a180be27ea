/*
 * On each tick, copies the published values into the LED's levels, either directly or as pulses
 * that then fade, and repaints only on a change.
 */
#include "ui/controls/LEDContainer.h"

#include "parameters/ParameterUI.h"

#include <algorithm>

LEDContainer::LEDContainer (ParameterUI* entry, const std::string& nameIn) : ViewContainer (entry, nameIn)
{
    pollByTimer = true;
    showView (std::make_unique<LEDView>());
}

void LEDContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    if (parameter != nullptr)
        view->source = EngineOutputSlot::find (state, parameter->index);
}

void LEDContainer::setAccentColour (juce::Colour c)
{
    accentColour = c;
    view->colour = c;
}

void LEDContainer::refresh()
{
    auto& v = *view;
    // Taking the smaller of the two counts keeps both the slot reads and the levels vector in
    // range.
    const int count = std::min (v.getCount(), (int) v.levels.size());
    bool changed = false;

    for (int i = 0; i < count; ++i)
    {
        float& level = v.levels[(size_t) i];
        float published = v.source.read (i);

        if (! v.decays)
        {
            if (level != published)
            {
                level = published;
                changed = true;
            }
            continue;
        }

        if (published > 0.0f)
            published = v.source.take (i);

        if (level <= 0.0f && published <= 0.0f)
            continue;

        if (published > 0.0f)
            level = published;
        else
            level = std::max (level - (1.2f - level * level * level * level) * 0.6f, 0.0f);
        changed = true;
    }

    if (changed)
        requestRepaint (v);
}
