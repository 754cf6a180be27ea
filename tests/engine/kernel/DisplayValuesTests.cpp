#include <gtest/gtest.h>

#include "engine/kernel/DSPKernel.h"
#include "engine/kernel/ParameterBufferList.h"
#include "parameters/Parameter.h"
#include "parameters/ParameterList.h"
#include "parameters/ParameterUI.h"

#include <array>
#include <cmath>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

// The display values an engine publishes for the controls: each displayed entry's first value of
// the call (the display voice's, for a per-voice entry) in its output slot, as the control shows
// it. The engine lists the entries that can show a value once; these stories play calls with the
// buffers moving under them and read every slot, so an entry listed wrongly shows as a wrong value
// (or as a slot written that must not be).
namespace
{
    // The position on a knob whose travel follows the square root of the range's fraction.
void squareRootPosition (float minimum, float maximum, float* values, unsigned int count)
{
    for (unsigned int i = 0; i < count; ++i)
        values[i] = std::sqrt ((values[i] - minimum) / (maximum - minimum));
}

    // One entry of each kind the publish converts, and the entries it must leave alone: one with
    // no output slot, a display entry (no parameter) and one whose buffer is never handed over.
class DisplayList : public ParameterList
{
public:
    enum
    {
        cutoff,
        level,
        shape,
        rate,
        silent,
        scope,
        unfed,
        count
    };

    DisplayList() : ParameterList (count)
    {
        ParameterRange mapped (0.0f, 100.0f, ParameterType::Plain, {}, 1.0f);
        mapped.toNormalised = squareRootPosition;
        mapped.fromNormalised = squareRootPosition; // never asked here
        add (cutoff, "Cutoff", mapped, 1);
        add (level, "Level", ParameterRange (-60.0f, 0.0f, ParameterType::Decibels, {}, 1.0f), 1);
        ParameterRange choices (0.0f, 3.0f, ParameterType::Integer, {}, 1.0f);
        choices.discreteValues = { 1.0f, 2.0f, 4.0f, 8.0f };
        add (shape, "Shape", choices, 1);
        add (rate, "Rate",
             ParameterRange (0.0f, 100.0f, ParameterType::Percent, { ParameterFlag::PublishPlain }, 0.01f), 1);
        add (silent, "Silent", ParameterRange (0.0f, 1.0f, ParameterType::Plain, {}, 1.0f), 0);
        registerDisplay (std::make_unique<ParameterUI> ((int) scope, "Scope", 1));
        add (unfed, "Unfed", ParameterRange (0.0f, 1.0f, ParameterType::Plain, {}, 1.0f), 1);
    }

private:
    void add (int index, const char* id, const ParameterRange& range, int outputSize)
    {
        registerParameter (std::make_unique<Parameter> (index, id, range, range.minimum, outputSize));
    }
};

    // Every entry listed, "Level" as a shared one, and indices on either side of the table.
std::vector<std::pair<int, bool>> listedEntries()
{
    return { { -1, true },
             { DisplayList::cutoff, true },
             { DisplayList::level, false },
             { DisplayList::shape, true },
             { DisplayList::rate, true },
             { DisplayList::silent, true },
             { DisplayList::scope, false },
             { DisplayList::unfed, true },
             { DisplayList::count, false } };
}

    // The engine frame with the table above; its entries given before or after the table is bound.
class DisplayKernel : public DSPKernel
{
public:
    explicit DisplayKernel (bool entriesFirst)
    {
        if (entriesFirst)
            setDisplayedEntries (listedEntries());
        bindParameterList (std::make_unique<DisplayList>());
        if (! entriesFirst)
            setDisplayedEntries (listedEntries());
    }

    void reset() override {}
    void applyParameterChange (uint64_t, float, uint64_t) override {}
};

constexpr int kVoices = 8;
constexpr std::array<int, 4> kFed { DisplayList::cutoff, DisplayList::level, DisplayList::shape, DisplayList::rate };
constexpr float kScopeShown = 0.375f, kUnfedShown = -2.0f; // written by the test alone

