/*
 * Maps a pointer position in a pad to writes of its two parameters, one helper shared by press and
 * drag so both map the same way.
 */
#include "ui/views/TablePositionPad.h"

#include "ui/host/PlainValues.h"

namespace TablePositionPad
{
namespace
{
void write (const juce::Component& pad, const juce::MouseEvent& e, ChangeGesture& gesture,
            juce::RangedAudioParameter* vertical, juce::RangedAudioParameter* horizontal)
{
    const auto w = (float) pad.getWidth(), h = (float) pad.getHeight();
    if (w <= 0.0f || h <= 0.0f)
        return;

    if (vertical != nullptr)
        gesture.write (*vertical, (1.0f - (float) e.y / h) * 100.0f);
    if (horizontal != nullptr)
        gesture.write (*horizontal, (float) e.x * 200.0f / w - 100.0f);
}
}

void press (const juce::Component& pad, const juce::MouseEvent& e, juce::AudioProcessorValueTreeState* treeState,
            ChangeGesture& gesture, juce::RangedAudioParameter* vertical, juce::RangedAudioParameter* horizontal)
{
    if (e.mods.isRightButtonDown())
        return;

    beginUndoTransaction (treeState);
    write (pad, e, gesture, vertical, horizontal);
}

void drag (const juce::Component& pad, const juce::MouseEvent& e, ChangeGesture& gesture,
           juce::RangedAudioParameter* vertical, juce::RangedAudioParameter* horizontal)
{
    if (! e.mods.isRightButtonDown())
        write (pad, e, gesture, vertical, horizontal);
}
}
