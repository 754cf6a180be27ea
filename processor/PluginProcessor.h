#pragma once

#include "engine/kernel/DSPKernel.h"
#include "presets/PresetManager.h"
#include "processor/ChangeGesture.h"
#include "processor/HostGestureGate.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class ParameterList;

/*
    The generic half of the instrument's processor: it owns the engine, the host parameters
    (a tree state built from the engine's parameter table), the undo history, the preset manager
    and the settings file, and it cuts host blocks into parts at the MIDI events the engine reads.

    Audio thread. processBlock() never allocates, locks or touches a file. It walks the host's
    own MIDI buffer once and renders each part as soon as the next one opens, so no message is
    copied and a block may hold any number of parts. Every event the engine reads (a note, a
    controller it follows, pressure, pitch bend) opens a new part, because the engine takes each
    at the first frame of the part it receives; a part longer than the engine's 4096-frame
    buffers is rendered in successive pieces, its MIDI going with the first piece.

    Message thread. What the host must hear from the processor (values queued for it) and the
    preset list's housekeeping (sorting, re-reading the favourites from disk, which must never
    run inside a block) are delivered by one message posted when there is something to do,
    never by a running timer: a plug-in nobody looks at wakes nobody. Posting a message takes
    the queue's lock and may allocate, so only message-thread code asks for it (a queued value,
    the construction's first sort); the audio thread never does. Whatever the editor needs
    besides, its own tick reads.

    Host threads. A host may save and restore the state from a thread of its own. A save reads
    only the parameters' atomic values; a restore replaces the tree state under `stateLock`,
    which randomisation, undo and redo hold as well. While a restore runs, the gestures of the
    user's actions are held back from the host (`gestureGate`), which would lose them.

    Preset manager: the processor works without one (tests, and builds that carry no presets);
    every preset operation is then skipped and the saved preset name is "Default".
*/
class PluginProcessor : public juce::AudioProcessor,
                        public PresetManagerDelegate,
                        public juce::AudioProcessorValueTreeState::Listener,
                        private juce::AudioProcessorParameter::Listener,
                        private juce::AsyncUpdater
{
public:
    PluginProcessor (std::unique_ptr<DSPKernel> kernel, const juce::String& productIdentifier,
                     std::unique_ptr<PresetManager> presetManager, const BusesProperties& buses);
    ~PluginProcessor() override;

    //==============================================================================================
    const juce::String getName() const override { return "VORNAK Pexis"; }
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool supportsMPE() const override { return false; }
    bool isMidiEffect() const override { return false; }
    juce::AudioProcessorParameter* getBypassParameter() const override { return nullptr; }
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    // The wrapper lists the one program to hosts that ask for program lists, and a program
    // without a name is a fault there.
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout&) const override;

    //==============================================================================================
    virtual bool hasKeyboard() const { return false; }

    /** Message thread: one undo step that gives every host parameter outside the skip list a
        random value. */
    virtual void randomiseParameters();

    /** Message thread: the editor's undo and redo, under `stateLock`, since a host restoring a
        state on a thread of its own clears the same history. Each is one user action: every
        parameter it changes reaches the host inside a gesture. */
    bool undo();
    bool redo();

    /** Message thread: a new undo step for a user edit, and whether the history holds a step to
        undo or to redo; under `stateLock` for the same reason as undo() and redo(). */
    void beginUndoTransaction();
    bool canUndo() const;
    bool canRedo() const;

    /** Message thread: writes the values that changed since the last call into the tree state's
        tree, and so into the undo history's open step. The tree state runs no timer of its own;
        the open editor calls this on its ticks, and every step of the history writes first. */
    void bringTreeUpToDate();

    /** Shows the block's messages [first, last) wherever the processor mirrors them (the engine
        takes them from processBlock, each at its frame). Nothing here. */
    virtual void mirrorMidiMessages (juce::MidiBufferIterator first, juce::MidiBufferIterator last);

    /** Renders `frames` (<= 4096) frames from `startFrame` of the buffer's channels. */
    virtual void renderBlock (juce::AudioBuffer<float>& buffer, uint64_t frames, uint64_t startFrame) = 0;

    virtual void allNotesOff();
    virtual void fillMidiOutput (juce::MidiBuffer&) {}

    //==============================================================================================
    /** A preset load: the state replaces the tree state as a restored one does, as one user
        action (every parameter it changes reaches the host inside a gesture). */
    void applyState (juce::ValueTree state) override;
    void writeFavourites (const juce::String& text) override;
    void readFavourites() override;
    ParameterList* getParameterList() override;
    juce::ValueTree copyState() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** Message thread: a value for the host, sent to it (one gesture) by the message this posts. */
    void queueHostUpdate (int32_t index, float plainValue);

    /** Message thread: asks for runMessageThreadWork() through one posted message; asking again
        before it runs adds nothing. */
    void requestMessageThreadWork();

    /** Message thread: sends the queued values to the host and runs the preset list's
        housekeeping when it is due. What the posted message runs. */
    void runMessageThreadWork();

    /** The plain value the tree state holds for the table entry at `index` (0 for a display entry). */
    float getParameterValue (int index) const;
    bool parameterHasId (const juce::String& id, int index) const;

    /** Frames over which a parameter change ramps: floor(rate × 0.02f), 881 at 44.1 kHz; 0 for
        a rate that is not a positive number, at most kMaxRampFrames. */
    static uint64_t rampLengthFor (double sampleRate) noexcept;
    static constexpr uint64_t kMaxRampFrames = uint64_t { 1 } << 31;

    /** Whether a host's rate can be used: finite and from 1 Hz up to the largest single-precision
        number, since the engine keeps its rate in single precision. */
    static bool isUsableSampleRate (double sampleRate) noexcept;

    DSPKernel& getKernel() const noexcept { return *kernel; }
    PresetManager* getPresetManager() const noexcept { return presetManager.get(); }

    //==============================================================================================
    // Declared in this order so the tree state (whose ranges and texts read the engine's table)
    // goes before the engine, and before the gestures its parameters reach the host through.
    std::unique_ptr<DSPKernel> kernel;
    HostGestureGate gestureGate;
    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState parameters;
    std::unique_ptr<PresetManager> presetManager;
    juce::String productIdentifier;
    int32_t lastPageIndex = 0;
    bool hasSavedEditorSize = false;
    float savedEditorWidth = -1.0f, savedEditorHeight = -1.0f;
    juce::String helpAddress, latestVersion;
    std::map<int32_t, float> pendingHostUpdates; // message thread only; see queueHostUpdate
    std::unique_ptr<juce::PropertiesFile> settings;

    /** Held while the tree state is replaced (a restored state, a loaded preset) and through a
        randomisation, so that a host restoring on a thread of its own and the message thread
        never meet inside the tree state's parameters or its undo history. */
    juce::CriticalSection stateLock;

