// The audio thread's call: the host's transport copied into the engine, and the host block cut into
// parts at every MIDI event the engine reads, controllers that come too close together held back.

#include "processor/PluginProcessor.h"

#include <algorithm>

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
    const auto cutAt = [&] (uint64_t frame)
    {
        if (frame > partStart)
        {
            renderPart (buffer, partStart, frame);
            partStart = frame;
        }
    };
    // Held controllers whose frame has come by `frame` of the block go to the engine there.
    const auto takeHeldControllersBy = [&] (uint64_t frame)
    {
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

void PluginProcessor::allNotesOff() { kernel->allNotesOff(); }
