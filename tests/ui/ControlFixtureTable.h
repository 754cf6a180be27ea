/*
 * Defines a 25-entry parameter table for the composite-control tests, an engine that binds it and
 * does nothing on reset or change, and a processor around that engine with no sound and no editor.
 * The processor's helpers look up ids in the table to reach entries, and read and write plain
 * values through the host parameters. They also write floats straight into the engine's output
 * slots and count undo steps after pending changes are flushed into the tree.
 */
#pragma once

#include "ui/ControlTestSupport.h"

#include <string>
#include <vector>

/*  A small table for the composite controls: two frequency edges, a flag word (once as a float
    range, which can hold 4.6, once as an integer, which the host sees as an int parameter), a
    pad with its hold switch, two filter sections, a curve's shape with its display and mode
    entries, four steps and three mode-group values. Its engine publishes one float for each
    entry marked so, which tests write directly. */
namespace ControlFixture
{
/* Any value other than 0 reads "Bi", so 1 and out-of-range values both show "Bi". */
inline std::string modeText (int v) { return v == 0 ? "Uni" : "Bi"; }
/* Prefixes the integer, so the Octave default of 2 reads "Oct2". */
inline std::string octaveText (int v) { return "Oct" + std::to_string (v); }

class List : public ParameterList
{
public:
    /* Each enumerator is the index its entry is registered at. count stays last so it equals the
       number of entries (25) passed to the base constructor, which means a new entry goes before
       count. */
    enum
    {
        lowCut,
        highCut,
        flags,
        flagWord,
        padX,
        padY,
        hold,
        cutA,
        resA,
        gainA,
        onA,
        cutB,
        resB,
        onB,
        shape,
        /* ShapeOut has no host range: it is registered as a display entry with one output float
           rather than through plain or texts. */
        shapeOut,
        shapeMode,
        octave,
        step1,
        step2,
        step3,
        step4,
        mix1,
        mix2,
        mix3,
        count
    };

    /* Registers every index from lowCut to mix3 once, in enum order. The trailing 1 on CutA, ResA,
       CutB, ResB and Shape gives each of them an output slot of one float. */
    List() : ParameterList (count)
    {
        plain (lowCut, "LowCut", 20.0f, 20000.0f, 100.0f, ParameterType::Frequency);
        plain (highCut, "HighCut", 20.0f, 20000.0f, 5000.0f, ParameterType::Frequency);
        /* Flags and FlagWord share the range 0..7 and the default 5 (bits 0 and 2 set, 5 = 1 + 4),
           and differ only in type, so the same word can be tested under both. */
        plain (flags, "Flags", 0.0f, 7.0f, 5.0f, ParameterType::Plain);
        plain (flagWord, "FlagWord", 0.0f, 7.0f, 5.0f, ParameterType::Integer);
        plain (padX, "PadX", 0.0f, 10.0f, 2.0f, ParameterType::Plain);
        plain (padY, "PadY", -1.0f, 1.0f, 0.8f, ParameterType::Plain);
        plain (hold, "PadHold", 0.0f, 1.0f, 1.0f, ParameterType::Switch);
        plain (cutA, "CutA", 20.0f, 20000.0f, 1000.0f, ParameterType::Frequency, 1);
        plain (resA, "ResA", -24.0f, 24.0f, 6.0f, ParameterType::Decibels, 1);
        plain (gainA, "GainA", -24.0f, 24.0f, 0.0f, ParameterType::Decibels);
        plain (onA, "OnA", 0.0f, 1.0f, 1.0f, ParameterType::Switch);
        plain (cutB, "CutB", 20.0f, 20000.0f, 200.0f, ParameterType::Frequency, 1);
        plain (resB, "ResB", -24.0f, 24.0f, 3.0f, ParameterType::Decibels, 1);
        plain (onB, "OnB", 0.0f, 1.0f, 1.0f, ParameterType::Switch);
        plain (shape, "Shape", -1.0f, 1.0f, 0.25f, ParameterType::Plain, 1);
        registerDisplay (std::make_unique<ParameterUI> ((int) shapeOut, "ShapeOut", 1));
        /* Range 0..1 with default 0, so the entry starts at "Uni". */
        texts (shapeMode, "ShapeMode", 0.0f, 1.0f, 0.0f, &modeText);
        texts (octave, "Octave", 1.0f, 3.0f, 2.0f, &octaveText);
        plain (step1, "Step1", 0.0f, 1.0f, 0.0f, ParameterType::Plain);
        plain (step2, "Step2", 0.0f, 1.0f, 0.5f, ParameterType::Plain);
        plain (step3, "Step3", 0.0f, 1.0f, 1.0f, ParameterType::Plain);
        plain (step4, "Step4", 0.0f, 1.0f, 0.25f, ParameterType::Plain);
        plain (mix1, "Mix1", 0.0f, 1.0f, 0.5f, ParameterType::Plain);
        plain (mix2, "Mix2", 0.0f, 1.0f, 1.0f, ParameterType::Plain);
        plain (mix3, "Mix3", 0.0f, 1.0f, 0.0f, ParameterType::Plain);
    }

private:
    /* Registers a host parameter at index with the given plain range and default. outputSize
       defaults to 0, which gives it no output slot. */
    void plain (int index, const char* id, float min, float max, float def, ParameterType type, int outputSize = 0)
    {
        ParameterRange range (min, max, type, {}, 1.0f);
        registerParameter (std::make_unique<Parameter> (index, id, range, def, outputSize));
    }

