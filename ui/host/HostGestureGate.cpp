/*
 * Counts, for each parameter index, the actions holding a gesture, and calls the host only when
 * the count moves between none and some. While a restore runs, tell() marks heldBack instead, and
 * catchUp() later replays each entry's current state.
 */
#include "ui/host/HostGestureGate.h"

HostGestureGate* HostGestureGate::of (const juce::AudioProcessorParameter& parameter)
{
    if (const auto* route = dynamic_cast<const Route*> (&parameter))
        return &route->gestureGate();
    return nullptr;
}

HostGestureGate::Held& HostGestureGate::heldFor (juce::AudioProcessorParameter& parameter)
{
    // A negative index is clamped to 0. Entries that the resize adds keep a null parameter, which
    // tell() skips.
    const auto index = (size_t) juce::jmax (0, parameter.getParameterIndex());
    if (index >= held.size())
        held.resize (index + 1);
    auto& entry = held[index];
    entry.parameter = &parameter;
    return entry;
}

void HostGestureGate::begin (juce::AudioProcessorParameter& parameter)
{
    // Anything held back reaches the host before this begin.
    catchUp();
    auto& entry = heldFor (parameter);
    ++entry.actions;
    tell (entry);
}

void HostGestureGate::end (juce::AudioProcessorParameter& parameter)
{
    catchUp();
    auto& entry = heldFor (parameter);
    // An end with no matching begin leaves the count at zero.
    if (entry.actions > 0)
        --entry.actions;
    tell (entry);
}

void HostGestureGate::catchUp()
{
    if (! heldBack || restoreRunning())
        return;

    heldBack = false;
    // Only entries whose told flag differs from their count call the host, so a gesture begun and
    // ended within one restore is skipped.
    for (size_t i = 0; i < held.size(); ++i)
        tell (held[i]);
}

void HostGestureGate::tell (Held& entry)
{
    const bool shouldBeOpen = entry.actions > 0;
    if (entry.parameter == nullptr || entry.told == shouldBeOpen)
        return;

    if (restoreRunning())
    {
        heldBack = true;
        return;
    }

    // Marked before the call: a host's callback that reaches back in finds it told.
    entry.told = shouldBeOpen;
    if (shouldBeOpen)
        entry.parameter->beginChangeGesture();
    else
        entry.parameter->endChangeGesture();
}
