/*
 * Reads preset property lists onto a copy of a default state, writes a state back as one, and
 * reads a pack's info list. `parse` hands off to `parseWithRules`, which walks the "dict" children
 * in pairs, remembering the last key and applying the value element that follows it to the state
 * child with that ID. Destination and note-length choices travel as names in files and as
 * positions in the state. `write` emits the categories, then `writeExtraEntries`, then each state
 * child in tree order. Values are read as text, and `sanitiseValues` makes them safe before they
 * are applied.
 */
#include "presets/PresetParser.h"

#include "parameters/Parameter.h"
#include "parameters/ParameterList.h"
#include "presets/SafeXml.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>

namespace
{
// Property names every "PARAM" child of a state uses; `makeDefaultState` writes them, and
// `parseWithRules`, `write` and `sanitiseValues` read them.
const juce::Identifier idProperty ("id");
const juce::Identifier valueProperty ("value");

// With no parameter list every key counts as no host parameter, so callers fall back to writing
// plain numbers and skip name translation.
const Parameter* findHostParameter (const ParameterList* parameters, const juce::String& id)
{
    if (parameters == nullptr)
        return nullptr;

    return parameters->findParameter (id.toStdString());
}

// A parameter with a destination table is stored in files by its row label, not by its position.
bool isDestinationChoice (const Parameter& parameter) { return parameter.destinationTable != nullptr; }

bool isSyncList (const Parameter& parameter) { return parameter.hasFlag (ParameterFlag::SyncList); }

// Exact, case-sensitive search that returns the first matching label's position, or -1 when no
// label matches.
int findLabel (const Parameter& parameter, const juce::String& name)
{
    const auto wanted = name.toStdString();

    for (size_t i = 0; i < parameter.labels.size(); ++i)
        if (parameter.labels[i] == wanted)
            return (int) i;

    return -1;
}

// Halves away from zero, as the old files were written. Saturated into int: a number beyond its
// range is no list position anyway, and converting it (1e20, say) would be undefined.
int roundToWhole (double value)
{
    // `std::clamp` gives NaN back unchanged, because every comparison with it is false, so NaN
    // must be caught before the clamps.
    if (std::isnan (value))
        return 0;

    // These bounds also keep the later cast to float in range, since converting a double beyond
    // float's range would be undefined.
    constexpr auto lowest = (double) std::numeric_limits<int>::min();
    constexpr auto highest = (double) std::numeric_limits<int>::max();
    // Rounding goes through single precision, as the values were written: 2.5 gives 3 and -2.5
    // gives -3, but 0.49999999 becomes the float 0.5 and so gives 1.
    const auto rounded = std::round ((double) (float) std::clamp (value, lowest, highest));
    // The second clamp is needed because int max, 2147483647, becomes 2147483648 as a float and
    // would overflow the int conversion; infinity ends up as int max.
    return (int) std::clamp (rounded, lowest, highest);
}

// Everything but the key and its value element is skipped: "dict" children alternate, and a
// value element applies to the last key before it.
juce::String elementText (const juce::XmlElement& element) { return element.getAllSubText(); }

// Takes the first child as the "dict" without checking its tag, and null for a null root, which
// callers treat as an empty document.
const juce::XmlElement* firstChildElement (const juce::XmlElement* root)
{
    return root != nullptr ? root->getFirstChildElement() : nullptr;
}

// A bool counts as a number, so true reads as 1.0.
bool isNumberVar (const juce::var& v) { return v.isDouble() || v.isInt() || v.isInt64() || v.isBool(); }

} // namespace

// Numbers convert directly, and anything else is read from its text: the string "0.5" reads as
// 0.5, while a void var's empty text fails.
bool PresetParser::readValue (const juce::var& stored, double& value)
{
    if (isNumberVar (stored))
    {
        value = (double) stored;
        return true;
    }

    return readNumber (stored.toString(), value);
}

