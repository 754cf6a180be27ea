/*
 * Tests that the keyboard strip turns presses, releases and wheel moves into three-byte
 * channel-one MIDI, and that the engine receives these only once a block runs. BytesKernel
 * subclasses the product engine to log every three-byte event it handles. EditorSide stands in for
 * the editor and forwards the strip's delegate calls to a KeyboardMidi bound to that engine. Each
 * test prepares a processor, wires a PerformanceView to EditorSide, acts on keys or sliders, then
 * renders blocks and reads the log or the engine's state.
 */
#include "engine/synth/VornakAnalogDSPKernel.h"
#include "processor/PexisProcessor.h"
#include "ui/GuiTestHarness.h"
#include "ui/keyboard/KeyboardMidi.h"
#include "ui/keyboard/PerformanceView.h"

#include <gtest/gtest.h>

#include <cmath>

// The strip's MIDI: the bytes of each press, release and wheel move, and their road through the
// engine's keyboard queue into a real engine on the next block.

namespace
{
using Bytes = std::vector<int>;

// Copies the bytes into ints so EXPECT_EQ compares against the int tables and prints failures as
// numbers.
Bytes bytesOf (const KeyboardMidi::Message& m) { return { m[0], m[1], m[2] }; }

    // The product engine, writing down every message it takes (host's and keyboard's alike) into
    // a fixed log, as the audio thread sees them.
struct BytesKernel : VornakAnalogDSPKernel
{
    // Logs only three-byte messages, and only while fewer than 64 are held; messages beyond that
    // are still passed on to the real engine, so its state changes whether or not they were
    // logged.
    void handleMidiEvent (const uint8_t* bytes, int numBytes, int64_t stamp, int64_t position) override
    {
        if (count < log.size() && numBytes == 3)
            log[count++] = { bytes[0], bytes[1], bytes[2] };
        VornakAnalogDSPKernel::handleMidiEvent (bytes, numBytes, stamp, position);
    }

    // Returns the logged messages in arrival order and resets the count, so each call sees only
    // what arrived since the previous call.
    std::vector<Bytes> taken()
    {
        std::vector<Bytes> out;
        for (size_t i = 0; i < count; ++i)
            out.push_back ({ log[i][0], log[i][1], log[i][2] });
        count = 0;
        return out;
    }

    // Fixed room for 64 messages; count says how many slots are filled since the last taken().
    std::array<std::array<uint8_t, 3>, 64> log {};
    size_t count = 0;
};

struct BytesProcessor : InstrumentProcessor
{
    BytesProcessor()
        : InstrumentProcessor (std::make_unique<BytesKernel>(), "test", nullptr, PexisProcessor::makeBuses())
    {}
    // The cast holds because the constructor always hands the base a BytesKernel.
    BytesKernel& engine() { return static_cast<BytesKernel&> (getKernel()); }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
};

    // What the editor will be: the strip's two delegates, forwarded to the MIDI it makes, with a
    // count of the wheel reports.
struct EditorSide : KeyboardKeyDelegate, WheelViewDelegate
{
    // A nullptr engine gives a KeyboardMidi that counts every message as dropped, as the queue
    // test checks.
    explicit EditorSide (MidiKernel* engine) : midi (engine) {}
    void keyboardNoteOn (int note) override { midi.keyboardNoteOn (note); }
    void keyboardNoteOff (int note) override { midi.keyboardNoteOff (note); }
    // wheelReports counts only moves the strip reports as the user's; the host-bend test expects
    // it to stay at zero.
    void wheelMoved (int index, float value) override
    {
        ++wheelReports;
        midi.wheelMoved (index, value);
    }

