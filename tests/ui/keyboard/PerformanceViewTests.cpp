/*
 * Drives a PerformanceView straight from the test: strip calls stand for the audio thread,
 * refresh() for the editor's tick, and mouse handlers for the user. Mirrored calls only record
 * state, which the tests read through the keys' atomic flags and the wheels' sliders before and
 * after refresh(). User gestures reach RecordingDelegates. Wheel reports can wait for the message
 * loop, so Gui::pumpMessages decides what has been reported. Several tests let the strip be
 * destroyed so that they can check what it reports as it goes.
 */
#include "processor/PexisProcessor.h"
#include "ui/GuiTestHarness.h"
#include "ui/keyboard/KeyboardKeyDelegate.h"
#include "ui/keyboard/PerformanceView.h"
#include "ui/keyboard/WheelViewDelegate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

// The strip as the processor and the mouse drive it: mirrored notes and wheels shown on the
// editor's tick, key presses and wheel gestures reported to the delegates.

namespace
{
// Keeps every callback in arrival order, so a test can compare a whole sequence. Key events become
// "on N" / "off N" strings, and wheel moves become (wheel index, value) pairs.
struct RecordingDelegates : KeyboardKeyDelegate, WheelViewDelegate
{
    void keyboardNoteOn (int note) override { keys.push_back ("on " + std::to_string (note)); }
    void keyboardNoteOff (int note) override { keys.push_back ("off " + std::to_string (note)); }
    void wheelMoved (int index, float value) override { wheels.push_back ({ index, value }); }

    std::vector<std::string> keys;
    std::vector<std::pair<int, float>> wheels;
};

// Scans all 128 keys and returns the notes whose chosen atomic flag is set, in ascending order.
// With secondary set it reads isSecondaryPressed in place of isPressed.
std::vector<int> pressedKeys (PerformanceView& strip, bool secondary = false)
{
    std::vector<int> notes;
    for (int note = 0; note < 128; ++note)
    {
        auto& k = strip.getKeyboard().key (note);
        if ((secondary ? k.isSecondaryPressed : k.isPressed).load())
            notes.push_back (note);
    }
    return notes;
}

// Lists the keys whose needsRepaint flag is set, meaning a change has been recorded but refresh()
// has not yet taken it.
std::vector<int> keysAwaitingRepaint (PerformanceView& strip)
{
    std::vector<int> notes;
    for (int note = 0; note < 128; ++note)
        if (strip.getKeyboard().key (note).needsRepaint.load())
            notes.push_back (note);
    return notes;
}

// Gives a point at the horizontal middle, at the given fraction of the wheel's height from the
// top: 0.0 is the top edge and 1.0 the bottom.
juce::Point<float> onSlider (WheelView& wheel, float proportionFromTop)
{
    return { (float) wheel.getWidth() * 0.5f, (float) wheel.getHeight() * proportionFromTop };
}
}

TEST (PerformanceMirror, CallsFromAnotherThreadShowOnTheNextTickOnly)
{
    RecordingDelegates delegates;
    PerformanceView strip (&delegates, &delegates);
    strip.setSize (1400, 100);

    std::thread audio (
        [&]
        {
            // 60 is the only valid note here. 128, -1 and 1000000 fall outside 0 to 127, so none
            // of them may mark a key, not even as a secondary press.
            strip.noteOn (60, false);
            strip.noteOn (128, false);
            strip.noteOn (-1, false);
            strip.noteOn (1000000, true);
            strip.pitchWheelMoved (0.75f);
        });
    audio.join();

    // Remembered, not yet shown.
    EXPECT_EQ (keysAwaitingRepaint (strip), std::vector<int> { 60 });
    // Before the tick the slider still holds its resting centre of 0.5.
    EXPECT_EQ (strip.getPitchWheel().getSlider().getValue(), 0.5);

    strip.refresh();
    EXPECT_EQ (pressedKeys (strip), std::vector<int> { 60 });
    // The secondary press on note 1000000 was out of range, so no key holds a secondary flag.
    EXPECT_TRUE (pressedKeys (strip, true).empty());
    EXPECT_TRUE (keysAwaitingRepaint (strip).empty());
    EXPECT_FLOAT_EQ ((float) strip.getPitchWheel().getSlider().getValue(), 0.75f);
    // Only the pitch wheel was mirrored, so the mod wheel keeps its 0.0.
    EXPECT_EQ (strip.getModWheel().getSlider().getValue(), 0.0);

    // A mirrored position is shown, never reported back as a move of the user's.
    Gui::pumpMessages (100);
    EXPECT_TRUE (delegates.wheels.empty());
    EXPECT_TRUE (delegates.keys.empty());
}

