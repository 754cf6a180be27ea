#pragma once

#include "ui/keyboard/KeyboardKey.h"

#include <memory>
#include <vector>

/*
    The 128 keys of the on-screen keyboard, indexed by MIDI note number.

    Every key is as wide as one white key: the white keys share the width evenly, and each black
    key sits centred on the boundary of the two white keys beside it, 65 % as tall. The white keys
    are added first and the black keys after them, so a black key lies above the white keys it
    overlaps and takes the clicks there. It draws nothing itself.
*/
class KeyboardView : public juce::Component
{
public:
    explicit KeyboardView (KeyboardKeyDelegate* delegate);
    ~KeyboardView() override;

    /** The key of a note 0..127. */
    KeyboardKey& key (int note) { return *keys[(size_t) note]; }
    int size() const noexcept { return (int) keys.size(); }

    void resized() override;

    const float keyCount = 128.0f;
    float whiteKeyCount = 0.0f; // 75 for 128 keys

private:
    std::vector<std::unique_ptr<KeyboardKey>> keys;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardView)
};
