#pragma once

#include "presets/PresetCategories.h"
#include "presets/PresetDirectory.h"
#include "presets/PresetState.h"

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <memory>
#include <vector>

class ParameterList;

/*  Reads and writes preset documents and pack documents.

    A preset is an XML property list: "plist" holding one "dict" whose children alternate
    between a "key" and one value element for it. The key "Categories" is followed by an
    "array" of "string" categories; every other key is a parameter ID followed by
    - "string": the row name of a modulation destination, or the label of a note-length
      choice ("1/16", "4bars"), so files survive reordered tables;
    - "real" (or "integer" in older files): the plain value as a decimal number, written with
      six significant digits and always with a decimal point, whatever the host's locale.

    Reading never fails: it starts from a copy of the default state and changes only what the
    document names, so a parameter the file does not mention takes its default, not the
    current value. Values are passed through as written; `sanitiseValues` makes them safe
    just before they are applied.

    The parser holds no state between calls apart from `verbatimKeys`, so it may be used from
    the message thread and from the manager's background category scan at the same time.
*/
class PresetParser
{
public:
    PresetParser() = default;
    virtual ~PresetParser() = default;

    /** The default state with every value the document names; `root` is the "plist" element
        (null or empty: the default state alone). */
    virtual PresetState parse (PresetState defaultState, const juce::XmlElement* root, const ParameterList* parameters);

    /** As above, parsing the document first. */
    PresetState parse (PresetState defaultState, juce::XmlDocument* document, const ParameterList* parameters);

    /** The "plist" element of a preset holding `state` and the (lower-cased) categories. */
    virtual std::unique_ptr<juce::XmlElement> write (juce::ValueTree state, const ParameterList* parameters,
                                                     const std::vector<juce::String>& categories);

    /** Called by `write` after the categories and before the parameters; nothing here. */
    virtual void writeExtraEntries (juce::XmlElement& dict);

    /** A pack's "packInfo.plist"; the default record (kind 3) when unreadable. */
    virtual PackInfo readPackInfo (juce::XmlDocument* document);
    PackInfo readPackInfo (const juce::XmlElement* root);

    /** Hooks around the host's state block; nothing to add in this product. */
    virtual void prepareHostState (juce::ValueTree& state);
    virtual void restoreHostState (juce::XmlElement& state);

    /** `value` rounded to single precision, six significant digits, "C" notation:
        0.1 -> "0.1", 1e6 -> "1e+06", 999999 -> "999999". */
    static juce::String formatReal (double value);

    /** Reads a decimal number ("2.5", "-1e-05", " 3 ") independently of the locale; false
        when the text holds anything else, or an exponent of more than `maxExponentDigits`
        significant digits. "nan" and "inf" read as such. */
    static bool readNumber (const juce::String& text, double& result);
    static constexpr int maxExponentDigits = 6;

    /** A state value as a number: trees built in memory hold numbers, trees read from text or
        from a preset hold strings. False when it is neither. */
    static bool readValue (const juce::var& stored, double& value);

    /** One "PARAM" per host parameter at its default, ordered by ID: the state a preset is
        read onto when no processor supplies one (tools and tests). */
    static juce::ValueTree makeDefaultState (const ParameterList& parameters);

    /** Makes every value of a state safe to apply: a value that is not a finite number takes
        its parameter's default, a value outside the parameter's range is clamped into it.
        Children that name no host parameter are left alone. Returns how many were changed. */
    static int sanitiseValues (juce::ValueTree& state, const ParameterList* parameters);

    /** Keys whose "string" values `parse` copies into PresetState::extras; empty here. */
    std::vector<juce::String> verbatimKeys;

protected:
    /** The shared walk; with `translateLegacyDestinations` numbers given for destination
        choices are read as positions in the old destination lists. */
    PresetState parseWithRules (PresetState defaultState, const juce::XmlElement* root, const ParameterList* parameters,
                                bool translateLegacyDestinations);
};

/** A preset document from its text: the "plist" root element, or null unless the text is a
    complete, plain document (SafeXml) whose root is "plist" with a "dict" as its first child. */
std::unique_ptr<juce::XmlElement> parsePresetDocument (const juce::String& text);

/** The categories of a preset document, lower-cased, in order; none when unreadable (the
    element's overload is in PresetCategories.h). */
std::vector<juce::String> readPresetCategories (juce::XmlDocument* document);

/** The categories of a preset document's text, the same as `parsePresetDocument` and the
    element's overload give together, for any text. A text of plain elements and text (no
    entities, comments, CDATA or document type: what the packer and a save write) is read in one pass without making its tree, which a walk over an archive without
    its category index does for every preset; any other text is parsed. */
std::vector<juce::String> readPresetCategories (const juce::String& documentText);

/** The destinations that older files meant by a number, for the keys that have such a list
    ("Lfo1Destination1", "EnvDestination2", ...); null for every other key. */
const std::vector<const char*>* getLegacyDestinationList (const juce::String& key);