TEST (PerformanceMirror, ManyMessagesBetweenTicksCollapseIntoTheLast)
{
    PerformanceView strip (nullptr, nullptr);
    strip.setSize (1400, 100);

    // The on, off and on reach the strip between two ticks. Only the state at the tick counts, so
    // 64 ends up released and 65 pressed.
    strip.noteOn (64, false);
    strip.noteOff (64, false);
    strip.noteOn (65, false);
    for (float v : { 0.1f, 0.9f, 0.3f })
        strip.modWheelMoved (v);
    strip.pitchWheelMoved (8192.0f / 16383.0f); // a host's centre, one step above 0.5
    strip.refresh();

    EXPECT_EQ (pressedKeys (strip), std::vector<int> { 65 });
    EXPECT_FLOAT_EQ ((float) strip.getModWheel().getSlider().getValue(), 0.3f);
    // 8192/16383 is about 0.50003. A slider that reads above 0.5 shows that the mirrored value is
    // not rounded to the centre.
    EXPECT_GT (strip.getPitchWheel().getSlider().getValue(), 0.5);

    // Nothing pending: the next tick leaves the wheels where the user may have put them.
    strip.getModWheel().getSlider().setValue (0.6, juce::dontSendNotification);
    strip.refresh();
    EXPECT_FLOAT_EQ ((float) strip.getModWheel().getSlider().getValue(), 0.6f);

    // A position that is not a number is dropped; one outside the wheel's range is held at its end.
    strip.pitchWheelMoved (std::nanf (""));
    strip.refresh();
    EXPECT_GT (strip.getPitchWheel().getSlider().getValue(), 0.5);
    strip.pitchWheelMoved (1.5f);
    strip.modWheelMoved (-0.5f);
    strip.refresh();
    EXPECT_EQ (strip.getPitchWheel().getSlider().getValue(), 1.0);
    EXPECT_EQ (strip.getModWheel().getSlider().getValue(), 0.0);
}

TEST (PerformanceMirror, SecondaryPressesAreTheirOwnAndOutliveAllNotesOff)
{
    PexisProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    PerformanceView strip (nullptr, nullptr);
    processor.setPerformanceDelegate (&strip);

    strip.noteOn (5, true);
    // The same note can hold both a primary and a secondary press, and each is tracked on its own
    // flag.
    strip.noteOn (5, false);
    strip.noteOn (90, true);

    // Host notes mirrored through the processor's MIDI handling.
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 70, (juce::uint8) 90), 0);
    midi.addEvent (juce::MidiMessage::noteOn (3, 72, (juce::uint8) 90), 10);
    midi.addEvent (juce::MidiMessage::noteOn (1, 74, (juce::uint8) 0), 20); // velocity 0 is a release
    processor.processBlock (buffer, midi);
    strip.refresh();
    // Note 70 on channel 1 and note 72 on channel 3 both show, so every channel is mirrored. Note
    // 74 had no press for its zero-velocity release to clear.
    EXPECT_EQ (pressedKeys (strip), (std::vector<int> { 5, 70, 72 }));
    EXPECT_EQ (pressedKeys (strip, true), (std::vector<int> { 5, 90 }));

    // The secondary set is read straight after the call, without a tick.
    strip.noteOff (90, false); // a release of the other source leaves the secondary press
    EXPECT_EQ (pressedKeys (strip, true), (std::vector<int> { 5, 90 }));

    processor.allNotesOff();
    strip.refresh();
    EXPECT_TRUE (pressedKeys (strip).empty());
    EXPECT_EQ (pressedKeys (strip, true), (std::vector<int> { 5, 90 }));
    // After the tick nothing awaits a repaint, so all-notes-off is fully taken in that single
    // refresh().
    EXPECT_TRUE (keysAwaitingRepaint (strip).empty());

    processor.setPerformanceDelegate (nullptr);
}

