/*
 * Gives the controls three shared helpers: reading a plain value, opening an undo step, and making
 * a write that is one whole gesture.
 */
#include "ui/host/PlainValues.h"

#include "ui/host/ChangeGesture.h"
#include "ui/host/ControlHost.h"

float readPlainValue (const juce::RangedAudioParameter& hostParameter)
{
    return hostParameter.convertFrom0to1 (hostParameter.getValue());
}

void beginUndoTransaction (juce::AudioProcessorValueTreeState* treeState)
{
    if (treeState == nullptr)
        return;

    if (auto* host = ControlHost::of (treeState->processor))
        host->beginUndoTransaction();
    else if (treeState->undoManager != nullptr)
        treeState->undoManager->beginNewTransaction();
}

void writePlainValue (juce::RangedAudioParameter& hostParameter, float v)
{
    // The gesture ends when it goes out of scope here; if write changes nothing, no begin is sent.
    ChangeGesture gesture;
    gesture.write (hostParameter, v);
}
