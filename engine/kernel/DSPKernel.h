#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ParameterList;
class Parameter;
class SyncRateParameter;
class ParameterBufferList;
class LinearSmoother;

/*
    The engine object the processor drives, and the frame every engine builds on.

    Three threads meet here without a lock:
    - the audio thread calls process(), handleMidiEvent() and publishes the display values;
    - host automation (audio thread) and the editor, preset loads and randomise (message thread)
      call setParameter();
    - the editor's controls read the output slots and modulated flags.

    The hand-over works by posting. A smoothed parameter's new target is posted to its smoother
    and taken over by the next process() call (LinearSmoother). An Immediate parameter's new value
    is stored in an atomic and marked pending; the next process() call hands every pending one to
    applyParameterChange() in index order, so the units it changes (voices, stages, effects) are
    only ever touched by the audio thread. getParameter() answers the posted value at once.

    Output slots and modulated flags are allocated once by bindParameterList() and never move, so
    a control may keep their addresses; their elements are relaxed atomics.
*/

struct TempoInfo
{
    double tempo = 120.0;                 // BPM
    double timeSignatureNumerator = 4.0;
    int32_t timeSignatureDenominator = 4;
    double positionInQuarterNotes = 0.0;
};

struct PlayState
{
    bool playing = false;
    double positionInSamples = 0.0;
    double loopStartInQuarterNotes = 0.0;
    double loopEndInQuarterNotes = 0.0;
};

class DSPKernel
{
public:
    // Every engine work buffer holds this many frames; one process() call covers at most this many.
    static constexpr uint64_t kMaxFrames = 4096;

    DSPKernel();
    virtual ~DSPKernel();

    DSPKernel (const DSPKernel&) = delete;
    DSPKernel& operator= (const DSPKernel&) = delete;

    //==============================================================================================
    virtual void reset() = 0;
    virtual float adjustRandomValue (const std::map<int, float>& drawnSoFar, int index, float value);
    virtual std::string translateParameterId (const std::string& id) const;
    virtual void prepare() {}
    virtual void allNotesOff() {}

    /** Renders `frames` (<= kMaxFrames) frames from `startFrame` of each output channel. Mode 0
        takes over pending parameter changes first (the only mode the processor uses). */
    virtual void process (uint64_t frames, uint64_t startFrame, int mode);

    /** One MIDI message, handed over before the call whose first frame it belongs to. The
        processor passes no time stamp (0): the engine stamps notes from the frames it has
        rendered (MidiStampClock). `framePosition` is the message's frame in the host block. */
    virtual void handleMidiEvent (const uint8_t* bytes, int numBytes, int64_t timeStamp, int64_t framePosition);

    /** Whether handleMidiEvent acts on this message. The engine takes a message at the first frame
        of the call it arrives before, so the processor cuts its blocks at every such message:
        each then acts at its own frame, whatever the host's block size. */
    virtual bool readsMidiEvent (const uint8_t* bytes, int numBytes) const noexcept;

    /** The fewest frames between two such cuts at controllers, pressure or bend (not at notes):
        about a third of a millisecond (16 frames at 48 kHz). Every cut costs a call of the whole
        engine; a denser stream (a bend on every frame) is taken in batches this far apart. */
    uint64_t controllerSpacing() const noexcept;

    /** The engine's immediate-change path, audio thread only (see the essay above). */
    virtual void applyParameterChange (uint64_t index, float value, uint64_t ramp) = 0;

    virtual int getLatencySamples() const { return 0; }

    /** Seeds the engine's random choices from the clock; called when the host prepares. */
    virtual void seedRandom() {}

    /** Message thread: a new random sound as (parameter, plain value) pairs; none at this level. */
    virtual std::vector<std::pair<Parameter*, float>> randomiseParameters() { return {}; }

    /** Any thread. Out-of-table indices are ignored; non-finite values are ignored. */
    virtual void setParameter (int index, float plainValue, uint64_t rampFrames);

    //==============================================================================================
    /** The plain value last set (0 for an index outside the table or a display entry). */
    float getParameter (int index) const;

    /** Takes ownership of the table, allocates slots and flags and binds the destination tables. */
    void bindParameterList (std::unique_ptr<ParameterList> list);