// Sorting by ID gives a fixed child order whatever order the list holds its host parameters in,
// and each default is stored as a double.
juce::ValueTree PresetParser::makeDefaultState (const ParameterList& parameters)
{
    std::vector<const Parameter*> sorted (parameters.getHostParameters().begin(), parameters.getHostParameters().end());
    std::sort (sorted.begin(), sorted.end(), [] (auto* a, auto* b) { return a->id < b->id; });

    juce::ValueTree state ("Parameters");

    for (const auto* parameter : sorted)
    {
        juce::ValueTree child ("PARAM");
        child.setProperty (idProperty, juce::String (parameter->id), nullptr);
        child.setProperty (valueProperty, (double) parameter->defaultValue, nullptr);
        state.appendChild (child, nullptr);
    }

    return state;
}

//==============================================================================
const std::vector<const char*>* getLegacyDestinationList (const juce::String& key)
{
    // Positions are what files of earlier versions stored; these lists never change.
    static const std::vector<const char*> lfo1 { "None",          "Pitch",       "Osc1Pitch",     "Osc1Wave",
                                                 "Osc1PW",        "Osc2Pitch",   "Osc2Wave",      "Osc2PW",
                                                 "RingLevel",     "OscXMod",     "OscMix",        "NoiseLevel",
                                                 "Filter1Cutoff", "Filter1Res",  "Filter2Cutoff", "Filter2Res",
                                                 "Lfo2Amount1",   "Lfo2Amount2", "Lfo2Rate" };
    // Function-local statics are built once, on first use, and live for the rest of the program,
    // so the returned pointers stay valid. LFO 2 lists the first 16 entries, None through
    // Filter2Res.
    static const std::vector<const char*> lfo2 (lfo1.begin(), lfo1.begin() + 16);
    static const std::vector<const char*> envelope = []
    {
        // The envelope list keeps entries 0 to 11 (None through NoiseLevel) and then the six LFO
        // targets, so its position 12 means Lfo1Amount1, where LFO 1's position 12 means
        // Filter1Cutoff.
        std::vector<const char*> names (lfo1.begin(), lfo1.begin() + 12);
        for (auto* name : { "Lfo1Amount1", "Lfo1Amount2", "Lfo1Rate", "Lfo2Amount1", "Lfo2Amount2", "Lfo2Rate" })
            names.push_back (name);
        return names;
    }();
    static const std::vector<const char*> motionSequencer = []
    {
        // 16 shared entries plus the six LFO targets, 22 in all: position 16 is Lfo1Amount1 here
        // but Lfo2Amount1 in LFO 1's list.
        std::vector<const char*> names (lfo1.begin(), lfo1.begin() + 16);
        for (auto* name : { "Lfo1Amount1", "Lfo1Amount2", "Lfo1Rate", "Lfo2Amount1", "Lfo2Amount2", "Lfo2Rate" })
            names.push_back (name);
        return names;
    }();

    // Both destination slots of one source share a list; any other key gets null, and its number
    // is then left as written.
    if (key == "Lfo1Destination1" || key == "Lfo1Destination2")
        return &lfo1;
    if (key == "Lfo2Destination1" || key == "Lfo2Destination2")
        return &lfo2;
    if (key == "EnvDestination1" || key == "EnvDestination2")
        return &envelope;
    if (key == "MotionSeqDestination1" || key == "MotionSeqDestination2")
        return &motionSequencer;

    return nullptr;
}

//==============================================================================
juce::String PresetParser::formatReal (double value)
{
    // std::to_chars ignores the global locale, unlike printf, so a host running with a
    // decimal comma still gets "0.5".
    const auto single = (double) (float) value;
    // The result is at most six significant digits plus sign, point and exponent, so 64 chars is
    // ample; `to_chars` adds no terminator, so the length is taken from `result.ptr`.
    char buffer[64];
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), single, std::chars_format::general, 6);
    return juce::String (buffer, (size_t) (result.ptr - buffer));
}

