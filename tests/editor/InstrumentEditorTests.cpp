/*
 * Drives an InstrumentEditor over a processor whose engine writes down each three-byte MIDI
 * message before handling it. The test then checks what every host block delivers. The fixture
 * prepares the processor at 48 kHz with 256-sample blocks and takes ownership of the editor the
 * processor creates. block() clears the record, runs one processBlock with any host messages at
 * sample 0, keeps channel 0's peak and returns the record. Clicks and wheel moves happen between
 * blocks, so their messages are expected in the following block, and tick() runs the editor's
 * timer work before keys are checked.
 */
#include "EditorTestSupport.h"
#include "editor/InstrumentEditor.h"
#include "engine/synth/VornakAnalogDSPKernel.h"
#include "ui/keyboard/KeyboardView.h"
#include "ui/keyboard/PerformanceView.h"

#include <array>
#include <vector>

// The performance strip of the product's editor as the engine hears it: what the keys and wheels
// send arrives in the next block, the host's notes and bends are drawn without being sent back,
// and closing the window under a held key releases it.

using namespace editortest;

namespace
{
using Bytes = std::array<uint8_t, 3>;

    // The real engine, with every message that reaches its MIDI intake written down first.
class RecordingEngine : public VornakAnalogDSPKernel
{
public:
    void handleMidiEvent (const uint8_t* bytes, int numBytes, int64_t timeStamp, int64_t framePosition) override
    {
        // Recording stops once the 256 reserved slots are full, so push_back never reallocates
        // inside processBlock; messages of other lengths are not recorded but are still passed on
        // below.
        if (numBytes == 3 && received.size() < received.capacity())
            received.push_back ({ bytes[0], bytes[1], bytes[2] });
        VornakAnalogDSPKernel::handleMidiEvent (bytes, numBytes, timeStamp, framePosition);
    }

    // Reserved up front so the capacity check above has room to fill.
    std::vector<Bytes> received = []
    {
        std::vector<Bytes> v;
        v.reserve (256);
        return v;
    }();
};

class RecordingProcessor : public PexisProcessor
{
public:
    RecordingProcessor() : PexisProcessor (std::make_unique<RecordingEngine>()) {}
    // The cast relies on getKernel returning the RecordingEngine handed to the base constructor
    // above.
    RecordingEngine& engine() { return static_cast<RecordingEngine&> (getKernel()); }
};
}

struct InstrumentEditorMidi : ::testing::Test
{
    InstrumentEditorMidi()
    {
        processor->prepareToPlay (48000.0, blockSize);
        // A null result, from no editor or an editor of another type, ends the fixture with an
        // exception instead of a crash inside a test.
        editor.reset (dynamic_cast<InstrumentEditor*> (processor->createEditorIfNeeded()));
        if (editor == nullptr)
            throw std::runtime_error ("the processor made no InstrumentEditor");
    }

    ~InstrumentEditorMidi() override
    {
        // The editor goes first, while the processor it was made for is still alive.
        editor.reset();
        processor.reset();
        LayoutMetrics::resetForTesting();
    }

    /** One host block (with the host's MIDI, if any); returns what reached the engine in it. */
    std::vector<Bytes> block (std::vector<Bytes> hostMidi = {})
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        for (const auto& m : hostMidi)
            midi.addEvent (m.data(), 3, 0);
        auto& received = processor->engine().received;
        // clear keeps the reserved capacity, so every block starts with all 256 slots free.
        received.clear();
        processor->processBlock (buffer, midi);
        lastPeak = buffer.getMagnitude (0, blockSize);
        return received;
    }

    void tick()
    {
        editor->tick();
        Gui::pumpMessages (20); // any notification the tick left behind is delivered too
    }

    KeyboardKey& key (int note) { return editor->getPerformanceView().getKeyboard().key (note); }

    static constexpr int blockSize = 256;
    TemporaryHome home;
    DisplayWidth display { 1920.0f };
    std::unique_ptr<RecordingProcessor> processor = std::make_unique<RecordingProcessor>();
    std::unique_ptr<InstrumentEditor> editor;
    float lastPeak = 0.0f;
};

