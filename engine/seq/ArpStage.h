#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/seq/Arpeggiator.h"
#include "engine/seq/SyncStage.h"

/*
    The engine stage that owns the arpeggiator: its clock produces the step triggers, the
    arpeggiator plays the pattern on them and writes note events into its output.

    Sync modes: "Free" (0) steps at the free rate in milliseconds from the first key; "Sync" (1)
    steps at the note length of the sync rate at the host tempo, still free-running from the first
    key; "Beat" (2) locks the steps to the host's grid while the transport plays and behaves like
    "Sync" while it is stopped.

    Settings arrive through `applyParameter` with the parameter's plain value; the map from
    parameter index to setting is filled at construction:
      0 ArpeggiatorSyncMode, 1 ArpeggiatorGate, 2 ArpeggiatorPlayMode, 3 ArpeggiatorOctaveRange,
      4 ArpeggiatorRepeat, 5 ArpeggiatorSyncRate (the note length as a fraction of a whole note,
      which switches at once: a gliding value would step through lengths between the two).
    A play-mode or octave-range change may come from any thread; it is only recorded there, and
    the pattern is rebuilt at the start of the next `process` on the audio thread, so a rebuild
    never overlaps the step player's reads.
*/
class ArpStage : public SyncStage
{
public:
    ArpStage();
    ~ArpStage() override;

    void prepare (double sampleRate) override;
    using SyncStage::setTransport;
    void setTransport (double bpm, double ppqPosition, bool isPlaying) override;
    void setRandomGenerator (VornakDSP::RandomGenerator* generator) override;

    void applyParameter (uint64_t parameterIndex, float value);

    // One engine call of `frames` (at most bufferCapacity) samples. freeRateMs is this call's
    // buffer of ArpeggiatorFreeRate in milliseconds, or null (250 ms).
    void process (uint64_t frames, uint64_t offset, const float* freeRateMs);

    // Takes over a play mode or octave range recorded by applyParameter and rebuilds the pattern
    // when either changed. Audio thread; process does it first.
    void applyPendingSettings();

    // The first key after silence: the free-running clock triggers at the next sample and the
    // arpeggio starts from its first step.
    void restart() noexcept;

    // Note length of "Sync" and "Beat" as a fraction of a whole note; other values are ignored.
    void setSyncRatio (double ratio) noexcept;

    bool on = false;
    int32_t syncMode = 0; // 0 "Free", 1 "Sync", 2 "Beat"
    double syncRatio = 0.0625; // 1/16, the parameter's default
    std::unique_ptr<VornakDSP::Arpeggiator> arpeggiator;

private:
    std::atomic<int32_t> requestedModeIndex { 0 };
    std::atomic<int32_t> requestedOctaveRange { 0 };
};