    KeyboardMidi midi;
    int wheelReports = 0;
};

struct Rendered
{
    float rms = 0.0f;
};

// The MIDI goes only to the first block because it is cleared after each one. The result is the
// RMS over every sample of every block: 4 blocks divide the sum of squares by 2 * 512 * 4 = 4096,
// and std::max keeps zero blocks from dividing by zero.
Rendered renderBlocks (juce::AudioProcessor& processor, int blocks, juce::MidiBuffer midi = {})
{
    juce::AudioBuffer<float> buffer (2, 512);
    double sum = 0.0;
    for (int b = 0; b < blocks; ++b)
    {
        // Clearing first makes each block's samples only what the processor wrote in that block.
        buffer.clear();
        processor.processBlock (buffer, midi);
        midi.clear();
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                sum += (double) buffer.getSample (c, i) * buffer.getSample (c, i);
    }
    return { (float) std::sqrt (sum / (double) (2 * 512 * std::max (1, blocks))) };
}

// Drives the key's own mouse handlers directly with a left click at a point inside the key's
// bounds.
void press (KeyboardKey& key) { key.mouseDown (Gui::MouseEvents::make (key, { 4, 80 }, Gui::MouseEvents::left())); }
void release (KeyboardKey& key) { key.mouseUp (Gui::MouseEvents::make (key, { 4, 80 }, Gui::MouseEvents::left())); }
}

TEST (KeyboardMidi, EachGestureHasItsChannelOneMessage)
{
    struct Case
    {
        const char* what;
        std::optional<KeyboardMidi::Message> message;
        Bytes bytes;
    };
    // Notes keep only seven bits, so 128 gives 0 and -1 gives 127. Pitch values are clamped,
    // scaled to 0..16383, rounded, and sent low seven bits first: 0.75 gives 12287 = 0x2fff, so
    // 0x7f then 0x5f. Modulation is scaled to 127 and sent as controller 1.
    const Case cases[] = {
        { "press 60", KeyboardMidi::noteOnMessage (60), { 0x90, 0x3c, 100 } },
        { "release 60", KeyboardMidi::noteOffMessage (60), { 0x80, 0x3c, 0 } },
        { "press 0", KeyboardMidi::noteOnMessage (0), { 0x90, 0x00, 100 } },
        { "press 127", KeyboardMidi::noteOnMessage (127), { 0x90, 0x7f, 100 } },
        { "press 128, seven bits", KeyboardMidi::noteOnMessage (128), { 0x90, 0x00, 100 } },
        { "release -1, seven bits", KeyboardMidi::noteOffMessage (-1), { 0x80, 0x7f, 0 } },
        { "pitch at rest", KeyboardMidi::wheelMessage (0, 0.5f), { 0xe0, 0x00, 0x40 } },   // 8191.5 -> 8192
        { "pitch up", KeyboardMidi::wheelMessage (0, 1.0f), { 0xe0, 0x7f, 0x7f } },       // 16383
        { "pitch down", KeyboardMidi::wheelMessage (0, 0.0f), { 0xe0, 0x00, 0x00 } },
        { "pitch 0.75", KeyboardMidi::wheelMessage (0, 0.75f), { 0xe0, 0x7f, 0x5f } },    // 12287.25 -> 12287
        { "pitch a host centre", KeyboardMidi::wheelMessage (0, 8192.0f / 16383.0f), { 0xe0, 0x00, 0x40 } },
        { "pitch near a quarter", KeyboardMidi::wheelMessage (0, 0.2500305f), { 0xe0, 0x00, 0x20 } }, // 4096.25
        { "pitch beyond the top", KeyboardMidi::wheelMessage (0, 1.5f), { 0xe0, 0x7f, 0x7f } },
        { "pitch below the bottom", KeyboardMidi::wheelMessage (0, -0.2f), { 0xe0, 0x00, 0x00 } },
        { "modulation at 0.5", KeyboardMidi::wheelMessage (1, 0.5f), { 0xb0, 0x01, 0x40 } }, // 63.5 -> 64
        { "modulation full", KeyboardMidi::wheelMessage (1, 1.0f), { 0xb0, 0x01, 0x7f } },
        { "modulation off", KeyboardMidi::wheelMessage (1, 0.0f), { 0xb0, 0x01, 0x00 } },
        { "modulation 0.3", KeyboardMidi::wheelMessage (1, 0.3f), { 0xb0, 0x01, 38 } },      // 38.1 -> 38
        { "modulation 0.7", KeyboardMidi::wheelMessage (1, 0.7f), { 0xb0, 0x01, 89 } },      // 88.9 -> 89
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (c.message.has_value()) << c.what;
        EXPECT_EQ (bytesOf (*c.message), c.bytes) << c.what;
    }

    // Only wheel indexes 0 and 1 make messages, and a NaN value gives no message rather than a
    // clamped one.
    EXPECT_FALSE (KeyboardMidi::wheelMessage (2, 0.5f).has_value());
    EXPECT_FALSE (KeyboardMidi::wheelMessage (-1, 0.5f).has_value());
    EXPECT_FALSE (KeyboardMidi::wheelMessage (0, std::nanf ("")).has_value());
}

