// The processor's making and its host parameters: the tree state built from the engine's table,
// the texts a host types back into values, the changes the tree state reports, the message-thread
// work posted for the host and the preset list, and the settings file behind the favourites. The rest of the processor lies beside it:
//   PluginProcessorPrepare.cpp      bus layout, the usable rates and prepare
//   PluginProcessorBlocks.cpp       the transport, and host blocks cut at the MIDI events the engine reads
//   PluginProcessorUserActions.cpp  randomise, undo and redo, each one user action and one host gesture
//   PluginProcessorState.cpp        state save and restore, and a preset's state applied the same way

#include "processor/PluginProcessor.h"
#include "processor/PluginProcessorShared.h"

#include "parameters/Parameter.h"
#include "parameters/ParameterList.h"
#include "parameters/SyncRateParameter.h"
#include "presets/PresetManager.h"
#include "presets/PresetParser.h"
#include "presets/SettingsFile.h"

#include <algorithm>
#include <cmath>

using namespace PluginProcessorShared;

namespace
{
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
        case ParameterType::Milliseconds: return inSeconds ? number * 1000.0f : number;
        case ParameterType::Rate:
            if (p.hasFlag (ParameterFlag::RateInHertz) || t.endsWithIgnoreCase ("hz"))
                return number;
            if (number <= 0.0f)
                return p.maximum;
            return inSeconds ? 1.0f / number : 1000.0f / number;
        default: return number;
    }
}
}

//==================================================================================================
PluginProcessor::PluginProcessor (std::unique_ptr<DSPKernel> kernelIn, const juce::String& productIdentifierIn,
                                  std::unique_ptr<PresetManager> presetManagerIn, const BusesProperties& buses)
    : juce::AudioProcessor (buses), kernel (std::move (kernelIn)),
      parameters (*this, &undoManager, stateType, createParameterLayout()), presetManager (std::move (presetManagerIn))
{
    // The tree state writes the parameters' values into its tree on a timer of its own, which
    // keeps the module's timer thread posting messages while nothing moves and no one looks.
    // The tree is written where it is read instead: before every step of the undo history and
    // on the editor's ticks (bringTreeUpToDate). That timer is a private base of the tree
    // state, which only this form of cast may name.
    ((juce::Timer&) parameters).stopTimer();

    settings = SettingsFile::createSettingsFile();

    const auto& hostParameters = kernel->getParameterList().getHostParameters();
    hostEntries.reserve (hostParameters.size());
    for (auto* p : hostParameters)
    {
        const auto id = toJuce (p->id);
        hostEntries.push_back ({ id, p->index, parameters.getParameter (id), parameters.getRawParameterValue (id) });
    }
    std::sort (hostEntries.begin(), hostEntries.end(), [] (const auto& a, const auto& b) { return a.id < b.id; });

    for (auto* p : hostParameters)
    {
        parameters.addParameterListener (toJuce (p->id), this);
        kernel->setParameter (p->index, p->defaultValue, kernel->rampSamples.load());
    }
    for (auto* parameter : getParameters())
        parameter->addListener (this);

    if (presetManager != nullptr)
        presetManager->initialise (this, kernel.get(), copyState());

    productIdentifier = productIdentifierIn;
}

