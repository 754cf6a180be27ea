#pragma once

#include "parameters/Parameter.h"
#include "ui/controls/EngineOutputSlot.h"
#include "ui/controls/UIContainer.h"

#include <juce_audio_processors/juce_audio_processors.h>

/*  Small steps the display controls share: finding an entry's host parameter and offering two
    parameters to the editor's value editor from a right click. Message thread. */
namespace DisplayControl
{
    /** The host parameter of the entry's ID; null without an entry or when the tree lacks it. */
inline juce::RangedAudioParameter* hostParameterOf (juce::AudioProcessorValueTreeState& state, const Parameter* entry)
{
    return entry != nullptr ? state.getParameter (juce::String (entry->id)) : nullptr;
}

    /** The engine slot of the entry's index; absent without an entry. */
inline EngineOutputSlot slotOf (juce::AudioProcessorValueTreeState& state, const ParameterBase* entry)
{
    return entry != nullptr ? EngineOutputSlot::find (state, entry->index) : EngineOutputSlot {};
}

    /** A right click with a delegate offers the two entries, each named after its ID. */
inline void offerTwoParameters (const juce::MouseEvent& e, UIContainerDelegate* delegate, Parameter* first,
                                Parameter* second)
{
    if (! e.mods.isRightButtonDown() || delegate == nullptr)
        return;

    std::vector<ControlEditorItem> items;
    for (auto* entry : { first, second })
        items.push_back (UIContainer::makeEditorItem (entry, entry != nullptr ? juce::String (makeDisplayName (entry->id))
                                                                              : juce::String()));
    delegate->showControlEditor (std::move (items));
}
}
