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
#include <optional>

namespace
{
    const juce::Identifier stateType ("Parameters"), paramType ("PARAM"), idProperty ("id"), valueProperty ("value");

    // The preset name a saved state carries when the sound goes by no name.
    const juce::String unnamedPresetName ("Default");

    juce::String toJuce (const std::string& s) { return juce::String::fromUTF8 (s.c_str(), (int) s.size()); }

    // The number a text starts with ("632Hz", "-12dB", "1.5 s"), by the rule preset files are
    // read with: an exponent longer than any float needs makes no number, where the framework's
    // own reader wraps it round to an arbitrary value. Text without a number reads as 0.
    double leadingNumber (const juce::String& text)
    {
        double number = 0.0;
        return PresetParser::readNumber (text.initialSectionContainingOnly ("0123456789+-.eE"), number) ? number : 0.0;
    }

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

        const auto number = (float) leadingNumber (t);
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

    // The plain value a parameter keeps once the tree state has handed it `plain`: its range
    // makes the value legal (steps of 0.001 of the host value for entries with their own
    // mapping), and the tree state reads it back through the normalised value once more.
    float valueAsHeld (const juce::RangedAudioParameter& parameter, float plain)
    {
        const auto roundTrip = [&parameter] (float v) { return parameter.convertFrom0to1 (parameter.convertTo0to1 (v)); };
        return roundTrip (roundTrip (plain));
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

    // The frame count starts again with the engine's; controllers held from before are dropped.
    framesRendered = 0;
    heldCount = 0;
    controllersTaken = false;
    lastCutAt = noCut;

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

    // Cut the block at every event the engine reads (notes, the controllers it follows, channel
    // pressure, pitch bend): the engine takes each at the first frame of the call it comes
    // before, so each must start a part of its own to act at its own frame, whatever the host's
    // block size. Controllers closer together than the engine's spacing are held back to the
    // frame where it ends (a note takes the held ones first): a dense stream then costs one
    // call per spacing, not one per frame. Positions are clamped into the block, so an event a
    // host places at or past the end lands on the last frame and no part ever runs backwards.
    const auto n = (uint64_t) std::max (0, buffer.getNumSamples());
    const auto lastFrame = n > 0 ? n - 1 : 0;
    const auto spacing = kernel->controllerSpacing();
    const auto blockStart = framesRendered;

    uint64_t partStart = 0;
    const auto cutAt = [&] (uint64_t frame) {
        if (frame > partStart)
        {
            renderPart (buffer, partStart, frame);
            partStart = frame;
        }
    };
    // Held controllers whose frame has come by `frame` of the block go to the engine there.
    const auto takeHeldControllersBy = [&] (uint64_t frame) {
        if (heldCount == 0 || controllersTakenAt + spacing > blockStart + frame)
            return;
        const auto dueAt = controllersTakenAt + spacing;
        const auto due = std::max (dueAt > blockStart ? dueAt - blockStart : 0, partStart);
        cutAt (due);
        handOverHeldControllers (blockStart + due);
    };

    mirrorMidiMessages (midi.begin(), midi.end());
    for (const auto event : midi)
    {
        const auto position = std::min ((uint64_t) std::max (0, event.samplePosition), lastFrame);
        takeHeldControllersBy (position);
        if (! kernel->readsMidiEvent (event.data, event.numBytes))
        {
            kernel->handleMidiEvent (event.data, event.numBytes, 0, event.samplePosition);
            continue;
        }
        const auto at = blockStart + position;
        const int kind = event.data[0] & 0xf0;
        if (kind == 0x80 || kind == 0x90)
        {
            cutAt (position);
            if (heldCount > 0)
                handOverHeldControllers (at);
            lastCutAt = at;
        }
        // Every controller at the frame of the last cut joins it: the events of one frame come
        // in no fixed order (a VST3 host's controllers arrive parameter by parameter, in an
        // order that depends on the block), so none of them may wait for the others.
        else if (heldCount == 0 && (! controllersTaken || at >= controllersTakenAt + spacing || at == lastCutAt))
        {
            cutAt (position);
            controllersTaken = true;
            controllersTakenAt = at;
            lastCutAt = at;
        }
        else
        {
            if (heldCount == heldControllers.size() || event.numBytes > 3)
            {
                cutAt (position);
                handOverHeldControllers (at);
                kernel->handleMidiEvent (event.data, event.numBytes, 0, event.samplePosition);
                continue;
            }
            auto& held = heldControllers[heldCount++];
            std::copy_n (event.data, event.numBytes, held.bytes);
            held.size = event.numBytes;
            continue;
        }
        kernel->handleMidiEvent (event.data, event.numBytes, 0, event.samplePosition);
    }
    if (n > 0)
        takeHeldControllersBy (lastFrame);
    renderPart (buffer, partStart, n);
    framesRendered += n;

    // The input events are consumed and the host gets no MIDI back; clearing keeps the
    // buffer's storage, so nothing is allocated here.
    midi.clear();
    fillMidiOutput (midi);
}

void PluginProcessor::renderPart (juce::AudioBuffer<float>& buffer, uint64_t start, uint64_t end)
{
    if (end == start)
    {
        renderBlock (buffer, 0, start);
        return;
    }

    // The engine's buffers hold DSPKernel::kMaxFrames frames: longer parts go in pieces.
    for (auto offset = start; offset < end; offset += DSPKernel::kMaxFrames)
        renderBlock (buffer, std::min (DSPKernel::kMaxFrames, end - offset), offset);
}

void PluginProcessor::handOverHeldControllers (uint64_t at)
{
    for (std::size_t i = 0; i < heldCount; ++i)
        kernel->handleMidiEvent (heldControllers[i].bytes, heldControllers[i].size, 0, 0);
    heldCount = 0;
    controllersTaken = true;
    controllersTakenAt = at;
    lastCutAt = at;
}

void PluginProcessor::mirrorMidiMessages (juce::MidiBufferIterator, juce::MidiBufferIterator) {}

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