PluginProcessor::~PluginProcessor()
{
    cancelPendingUpdate();

    // The favourites go out while the settings file still exists; the manager then stops its
    // scan before the settings file and the engine it may refer to go away.
    if (presetManager != nullptr)
        presetManager->saveFavourites();

    for (const auto& entry : hostEntries)
        parameters.removeParameterListener (entry.id, this);
    for (auto* parameter : getParameters())
        parameter->removeListener (this);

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
            auto toText =
                p->textFunction != nullptr
                    ? std::function<juce::String (int, int)> ([p] (int v, int) { return toJuce (p->textFunction (v)); })
                    : std::function<juce::String (int, int)> ([p] (int v, int)
                                                              { return toJuce (p->valueToText ((float) v)); });
            layout.add (std::make_unique<HostGestureGate::RoutedParameter<juce::AudioParameterInt>> (
                gestureGate, id, name, (int) p->minimum, (int) p->maximum, (int) p->defaultValue,
                juce::AudioParameterIntAttributes()
                    .withStringFromValueFunction (std::move (toText))
                    .withValueFromStringFunction ([p] (const juce::String& t)
                                                  { return (int) std::lround (valueFromHostText (*p, t)); })));
        }
        else if (p->type == ParameterType::Switch)
        {
            layout.add (
                std::make_unique<HostGestureGate::RoutedParameter<juce::AudioParameterBool>> (gestureGate, id, name,
                                                                                              p->defaultValue != 0.0f));
        }
        else
        {
            juce::NormalisableRange<float> range (p->minimum, p->maximum);
            if (p->hasMapping())
                range = juce::NormalisableRange<float> (
                    p->minimum, p->maximum,
                    [p] (float, float, float normalised) { return p->hostNormalisedToPlain (normalised); },
                    [p] (float, float, float plain) { return p->plainToHostNormalised (plain); }, nullptr);

            layout.add (std::make_unique<HostGestureGate::RoutedParameter<juce::AudioParameterFloat>> (
                gestureGate, id, name, range, p->defaultValue,
                juce::AudioParameterFloatAttributes()
                    .withStringFromValueFunction ([p] (float v, int) { return toJuce (p->valueToText (v)); })
                    .withValueFromStringFunction ([p] (const juce::String& t) { return valueFromHostText (*p, t); })));
        }
    }
    return layout;
}

const PluginProcessor::HostEntry* PluginProcessor::findHostEntry (const juce::String& id) const noexcept
{
    const auto it = std::lower_bound (hostEntries.begin(), hostEntries.end(), id,
                                      [] (const auto& entry, const juce::String& key) { return entry.id < key; });
    return it != hostEntries.end() && it->id == id ? &*it : nullptr;
}

int PluginProcessor::indexOfHostId (const juce::String& id) const noexcept
{
    const auto* entry = findHostEntry (id);
    return entry != nullptr ? entry->index : -1;
}

//==================================================================================================
void PluginProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    const int index = indexOfHostId (parameterID);
    if (index >= 0)
        kernel->setParameter (index, newValue, kernel->rampSamples.load (std::memory_order_relaxed));
    treeBehind.store (true, std::memory_order_release);

    if (presetManager != nullptr)
    {
        presetManager->presetModified = true;
        presetManager->presetNameChanged = true;
    }
}

void PluginProcessor::parameterValueChanged (int parameterIndex, float)
{
    // Every change the host's wrapper hears, also one that leaves the plain value where it was
    // (the tree state tells its listeners only of new plain values, and an undo step or a
    // random value can move a parameter by less than one of its steps).
    if (const auto actionThread = userActionThread.load (std::memory_order_relaxed);
        actionThread == nullptr || actionThread != juce::Thread::getCurrentThreadId())
        return;

    if (auto* hostParameter = dynamic_cast<juce::RangedAudioParameter*> (getParameters()[parameterIndex]))
        userActionGesture.beforeChange (*hostParameter);
}

void PluginProcessor::queueHostUpdate (int32_t index, float plainValue)
{
    pendingHostUpdates[index] = plainValue;
    requestMessageThreadWork();
}

void PluginProcessor::requestMessageThreadWork() { triggerAsyncUpdate(); }

void PluginProcessor::handleAsyncUpdate() { runMessageThreadWork(); }

void PluginProcessor::runMessageThreadWork()
{
    // The values below go out after what a restore on a host's thread held back.
    gestureGate.catchUp();

    for (const auto& [index, value] : pendingHostUpdates)
    {
        const auto* p = kernel->getParameterList().getParameter (index);
        auto* hostParameter = p != nullptr ? parameters.getParameter (toJuce (p->id)) : nullptr;
        if (hostParameter == nullptr)
            continue;

        ChangeGesture gesture;
        gesture.beforeChange (*hostParameter);
        hostParameter->setValueNotifyingHost (
            hostParameter->convertTo0to1 (hostParameter->getNormalisableRange().snapToLegalValue (value)));
    }
    pendingHostUpdates.clear();

    // Sorting the preset list and re-reading the favourites from disk happen here, on the
    // message thread, never inside a block.
    if (presetManager != nullptr)
        presetManager->runListHousekeeping();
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
        SettingsFile::reload (*settings);
    const auto text = settings->getValue (SettingsFile::favouritesKey());
    if (text.isNotEmpty() && presetManager != nullptr)
        presetManager->applyFavourites (text);
}

ParameterList* PluginProcessor::getParameterList() { return &kernel->getParameterList(); }
