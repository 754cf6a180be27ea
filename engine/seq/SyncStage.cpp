#include "engine/seq/SyncStage.h"

#include <cmath>

#include "engine/kernel/DSPKernel.h"

SyncStage::SyncStage() : clock (std::make_unique<Clock>()), triggers (std::make_unique<float[]> (bufferCapacity)) {}

SyncStage::~SyncStage() = default;

void SyncStage::prepare (double sampleRate) { clock->prepare (1, sampleRate); }

void SyncStage::setTransport (const TempoInfo& tempoInfo, const PlayState& playState)
{
    setTransport (tempoInfo.tempo, tempoInfo.positionInQuarterNotes, playState.playing);
}

void SyncStage::setTransport (double bpm, double ppqPosition, bool isPlaying)
{
    playing = isPlaying;
    if (Clock::isUsableTempo (bpm))
        tempo = bpm;

    // After a transport start the first sample's tick is evaluated afresh, so a start exactly on
    // a step boundary fires at once.
    if (! clock->playing && isPlaying)
        clock->lastTick = -1;

    clock->tempo = tempo;
    if (std::isfinite (ppqPosition))
        clock->ppqPosition = ppqPosition;
    clock->playing = isPlaying;

    if (! isPlaying)
        clock->armed = false;
}

void SyncStage::setRandomGenerator (VornakDSP::RandomGenerator* generator) { clock->setRandomGenerator (generator); }
