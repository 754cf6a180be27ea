#pragma once

#include "ui/host/ChangeGesture.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

/*
    How the wavetable window and the table waveshaper window take the pointer: each is a pad over
    two parameters. A left press opens an undo transaction of its own and, like every left drag,
    writes the vertical parameter 0..100 from the height (100 at the top) and the horizontal one
    −100..100 from the width (−100 at the left). A null parameter is left alone, a pad of no size
    writes nothing, and the right button belongs to the owning control. The writes go into the
    pad's `gesture`, which the pad ends on release. Message thread only.
*/
namespace TablePositionPad
{
void press (const juce::Component& pad, const juce::MouseEvent&, juce::AudioProcessorValueTreeState* treeState,
            ChangeGesture& gesture, juce::RangedAudioParameter* vertical, juce::RangedAudioParameter* horizontal);

void drag (const juce::Component& pad, const juce::MouseEvent&, ChangeGesture& gesture,
           juce::RangedAudioParameter* vertical, juce::RangedAudioParameter* horizontal);
}
