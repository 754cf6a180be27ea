#include <gtest/gtest.h>

#include "processor/ProcessorTestSupport.h"

#include <thread>

// The undo history as the editor's buttons reach it, with no message loop running in between:
// the tree state keeps no timer, so an edit must be in the history the moment the next step
// begins or an undo asks for it, however soon that comes.

namespace
{
struct Edit
{
    const char* id;
    float plain;
};

float plainOf (TestProcessor& p, const char* id)
{
    auto* parameter = p.parameters.getParameter (id);
    return parameter->convertFrom0to1 (parameter->getValue());
}

void set (TestProcessor& p, const Edit& e)
{
    auto* parameter = p.parameters.getParameter (e.id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (e.plain));
}
}

TEST (ProcessorUndoHistory, EachEditIsItsOwnStepEvenWhenUndoComesAtOnce)
{
    // A knob (continuous), a switch, a stepped choice and a knob again: each edit begins a step
    // as a control does, and nothing runs between the edits and the undos.
    const Edit edits[] = {
        { "Volume", -20.0f }, { "ArpeggiatorState", 1.0f }, { "Osc1Octave", 2.0f }, { "Filter1Cutoff", 800.0f }
    };

    TestProcessor p;
    std::vector<float> before;
    for (const auto& e : edits)
    {
        before.push_back (plainOf (p, e.id));
        p.beginUndoTransaction();
        set (p, e);
        ASSERT_NE (plainOf (p, e.id), before.back()) << e.id;
    }

    // Taken back one at a time, latest first: each undo takes back exactly one edit.
    for (int undone = (int) std::size (edits) - 1; undone >= 0; --undone)
    {
        SCOPED_TRACE (edits[undone].id);
        ASSERT_TRUE (p.undo());
        for (int i = 0; i < (int) std::size (edits); ++i)
            EXPECT_FLOAT_EQ (plainOf (p, edits[i].id), i >= undone ? before[(size_t) i] : edits[i].plain) << edits[i].id;
    }
    EXPECT_FALSE (p.canUndo());

    for (int redone = 0; redone < (int) std::size (edits); ++redone)
    {
        SCOPED_TRACE (edits[redone].id);
        ASSERT_TRUE (p.redo());
        EXPECT_NEAR (plainOf (p, edits[redone].id), edits[redone].plain, std::abs (edits[redone].plain) * 0.01f);
    }
    EXPECT_FALSE (p.canRedo());
}

TEST (ProcessorUndoHistory, AnEditAfterAnUndoLeavesNothingToRedo)
{
    TestProcessor p;
    p.beginUndoTransaction();
    set (p, { "Volume", -20.0f });
    ASSERT_TRUE (p.undo());
    ASSERT_TRUE (p.canRedo());

    // A host's automation moves a value on its own thread; the redo that follows must not bring
    // back a sound on top of it as if it had not moved.
    std::thread ([&] { set (p, { "Volume", -6.0f }); }).join();
    EXPECT_FALSE (p.redo());
    EXPECT_FLOAT_EQ (plainOf (p, "Volume"), -6.0f);
}

TEST (ProcessorUndoHistory, TheTreeHoldsEveryValueOnceBroughtUpToDateWhateverThreadMovedIt)
{
    TestProcessor p;
    const auto treeValue = [&p] (const char* id)
    { return (float) p.parameters.state.getChildWithProperty ("id", id).getProperty ("value"); };

    p.beginUndoTransaction();
    set (p, { "Volume", -20.0f });                                      // a control, message thread
    std::thread ([&] { set (p, { "Osc1Octave", -1.0f }); }).join();     // automation, a host's thread
    p.bringTreeUpToDate();
    EXPECT_FLOAT_EQ (treeValue ("Volume"), -20.0f);
    EXPECT_FLOAT_EQ (treeValue ("Osc1Octave"), -1.0f);
    EXPECT_TRUE (p.canUndo());

    // Nothing moved since: the tree is not rewritten, and the history gains nothing.
    const auto steps = p.undoManager.getUndoDescriptions().size();
    p.bringTreeUpToDate();
    p.bringTreeUpToDate();
    EXPECT_EQ (p.undoManager.getUndoDescriptions().size(), steps);
}
