#pragma once

#include "parameters/VornakAnalogParameterList.h"
#include "presets/PresetManager.h"

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <vector>

namespace presettest
{
/** The processor's parameter tree in miniature: a "Parameters" root with one "PARAM" child per
    host parameter, in ascending order of ID, each value at its default. */
inline juce::ValueTree makeDefaultState (const ParameterList& parameters)
{
    return PresetParser::makeDefaultState (parameters);
}

inline double valueOf (const juce::ValueTree& state, const juce::String& id)
{
    auto child = state.getChildWithProperty ("id", id);
    jassert (child.isValid());
    double value = 0.0;
    PresetParser::readValue (child.getProperty ("value"), value);
    return value;
}

inline void setValue (juce::ValueTree& state, const juce::String& id, double value)
{
    state.getChildWithProperty ("id", id).setProperty ("value", value, nullptr);
}

/** Stands in for the processor: records what the manager applies and hands back a state. */
class RecordingDelegate : public PresetManagerDelegate
{
public:
    RecordingDelegate() : current (makeDefaultState (parameters)) {}

    void applyState (juce::ValueTree state) override
    {
        applied.push_back (state);
        current = state;
    }

    void writeFavourites (const juce::String& text) override
    {
        storedFavourites = text;
        ++favouriteWrites;
    }

    void readFavourites() override
    {
        ++favouriteReads;

        if (manager != nullptr && storedFavourites.isNotEmpty())
            manager->applyFavourites (storedFavourites);
    }

    ParameterList* getParameterList() override { return &parameters; }
    juce::ValueTree copyState() override { return current.createCopy(); }

    VornakAnalogParameterList parameters;
    juce::ValueTree current;
    std::vector<juce::ValueTree> applied;
    juce::String storedFavourites;
    int favouriteWrites = 0;
    int favouriteReads = 0;
    PresetManager* manager = nullptr;
};

/** Builds a zip in memory, entry by entry, in the order given. A name ending in "/" is a
    directory entry. */
class ArchiveBuilder
{
public:
    ArchiveBuilder& add (const juce::String& name, const juce::String& text = {})
    {
        return addData (name, text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    ArchiveBuilder& addData (const juce::String& name, const void* data, size_t size)
    {
        builder.addEntry (new juce::MemoryInputStream (data, size, true), name.endsWithChar ('/') ? 0 : 9, name,
                          juce::Time (2026, 0, 1, 0, 0));
        return *this;
    }

    juce::MemoryBlock build()
    {
        juce::MemoryBlock block;
        juce::MemoryOutputStream out (block, false);
        builder.writeToStream (out, nullptr);
        out.flush();
        return block;
    }

private:
    juce::ZipFile::Builder builder;
};

/** A preset document as text, written by the product's own writer. */
inline juce::String writePresetText (PresetParser& parser, const juce::ValueTree& state,
                                     const ParameterList& parameters, const std::vector<juce::String>& categories)
{
    auto element = parser.write (state, &parameters, categories);
    return element->toString();
}

/** A factory archive of one bank, "BANK A", holding "Bass sequence": the defaults with the first
    filter's cutoff at 420, in the category "bass". */
inline juce::MemoryBlock oneBassPresetArchive (PresetParser& parser, const ParameterList& parameters)
{
    auto bass = makeDefaultState (parameters);
    setValue (bass, "Filter1Cutoff", 420.0);
    return ArchiveBuilder()
        .add ("Presets/")
        .add ("Presets/BANK A/")
        .add ("Presets/BANK A/Bass sequence.pexset", writePresetText (parser, bass, parameters, { "bass" }))
        .build();
}

inline juce::String packInfoText (const juce::String& name, bool maker, const juce::String& url = {})
{
    juce::String text;
    text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
         << "<key>PackName</key><string>" << name << "</string>"
         << "<key>PackDescription</key><string>About " << name << "</string>";
    if (url.isNotEmpty())
        text << "<key>WebURL</key><string>" << url << "</string>";
    if (maker)
        text << "<key>VornakPack</key><true/>";
    text << "</dict></plist>\n";
    return text;
}
} // namespace presettest
