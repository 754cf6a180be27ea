#include "ui/host/ChangeGesture.h"

#include "ui/host/HostGestureGate.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace
{
    // The 0..1 proportion a write of the plain value v sets, or nothing when v is not a number
    // or the parameter holds that value already.
std::optional<float> proportionToWrite (const juce::RangedAudioParameter& hostParameter, float v)
{
    if (! std::isfinite (v))
        return std::nullopt;

    const float target = hostParameter.convertTo0to1 (hostParameter.getNormalisableRange().snapToLegalValue (v));
    if (std::abs (target - hostParameter.getValue()) <= 1.0e-6f)
        return std::nullopt;
    return target;
}
}

void ChangeGesture::begin (juce::RangedAudioParameter& hostParameter)
{
    if (std::find (begun.begin(), begun.end(), &hostParameter) != begun.end())
        return;

    begun.push_back (&hostParameter);
    if (auto* gestures = HostGestureGate::of (hostParameter))
        gestures->begin (hostParameter);
    else
        hostParameter.beginChangeGesture();
}

void ChangeGesture::beforeChange (juce::RangedAudioParameter& hostParameter)
{
    begin (hostParameter);
    if (auto* gestures = HostGestureGate::of (hostParameter))
        gestures->catchUp();
}

void ChangeGesture::write (juce::RangedAudioParameter& hostParameter, float plainValue)
{
    if (const auto target = proportionToWrite (hostParameter, plainValue))
    {
        beforeChange (hostParameter);
        hostParameter.setValueNotifyingHost (*target);
    }
}

void ChangeGesture::writeProportion (juce::RangedAudioParameter& hostParameter, float proportion)
{
    if (hostParameter.getValue() == proportion)
        return;

    beforeChange (hostParameter);
    hostParameter.setValueNotifyingHost (proportion);
}

void ChangeGesture::end()
{
    // Taken out first, so an end() reached again from a host's callback ends nothing twice.
    const auto ending = std::exchange (begun, {});
    for (auto* hostParameter : ending)
    {
        if (auto* gestures = HostGestureGate::of (*hostParameter))
            gestures->end (*hostParameter);
        else
            hostParameter->endChangeGesture();
    }
}