bool PresetParser::readNumber (const juce::String& text, double& result)
{
    // The framework adds up an exponent's digits in an int, which overflows past nine of them.
    // No double needs more than three, so a longer exponent is no number this reads.
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        // Every 'e' or 'E' anywhere in the text is checked, not only one that follows digits.
        const auto c = p.getAndAdvance();
        if (c != 'e' && c != 'E')
            continue;
        if (*p == '+' || *p == '-')
            ++p;
        // Leading zeros of the exponent are skipped before counting: "1e0000005" has one digit and
        // passes, while "1e1234567" has seven and fails.
        while (*p == '0')
            ++p;
        int digits = 0;
        for (; p.isDigit(); ++p)
            if (++digits > maxExponentDigits)
                return false;
    }

    // Leading whitespace is skipped here, and trailing whitespace is allowed below: " 3 " reads as
    // 3, while "2.5x" fails because text remains after the number.
    auto start = text.getCharPointer().findEndOfWhitespace();
    auto cursor = start;
    const auto value = juce::CharacterFunctions::readDoubleValue (cursor);

    // An unmoved cursor means no number was read at all, as with an empty or alphabetic text.
    if (cursor == start || ! cursor.findEndOfWhitespace().isEmpty())
        return false;

    result = value;
    return true;
}

// Example with range 0 to 1: "1.5" becomes 1.0 and is counted; "0.5" is not counted but is
// rewritten as a double; "abc", NaN or infinity take the default and are counted.
int PresetParser::sanitiseValues (juce::ValueTree& state, const ParameterList* parameters)
{
    int changed = 0;

    // Each child is a ValueTree handle to the shared child data, so `setProperty` on it changes
    // `state` itself.
    for (auto child : state)
    {
        const auto* parameter = findHostParameter (parameters, child.getProperty (idProperty).toString());

        if (parameter == nullptr)
            continue;

        const auto stored = child.getProperty (valueProperty);
        double value = 0.0;
        const bool usable = readValue (stored, value) && std::isfinite (value);
        const auto safe = usable ? juce::jlimit ((double) parameter->minimum, (double) parameter->maximum, value)
                                 : (double) parameter->defaultValue;

        if (! usable || safe != value)
            ++changed;

        // Stored as a number either way, so whoever applies the tree reads no text.
        if (! usable || safe != value || ! stored.isDouble())
            child.setProperty (valueProperty, safe, nullptr);
    }

    return changed;
}

//==============================================================================
PresetState PresetParser::parse (PresetState defaultState, const juce::XmlElement* root, const ParameterList* parameters)
{
    // The public entry never translates legacy destinations, so a number given for a destination
    // choice is stored as written.
    return parseWithRules (std::move (defaultState), root, parameters, false);
}

PresetState PresetParser::parse (PresetState defaultState, juce::XmlDocument* document, const ParameterList* parameters)
{
    // The parsed root is owned here and lives until `parse` returns; a document that fails to
    // parse gives null, and so the default state.
    std::unique_ptr<juce::XmlElement> root;

    if (document != nullptr)
        root = document->getDocumentElement();

    return parse (std::move (defaultState), root.get(), parameters);
}

