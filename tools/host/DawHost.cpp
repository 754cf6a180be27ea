/*
 * Drives a hosted VST3 module's audio processor directly, one block per call. The constructor
 * reaches the module's IComponent through the instance's extensions, queries its IAudioProcessor
 * and maps each "MIDI CC c|n" parameter to its numeric ID. setParameterText queues values that the
 * next process call sends at frame 0. process turns the MidiBuffer into note events and into
 * controller-parameter points at their own frames, fills a playing 4/4 transport context and calls
 * the processor once, with every host list built anew on its own stack.
 */
#include "tools/host/DawHost.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor", "-Wunused-parameter", "-Wextra-semi", "-Wshadow")
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstevents.h>
#include <pluginterfaces/vst/ivstmidicontrollers.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <array>
#include <deque>
#include <vector>

namespace
{
using namespace Steinberg;

    // Lists that live on the host's side for one block; the module never holds on to them.
template <typename Interface>
struct HostList : Interface
{
    // Asking these lists for any other interface yields kNoInterface and a null pointer.
    tresult PLUGIN_API queryInterface (const TUID, void** object) override
    {
        *object = nullptr;
        return kNoInterface;
    }
    // The counts are fixed at 1 and nothing is ever deleted through them, because each list is a
    // local of process and dies with that call.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
};

struct EventList : HostList<Vst::IEventList>
{
    int32 PLUGIN_API getEventCount() override { return (int32) events.size(); }
    tresult PLUGIN_API getEvent (int32 index, Vst::Event& e) override
    {
        // An index out of range gives kInvalidArgument instead of reading past the vector.
        if (index < 0 || index >= (int32) events.size())
            return kInvalidArgument;
        e = events[(size_t) index];
        return kResultOk;
    }
    tresult PLUGIN_API addEvent (Vst::Event& e) override
    {
        events.push_back (e);
        return kResultOk;
    }
    std::vector<Vst::Event> events;
};

struct ValueQueue : HostList<Vst::IParamValueQueue>
{
    explicit ValueQueue (Vst::ParamID idIn) : id (idIn) {}
    Vst::ParamID PLUGIN_API getParameterId() override { return id; }
    int32 PLUGIN_API getPointCount() override { return (int32) points.size(); }
    tresult PLUGIN_API getPoint (int32 index, int32& offset, Vst::ParamValue& value) override
    {
        if (index < 0 || index >= (int32) points.size())
            return kInvalidArgument;
        offset = points[(size_t) index].first;
        value = points[(size_t) index].second;
        return kResultOk;
    }
    // Points are appended in call order and the new point's position is returned, so callers must
    // add them in frame order; process does, walking the MidiBuffer in time order.
    tresult PLUGIN_API addPoint (int32 offset, Vst::ParamValue value, int32& index) override
    {
        index = (int32) points.size();
        points.emplace_back (offset, value);
        return kResultOk;
    }
    Vst::ParamID id;
    std::vector<std::pair<int32, Vst::ParamValue>> points; // in frame order
};

struct ParameterChanges : HostList<Vst::IParameterChanges>
{
    int32 PLUGIN_API getParameterCount() override { return (int32) queues.size(); }
    Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
    {
        return index >= 0 && index < (int32) queues.size() ? &queues[(size_t) index] : nullptr;
    }
    Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID& id, int32& index) override
    {
        index = (int32) queues.size();
        return &queueFor (id);
    }
    // Returns the queue already holding this ID or appends a new one, so each parameter gets one
    // queue and all its points for the block collect there.
    ValueQueue& queueFor (Vst::ParamID id)
    {
        for (auto& q : queues)
            if (q.id == id)
                return q;
        return queues.emplace_back (id);
    }
    // A deque, because emplace_back on it leaves earlier elements in place, so the queue pointers
    // handed out by addParameterData and getParameterData stay valid as more queues are added.
    std::deque<ValueQueue> queues;
};

