// The host state: saved from the parameters' own values, restored only from a checked block with a
// usable value, each value put on its parameter's steps; a loaded preset's state is applied the same way.

#include "processor/PluginProcessor.h"
#include "processor/PluginProcessorShared.h"

#include "parameters/ParameterList.h"
#include "presets/PresetManager.h"
#include "presets/PresetParser.h"
#include "presets/SafeXml.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

using namespace PluginProcessorShared;

namespace
{
    // The preset name a saved state carries when the sound goes by no name.
const juce::String unnamedPresetName ("Default");

    // The plain value a parameter keeps once the tree state has handed it `plain`: its range
    // makes the value legal (steps of 0.001 of the host value for entries with their own
    // mapping), and the tree state reads it back through the normalised value once more.
float valueAsHeld (const juce::RangedAudioParameter& parameter, float plain)
{
    const auto roundTrip = [&parameter] (float v) { return parameter.convertFrom0to1 (parameter.convertTo0to1 (v)); };
    return roundTrip (roundTrip (plain));
}
}

void PluginProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::String name = presetManager != nullptr ? presetManager->getShownPresetName() : juce::String();
    if (name.isEmpty())
        name = unnamedPresetName;

    auto state = buildStateFromValues();
    if (presetManager != nullptr && presetManager->parser != nullptr)
        presetManager->parser->prepareHostState (state);

    state.setProperty ("PresetName", name, nullptr);
    state.setProperty ("HasPresetBeenModified", presetManager != nullptr && presetManager->presetModified.load(),
                       nullptr);
    useSavedValueTexts (state);

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void PluginProcessor::useSavedValueTexts (juce::ValueTree& state)
{
    // Each number becomes the very text the framework would write for it, made once per value:
    // the saved block is the same byte for byte.
    const std::lock_guard<std::mutex> lock (savedValueTextsLock);
    savedValueTexts.resize ((size_t) state.getNumChildren());

    for (int i = 0; i < state.getNumChildren(); ++i)
    {
        auto child = state.getChild (i);
        const auto& stored = child.getProperty (valueProperty);
        if (! stored.isDouble())
            continue;

        auto& saved = savedValueTexts[(size_t) i];
        const double value = stored;
        if (saved.text.isEmpty() || std::memcmp (&saved.value, &value, sizeof (double)) != 0)
            saved = { value, stored.toString() };
        child.setProperty (valueProperty, saved.text, nullptr);
    }
}

std::unique_ptr<juce::XmlElement> PluginProcessor::readStateBlock (const void* data, int sizeInBytes)
{
    // The framework's block: "VC2!", a 32-bit little-endian length, then the text. The text is
    // checked before it is parsed, since a block may come from anywhere (a damaged project, a
    // file shared online) and the parser would follow any nesting down to a stack overflow.
    constexpr uint32_t magic = 0x21324356;
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magic)
        return nullptr;

    const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (length <= 0)
        return nullptr;

    // A save writes UTF-8. Bytes that are not are a damaged block, and the parser would step
    // over the text's end at a broken sequence.
    const auto* text = static_cast<const char*> (data) + 8;
    const auto textBytes = std::min (sizeInBytes - 8, length);
    if (! juce::CharPointer_UTF8::isValidString (text, textBytes))
        return nullptr;

    return SafeXml::parse (juce::String::fromUTF8 (text, textBytes));
}

void PluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Counted from the start, before the block is read or the state lock waited for: the host's
    // wrapper loses whatever the message thread sends it from the moment the restore began.
    // What is held back goes out at the next change or the editor's next frame, not from here:
    // the wrapper still counts its restore as running for a moment after this returns.
    const HostGestureGate::ScopedRestore restoring (gestureGate);

    const auto xml = readStateBlock (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName (stateType))
        return;

    // A block with the right root but not one usable value for a parameter of ours (every
    // value "nan" or empty, only other products' IDs, text and nothing else) would reset every
    // parameter to its default under the stored preset's name: like an unreadable preset
    // file, it is refused and the sound that plays is kept.
    auto known = keepKnownValues (juce::ValueTree::fromXml (*xml));
    if (! known.anyUsable)
    {
        juce::Logger::writeToLog ("The restored state holds no usable parameter value; the current sound is kept.");
        return;
    }

    replaceState (known.state, false);

    if (presetManager != nullptr)
    {
        if (presetManager->parser != nullptr)
            presetManager->parser->restoreHostState (*xml);
        presetManager->presetModified = xml->getBoolAttribute ("HasPresetBeenModified");

        // A state that names no preset was saved with none loaded, as this writer would name it.
        const auto restoredName = xml->getStringAttribute ("PresetName");
        presetManager->selectRestoredPreset (restoredName.isNotEmpty() ? restoredName : unnamedPresetName);
    }
}

