// The processor's own user actions: randomise, undo and redo, each under the state lock and each
// reaching the host as one gesture (UserAction), and the undo history's steps.

#include "processor/PluginProcessor.h"
#include "processor/PluginProcessorShared.h"

#include "parameters/Parameter.h"

using namespace PluginProcessorShared;

PluginProcessor::UserAction::UserAction (PluginProcessor& p) : processor (p)
{
    const auto self = juce::Thread::getCurrentThreadId();
    outermost = processor.userActionThread.load (std::memory_order_relaxed) != self;
    if (outermost)
        processor.userActionThread.store (self, std::memory_order_relaxed);
}

PluginProcessor::UserAction::~UserAction()
{
    if (! outermost)
        return;

    processor.userActionThread.store (nullptr, std::memory_order_relaxed);
    processor.userActionGesture.end();
}

void PluginProcessor::randomiseParameters()
{
    const juce::ScopedLock sl (stateLock);
    const UserAction action (*this);
    undoManager.beginNewTransaction();

    for (const auto& [p, value] : kernel->randomiseParameters())
    {
        auto* hostParameter = parameters.getParameter (toJuce (p->id));
        if (hostParameter == nullptr)
            continue;

        const float current = hostParameter->convertFrom0to1 (hostParameter->getValue());
        if (! juce::approximatelyEqual (current, value))
            hostParameter->setValueNotifyingHost (hostParameter->convertTo0to1 (hostParameter->getNormalisableRange().snapToLegalValue (value)));
    }

    // The tree state writes parameter values into its tree (and so into the undo history) on
    // its own timer; writing them now keeps this randomisation inside its own transaction even
    // when the next one follows before that timer fires.
    parameters.copyState();

    // Only now that every new value is posted, as for a restored state: a call in between
    // would otherwise clear the sound, snap the values posted so far and glide into the rest.
    kernel->resetRequested = true;
}

bool PluginProcessor::undo()
{
    const juce::ScopedLock sl (stateLock);
    const UserAction action (*this);
    return undoManager.undo();
}

bool PluginProcessor::redo()
{
    const juce::ScopedLock sl (stateLock);
    const UserAction action (*this);
    return undoManager.redo();
}

void PluginProcessor::beginUndoTransaction()
{
    const juce::ScopedLock sl (stateLock);
    undoManager.beginNewTransaction();
}

bool PluginProcessor::canUndo() const
{
    const juce::ScopedLock sl (stateLock);
    return undoManager.canUndo();
}

bool PluginProcessor::canRedo() const
{
    const juce::ScopedLock sl (stateLock);
    return undoManager.canRedo();
}