    ParameterList& getParameterList() const noexcept { return *parameterList; }

    /** Construction only: the entries whose values publishDisplayValues shows, as (index,
        per-voice flag) pairs; a per-voice entry shows the display voice's value. An entry without
        an output slot or a parameter of its own (or outside the table) shows nothing. */
    void setDisplayedEntries (std::vector<std::pair<int, bool>> entries);

    /** Shows the displayed entries' values and works out the modulated flags; only while
        publishDisplay is set. */
    void publishDisplayValues (const ParameterBufferList& buffers);

    //==============================================================================================
    // Display values for the controls. Out-of-range reads answer 0 and writes are dropped, so a
    // meter channel beyond the output layout is never read or written.
    int getOutputSize (int index) const noexcept;
    float readOutput (int index, int element) const noexcept;
    void writeOutput (int index, int element, float value) noexcept;
    /** Reads an element and leaves 0 in its place in one atomic step, so a value the engine
        writes between a reader's look and its reset is never lost (the knob's activity pulse). */
    float takeOutput (int index, int element) noexcept;
    bool isModulated (int index) const noexcept;
    void setModulated (int index, bool modulated) noexcept;

    /** Message thread: whether any output element or modulated flag differs, bit for bit, from
        what `seen` holds (the first call, with `seen` empty, answers true); `seen` then holds
        them as they are. Some hundred relaxed loads: the editor asks on every frame so that a
        display nothing moves costs it no refresh. */
    bool displayDiffersFrom (std::vector<float>& seen) const;

    //==============================================================================================
    TempoInfo tempoInfo;
    PlayState playState;
    float* const* outputs = nullptr;  // channel start pointers, set before every process()
    float inverseNyquist = 0.0f;      // 1 / (sample rate / 2)
    float nyquist = 0.0f;             // Hz
    std::atomic<uint64_t> rampSamples { 0 };
    double sampleRate = 44100.0;
    int32_t channels = 2;

    // Off, a reset's snap has every smoother write its buffer afresh and hand it over again, even
    // one that rests at the value it snaps to: the plain path that tests compare with.
    void setKeepsRestingBuffers (bool on) noexcept { keepsRestingBuffers = on; }
    // Off, every pending Immediate value goes to applyParameterChange, even one that brings
    // back the very value the engine last took: the plain path that tests compare with.
    void setSkipsRepeatedValues (bool on) noexcept { skipsRepeatedValues = on; }
    // How often the two shortcuts above were taken since the kernel was made, for the tests that
    // compare them with the plain paths.
    struct ShortcutCounts
    {
        uint64_t restingBuffersKept = 0; // smoothers a snap found resting, their buffers kept
        uint64_t repeatedValuesSkipped = 0; // Immediate values that brought back the value last taken
    };
    const ShortcutCounts& getShortcutCounts() const noexcept { return shortcutCounts; }

    std::atomic<bool> publishDisplay { true };
    std::atomic<bool> resetRequested { false };
    // Stored before resetRequested by a host's state restore: that reset also lets go of the keys
    // held through it, where another (a preset load, randomise) has them sound on (the engine's
    // reset says how).
    std::atomic<bool> resetEndsHeldKeys { false };
    bool parametersBound = false;
    bool defaultsApplied = false;

protected:
    /** Audio thread: carries out a requested reset, if any. It runs ahead of the MIDI and the
        render that follow the request, so that what they bring is never cleared by it. */
    void takeResetRequest();

    /** Audio thread, right before a requested reset: the engine may keep what it sounds to fade
        it out instead of cutting it. Nothing at this level. */
    virtual void fadeOutBeforeReset() {}

    /** Hands pending Immediate changes to applyParameterChange(); audio thread, start of a call. */
    void applyPendingImmediateChanges();

    /** Takes over posted targets of every smoothed host parameter with the list's default ramp. */
    void startPendingRamps();

    /** Takes over posted targets at once, without a ramp. */
    void snapPendingTargets();

    /** Construction only: a ramped entry whose value also goes to applyParameterChange() at the
        start of the next call, for a unit that must switch at once between a few choices (a
        grid or a sync rate) rather than glide through the values in between. */
    void alsoApplyAtOnce (int index);

