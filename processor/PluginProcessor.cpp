#include "processor/PluginProcessor.h"

#include "parameters/Parameter.h"
#include "parameters/ParameterList.h"
#include "parameters/SyncRateParameter.h"
#include "presets/PresetManager.h"
#include "presets/PresetParser.h"
#include "presets/SafeXml.h"
#include "presets/SettingsFile.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    const juce::Identifier stateType ("Parameters"), paramType ("PARAM"), idProperty ("id"), valueProperty ("value");

    juce::String toJuce (const std::string& s) { return juce::String::fromUTF8 (s.c_str(), (int) s.size()); }

    // Text typed by a host or a user back to a plain value. The unit decides the scale: an
    // entry in milliseconds shows whole seconds from 1000 up, a rate shows its period.
    float valueFromHostText (const Parameter& p, const juce::String& text)
    {
        const auto t = text.trim();
        const bool namedValues = ! p.labels.empty() || p.textFunction != nullptr || ! p.discreteValues.empty()
                                 || dynamic_cast<const SyncRateParameter*> (&p) != nullptr;
        if (namedValues)
            if (auto exact = p.findValueForText (t.toStdString()))
                return (float) *exact;

        const float number = t.getFloatValue();
        const bool inSeconds = t.endsWithIgnoreCase ("s") && ! t.endsWithIgnoreCase ("ms");
        switch (p.type)
        {
            case ParameterType::Milliseconds:
                return inSeconds ? number * 1000.0f : number;
            case ParameterType::Rate:
                if (p.hasFlag (ParameterFlag::RateInHertz) || t.endsWithIgnoreCase ("hz"))
                    return number;
                if (number <= 0.0f)
                    return p.maximum;
                return inSeconds ? 1.0f / number : 1000.0f / number;
            default:
                return number;
        }
    }

    bool isPlainNumber (const juce::String& text)
    {
        const auto t = text.trim();
        return t.isNotEmpty() && t.containsOnly ("0123456789+-.eE") && std::isfinite (t.getDoubleValue());
    }

    // Whether any child holds a value that is a finite number, by the rule a preset's values are
    // read with.
    bool carriesUsableValue (const juce::ValueTree& state)
    {
        for (const auto& child : state)
        {
            double value = 0.0;
            if (PresetParser::readValue (child.getProperty (valueProperty), value) && std::isfinite (value))
                return true;
        }
        return false;
    }
}

//==================================================================================================
PluginProcessor::PluginProcessor (std::unique_ptr<DSPKernel> kernelIn, const juce::String& productIdentifierIn,
                                  std::unique_ptr<PresetManager> presetManagerIn, const BusesProperties& buses)
    : juce::AudioProcessor (buses),
      kernel (std::move (kernelIn)),
      parameters (*this, &undoManager, stateType, createParameterLayout()),
      presetManager (std::move (presetManagerIn))
{
    settings = SettingsFile::createSettingsFile();
    parts.reserve (kMaxParts);

    const auto& hostParameters = kernel->getParameterList().getHostParameters();
    idToIndex.reserve (hostParameters.size());
    for (auto* p : hostParameters)
        idToIndex.emplace_back (toJuce (p->id), p->index);
    std::sort (idToIndex.begin(), idToIndex.end(),
               [] (const auto& a, const auto& b) { return a.first < b.first; });

    for (auto* p : hostParameters)
    {
        parameters.addParameterListener (toJuce (p->id), this);
        kernel->setParameter (p->index, p->defaultValue, kernel->rampSamples.load());
    }

    if (presetManager != nullptr)
        presetManager->initialise (this, kernel.get(), copyState());

    productIdentifier = productIdentifierIn;
}

PluginProcessor::~PluginProcessor()
{
    stopTimer();

    // The favourites go out while the settings file still exists; the manager then stops its
    // scan before the settings file and the engine it may refer to go away.
    if (presetManager != nullptr)
        presetManager->saveFavourites();

    for (const auto& entry : idToIndex)
        parameters.removeParameterListener (entry.first, this);

    presetManager.reset();
    settings.reset();
}