    if (const auto actionThread = userActionThread.load (std::memory_order_relaxed);
        actionThread != nullptr && actionThread == juce::Thread::getCurrentThreadId())
        if (auto* hostParameter = parameters.getParameter (parameterID))
            userActionGesture.begin (*hostParameter);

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
    juce::String name = presetManager != nullptr ? presetManager->getShownPresetName() : juce::String();
    if (name.isEmpty())
        name = unnamedPresetName;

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

    replaceState (incoming, false);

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
    for (auto child : state)
    {
        const auto id = child.getProperty (idProperty).toString();
        const auto* p = kernel->getParameterList().getParameter (indexOfHostId (id));
        const auto* hostParameter = parameters.getParameter (id);
        if (p == nullptr || hostParameter == nullptr)
            continue;

        // A value that is not a finite number (say "nan") must not reach the engine: the
        // parameter keeps its default instead.
        const auto text = child.getProperty (valueProperty).toString();
        double number = 0.0;
        const float plain = PresetParser::readNumber (text, number) && std::isfinite (number) ? (float) number : p->defaultValue;

        // The tree keeps exactly what the parameter will hold. A tree value between two of the
        // parameter's steps would be written back as the parameter's own at its next change,
        // an undoable step of its own that changes nothing and clears the redo history.
        child.setProperty (valueProperty, (double) valueAsHeld (*hostParameter, plain), nullptr);
    }
}

void PluginProcessor::applyState (juce::ValueTree incoming)
{
    replaceState (incoming, true);
}

void PluginProcessor::replaceState (const juce::ValueTree& incoming, bool asUserAction)
{
    auto state = keepKnownValues (incoming);
    sanitiseState (state);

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
    // values without a glide at the start of its next block.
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
    if (settings->saveIfNeeded() && SettingsFile::setAsideIfUnsafe (settings->getFile()))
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