    /** Construction only: an Immediate entry whose application does more than store its value,
        so that the same value posted again must reach applyParameterChange() again. The others
        take a value equal, bit for bit, to the one they last took as already applied. */
    void alwaysReapply (int index);

    std::unique_ptr<ParameterList> parameterList;

    // Every smoothed host parameter's smoother and index, gathered when the list is bound: the
    // passes of every call walk this short array instead of the parameters themselves.
    struct SmoothedParameter
    {
        LinearSmoother* smoother;
        int index;
    };
    std::vector<SmoothedParameter> smoothedParameters;
    // Set whenever a smoother of the list took over a target (a ramp, a snap): the smoothers that
    // rested before may not rest now. The engine's call clears it once it has filled every block.
    bool smoothersRestarted = true;
    bool keepsRestingBuffers = true;
    bool skipsRepeatedValues = true;
    ShortcutCounts shortcutCounts;

private:
    void markImmediatePending (int index) noexcept;
    void storeModulated (int index, bool modulated) noexcept;
    void listPublishedEntries();

    struct OutputSlot
    {
        int size = 0;
        std::unique_ptr<std::atomic<float>[]> values;
    };

    std::vector<OutputSlot> outputSlots;
    std::unique_ptr<std::atomic<uint8_t>[]> modulatedFlags;

    // The displayed entries as given, and those of them that can show a value, with what showing
    // it takes, listed once both the entries and the table are known: every call's publish then
    // only reads each buffer and writes each slot, instead of asking the table about every entry.
    struct PublishedEntry
    {
        const Parameter* parameter;
        std::atomic<float>* slot; // the first element of the entry's output slot
        int index;
        bool perVoice;
    };
    std::vector<std::pair<int, bool>> displayedEntries;
    std::vector<PublishedEntry> publishedEntries;

    // Per index, written by any thread: an Immediate entry's engine value (plain × scale,
    // clamped) or a discrete entry's current plain value (clamped to 0..maximum). Sized once.
    std::unique_ptr<std::atomic<float>[]> postedValues;
    std::unique_ptr<std::atomic<bool>[]> immediatePending;
    std::unique_ptr<bool[]> appliedAtOnce; // set before audio starts, read-only afterwards
    std::unique_ptr<bool[]> modulatedNow;  // publishDisplayValues' work: what the routings reach
    std::unique_ptr<bool[]> alwaysModulated;          // entries flagged whatever the routings
    // Per index, what applyPendingImmediateChanges needs to know of the entry, known once when
    // the list is bound: asked of the parameters themselves, a preset load's pending values each
    // waited on a parameter object's line (and a type check) that nothing else of the call reads.
    struct PendingKind
    {
        const SyncRateParameter* syncRate = nullptr; // its value goes on as a fraction of a whole note
        float scale = 1.0f;
        float storedValue = 0.0f;  // what the parameter's smoothedValue.value holds (immediate only)
        float appliedValue = 0.0f; // the last immediate value that went to applyParameterChange
        bool immediate = false;
        bool applied = false;          // appliedValue holds one
        bool reappliesRepeats = false; // its application does more than store the value
    };
    std::vector<PendingKind> pendingKinds;
    std::vector<const Parameter*> destinationChoices; // the host parameters that choose a destination
    std::vector<std::size_t> routedRows;              // publishDisplayValues: each choice's row when last published
    std::atomic<bool> modulatedFlagsStale { true };   // set by setModulated: the flags need working out again
    // Every value setParameter posts advances this count (after the value is stored): while it
    // stands where publishDisplayValues last walked the destination choices (routedPostings),
    // every choice still reads as it did then.
    std::atomic<uint32_t> postings { 0 };
    uint32_t routedPostings = 0;
    std::atomic<bool> anyImmediatePending { false };
    // Every target posted to a smoother of the list advances this count: a call that finds it
    // where the last call left it has no target to take over, and asks no smoother.
    std::atomic<uint32_t> postedTargets { 0 };
    uint32_t takenTargets = 0;
    int entryCount = 0;
};