    // A call's buffers: the block values of the four fed entries, and voice copies that differ.
struct Call
{
    const char* what;
    int displayVoice;
    std::array<float, kFed.size()> block; // in kFed's order
    std::vector<std::tuple<int, int, float>> copies; // voice, entry, value
    std::array<float, kFed.size()> shown;
};
}

TEST (DisplayValues, EachDisplayedEntryShowsItsValueAsItsControlDoesAndTheOthersNothing)
{
    using L = DisplayList;
    const Call story[] = {
        { "the block's values while no voice copied", 0, { 25.0f, -15.0f, 4.0f, 0.5f }, {}, { 0.5f, 0.75f, 2.0f, 50.0f } },
        { "the display voice's copies; the shared entry the block's, another voice's copies not at all",
          3,
          { 25.0f, -15.0f, 4.0f, 0.5f },
          { { 3, L::cutoff, 64.0f },
            { 3, L::level, -45.0f },
            { 3, L::shape, 8.0f },
            { 3, L::rate, 3.0f },
            { 0, L::cutoff, 81.0f } },
          { 0.8f, 0.75f, 3.0f, 100.0f } },
        { "the last call's copies are stale: the block's values",
          3,
          { 81.0f, -60.0f, 1.0f, 0.25f },
          {},
          { 0.9f, 0.0f, 0.0f, 25.0f } },
        { "another display voice",
          5,
          { 81.0f, -60.0f, 1.0f, 0.25f },
          { { 5, L::shape, 2.0f }, { 3, L::shape, 8.0f } },
          { 0.9f, 0.0f, 1.0f, 25.0f } },
    };

    for (const bool entriesFirst : { false, true })
    {
        SCOPED_TRACE (entriesFirst ? "entries given before the table" : "entries given after the table");
        DisplayKernel kernel (entriesFirst);
        ParameterBufferList buffers;
        buffers.ensureEntry (L::count - 1);
        for (int index : kFed)
            buffers.makePerVoice (index, kVoices);
        kernel.writeOutput (L::scope, 0, kScopeShown);
        kernel.writeOutput (L::unfed, 0, kUnfedShown);
        EXPECT_EQ (kernel.getOutputSize (L::silent), 0);

        std::array<std::array<float, 64>, kFed.size()> block {};
        // The entries that show nothing have buffers too: only the engine's list keeps them out.
        std::array<float, 64> unshown {};
        unshown.fill (0.5f);
        for (const auto& call : story)
        {
            SCOPED_TRACE (call.what);
            buffers.beginCall (64);
            for (std::size_t k = 0; k < kFed.size(); ++k)
            {
                block[k].fill (call.block[k]);
                buffers.setBlockBuffer (kFed[k], block[k].data(), true);
            }
            buffers.setBlockBuffer (L::silent, unshown.data(), false);
            buffers.setBlockBuffer (L::scope, unshown.data(), false);
            for (const auto& [voice, index, value] : call.copies)
                buffers.getBuffer (voice, index)[0] = value;
            buffers.displayVoice = call.displayVoice;

            kernel.publishDisplayValues (buffers);
            for (std::size_t k = 0; k < kFed.size(); ++k)
                EXPECT_NEAR (kernel.readOutput (kFed[k], 0), call.shown[k], 1.0e-6f)
                    << kernel.getParameterList().getEntry (kFed[k]).id;
            EXPECT_EQ (kernel.readOutput (L::scope, 0), kScopeShown) << "a display entry is the engine's own to write";
            EXPECT_EQ (kernel.readOutput (L::unfed, 0), kUnfedShown) << "no buffer, nothing to show";
        }

        // Without an editor to show them, nothing is written.
        block[0].fill (0.0f);
        kernel.publishDisplay = false;
        kernel.publishDisplayValues (buffers);
        EXPECT_NEAR (kernel.readOutput (L::cutoff, 0), 0.9f, 1.0e-6f);
    }
}