//==================================================================================================
TEST (PerformanceGestures, AKeyPlaysWithEveryButtonAndADraggedPressStaysOnItsKey)
{
    RecordingDelegates delegates;
    PerformanceView strip (&delegates, &delegates);
    strip.setSize (1400, 100);
    auto& c4 = strip.getKeyboard().key (60);
    auto& d4 = strip.getKeyboard().key (62);

    // Left and right buttons go through the same press and release, and each must produce one
    // on/off pair.
    for (auto mods : { Gui::MouseEvents::left(), Gui::MouseEvents::right() })
    {
        c4.mouseDown (Gui::MouseEvents::make (c4, { 5, 80 }, mods));
        EXPECT_TRUE (c4.isPressed.load());
        // The pointer wanders onto the next key: the framework keeps sending to the pressed one.
        c4.mouseUp (Gui::MouseEvents::make (c4, { 25, 80 }, mods, 1, juce::Point<float> { 5, 80 }, true));
        EXPECT_FALSE (c4.isPressed.load());
    }
    EXPECT_FALSE (d4.isPressed.load());
    // The released pointer sat over D4, yet every message names 60.
    EXPECT_EQ (delegates.keys, (std::vector<std::string> { "on 60", "off 60", "on 60", "off 60" }));

    c4.mouseEnter (Gui::MouseEvents::make (c4, { 5, 80 }, {}));
    EXPECT_TRUE (c4.isHovered);
    c4.mouseExit (Gui::MouseEvents::make (c4, { 5, 80 }, {}));
    EXPECT_FALSE (c4.isHovered);
}

// The strip is destroyed inside the inner scope while key 48 is still held down.
TEST (PerformanceGestures, AKeyHeldWhenTheStripGoesAwayIsReleased)
{
    RecordingDelegates delegates;
    {
        PerformanceView strip (&delegates, &delegates);
        strip.setSize (1400, 100);
        auto& key = strip.getKeyboard().key (48);
        key.mouseDown (Gui::MouseEvents::make (key, { 5, 80 }, Gui::MouseEvents::left()));
        auto& other = strip.getKeyboard().key (50);
        Gui::MouseEvents::click (other, { 5, 80 }, Gui::MouseEvents::left());
    }
    // Key 50's click finishes first. Key 48's release comes only from the strip going away.
    EXPECT_EQ (delegates.keys, (std::vector<std::string> { "on 48", "on 50", "off 50", "off 48" }));
}

TEST (PerformanceGestures, ThePitchWheelReportsItsDragAndSpringsBackOnceTheLoopRuns)
{
    RecordingDelegates delegates;
    PerformanceView strip (&delegates, &delegates);
    strip.setSize (1400, 100);
    auto& wheel = strip.getPitchWheel();
    auto& slider = wheel.getSlider();

    // The drag moves from 60 % of the height up to 10 %, so each reported value must rise.
    Gui::MouseEvents::pressDragRelease (slider, onSlider (wheel, 0.6f), onSlider (wheel, 0.1f),
                                        Gui::MouseEvents::left());

    ASSERT_GE (delegates.wheels.size(), 3u);
    for (size_t i = 0; i < delegates.wheels.size(); ++i)
    {
        EXPECT_EQ (delegates.wheels[i].first, 0);
        if (i > 0)
        {
            EXPECT_GT (delegates.wheels[i].second, delegates.wheels[i - 1].second) << "dragged upwards";
        }
    }
    // Near the top the value passes 0.85, so the top of the wheel maps to high values.
    EXPECT_GT (delegates.wheels.back().second, 0.85f);
    const auto reportedDuringDrag = delegates.wheels.size();

    // Back at the centre at once; reported when the message loop runs, exactly once.
    EXPECT_EQ (slider.getValue(), 0.5);
    // The slider is already back at 0.5, but that spring-back is not reported during the drag
    // itself.
    EXPECT_EQ (delegates.wheels.size(), reportedDuringDrag);
    Gui::pumpMessages (100);
    // Running the loop adds exactly one report, the centre.
    ASSERT_EQ (delegates.wheels.size(), reportedDuringDrag + 1);
    EXPECT_EQ (delegates.wheels.back(), std::make_pair (0, 0.5f));
}