// A JUCE-hosted VST3 parameter's ID string holds the numeric VST3 ParamID, e.g. "42" gives 42; any
// other parameter maps to kNoParamId.
Vst::ParamID idOf (juce::AudioProcessorParameter& p)
{
    if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (&p))
        return (Vst::ParamID) hosted->getParameterID().getLargeIntValue();
    return Vst::kNoParamId;
}
} // namespace

struct DawHost::Impl
{
    juce::AudioPluginInstance& instance;
    double sampleRate, tempo; // tempo in quarter notes per minute
    Vst::IAudioProcessor* processor = nullptr;
    // The module's MIDI-controller parameter of each channel and controller number
    // (128 channel pressure, 129 pitch bend), as its wrapper names them: "MIDI CC c|n".
    std::array<std::array<Vst::ParamID, Vst::kCountCtrlNumber>, 16> controllerIds;
    // Values from setParameterText, each sent at frame 0 of the next process call and then
    // cleared.
    std::vector<std::pair<Vst::ParamID, Vst::ParamValue>> pendingParameters;

    Impl (juce::AudioPluginInstance& i, double rate, double bpm) : instance (i), sampleRate (rate), tempo (bpm)
    {
        for (auto& channel : controllerIds)
            channel.fill (Vst::kNoParamId);

        // The visitor copies out the VST3 client's IComponent pointer; for other kinds of instance
        // it stays null.
        struct ComponentOf : juce::ExtensionsVisitor
        {
            void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
            Vst::IComponent* component = nullptr;
        } finder;
        instance.getExtensions (finder);
        // A successful query adds a reference, which the destructor releases; if it fails,
        // processor stays null and process returns at once.
        if (finder.component != nullptr)
            finder.component->queryInterface (Vst::IAudioProcessor::iid, (void**) &processor);

        for (auto* p : instance.getParameters())
        {
            const auto name = p->getName (1024);
            if (! name.startsWith ("MIDI CC "))
                continue;
            // "MIDI CC 0|129" gives channel 0 and number 129, pitch bend; the range check below
            // drops anything outside 16 channels or the controller count.
            const int channel = name.fromFirstOccurrenceOf ("MIDI CC ", false, false)
                                    .upToFirstOccurrenceOf ("|", false, false)
                                    .getIntValue();
            const int number = name.fromFirstOccurrenceOf ("|", false, false).getIntValue();
            if (channel >= 0 && channel < 16 && number >= 0 && number < Vst::kCountCtrlNumber)
                controllerIds[(size_t) channel][(size_t) number] = idOf (*p);
        }
    }

    ~Impl()
    {
        if (processor != nullptr)
            processor->release();
    }
};

DawHost::DawHost (juce::AudioPluginInstance& instance, double sampleRate, double tempo)
    : impl (std::make_unique<Impl> (instance, sampleRate, tempo))
{}
DawHost::~DawHost() = default;

bool DawHost::isValid() const
{
    // Channel 0's pitch-bend parameter stands as the sign that the controller parameters were
    // found at all.
    return impl->processor != nullptr && impl->controllerIds[0][Vst::kPitchBend] != Vst::kNoParamId;
}

juce::String DawHost::moduleFileToLoad (const juce::File& bundle)
{
#if JUCE_WINDOWS
    // On Windows a bundle folder holds the library at Contents/x86_64-win/<bundle name>; a plain
    // file or a folder without it falls through to the bundle path.
    const auto library =
        bundle.getChildFile ("Contents").getChildFile ("x86_64-win").getChildFile (bundle.getFileName());
    if (bundle.isDirectory() && library.existsAsFile())
        return library.getFullPathName();
#endif
    return bundle.getFullPathName();
}

juce::AudioProcessorParameter* DawHost::findParameter (juce::AudioPluginInstance& instance, const juce::String& id)
{
    // Through VST3 the parameter IDs are numbers; the module names each parameter by its ID.
    for (auto* p : instance.getParameters())
        if (p->getName (1024) == id)
            return p;
    return nullptr;
}

bool DawHost::setParameterText (const juce::String& id, const juce::String& text)
{
    auto* p = findParameter (impl->instance, id);
    if (p == nullptr)
        return false;
    // The parameter converts the text to its normalised 0 to 1 value, which is what a VST3
    // parameter change carries.
    impl->pendingParameters.emplace_back (idOf (*p), (Vst::ParamValue) p->getValueForText (text));
    return true;
}