protected:
    void updateTransport();

private:
    void handleAsyncUpdate() override;

    /*  A user action of the processor's own (undo, redo, randomise, a preset load) reaches the
        host as one gesture: while one lives, the first change of each host parameter on its
        thread begins the parameter's gesture, and its end ends them all. parameterValueChanged()
        runs among the parameter's own listeners, which the framework calls before the
        processor's listeners (the host's wrapper), so the begin reaches the host ahead of the
        value, also for a change that leaves the plain value where it was (the tree state tells
        its own listeners nothing then). Changes on other threads (automation) pass untouched.
        Made under `stateLock`, so one runs at a time; one made inside another adds nothing. */
    class UserAction
    {
    public:
        explicit UserAction (PluginProcessor&);
        ~UserAction();

    private:
        PluginProcessor& processor;
        bool outermost = false;

        JUCE_DECLARE_NON_COPYABLE (UserAction)
    };

    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}

    // Renders frames [start, end) of the block (a call with no frames where end == start).
    void renderPart (juce::AudioBuffer<float>&, uint64_t start, uint64_t end);
    // Hands the held controllers to the engine, in the order they came, at frame `at` of the
    // processor's frame count.
    void handOverHeldControllers (uint64_t at);

    juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    // A host parameter as a save and a restore reach it: found once at construction, so that
    // neither looks a parameter up by its ID in the tree state's table, 151 times per call.
    struct HostEntry
    {
        juce::String id;
        int index = -1;
        juce::RangedAudioParameter* parameter = nullptr;
        std::atomic<float>* value = nullptr;
    };

    const HostEntry* findHostEntry (const juce::String& id) const noexcept;
    int indexOfHostId (const juce::String& id) const noexcept;
    // What a state or preset holds for this processor's parameters: one PARAM per host
    // parameter it names, each value as the parameter will hold it, and whether any value as
    // stored was a finite number.
    struct KnownValues
    {
        juce::ValueTree state;
        bool anyUsable = false;
    };
    KnownValues keepKnownValues (const juce::ValueTree& incoming) const;
    // The value a parameter takes for what a state stored: `number`, the stored value read as a
    // finite number, or the parameter's default without one.
    juce::var safeValue (const HostEntry& entry, const juce::var& stored, std::optional<double> number) const;
    // `known` holds only what keepKnownValues keeps.
    void replaceState (juce::ValueTree known, bool asUserAction);
    void snapHostValues();
    juce::ValueTree buildStateFromValues() const;
    static std::unique_ptr<juce::XmlElement> readStateBlock (const void* data, int sizeInBytes);

    std::vector<HostEntry> hostEntries; // sorted by ID, built once

    // Formatting the numbers is most of a save's time, and between two saves most values stay
    // as they were: the text each value of the last save was written as, by position, beside
    // the value it was made from. A save may come from a host's thread while another runs.
    struct SavedValueText
    {
        double value = 0.0;
        juce::String text;
    };
    std::vector<SavedValueText> savedValueTexts;
    std::mutex savedValueTextsLock;
    void useSavedValueTexts (juce::ValueTree& state);
    int reportedLatency = 0;

    // Controllers, pressure and bends that came sooner than the engine's controller spacing
    // after the last ones it took: held for the frame where the spacing ends, or for the next
    // note, whichever comes first. Frames count from prepareToPlay, over every block, so where
    // they act does not depend on the host's block size.
    struct HeldController
    {
        uint8_t bytes[3] {};
        int size = 0;
    };
    std::array<HeldController, 256> heldControllers {};
    std::size_t heldCount = 0;
    uint64_t framesRendered = 0;         // before the current block
    uint64_t controllersTakenAt = 0;     // the frame the engine last took controllers at
    bool controllersTaken = false;
    // The frame of the last cut at a note or controllers, where more controllers still join it.
    static constexpr uint64_t noCut = ~(uint64_t) 0;
    uint64_t lastCutAt = noCut;

    std::atomic<juce::Thread::ThreadID> userActionThread { nullptr };
    ChangeGesture userActionGesture; // the user action's thread only

    // The tree state's tree is written on demand (see bringTreeUpToDate): writes every value
    // that moved since it was last written, under `stateLock`.
    void writeTree();
    std::atomic<bool> treeBehind { false }; // a plain value moved since the tree was written (any thread)
    bool treeWriteAgain = false;            // message thread only

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProcessor)
};
