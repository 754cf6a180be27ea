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
    writeTree();
    undoManager.beginNewTransaction();

    for (const auto& [p, value] : kernel->randomiseParameters())
    {
        auto* hostParameter = parameters.getParameter (toJuce (p->id));
        if (hostParameter == nullptr)
            continue;

        const float current = hostParameter->convertFrom0to1 (hostParameter->getValue());
        if (! juce::approximatelyEqual (current, value))
            hostParameter->setValueNotifyingHost (
                hostParameter->convertTo0to1 (hostParameter->getNormalisableRange().snapToLegalValue (value)));
    }

    // Written now, so this randomisation is its own step whatever comes next.
    writeTree();

    // Only now that every new value is posted, as for a restored state: a call in between
    // would otherwise clear the sound, snap the values posted so far and glide into the rest.
    kernel->resetRequested = true;
}

bool PluginProcessor::undo()
{
    const juce::ScopedLock sl (stateLock);
    const UserAction action (*this);
    // A change not yet in the history is the step to take back, not the one before it.
    writeTree();
    return undoManager.undo();
}

bool PluginProcessor::redo()
{
    const juce::ScopedLock sl (stateLock);
    const UserAction action (*this);
    // A change since the last undo clears what there was to redo, as it would have had the
    // history heard of it at once.
    writeTree();
    return undoManager.redo();
}

void PluginProcessor::beginUndoTransaction()
{
    const juce::ScopedLock sl (stateLock);
    // What changed before this edit belongs to the step before it.
    writeTree();
    undoManager.beginNewTransaction();
}

void PluginProcessor::writeTree()
{
    // The tree state writes every value whose plain value moved since it last wrote (into the
    // history's open step); the copy it hands back is not needed.
    parameters.copyState();
}

void PluginProcessor::bringTreeUpToDate()
{
    // A change from the audio thread raises the flag just before the tree state marks the value
    // for writing, so a pass that takes the flag between the two would miss it: the pass after
    // one that took it writes once more.
    if (treeBehind.exchange (false, std::memory_order_acq_rel))
        treeWriteAgain = true;
    else if (treeWriteAgain)
        treeWriteAgain = false;
    else
        return;

    const juce::ScopedLock sl (stateLock);
    writeTree();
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