PresetState PresetParser::parseWithRules (PresetState defaultState, const juce::XmlElement* root,
                                          const ParameterList* parameters, bool translateLegacyDestinations)
{
    PresetState result;
    // A deep copy leaves the caller's default tree untouched; `extras` starts empty.
    result.state = defaultState.state.createCopy();

    const auto* dict = firstChildElement (root);

    if (dict == nullptr)
        return result;

    // Each child of the state by its ID (the first, where two share one): a preset names
    // every parameter, and a search of the state per key would compare each key with half of it.
    std::map<juce::String, juce::ValueTree> childById;
    // `emplace` does not replace an existing entry, which is how the first of two children with
    // one ID wins.
    for (const auto& child : result.state)
        childById.emplace (child.getProperty (idProperty).toString(), child);
    const auto childWithId = [&childById] (const juce::String& id)
    {
        const auto found = childById.find (id);
        return found != childById.end() ? found->second : juce::ValueTree();
    };

    // The key lasts across elements: a value before any key uses the empty key, and two values in
    // a row both apply to the same key.
    juce::String key;

    for (const auto* element : dict->getChildIterator())
    {
        const auto& tag = element->getTagName();

        if (tag == "key")
        {
            key = elementText (*element);
            continue;
        }

        auto text = elementText (*element);

        // An empty value element leaves the child at its default.
        if (text.isEmpty())
            continue;

        const auto* parameter = findHostParameter (parameters, key);

        if (tag == "real" || tag == "integer")
        {
            if (translateLegacyDestinations && parameter != nullptr && isDestinationChoice (*parameter))
            {
                double number = 0.0;

                if (! readNumber (text, number) || ! std::isfinite (number))
                    number = 0.0; // a text that is no number means the first entry, "None"

                // Example: "EnvDestination1" with 12 rounds to 12, which is "Lfo1Amount1" in the
                // envelope list; `findLabel` then gives that row's current position. When the name
                // is missing, or the position is outside the list, the number stays as written.
                const auto position = roundToWhole (number);

                if (const auto* legacy = getLegacyDestinationList (key))
                {
                    if (position >= 0 && position < (int) legacy->size())
                    {
                        const auto current = findLabel (*parameter, (*legacy)[(size_t) position]);

                        if (current >= 0)
                            text = juce::String (current);
                    }
                }
            }

            // A key absent from the default state has no child, so its value is dropped; the text
            // is stored unconverted for `sanitiseValues` to read later.
            auto child = childWithId (key);

            if (child.isValid())
                child.setProperty (valueProperty, text, nullptr);
        }
        else if (tag == "string")
        {
            // Extras are kept even when the key names no host parameter.
            if (std::find (verbatimKeys.begin(), verbatimKeys.end(), key) != verbatimKeys.end())
                result.extras[key] = text;

            if (parameter == nullptr)
                continue;

            auto child = childWithId (key);

            if (isDestinationChoice (*parameter))
            {
                // A label the table no longer has leaves the child at its default.
                const auto position = findLabel (*parameter, text);

                if (position >= 0 && child.isValid())
                    child.setProperty (valueProperty, juce::String (position), nullptr);
            }
            else if (isSyncList (*parameter))
            {
                // The converted value is cut to int before it is stored as a position.
                const auto value = (int) parameter->valueFromText (text.toStdString());

                if (child.isValid())
                    child.setProperty (valueProperty, juce::String (value), nullptr);
            }
        }
    }

    return result;
}

//==============================================================================
std::unique_ptr<juce::XmlElement> PresetParser::write (juce::ValueTree state, const ParameterList* parameters,
                                                       const std::vector<juce::String>& categories)
{
    auto plist = std::make_unique<juce::XmlElement> ("plist");
    plist->setAttribute ("version", "1.0");
    auto* dict = plist->createNewChildElement ("dict");

    auto addTextElement = [] (juce::XmlElement& parent, const char* tag, const juce::String& text)
    { parent.createNewChildElement (tag)->addTextElement (text); };

    // No "Categories" key is written when there are none, and each category is lower-cased.
    if (! categories.empty())
    {
        addTextElement (*dict, "key", "Categories");
        auto* array = dict->createNewChildElement ("array");

        for (const auto& category : categories)
            addTextElement (*array, "string", category.toLowerCase());
    }

    writeExtraEntries (*dict);

    for (const auto& child : state)
    {
        const auto id = child.getProperty (idProperty).toString();
        double value = 0.0;

        // A value that is neither a number nor numeric text is written as 0.
        if (! readValue (child.getProperty (valueProperty), value))
            value = 0.0;

        addTextElement (*dict, "key", id);
        const auto* parameter = findHostParameter (parameters, id);

        if (parameter != nullptr && (isDestinationChoice (*parameter) || isSyncList (*parameter)))
        {
            // Choices are stored by name, taken at the whole-number part; a position outside
            // the list (only a damaged state has one) is pulled back to its nearest end.
            auto whole = std::isfinite (value) ? (int) std::trunc (value) : 0;
            // Example: 3.7 in a range 0 to 20 with five labels gives 3 and writes `labels[3]`; 9
            // would be pulled to 4. With no labels, the `jmax` keeps the range at 0 to 0 and
            // "None" is written.
            whole = juce::jlimit ((int) parameter->minimum, (int) parameter->maximum, whole);

            if (isDestinationChoice (*parameter))
            {
                whole = juce::jlimit (0, juce::jmax (0, (int) parameter->labels.size() - 1), whole);
                const auto name = parameter->labels.empty() ? std::string ("None") : parameter->labels[(size_t) whole];
                addTextElement (*dict, "string", juce::String (name));
            }
            else
            {
                // Note-length choices are written as the parameter's own text for the whole value.
                addTextElement (*dict, "string", juce::String (parameter->valueToText ((float) whole)));
            }
        }
        else
        {
            // Every other parameter, or any ID the list doesn't know, goes through `formatReal`:
            // 0.1 is written as "0.1".
            addTextElement (*dict, "real", formatReal (value));
        }
    }

    return plist;
}