void DawHost::process (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, juce::int64 samplePosition)
{
    if (impl->processor == nullptr)
        return;

    EventList events;
    ParameterChanges changes, changesOut;
    // Receives the index each addPoint reports; nothing reads it.
    int32 index = 0;
    for (const auto& [id, value] : impl->pendingParameters)
        changes.queueFor (id).addPoint (0, value, index);
    impl->pendingParameters.clear();

    // Controllers the module has no parameter for are dropped silently.
    const auto controllerPoint = [&] (int channel, int number, int frame, double value)
    {
        const auto id = impl->controllerIds[(size_t) channel][(size_t) number];
        if (id != Vst::kNoParamId)
            changes.queueFor (id).addPoint (frame, value, index);
    };

    for (const auto metadata : midi)
    {
        const auto m = metadata.getMessage();
        const int frame = metadata.samplePosition;
        // JUCE counts MIDI channels 1 to 16, VST3 counts them 0 to 15.
        const int channel = m.getChannel() - 1;
        if (m.isNoteOnOrOff())
        {
            Vst::Event e {};
            e.sampleOffset = frame;
            if (m.isNoteOn())
            {
                e.type = Vst::Event::kNoteOnEvent;
                // Channel, pitch, tuning 0, velocity, length 0 and note ID -1 (none); the note-off
                // below orders its fields channel, pitch, velocity, note ID, tuning.
                e.noteOn = { (int16) channel, (int16) m.getNoteNumber(), 0.0f, m.getFloatVelocity(), 0, -1 };
            }
            else
            {
                e.type = Vst::Event::kNoteOffEvent;
                e.noteOff = { (int16) channel, (int16) m.getNoteNumber(), m.getFloatVelocity(), -1, 0.0f };
            }
            events.events.push_back (e);
        }
        // The values a VST3 host hands over for each kind, which the module's wrapper turns back
        // into the same MIDI values.
        else if (m.isController())
            controllerPoint (channel, m.getControllerNumber(), frame, m.getControllerValue() / 127.0);
        else if (m.isPitchWheel())
            controllerPoint (channel, Vst::kPitchBend, frame, m.getPitchWheelValue() / 16383.0);
        else if (m.isChannelPressure())
            controllerPoint (channel, Vst::kAfterTouch, frame, m.getChannelPressureValue() / 127.0);
    }

    Vst::ProcessContext context {};
    context.state = Vst::ProcessContext::kPlaying | Vst::ProcessContext::kTempoValid
                    | Vst::ProcessContext::kTimeSigValid | Vst::ProcessContext::kProjectTimeMusicValid;
    context.sampleRate = impl->sampleRate;
    context.projectTimeSamples = samplePosition;
    context.tempo = impl->tempo;
    context.timeSigNumerator = 4;
    context.timeSigDenominator = 4;
    // Project time in quarter notes: at 48 kHz and 120 bpm, sample 96000 is 2 s in, 2 × 120 / 60 =
    // 4 quarters.
    context.projectTimeMusic = (double) samplePosition / impl->sampleRate * impl->tempo / 60.0;

    Vst::AudioBusBuffers output {};
    output.numChannels = buffer.getNumChannels();
    // The buffer's own channel pointers serve as the output bus, so the module renders straight
    // into the caller's buffer.
    output.channelBuffers32 = const_cast<float**> (buffer.getArrayOfWritePointers());

    Vst::ProcessData data {};
    // Offline mode tells the module the block need not keep to real time.
    data.processMode = Vst::kOffline;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = buffer.getNumSamples();
    data.numOutputs = 1;
    data.outputs = &output;
    data.inputParameterChanges = &changes;
    // Whatever parameter changes the module reports back are collected here and dropped when the
    // call returns.
    data.outputParameterChanges = &changesOut;
    data.inputEvents = &events;
    data.processContext = &context;
    impl->processor->process (data);
}