juce::ValueTree PluginProcessor::buildStateFromValues() const
{
    // From each host parameter's own atomic value, in the order of IDs the tree state lists
    // them in, and never through the tree itself: bringing the tree up to date would add
    // undoable actions, and a host may ask for its state from a thread of its own while the
    // message thread works with the tree and its undo history.
    juce::ValueTree state (stateType);
    for (const auto& entry : hostEntries)
    {
        juce::ValueTree child (paramType);
        child.setProperty (idProperty, entry.id, nullptr);
        if (entry.value != nullptr)
            child.setProperty (valueProperty, (double) entry.value->load(), nullptr);
        state.appendChild (child, nullptr);
    }
    return state;
}

PluginProcessor::KnownValues PluginProcessor::keepKnownValues (const juce::ValueTree& incoming) const
{
    // One PARAM with its id and value per host parameter the state names, the first one where
    // it names a parameter twice: whatever else a block carries (other elements, attributes,
    // parameters of another product) would stay in the tree and go out with every save. Each
    // parameter is looked up once, here, and its value made safe in the same pass.
    KnownValues known { juce::ValueTree (stateType), false };
    std::vector<char> seen ((size_t) kernel->getParameterList().size(), 0);

    for (const auto& child : incoming)
    {
        if (! child.hasType (paramType) || ! child.hasProperty (valueProperty))
            continue;
        const auto id = child.getProperty (idProperty).toString();
        const auto* entry = findHostEntry (id);
        if (entry == nullptr || entry->index < 0 || (size_t) entry->index >= seen.size()
            || seen[(size_t) entry->index] != 0)
            continue;
        seen[(size_t) entry->index] = 1;

        // Read by the rule a preset's values are read with: a number as it is, text as the
        // number it spells. Whether the block holds any finite number at all is judged here.
        const auto& stored = child.getProperty (valueProperty);
        double number = 0.0;
        const bool usable = PresetParser::readValue (stored, number) && std::isfinite (number);
        known.anyUsable = known.anyUsable || usable;

        juce::ValueTree param (paramType);
        param.setProperty (idProperty, id, nullptr);
        param.setProperty (valueProperty,
                           safeValue (*entry, stored, usable ? std::optional<double> (number) : std::nullopt), nullptr);
        known.state.appendChild (param, nullptr);
    }
    return known;
}

juce::var PluginProcessor::safeValue (const HostEntry& entry, const juce::var& stored, std::optional<double> number) const
{
    const auto* p = kernel->getParameterList().getParameter (entry.index);
    if (p == nullptr || entry.parameter == nullptr)
        return stored;

    // A value that is not a finite number (say "nan") must not reach the engine: the
    // parameter keeps its default instead.
    const float plain = number.has_value() ? (float) *number : p->defaultValue;

    // The tree keeps exactly what the parameter will hold. A tree value between two of the
    // parameter's steps would be written back as the parameter's own at its next change,
    // an undoable step of its own that changes nothing and clears the redo history.
    return (double) valueAsHeld (*entry.parameter, plain);
}

void PluginProcessor::applyState (juce::ValueTree incoming) { replaceState (keepKnownValues (incoming).state, true); }

void PluginProcessor::replaceState (juce::ValueTree state, bool asUserAction)
{
    {
        // A host may restore from a thread of its own while the message thread randomises or
        // loads a preset: the replacement and the undo history it clears go one at a time.
        const juce::ScopedLock sl (stateLock);
        std::optional<UserAction> action;
        if (asUserAction)
            action.emplace (*this);
        parameters.replaceState (state); // clears the undo history under the tree state's lock

        // Inside the preset load's gesture, so a host records the snapped values with the rest.
        snapHostValues();
    }

    // Only now that every new value is posted: the engine clears its sound and takes the new
    // values without a glide at the start of its next block. A host's restore replaces the
    // session's sound outright: the keys held through it end with it.
    if (! asUserAction)
        kernel->resetEndsHeldKeys = true;
    kernel->resetRequested = true;
}

void PluginProcessor::snapHostValues()
{
    // A host may leave a parameter between two of its steps (0.97 for a switch that is on). A
    // new value on that same step is not set again, so nothing would move the host off it:
    // here the step itself is set and reported. The tree state's value stays as it is.
    for (auto* parameter : getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;

        const float value = ranged->getValue();
        const float snapped = ranged->convertTo0to1 (ranged->convertFrom0to1 (value));
        if (snapped != value)
            ranged->setValueNotifyingHost (snapped);
    }
}

juce::ValueTree PluginProcessor::copyState() { return buildStateFromValues(); }