TEST (KeyboardMidi, TheStripsMessagesReachTheEngineAtTheStartOfTheNextBlock)
{
    BytesProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    auto& engine = processor.engine();
    EditorSide editor (&engine);
    PerformanceView strip (&editor, &editor);
    strip.setSize (1400, 100);

    press (strip.getKeyboard().key (60));
    // The press only queues its message; the log stays empty until a block drains the queue.
    EXPECT_TRUE (engine.taken().empty()) << "nothing enters the engine from the message thread";
    renderBlocks (processor, 1);
    EXPECT_EQ (engine.taken(), (std::vector<Bytes> { { 0x90, 0x3c, 0x64 } }));

    release (strip.getKeyboard().key (60));
    renderBlocks (processor, 1);
    EXPECT_EQ (engine.taken(), (std::vector<Bytes> { { 0x80, 0x3c, 0x00 } }));

    // Wheel moves of the user's arrive as the slider reports them.
    strip.getPitchWheel().getSlider().setValue (1.0, juce::sendNotificationSync);
    strip.getPitchWheel().getSlider().setValue (0.5, juce::sendNotificationSync);
    strip.getModWheel().getSlider().setValue (0.5, juce::sendNotificationSync);
    renderBlocks (processor, 1);
    // Three slider moves made before one block arrive together in that block, in the order they
    // were made.
    EXPECT_EQ (engine.taken(),
               (std::vector<Bytes> { { 0xe0, 0x7f, 0x7f }, { 0xe0, 0x00, 0x40 }, { 0xb0, 0x01, 0x40 } }));
    EXPECT_EQ (editor.midi.droppedCount(), 0);
}

TEST (KeyboardMidi, AFullQueueDropsInsteadOfWaiting)
{
    BytesProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    // Built without a strip, so note calls go straight to the queue.
    KeyboardMidi midi (&processor.engine());

    // No block runs: the queue fills and refuses the rest at once.
    for (int i = 0; i < 600; ++i)
        midi.keyboardNoteOn (i % 128);
    // The test relies only on the queue holding between 1 and 599 messages, not on its exact size.
    EXPECT_GT (midi.droppedCount(), 0);
    EXPECT_LT (midi.droppedCount(), 600);

    renderBlocks (processor, 1);
    // Discards what the first drain delivered, so the next check sees only the note-off.
    processor.engine().taken();
    midi.keyboardNoteOff (5);
    renderBlocks (processor, 1);
    EXPECT_EQ (processor.engine().taken(), (std::vector<Bytes> { { 0x80, 0x05, 0x00 } })) << "room again once drained";

    KeyboardMidi nowhere (nullptr);
    nowhere.keyboardNoteOn (60);
    nowhere.wheelMoved (0, 0.2f);
    // One note and one wheel move with no engine give two drops.
    EXPECT_EQ (nowhere.droppedCount(), 2);
}