//==================================================================================================
juce::AudioProcessorValueTreeState::ParameterLayout PluginProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (auto* entry : kernel->getParameterList().getHostParameters())
    {
        const Parameter* p = entry;
        const juce::ParameterID id { toJuce (p->id), 0 };
        const auto name = toJuce (p->id);

        if (p->type == ParameterType::Integer)
        {
            auto toText = p->textFunction != nullptr
                              ? std::function<juce::String (int, int)> ([p] (int v, int) { return toJuce (p->textFunction (v)); })
                              : std::function<juce::String (int, int)> ([p] (int v, int) { return toJuce (p->valueToText ((float) v)); });
            layout.add (std::make_unique<juce::AudioParameterInt> (
                id, name, (int) p->minimum, (int) p->maximum, (int) p->defaultValue,
                juce::AudioParameterIntAttributes()
                    .withStringFromValueFunction (std::move (toText))
                    .withValueFromStringFunction ([p] (const juce::String& t) { return (int) std::lround (valueFromHostText (*p, t)); })));
        }
        else if (p->type == ParameterType::Switch)
        {
            layout.add (std::make_unique<juce::AudioParameterBool> (id, name, p->defaultValue != 0.0f));
        }
        else
        {
            juce::NormalisableRange<float> range (p->minimum, p->maximum);
            if (p->hasMapping())
                range = juce::NormalisableRange<float> (
                    p->minimum, p->maximum,
                    [p] (float, float, float normalised) { return p->hostNormalisedToPlain (normalised); },
                    [p] (float, float, float plain) { return p->plainToHostNormalised (plain); },
                    nullptr);

            layout.add (std::make_unique<juce::AudioParameterFloat> (
                id, name, range, p->defaultValue,
                juce::AudioParameterFloatAttributes()
                    .withStringFromValueFunction ([p] (float v, int) { return toJuce (p->valueToText (v)); })
                    .withValueFromStringFunction ([p] (const juce::String& t) { return valueFromHostText (*p, t); })));
        }
    }
    return layout;
}

int PluginProcessor::indexOfHostId (const juce::String& id) const noexcept
{
    const auto it = std::lower_bound (idToIndex.begin(), idToIndex.end(), id,
                                      [] (const auto& entry, const juce::String& key) { return entry.first < key; });
    return it != idToIndex.end() && it->first == id ? it->second : -1;
}

//==================================================================================================
bool PluginProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    const auto out = layout.getMainOutputChannelSet();
    return out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo();
}

uint64_t PluginProcessor::rampLengthFor (double sampleRate) noexcept
{
    // 0.02 in single precision, widened: 881 frames at 44.1 kHz rather than 882. Converted
    // only once in range: a NaN rate would otherwise give 2^63 frames.
    const double frames = std::floor (sampleRate * (double) 0.02f);
    if (! (frames > 0.0))
        return 0;
    return frames < (double) kMaxRampFrames ? (uint64_t) frames : kMaxRampFrames;
}

bool PluginProcessor::isUsableSampleRate (double sampleRate) noexcept
{
    return std::isfinite (sampleRate) && sampleRate >= 1.0 && sampleRate <= (double) std::numeric_limits<float>::max();
}

void PluginProcessor::prepareToPlay (double sampleRate, int)
{
    // A rate the engine cannot run at (NaN, zero, negative, beyond single precision) is
    // ignored: the engine is prepared again at the rate it has, 44.1 kHz before the first.
    if (! isUsableSampleRate (sampleRate))
        sampleRate = kernel->sampleRate;

    kernel->channels = getBusCount (false) > 0 ? getMainBusNumOutputChannels() : 0;
    kernel->seedRandom();
    kernel->sampleRate = (double) (float) sampleRate;

    const auto nyquist = (float) (sampleRate * 0.5);
    if (nyquist != kernel->nyquist)
    {
        kernel->nyquist = nyquist;
        kernel->inverseNyquist = 1.0f / nyquist;
    }

    const auto ramp = rampLengthFor (sampleRate);
    kernel->rampSamples = ramp;
    kernel->getParameterList().rampSamples = (int64_t) ramp;
    kernel->prepare();
}

//==================================================================================================
void PluginProcessor::updateTransport()
{
    auto* playHead = getPlayHead();
    if (playHead == nullptr)
        return;

    const auto position = playHead->getPosition();
    if (! position.hasValue())
        return;

    auto& tempo = kernel->tempoInfo;
    auto& play = kernel->playState;
    if (const auto bpm = position->getBpm())
        tempo.tempo = *bpm;
    if (const auto ppq = position->getPpqPosition())
        tempo.positionInQuarterNotes = *ppq;
    if (const auto signature = position->getTimeSignature())
    {
        tempo.timeSignatureNumerator = (double) signature->numerator;
        tempo.timeSignatureDenominator = signature->denominator;
    }
    if (const auto samples = position->getTimeInSamples())
        play.positionInSamples = (double) *samples;
    if (const auto loop = position->getLoopPoints())
    {
        play.loopStartInQuarterNotes = loop->ppqStart;
        play.loopEndInQuarterNotes = loop->ppqEnd;
    }
    play.playing = position->getIsPlaying();
}

void PluginProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    updateTransport();

    const int latency = kernel->getLatencySamples();
    if (latency != reportedLatency)
    {
        reportedLatency = latency;
        setLatencySamples (latency);
    }

    // Cut the block at note events. Positions are clamped into the block, so an event a host
    // places at or past the end lands on the last frame and no part ever runs backwards.
    const auto n = (uint64_t) std::max (0, buffer.getNumSamples());
    const auto lastFrame = n > 0 ? n - 1 : 0;

    parts.clear();
    parts.push_back ({ 0, n, midi.begin(), midi.begin() });
    for (auto it = midi.begin(); it != midi.end(); ++it)
    {
        const auto event = *it;
        const auto position = std::min ((uint64_t) std::max (0, event.samplePosition), lastFrame);
        const auto status = event.numBytes > 0 ? (event.data[0] & 0xf0) : 0;
        const bool isNote = status == 0x80 || status == 0x90;

        if (isNote && position != parts.back().start && parts.size() < kMaxParts)
        {
            parts.back().end = position;
            parts.push_back ({ position, n, it, it });
        }
        parts.back().endEvent = std::next (it);
    }

    for (const auto& part : parts)
    {
        processMidiMessages (part.firstEvent, part.endEvent);

        if (part.end == part.start)
        {
            renderBlock (buffer, 0, part.start);
            continue;
        }

        // The engine's buffers hold DSPKernel::kMaxFrames frames: longer parts go in pieces.
        for (auto offset = part.start; offset < part.end; offset += DSPKernel::kMaxFrames)
        {
            const auto frames = std::min (DSPKernel::kMaxFrames, part.end - offset);
            renderBlock (buffer, frames, offset);
        }
    }

    // The input events are consumed and the host gets no MIDI back; clearing keeps the
    // buffer's storage, so nothing is allocated here.
    midi.clear();
    fillMidiOutput (midi);
}

void PluginProcessor::processMidiMessages (juce::MidiBufferIterator first, juce::MidiBufferIterator last)
{
    // No time stamp goes with the messages: the engine orders notes by the frames it has
    // rendered itself, which is the same in real time and in an offline bounce.
    for (auto it = first; it != last; ++it)
    {
        const auto event = *it;
        kernel->handleMidiEvent (event.data, event.numBytes, 0, event.samplePosition);
    }
}

void PluginProcessor::allNotesOff()
{
    kernel->allNotesOff();
}

//==================================================================================================
void PluginProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    const int index = indexOfHostId (parameterID);
    if (index >= 0)
        kernel->setParameter (index, newValue, kernel->rampSamples.load (std::memory_order_relaxed));

    if (presetManager != nullptr)
    {
        presetManager->presetModified = true;
        presetManager->presetNameChanged = true;
    }
}

void PluginProcessor::timerCallback()
{
    for (const auto& [index, value] : pendingHostUpdates)
    {
        const auto* p = kernel->getParameterList().getParameter (index);
        auto* hostParameter = p != nullptr ? parameters.getParameter (toJuce (p->id)) : nullptr;
        if (hostParameter == nullptr)
            continue;

        hostParameter->beginChangeGesture();
        hostParameter->setValueNotifyingHost (hostParameter->convertTo0to1 (hostParameter->getNormalisableRange().snapToLegalValue (value)));
        hostParameter->endChangeGesture();
    }
    pendingHostUpdates.clear();

    // Sorting the preset list and re-reading the favourites from disk happen here, on the
    // message thread, never inside a block.
    if (presetManager != nullptr)
        presetManager->runListHousekeeping();
}

void PluginProcessor::randomiseParameters()
{
    const juce::ScopedLock sl (stateLock);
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
    return undoManager.undo();
}

bool PluginProcessor::redo()
{
    const juce::ScopedLock sl (stateLock);
    return undoManager.redo();
}

float PluginProcessor::getParameterValue (int index) const
{
    const auto& entry = kernel->getParameterList().getEntry (index);
    if (auto* value = parameters.getRawParameterValue (toJuce (entry.id)))
        return value->load();
    return 0.0f;
}

bool PluginProcessor::parameterHasId (const juce::String& id, int index) const
{
    return toJuce (kernel->getParameterList().getEntry (index).id) == id;
}

//==================================================================================================
void PluginProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::String name = "Default";
    if (presetManager != nullptr)
    {
        const auto loaded = presetManager->getLoadedPresetName();
        if (loaded.isNotEmpty())
            name = loaded;
    }

    auto state = buildStateFromValues();
    if (presetManager != nullptr && presetManager->parser != nullptr)
        presetManager->parser->prepareHostState (state);

    state.setProperty ("PresetName", name, nullptr);
    state.setProperty ("HasPresetBeenModified", presetManager != nullptr && presetManager->presetModified.load(), nullptr);

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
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

    const auto text = juce::String::fromUTF8 (static_cast<const char*> (data) + 8, std::min (sizeInBytes - 8, length));
    return SafeXml::parse (text);
}

void PluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = readStateBlock (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName (stateType))
        return;

    // A block with the right root but not one usable value for a parameter of ours (every
    // value "nan" or empty, only other products' IDs, text and nothing else) would reset every
    // parameter to its default under the stored preset's name: like an unreadable preset
    // file, it is refused and the sound that plays is kept.
    auto incoming = juce::ValueTree::fromXml (*xml);
    if (! carriesUsableValue (keepKnownValues (incoming)))
    {
        juce::Logger::writeToLog ("The restored state holds no usable parameter value; the current sound is kept.");
        return;
    }

    applyState (incoming);

    if (presetManager != nullptr)
    {
        if (presetManager->parser != nullptr)
            presetManager->parser->restoreHostState (*xml);
        const auto restoredName = xml->getStringAttribute ("PresetName");
        {
            const juce::ScopedLock sl (presetManager->listLock);
            presetManager->restoredPresetName = restoredName;
        }
        presetManager->presetModified = xml->getBoolAttribute ("HasPresetBeenModified");
        presetManager->selectPresetByName (restoredName, false);
    }
}

juce::ValueTree PluginProcessor::buildStateFromValues() const
{
    // From each host parameter's own atomic value, in the order of IDs the tree state lists
    // them in, and never through the tree itself: bringing the tree up to date would add
    // undoable actions, and a host may ask for its state from a thread of its own while the
    // message thread works with the tree and its undo history.
    juce::ValueTree state (stateType);
    for (const auto& [id, index] : idToIndex)
    {
        juce::ValueTree child (paramType);
        child.setProperty (idProperty, id, nullptr);
        if (const auto* value = parameters.getRawParameterValue (id))
            child.setProperty (valueProperty, (double) value->load(), nullptr);
        state.appendChild (child, nullptr);
    }
    return state;
}

juce::ValueTree PluginProcessor::keepKnownValues (const juce::ValueTree& incoming) const
{
    // One PARAM with its id and value per host parameter the state names, the first one where
    // it names a parameter twice: whatever else a block carries (other elements, attributes,
    // parameters of another product) would stay in the tree and go out with every save.
    juce::ValueTree known (stateType);
    std::vector<char> seen ((size_t) kernel->getParameterList().size(), 0);

    for (const auto& child : incoming)
    {
        if (! child.hasType (paramType) || ! child.hasProperty (valueProperty))
            continue;
        const auto id = child.getProperty (idProperty).toString();
        const int index = indexOfHostId (id);
        if (index < 0 || (size_t) index >= seen.size() || seen[(size_t) index] != 0)
            continue;
        seen[(size_t) index] = 1;

        juce::ValueTree param (paramType);
        param.setProperty (idProperty, id, nullptr);
        param.setProperty (valueProperty, child.getProperty (valueProperty), nullptr);
        known.appendChild (param, nullptr);
    }
    return known;
}

void PluginProcessor::sanitiseState (juce::ValueTree& state) const
{
    // A value that is not a finite number (say "nan") must not reach the engine: the
    // parameter keeps its default instead.
    for (auto child : state)
    {
        const int index = indexOfHostId (child.getProperty (idProperty).toString());
        if (index < 0)
            continue;
        if (! isPlainNumber (child.getProperty (valueProperty).toString()))
            if (const auto* p = kernel->getParameterList().getParameter (index))
                child.setProperty (valueProperty, (double) p->defaultValue, nullptr);
    }
}

void PluginProcessor::applyState (juce::ValueTree incoming)
{
    auto state = keepKnownValues (incoming);
    sanitiseState (state);

    {
        // A host may restore from a thread of its own while the message thread randomises or
        // loads a preset: the replacement and the undo history it clears go one at a time.
        const juce::ScopedLock sl (stateLock);
        parameters.replaceState (state); // clears the undo history under the tree state's lock
    }

    // Only now that every new value is posted: the engine clears its sound and takes the new
    // values without a glide at the start of its next block.
    kernel->resetRequested = true;
}

void PluginProcessor::writeFavourites (const juce::String& text)
{
    if (settings == nullptr)
        return;
    settings->setValue (SettingsFile::favouritesKey(), text);

    // The favourites stay in memory either way; the next write tries the file again.
    if (! settings->saveIfNeeded())
        juce::Logger::writeToLog ("The favourites could not be written to " + settings->getFile().getFullPathName()
                                  + "; they are kept for this session.");
}

void PluginProcessor::readFavourites()
{
    if (settings == nullptr)
        return;

    // Reloading would replace favourites that could not be written with the file's older ones:
    // only an instance with nothing unsaved takes the file's text.
    if (settings->saveIfNeeded())
        settings->reload();
    const auto text = settings->getValue (SettingsFile::favouritesKey());
    if (text.isNotEmpty() && presetManager != nullptr)
        presetManager->applyFavourites (text);
}

ParameterList* PluginProcessor::getParameterList()
{
    return &kernel->getParameterList();
}

juce::ValueTree PluginProcessor::copyState()
{
    return buildStateFromValues();
}