TEST_F (InstrumentEditorMidi, KeysAndWheelsReachTheEngineInTheNextBlock)
{
    block();
    auto& c4 = key (60);
    c4.mouseDown (Gui::MouseEvents::make (c4, { 2, 2 }, Gui::MouseEvents::left()));
    // Note-on, channel 1, note 0x3c = 60, velocity 0x64 = 100, arriving in the block after the
    // press.
    EXPECT_EQ (block(), (std::vector<Bytes> { { 0x90, 0x3c, 0x64 } }));
    // lastPeak comes from this later block, where the note is rendered.
    block();
    EXPECT_GT (lastPeak, 0.0f) << "the clicked key sounds";

    c4.mouseUp (Gui::MouseEvents::make (c4, { 2, 2 }, Gui::MouseEvents::left()));
    // The release arrives as a note-off with velocity 0.
    EXPECT_EQ (block(), (std::vector<Bytes> { { 0x80, 0x3c, 0x00 } }));

    auto& pitch = editor->getPerformanceView().getPitchWheel().getSlider();
    auto& mod = editor->getPerformanceView().getModWheel().getSlider();
    pitch.setValue (1.0, juce::sendNotificationSync);
    // Pitch bend sends 14 bits low byte first: 0x7f, 0x7f is 16383, the top of the range.
    EXPECT_EQ (block(), (std::vector<Bytes> { { 0xe0, 0x7f, 0x7f } }));
    pitch.setValue (0.5, juce::sendNotificationSync);
    // 0.5 gives 0x40 << 7 = 8192, the centre.
    EXPECT_EQ (block(), (std::vector<Bytes> { { 0xe0, 0x00, 0x40 } }));
    mod.setValue (0.5, juce::sendNotificationSync);
    // Controller 1 at 0.5 sends 0x40 = 64.
    EXPECT_EQ (block(), (std::vector<Bytes> { { 0xb0, 0x01, 0x40 } }));
}

TEST_F (InstrumentEditorMidi, HostNotesAndBendsAreDrawnAndNeverSentBack)
{
    // The bend's 0x60 << 7 = 12288 is about 0.75 of 16383.
    const Bytes hostNote { 0x90, 0x3e, 0x50 }, hostBend { 0xe0, 0x00, 0x60 };
    block ({ hostNote, hostBend });
    // The audio side marks note 62's key before any tick.
    EXPECT_TRUE (key (62).needsRepaint.load());

    tick();
    EXPECT_TRUE (key (62).isPressed.load());
    EXPECT_FALSE (key (62).needsRepaint.load()) << "the tick repaints the key";
    EXPECT_NEAR (editor->getPerformanceView().getPitchWheel().getSlider().getValue(), (0x60 << 7) / 16383.0, 1e-6);

    // Drawing the host's note and bend sends nothing back: no later block receives a message.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_TRUE (block().empty()) << "block " << i;
        tick();
    }
}

TEST_F (InstrumentEditorMidi, ClosingWithAKeyHeldReleasesItButNotTheHostsKeys)
{
    block ({ Bytes { 0x90, 0x40, 0x50 } }); // a host note, mirrored onto key 64
    tick();
    auto& a4 = key (69);
    a4.mouseDown (Gui::MouseEvents::make (a4, { 2, 2 }, Gui::MouseEvents::left()));
    EXPECT_EQ (block(), (std::vector<Bytes> { { 0x90, 0x45, 0x64 } }));

    // Closing the editor while key 69 (0x45) is held.
    editor.reset();
    EXPECT_EQ (processor->getPerformanceDelegate(), nullptr);
    // Only the clicked key is released; the host's note 64 gets no note-off.
    EXPECT_EQ (block(), (std::vector<Bytes> { { 0x80, 0x45, 0x00 } }));
}

TEST_F (InstrumentEditorMidi, TheStripFillsTheBandBelowThePagesAtEverySize)
{
    for (int height : { 590, 472, 885 })
    {
        // Widths keep the 1400 × 590 ratio: 472 gives 1120 and 885 gives 2100.
        editor->setSize (height * 1400 / 590, height);
        const auto strip = editor->getPerformanceView().getBounds();
        const auto page = editor->design->pages.front()->getBounds();
        EXPECT_EQ (strip.getX(), 0) << height;
        EXPECT_EQ (strip.getWidth(), editor->getWidth()) << height;
        // One pixel of slack for rounding in the scaled layout.
        EXPECT_NEAR (strip.getY(), page.getBottom(), 1) << height;
        EXPECT_NEAR (strip.getBottom(), editor->getHeight(), 1) << height;
        EXPECT_GT (strip.getHeight(), 0) << height;
    }
}