//==================================================================================================
TEST (KeyboardMidi, APressedKeyPlaysTheProductAndItsReleaseEndsTheNote)
{
    PexisProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    auto* engine = dynamic_cast<VornakAnalogDSPKernel*> (&processor.getKernel());
    ASSERT_NE (engine, nullptr);
    EditorSide editor (engine);
    PerformanceView strip (&editor, &editor);
    strip.setSize (1400, 100);
    // Cleared at the end of the test so the processor holds no pointer to the strip once the strip
    // goes out of scope.
    processor.setPerformanceDelegate (&strip);

    // Four blocks with no notes set a silent baseline below 1e-4 RMS.
    const auto silence = renderBlocks (processor, 4);
    EXPECT_LT (silence.rms, 1.0e-4f);

    press (strip.getKeyboard().key (60));
    EXPECT_FALSE (engine->notes.heldKeys.contains (60));
    renderBlocks (processor, 1);
    EXPECT_TRUE (engine->notes.heldKeys.contains (60));
    ASSERT_EQ (engine->notes.entries.size(), 1);
    // Velocity 100 is the third byte of the strip's note-on.
    EXPECT_EQ (engine->notes.entries[0].velocity, 100);
    const auto held = renderBlocks (processor, 20);
    EXPECT_GT (held.rms, 0.005f) << "about -45 dBFS or louder";

    release (strip.getKeyboard().key (60));
    renderBlocks (processor, 1);
    EXPECT_FALSE (engine->notes.heldKeys.contains (60));
    EXPECT_TRUE (engine->notes.entries.empty());
    // 200 blocks of 512 samples at 48 kHz is about 2.1 seconds; the next four blocks must then
    // fall below 1% of the held level.
    renderBlocks (processor, 200); // past any release
    EXPECT_LT (renderBlocks (processor, 4).rms, held.rms * 0.01f);

    // Wheels set the engine's master bend and modulation wheel.
    struct Case
    {
        int wheel;
        double value;
        float bend, modulation;
    };
    // The cases run in order and state carries over: after the pitch wheel reaches 0.0, the bend
    // stays at -1 while the modulation wheel moves. A modulation value of 0.5 gives controller
    // value 64, read back as 64/127.
    const Case cases[] = {
        { 0, 1.0, 1.0f, 0.0f },  { 0, 0.5, 0.0f, 0.0f }, { 0, 0.0, -1.0f, 0.0f }, { 1, 0.5, -1.0f, 64.0f / 127.0f },
        { 1, 1.0, -1.0f, 1.0f },
    };
    for (const auto& c : cases)
    {
        auto& wheel = c.wheel == 0 ? strip.getPitchWheel() : strip.getModWheel();
        wheel.getSlider().setValue (c.value, juce::sendNotificationSync);
        renderBlocks (processor, 1);
        EXPECT_FLOAT_EQ (engine->masterPitchBend, c.bend) << c.wheel << " at " << c.value;
        EXPECT_FLOAT_EQ (engine->modWheel, c.modulation) << c.wheel << " at " << c.value;
    }
    processor.setPerformanceDelegate (nullptr);
}

TEST (KeyboardMidi, AHostBendMovesTheWheelAndIsNotSentBack)
{
    PexisProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    auto* engine = dynamic_cast<VornakAnalogDSPKernel*> (&processor.getKernel());
    ASSERT_NE (engine, nullptr);
    EditorSide editor (engine);
    PerformanceView strip (&editor, &editor);
    strip.setSize (1400, 100);
    processor.setPerformanceDelegate (&strip);

    juce::MidiBuffer midi;
    // The host sends full bend (16383) and controller 1 at 127, both at sample 0 of a single
    // block.
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 16383), 0);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 127), 0);
    renderBlocks (processor, 1, midi);
    EXPECT_FLOAT_EQ (engine->masterPitchBend, 1.0f);
    EXPECT_EQ (strip.getPitchWheel().getSlider().getValue(), 0.5) << "shown on the tick, not before";

    // refresh copies the engine's current bend and modulation into the sliders.
    strip.refresh();
    EXPECT_EQ (strip.getPitchWheel().getSlider().getValue(), 1.0);
    EXPECT_EQ (strip.getModWheel().getSlider().getValue(), 1.0);
    // Lets any queued slider notifications run, so a report back to the engine would show up in
    // wheelReports or in the engine's state.
    Gui::pumpMessages (100);

    // The host moves on; an echo of the old position would land after the host's message.
    midi.clear();
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 0), 0);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 0), 0);
    renderBlocks (processor, 1, midi);
    strip.refresh();
    Gui::pumpMessages (100);
    // Two more blocks would deliver any echo queued by the refresh; the checks after them expect
    // the host's final values and no wheel reports.
    renderBlocks (processor, 2);

    EXPECT_FLOAT_EQ (engine->masterPitchBend, -1.0f);
    EXPECT_FLOAT_EQ (engine->modWheel, 0.0f);
    EXPECT_EQ (strip.getPitchWheel().getSlider().getValue(), 0.0);
    EXPECT_EQ (editor.wheelReports, 0);
    processor.setPerformanceDelegate (nullptr);
}
