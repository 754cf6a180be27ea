/*
 * Connects the engine's parameters and transport to the arpeggiator and its clock. Most settings
 * land in fields at once. Play mode and octave range wait in atomics until the next process call
 * rebuilds the pattern on the audio thread. Each process call works out a step period from the
 * sync mode and gives the same period and sync flag to both the clock and the arpeggiator. The
 * clock then writes this call's triggers, and while the stage is on, the arpeggiator plays on
 * them.
 */
#include "engine/seq/ArpStage.h"

#include <algorithm>
#include <cmath>

#include "engine/seq/SequencerMath.h"
#include "parameters/VornakAnalogParameterList.h"

using SequencerMath::roundClamped;

ArpStage::ArpStage() : arpeggiator (std::make_unique<VornakDSP::Arpeggiator> (ArpModes::offered()))
{
    parameterMap = {
        { (uint64_t) ParameterIndex::ArpeggiatorSyncMode, 0 }, { (uint64_t) ParameterIndex::ArpeggiatorGate, 1 },
        { (uint64_t) ParameterIndex::ArpeggiatorPlayMode, 2 }, { (uint64_t) ParameterIndex::ArpeggiatorOctaveRange, 3 },
        { (uint64_t) ParameterIndex::ArpeggiatorRepeat, 4 },   { (uint64_t) ParameterIndex::ArpeggiatorSyncRate, 5 },
    };
}

ArpStage::~ArpStage() = default;

void ArpStage::prepare (double sampleRate)
{
    SyncStage::prepare (sampleRate);
    arpeggiator->prepare (1, sampleRate);
}

void ArpStage::setTransport (double bpm, double ppqPosition, bool isPlaying)
{
    SyncStage::setTransport (bpm, ppqPosition, isPlaying);
    arpeggiator->tempo = tempo; // the last usable tempo
}

void ArpStage::setRandomGenerator (VornakDSP::RandomGenerator* generator)
{
    SyncStage::setRandomGenerator (generator);
    arpeggiator->setRandomGenerator (generator);
}

void ArpStage::setSyncRatio (double ratio) noexcept
{
    if (std::isfinite (ratio) && ratio > 0.0)
        syncRatio = ratio;
}

void ArpStage::applyParameter (uint64_t parameterIndex, float value)
{
    if (std::isnan (value))
        return;

    switch (settingFor (parameterIndex))
    {
        case 0: syncMode = roundClamped (value, 0, 2); break;
        case 1: arpeggiator->gate = std::clamp ((double) value / 100.0, 0.01, 1.0); break;
        case 2:
            // Kept within the offered modes (0..4 with the five from ArpModes::offered) and only
            // recorded here; the rebuild waits for applyPendingSettings.
            requestedModeIndex.store (roundClamped (value, 0, std::max (0, (int) arpeggiator->modes.size() - 1)),
                                      std::memory_order_relaxed);
            break;
        case 3:
            requestedOctaveRange.store (roundClamped (value, 0, VornakDSP::Arpeggiator::maxOctaveRange),
                                        std::memory_order_relaxed);
            break;
        case 4: arpeggiator->repeat = roundClamped (value, 0, 8); break;
        case 5: setSyncRatio (value); break;
        default: break;
    }
}

void ArpStage::applyPendingSettings()
{
    const int32_t mode = requestedModeIndex.load (std::memory_order_relaxed);
    const int32_t octaves = requestedOctaveRange.load (std::memory_order_relaxed);
    // When neither value changed there is no rebuild, so the pattern and the play position stay as
    // they are.
    if (mode == arpeggiator->modeIndex && octaves == arpeggiator->octaveRange)
        return;

    arpeggiator->modeIndex = mode;
    arpeggiator->octaveRange = octaves;
    arpeggiator->buildPattern();
}

void ArpStage::restart() noexcept
{
    clock->counter = 0;
    arpeggiator->restart();
}

void ArpStage::process (uint64_t frames, uint64_t offset, const float* freeRateMs)
{
    // Both the clock and the arpeggiator walk `frames` trigger values; the clamp keeps that count
    // within bufferCapacity.
    frames = std::min (frames, bufferCapacity);
    applyPendingSettings();

    float freeMs = 250.0f;
    // Only the first value of the call's free-rate buffer is used. A non-finite or non-positive
    // value leaves 250 ms.
    if (freeRateMs != nullptr && std::isfinite (freeRateMs[0]) && freeRateMs[0] > 0.0f)
        freeMs = freeRateMs[0];

    // The sync rate is a fraction of a whole note: 1/16 gives 4 steps per beat.
    const double stepsPerBeat = 0.25 / syncRatio;
    // The note length in milliseconds at the host tempo: 120 BPM and 1/16 give 60 / 120 × 1000 × 4
    // × 0.0625 = 125 ms.
    const float syncMs = (float) (60.0 / tempo * 1000.0 * 4.0 * syncRatio);

    bool synced = false;
    float period = freeMs;
    // Only "Beat" with the transport playing locks to the grid. "Sync" and a stopped "Beat" count
    // syncMs free-running, and "Free" counts freeMs.
    if (syncMode == 1)
    {
        period = syncMs;
    }
    else if (syncMode == 2)
    {
        period = syncMs;
        synced = playing;
    }

    clock->synced = synced;
    clock->periodMs = period;
    clock->stepsPerBeat = stepsPerBeat;
    // The arpeggiator gets the same values so that its step length, and through it the gate,
    // matches the clock's step.
    arpeggiator->synced = synced;
    arpeggiator->periodMs = period;
    arpeggiator->stepsPerBeat = stepsPerBeat;

    // The clock runs even while the arpeggiator is off, so its count keeps going.
    clock->process (triggers.get(), frames, offset);

    if (on)
        arpeggiator->processTriggers (triggers.get(), frames);
}
