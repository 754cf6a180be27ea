#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

/*
    One linear ramp of a parameter value, rendered into its own block buffer.

    Writers and the audio thread meet here without a lock. A writer (host automation on the audio
    thread, the editor, preset loads and randomise on the message thread) only *posts* a target:
    it stores the value, the ramp length and the rounded end point, then advances targetVersion.
    The audio thread takes a posted target over in startPendingRamp() at the start of its next
    call, so the ramp fields (endValue, step, remaining) have a single writer and never tear.

    The ramp is described by where it ends and how far it still has to go: the current value is
    endValue + remaining × step, and frame i of the next block is endValue + (remaining − i) × step,
    so a frame's value does not depend on where the call it falls in began. A ramp that is
    interrupted restarts from wherever it had got to, not from its old end.

    The buffer holds kCapacity frames: every engine call covers at most that many.
*/
class LinearSmoother
{
public:
    static constexpr uint64_t kCapacity = 4096;

    explicit LinearSmoother (float initialValue = 0.0f);

    LinearSmoother (const LinearSmoother&) = delete;
    LinearSmoother& operator= (const LinearSmoother&) = delete;

    /** Posts a new target, any thread. With roundToInteger the ramp ends on the nearest whole
        number while getTarget() keeps the value as given. frames == 0 switches at the next call. */
    void setTarget (float value, uint64_t frames, bool roundToInteger);

    /** Audio thread, once per call before fillBlock(): takes over a posted target. The ramp length
        is the longer of the posted one and `frames` (the engine's default ramp). True when a
        target was taken over. */
    bool startPendingRamp (uint64_t frames);

    /** Set-up, before any other thread posts: a counter that every posted target also advances,
        shared by a set of smoothers, so that the audio thread sees at one look whether any of
        them has a target waiting. */
    void reportPostingsTo (std::atomic<uint32_t>* counter) noexcept { postings = counter; }

    /** Takes over the posted target at once with no ramp. False when the smoother rests at that
        very value already: its buffer and flags stay as they are (a preset load posts every
        value again). */
    bool snapToTarget();

    /** The next fillBlock writes the buffer afresh, whatever it holds. */
    void refill() noexcept { flat = false; }

    /** Audio thread: writes n (<= kCapacity) frames of the ramp into the buffer and returns it.
        `changed` reports whether the buffer holds anything different from the last call. */
    const float* fillBlock (uint64_t n, bool& changed);

    /** The last value set or posted (not rounded). */
    float getTarget() const noexcept { return target.load (std::memory_order_relaxed); }

    /** Where the ramp stands now (audio-thread view). */
    float getCurrentValue() const noexcept { return endValue + (float) remaining * step; }

    float getEndValue() const noexcept { return endValue; }
    uint64_t getRemaining() const noexcept { return remaining; }
    const float* getBuffer() const noexcept { return buffer.get(); }
    /** Whether the last fillBlock wrote (or kept) one value throughout: no ramp ran in it. */
    bool isFlat() const noexcept { return flat; }
    /** Whether the buffer holds one value that no ramp will move: a fillBlock of the length
        of the last one writes nothing and changes nothing until a target is taken over. */
    bool rests() const noexcept { return remaining == 0 && flat; }
    /** rests(), with the buffer holding the value over at least n frames. */
    bool restsOver (uint64_t n) const noexcept { return rests() && flatLength >= n; }
    bool hasPendingTarget() const noexcept { return targetVersion.load (std::memory_order_acquire) != seenVersion; }
    /** Audio thread: nothing posted since the last take-over, no ramp running, and both the target
        and the value are `value`, bit for bit. A setTarget (value, 0, false) and a snap would
        then leave the smoother as it is. */
    bool settledAt (float value) const noexcept;

private:
    void beginRamp (float end, uint64_t frames);

    std::atomic<float> target;
    std::atomic<float> postedEnd;
    std::atomic<uint64_t> postedFrames { 0 };
    std::atomic<uint32_t> targetVersion { 0 };
    uint32_t seenVersion = 0;
    std::atomic<uint32_t>* postings = nullptr;

    float endValue;
    float step = 0.0f;
    uint64_t remaining = 0;
    bool flat = false;
    uint64_t flatLength = 0;

    struct AlignedFree
    {
        void operator() (float* p) const noexcept;
    };
    std::unique_ptr<float[], AlignedFree> buffer;
};
