#pragma once

#include <juce_core/juce_core.h>

/** The name of a MIDI note number: the pitch class ("C", "C#" .. "B") followed directly by the
    octave, with note 60 in octave 4 ("C4", "A4" for 69, "C-1" for 0). Any int is named: the pitch
    class is the non-negative remainder, and the octave is the note divided by 12 truncated toward
    zero, less one, as the readouts have always written it ("B-1" for -1). */
juce::String getNoteName (int note);
