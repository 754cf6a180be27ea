/*
 * Creates the 128 keys, counts the white ones, and adds every white key before any black one so
 * the black keys sit above them. resized places each key by the number of white keys to its left.
 */
#include "ui/keyboard/KeyboardView.h"

KeyboardView::KeyboardView (KeyboardKeyDelegate* delegate)
{
    for (int i = 0; (float) i < keyCount; ++i)
    {
        keys.push_back (std::make_unique<KeyboardKey> (delegate, i));
        if (! keys.back()->isBlack)
            whiteKeyCount += 1.0f;
    }

    for (auto& k : keys)
        if (! k->isBlack)
            addAndMakeVisible (*k);
    for (auto& k : keys)
        if (k->isBlack)
            addAndMakeVisible (*k);
}

KeyboardView::~KeyboardView() = default;

void KeyboardView::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto n = whiteKeyCount;
    const int keyWidth = (int) ((1.0f / n) * w);

    float a = 0.0f; // white keys so far
    for (auto& k : keys)
    {
        if (k->isBlack)
        {
            // For note 1, a is 1, so with 75 white keys over 750 pixels the key starts at 5 and is
            // 10 wide, centred on the boundary at 10.
            k->setBounds ((int) ((a - 0.5f) / n * w), 0, keyWidth, (int) (h * 0.65f));
        }
        else
        {
            k->setBounds ((int) (a / n * w), 0, keyWidth, (int) h);
            a += 1.0f;
        }
    }
}
