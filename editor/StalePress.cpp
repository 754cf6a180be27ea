#include "editor/StalePress.h"

namespace StalePress
{
void release (juce::Component& editor)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumMouseSources(); ++i)
    {
        auto* source = desktop.getMouseSource (i);
        if (source == nullptr || ! source->isMouse() || ! source->isDragging()
            || source->getComponentUnderMouse() != nullptr)
            continue;

            // Asked of the system only here, where a press looks stale: a button still held
            // (the host reopened the editor under a hand that never let go) keeps its drag.
        if (juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown())
            return;

        auto* peer = editor.getPeer();
        if (peer == nullptr)
            return;

        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons();
        const auto outside = juce::Point<float> (-1.0f, -1.0f);
        peer->handleMouseEvent (source->getType(), outside, juce::ModifierKeys::currentModifiers,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    }
}
}