// Empty hooks here; `write` calls `writeExtraEntries` between the categories and the parameters.
void PresetParser::writeExtraEntries (juce::XmlElement&) {}

void PresetParser::prepareHostState (juce::ValueTree&) {}

void PresetParser::restoreHostState (juce::XmlElement&) {}

//==============================================================================
PackInfo PresetParser::readPackInfo (juce::XmlDocument* document)
{
    std::unique_ptr<juce::XmlElement> root;

    // Same ownership as `parse`: an unparsable document gives null, and so the default record.
    if (document != nullptr)
        root = document->getDocumentElement();

    return readPackInfo (root.get());
}

PackInfo PresetParser::readPackInfo (const juce::XmlElement* root)
{
    PackInfo info;
    // Even an unreadable pack info yields a record of the pack directory kind.
    info.kind = packDirectoryKind;

    const auto* dict = firstChildElement (root);

    if (dict == nullptr)
        return info;

    juce::String key;
    // The desktop description wins in either order: it overwrites a plain description read
    // earlier, and blocks one that comes later.
    bool desktopDescriptionRead = false;

    for (const auto* element : dict->getChildIterator())
    {
        const auto& tag = element->getTagName();

        if (tag == "key")
        {
            key = elementText (*element);

            // The mark needs no value: older pack files wrote the key alone.
            if (key == "VornakPack")
                info.isVornakPack = true;
        }
        else if (tag == "string")
        {
            const auto text = elementText (*element);

            if (key == "PackName")
                info.packName = text;
            else if (key == "PackDescription_desktop")
            {
                info.packDescription = text;
                desktopDescriptionRead = true;
            }
            else if (key == "PackDescription" && ! desktopDescriptionRead)
                info.packDescription = text;
            else if (key == "WebURL")
                info.webURL = text.isEmpty() ? juce::URL() : juce::URL (text);
        }
    }

    return info;
}

//==============================================================================
std::unique_ptr<juce::XmlElement> parsePresetDocument (const juce::String& text)
{
    // Complete text only: a file cut inside its last closing tag still parses, and would load
    // as the default state under the preset's name. And only the format's own root: an HTML
    // page or a property list without its "dict" is no preset, however well-formed.
    auto root = SafeXml::parse (text);

    // Rejects anything `SafeXml` refuses, and any root that is not "plist".
    if (root == nullptr || ! root->hasTagName ("plist"))
        return nullptr;

    const auto* dict = root->getFirstChildElement();

    // Only the first child is checked, since the readers here take the first child as the "dict".
    if (dict == nullptr || ! dict->hasTagName ("dict"))
        return nullptr;

    return root;
}

std::vector<juce::String> readPresetCategories (juce::XmlDocument* document)
{
    std::unique_ptr<juce::XmlElement> root;

    // The parsed root is owned here for the call; a failed parse gives null, which yields no
    // categories.
    if (document != nullptr)
        root = document->getDocumentElement();

    return readPresetCategories (root.get());
}