    /* Like plain, but always integer-typed, with a text function that turns the integer value into
       its displayed name. */
    void texts (int index, const char* id, float min, float max, float def, TextFunction text)
    {
        ParameterRange range (min, max, ParameterType::Integer, {}, 1.0f);
        range.textFunction = text;
        registerParameter (std::make_unique<Parameter> (index, id, range, def, 0));
    }
};

/* Binds the fixture table and ignores reset and parameter changes, so values reach only the tree
   and whatever a test writes to the output slots. */
class Kernel : public DSPKernel
{
public:
    Kernel() { bindParameterList (std::make_unique<List>()); }
    void reset() override {}
    void applyParameterChange (uint64_t, float, uint64_t) override {}
};

class Processor : public PluginProcessor
{
public:
    /* The kernel is handed over at construction, and the buses come from the product processor so
       the channel layout matches it. */
    Processor() : PluginProcessor (std::make_unique<Kernel>(), "control-fixture", nullptr, PexisProcessor::makeBuses())
    {}

    void renderBlock (juce::AudioBuffer<float>&, uint64_t, uint64_t) override {}
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }

    /* Looks up the id's index in the kernel's table and returns a pointer to the entry the table
       owns. */
    ParameterBase* entry (const std::string& id) { return &ControlTest::entry (*this, id); }
    /* Null when the entry is not a Parameter. */
    Parameter* parameter (const std::string& id) { return dynamic_cast<Parameter*> (entry (id)); }
    std::vector<ParameterBase*> entries (const std::vector<std::string>& ids)
    {
        std::vector<ParameterBase*> result;
        for (const auto& id : ids)
            result.push_back (entry (id));
        return result;
    }

    /* Both go through the host parameter: set converts the plain value to 0..1 and notifies the
       host, as an automation write would. */
    float value (const std::string& id) { return ControlTest::plainValue (*this, id); }
    void set (const std::string& id, float v) { ControlTest::setPlainValue (*this, id, v); }
    void publish (const std::string& id, float v, int element = 0)
    {
        /* Writes into the engine's output slot at the entry's table index; element picks the float
           within the slot. */
        getKernel().writeOutput (getKernel().getParameterList().indexOfId (id), element, v);
    }

        /** Undo steps the history holds once the pending changes are written into the tree,
            as the editor's tick writes them. */
    int undoSteps()
    {
        bringTreeUpToDate();
        return undoManager.getUndoDescriptions().size();
    }
};
}
