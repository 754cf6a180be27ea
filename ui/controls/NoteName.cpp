#include "ui/controls/NoteName.h"

juce::String getNoteName (int note)
{
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

    // A plain `note % 12` is negative below 0, and an offset of a few octaves only moves the
    // point where it turns negative; this remainder is 0..11 for every int.
    const int pitchClass = ((note % 12) + 12) % 12;
    const int octave = note / 12 - 1;
    return juce::String (names[pitchClass]) + juce::String (octave);
}
