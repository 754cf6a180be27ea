#pragma once

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/seq/SyncStage.h"

/*
    A sync stage that runs a step sequencer: in "Beat" mode (mode 1) the stage's own clock,
    locked to the host grid at `stepsPerBeat`, triggers the steps; in "Trig" mode (mode 0) the
    engine's note-trigger buffer does (1.0 at every sample where a note starts).

    `stepsPerBeat` is a choice among a few grids, so it switches at once when set: a gliding value
    would run the clock and the sequencer through grids between the old and the new one.
*/
template <typename SequencerType>
class SequencerStage : public SyncStage
{
public:
    SequencerStage() : sequencer (std::make_unique<SequencerType>()) {}

    void prepare (double sampleRate) override
    {
        SyncStage::prepare (sampleRate);
        sequencer->prepare (1, sampleRate);
    }

    using SyncStage::setTransport;
    void setTransport (double bpm, double ppqPosition, bool isPlaying) override
    {
        SyncStage::setTransport (bpm, ppqPosition, isPlaying);
        sequencer->tempo = tempo; // the last usable tempo
        if (std::isfinite (ppqPosition))
            sequencer->ppqPosition = ppqPosition;
    }

    void setRandomGenerator (VornakDSP::RandomGenerator* generator) override
    {
        SyncStage::setRandomGenerator (generator);
        sequencer->setRandomGenerator (generator);
    }

    virtual void setStepValue (uint64_t step, float value) = 0;

    // Steps per quarter note of "Beat" mode; a value that is not finite and positive is ignored.
    void setStepsPerBeat (double value) noexcept
    {
        if (std::isfinite (value) && value > 0.0)
            stepsPerBeat = value;
    }

    // One engine call: writes `frames` (at most bufferCapacity) values of the sequencer's output to
    // out, 0 while the stage is off. noteTriggers may be null (no note starts in this call).
    virtual void process (uint64_t frames, uint64_t offset, const float* noteTriggers, float* out)
    {
        frames = std::min (frames, bufferCapacity);
        std::fill (out, out + frames, 0.0f);
        if (! on)
            return;

        clock->stepsPerBeat = stepsPerBeat;
        sequencer->stepsPerBeat = stepsPerBeat;
        clock->process (triggers.get(), frames, offset);

        sequencer->beatMode = mode == 1;

        const float* source = triggers.get();
        if (mode == 0)
        {
            if (noteTriggers == nullptr)
                std::fill (triggers.get(), triggers.get() + frames, 0.0f);
            else
                source = noteTriggers;
        }
        sequencer->process (source, out, frames, offset);
    }

    int32_t mode = 0; // 0 "Trig", 1 "Beat"
    std::unique_ptr<SequencerType> sequencer;
    bool on = false;
    double stepsPerBeat = 4.0;
};