TEST (PerformanceGestures, TheModulationWheelStaysWhereItIsLeft)
{
    RecordingDelegates delegates;
    PerformanceView strip (&delegates, &delegates);
    strip.setSize (1400, 100);
    auto& wheel = strip.getModWheel();
    auto& slider = wheel.getSlider();

    // The drag moves from 90 % of the height up to 30 %, which puts the value near 1 - 0.3 = 0.7.
    Gui::MouseEvents::pressDragRelease (slider, onSlider (wheel, 0.9f), onSlider (wheel, 0.3f),
                                        Gui::MouseEvents::left());
    Gui::pumpMessages (100);

    ASSERT_FALSE (delegates.wheels.empty());
    for (const auto& [index, value] : delegates.wheels)
        EXPECT_EQ (index, 1) << value;
    EXPECT_NEAR (slider.getValue(), 0.7, 0.05);
    // The mod wheel has no spring-back, so its last report equals the position where it was left.
    EXPECT_FLOAT_EQ (delegates.wheels.back().second, (float) slider.getValue());
}

TEST (PerformanceGestures, APitchWheelHeldWhenTheStripGoesAwayReportsTheCentre)
{
    RecordingDelegates delegates;
    {
        PerformanceView strip (&delegates, &delegates);
        strip.setSize (1400, 100);
        auto& wheel = strip.getPitchWheel();
        auto& slider = wheel.getSlider();
        // The wheel is pressed and dragged without a release, so it is still held when the strip
        // is destroyed.
        slider.mouseDown (Gui::MouseEvents::make (slider, onSlider (wheel, 0.5f), Gui::MouseEvents::left()));
        slider.mouseDrag (Gui::MouseEvents::make (slider, onSlider (wheel, 0.9f), Gui::MouseEvents::left(), 1,
                                                  onSlider (wheel, 0.5f), true));
        ASSERT_FALSE (delegates.wheels.empty());
        // Dragging down to 90 % of the height pulls the value below 0.2.
        EXPECT_LT (delegates.wheels.back().second, 0.2f);
    }
    // Destroying the strip reports the held wheel's return to the centre.
    EXPECT_EQ (delegates.wheels.back(), std::make_pair (0, 0.5f));

    // A released wheel whose spring-back has not been reported yet is reported too, once.
    delegates.wheels.clear();
    {
        PerformanceView strip (&delegates, &delegates);
        strip.setSize (1400, 100);
        auto& wheel = strip.getPitchWheel();
        // After this release the spring-back report is still pending when the strip goes.
        Gui::MouseEvents::pressDragRelease (wheel.getSlider(), onSlider (wheel, 0.45f), onSlider (wheel, 0.0f),
                                            Gui::MouseEvents::left());
    }
    Gui::pumpMessages (50);
    ASSERT_FALSE (delegates.wheels.empty());
    EXPECT_EQ (delegates.wheels.back(), std::make_pair (0, 0.5f));
    // Exactly one centre report arrives: the one from destruction and the pending one are not both
    // delivered.
    EXPECT_EQ (std::count (delegates.wheels.begin(), delegates.wheels.end(), std::make_pair (0, 0.5f)), 1);

    // A wheel left at rest says nothing as it goes.
    delegates.wheels.clear();
    {
        // An untouched wheel is never moved from rest, so its destruction must add no report.
        PerformanceView strip (&delegates, &delegates);
    }
    EXPECT_TRUE (delegates.wheels.empty());
}
