/*
 * Runs a PexisEditor through the shared EditorFixture: setValue moves a parameter, tick runs the
 * editor's timer work, and control returns the built control for a parameter index. Grid snap and
 * filter type act inside the parameter listener itself. The sequencer length is only marked dirty
 * there and is applied by the next tick with its latest value. The playing-step tests feed the
 * kernel's MotionSeqCurrentStep output, either from rendered blocks under a fake 120 BPM transport
 * or written directly, and read which step each tick starts flashing. The last tests call the
 * listener under an allocation counter and from a second automation thread.
 */
#include "EditorTestSupport.h"
#include "editor/PexisEditor.h"
#include "processor/AllocationCounter.h"
#include "ui/controls/CurveSequencerContainer.h"
#include "ui/controls/DropdownListContainer.h"
#include "ui/controls/OnOffContainer.h"
#include "ui/controls/PeakMeterContainer.h"
#include "ui/controls/RadioContainer.h"
#include "ui/controls/XYControlContainer.h"

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

// The product editor's own tuning of the generic build and its live links: the motion sequencer
// follows its length, randomness and snap parameters, the filter pads their types, and the step
// the engine plays flashes once per change.

using namespace editortest;
using namespace ParameterIndex;

struct PexisEditorTest : EditorFixture
{
    // Every test starts with an editor open; openEditor is called again where a fresh editor must
    // read the parameters.
    PexisEditorTest() { openEditor(); }

    PexisEditor& pexis() { return dynamic_cast<PexisEditor&> (*editor); }
    // The sequencer is the control built for the first step's parameter.
    CurveSequencerContainer& sequencer() { return dynamic_cast<CurveSequencerContainer&> (control (MotionSeqStep01)); }
    CurveSequencerStep& step (int k) { return *sequencer().steps[(size_t) k]; }
    // dynamic_cast on a reference throws std::bad_cast if the control is not a FilterContainer.
    FilterView& filterView (int padIndex) { return *dynamic_cast<FilterContainer&> (control (padIndex)).view; }

    template <typename Control>
    Control& controlAs (int index)
    {
        // The pointer form yields null instead of throwing, so a control of the wrong kind fails
        // with its index in the message.
        auto* c = dynamic_cast<Control*> (&control (index));
        if (c == nullptr)
            throw std::runtime_error ("control " + std::to_string (index) + " is of another kind");
        return *c;
    }
};

TEST_F (PexisEditorTest, TheProductsFactoryMakesThisEditor)
{
    EXPECT_NE (dynamic_cast<PexisEditor*> (editor.get()), nullptr);
    EXPECT_EQ (editor->getWidth(), 1400);
    EXPECT_EQ (editor->getHeight(), 590);
}

//==================================================================================================
// The motion sequencer's length and randomness.

TEST_F (PexisEditorTest, ALengthShowsThatManyStepsAndTheLastEndsWhereTheFirstStarts)
{
    setValue ("MotionSeqStep01", 0.5f); // drawn at 0.75 on the bipolar scale
    // Step 6 at -1 would draw at (-1 + 1) / 2 = 0, so an end value of 0.75 proves the curve wraps
    // to step 1.
    setValue ("MotionSeqStep06", -1.0f);
    setValue ("MotionSeqLength", 5.0f);
    tick();

    auto& s = sequencer();
    EXPECT_EQ (s.visibleStepCount, 5);
    EXPECT_EQ (s.grid->stepCount, 5);
    // Steps 0 to 4 are shown and 5 to 15 hidden.
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ (step (k).isVisible(), k < 5) << "step " << k;
    EXPECT_FLOAT_EQ (step (0).value.load(), 0.75f);
    EXPECT_FLOAT_EQ (step (4).endValue, 0.75f) << "the curve wraps to the first step, not the sixth";
    // The five visible steps share the grid's width.
    EXPECT_NEAR (step (4).getRight(), s.grid->getRight(), 1);

    // A first step of shape 3 starts at the top: the last step ends there.
    step (0).shapeType.store (3);
    // The length is moved away and back so that an update is pending for the next tick, which
    // recomputes the end values with the new shape.
    setValue ("MotionSeqLength", 4.0f);
    setValue ("MotionSeqLength", 5.0f);
    tick();
    EXPECT_FLOAT_EQ (step (4).endValue, 1.0f);
}

TEST_F (PexisEditorTest, SeveralLengthsBetweenTicksApplyOnceWithTheLast)
{
    tick();
    // Four changes before one tick; only the last, 9, should land.
    for (const float length : { 3.0f, 7.0f, 12.0f, 9.0f })
        setValue ("MotionSeqLength", length);
    EXPECT_EQ (sequencer().visibleStepCount, 16) << "nothing moves before the tick";

    tick();
    EXPECT_EQ (sequencer().visibleStepCount, 9);
    // The pending update is cleared once it has been applied.
    EXPECT_FALSE (pexis().sequenceLengthUpdate.dirty.load());

    // Applied once: a later tick leaves the sequencer alone until the parameter moves again.
    sequencer().setVisibleStepCount (2.0f);
    // The count was changed behind the parameter; with no update pending, three ticks leave it at
    // 2.
    tick (3);
    EXPECT_EQ (sequencer().visibleStepCount, 2);
    setValue ("MotionSeqLength", 10.0f);
    tick();
    EXPECT_EQ (sequencer().visibleStepCount, 10);
}

TEST_F (PexisEditorTest, TheOpenEditorShowsTheLengthAndRandomnessTheParametersHeld)
{
    setValue ("MotionSeqLength", 6.0f);
    // Randomness is in percent: 40 appears as 0.4.
    setValue ("MotionSeqRandomness", 40.0f);
    // Both values are set before this editor opens, so it has to read them at construction.
    openEditor();
    tick();
    EXPECT_EQ (sequencer().visibleStepCount, 6);
    EXPECT_FLOAT_EQ (sequencer().randomness, 0.4f);
}

TEST_F (PexisEditorTest, RandomnessInPercentReachesEveryStep)
{
    setValue ("MotionSeqRandomness", 100.0f);
    tick();
    // 100 percent becomes 1.0 on the sequencer and on each of the 16 steps; 25 becomes 0.25.
    EXPECT_FLOAT_EQ (sequencer().randomness, 1.0f);
    for (int k = 0; k < 16; ++k)
        EXPECT_FLOAT_EQ (step (k).randomness, 1.0f) << "step " << k;

    setValue ("MotionSeqRandomness", 25.0f);
    tick();
    for (int k = 0; k < 16; ++k)
        EXPECT_FLOAT_EQ (step (k).randomness, 0.25f) << "step " << k;
}

//==================================================================================================
// Snap and filter curves.

TEST_F (PexisEditorTest, TheSnapParameterDrivesTheGridsSnapping)
{
    auto& grid = *sequencer().grid;
    // 25 lines mark 0, 1/24 and so on up to 24/24.
    ASSERT_EQ (grid.gridLines.size(), 25u);
    EXPECT_FALSE (grid.snapEnabled.load());

    // A drag height between grid lines: snapped to a 1/24 step only while snapping is on.
    const int y = (int) ((float) grid.getHeight() * grid.bodyFraction * 0.37f);
    // True when v × 24 is within 1e-4 of a whole number, that is, on one of the 25 lines.
    const auto onAGridLine = [] (float v) { return std::abs (v * 24.0f - std::round (v * 24.0f)) < 1.0e-4f; };
    EXPECT_FALSE (onAGridLine (grid.valueAt (y)));

    setValue ("MotionSeqGridSnap", 1.0f);
    EXPECT_TRUE (grid.snapEnabled.load()) << "set by the listener itself, no tick needed";
    EXPECT_TRUE (onAGridLine (grid.valueAt (y)));

    setValue ("MotionSeqGridSnap", 0.0f);
    EXPECT_FALSE (grid.snapEnabled.load());

    setValue ("MotionSeqGridSnap", 1.0f);
    // A fresh editor's grid has never heard from the listener, so it must take the snap state from
    // the parameter.
    openEditor();
    EXPECT_TRUE (dynamic_cast<CurveSequencerContainer&> (control (MotionSeqStep01)).grid->snapEnabled.load())
        << "a new editor starts from the parameter";
}

TEST_F (PexisEditorTest, EachFilterTypeSetsItsPadsCurve)
{
    struct Case
    {
        const char* typeId;
        int pad;
        float value;
        int mode;
    };
    // Each case names the type parameter, the pad whose curve it drives, the value set and the
    // curve mode expected.
    const Case cases[] = { { "Filter1Type", Filter1Cutoff, 2.0f, 2 },
                           { "Filter1Type", Filter1Cutoff, 0.0f, 0 },
                           { "Filter1Type", Filter1Cutoff, 3.0f, 3 },
                           { "Filter2Type", Filter2Cutoff, 1.0f, 1 },
                           { "Filter2Type", Filter2Cutoff, 0.0f, 0 } };
    for (const auto& c : cases)
    {
        // Cleared first so each case shows its own repaint request.
        filterView (c.pad).needsRepaint.store (false);
        setValue (c.typeId, c.value);
        EXPECT_EQ (filterView (c.pad).filterType.load(), c.mode) << c.typeId << " " << c.value;
        EXPECT_TRUE (filterView (c.pad).needsRepaint.load()) << c.typeId << " " << c.value;
    }
    // Filter1's last case set 3, and the Filter2 cases after it must not change that.
    EXPECT_EQ (filterView (Filter1Cutoff).filterType.load(), 3)
        << "the second filter's type leaves the first pad alone";

    // Values a host cannot send but a listener may still be handed: anything but 1, 2 or 3 is 0.
    for (const float odd : { 7.0f, -1.0f, 0.4f, 3.6f })
    {
        // Called directly, outside the parameter's range; 7, -1, 0.4 and 3.6 each give mode 0.
        pexis().parameterChanged ("Filter2Type", odd);
        EXPECT_EQ (filterView (Filter2Cutoff).filterType.load(), 0) << odd;
    }

    setValue ("Filter2Type", 2.0f);
    // The new editor reads both types from the parameters.
    openEditor();
    EXPECT_EQ (filterView (Filter2Cutoff).filterType.load(), 2) << "a new editor starts from the parameter";
    EXPECT_EQ (filterView (Filter1Cutoff).filterType.load(), 3);
}

//==================================================================================================
// The tuning of the generic build.

TEST_F (PexisEditorTest, NoMenuShowsArrowsAndEachListsItsItemsInItsOwnColour)
{
    // The eleven destination menus.
    const int menus[] = { ModWheelDestination, TimbreDestination,     PressureDestination,  Lfo1Destination1,
                          Lfo1Destination2,    Lfo2Destination1,      Lfo2Destination2,     EnvDestination1,
                          EnvDestination2,     MotionSeqDestination1, MotionSeqDestination2 };
    for (const int index : menus)
    {
        auto& menu = controlAs<DropdownListContainer> (index);
        EXPECT_FALSE (menu.showArrows) << index;
        EXPECT_FALSE (menu.previousArrow->isVisible()) << index;
        EXPECT_FALSE (menu.nextArrow->isVisible()) << index;
        EXPECT_EQ (menu.previousArrow->getWidth(), 0) << index;
        EXPECT_LT (menu.label->getX(), 10) << "the label takes the arrows' room, " << index;

        int k = 0;
        // Items must come in order with ids from 1, since a ComboBox reserves id 0 for no
        // selection; each text must match items and each colour the menu's accent.
        for (juce::PopupMenu::MenuItemIterator it (*menu.comboBox->getRootMenu()); it.next(); ++k)
        {
            const auto& item = it.getItem();
            EXPECT_EQ (item.itemID, k + 1) << index;
            EXPECT_EQ (item.text, menu.items[k]) << index;
            EXPECT_EQ (item.colour, menu.accentColour) << index << " item " << k;
        }
        // The iteration must have covered every item, and more than one.
        EXPECT_EQ (k, menu.items.size()) << index;
        EXPECT_GT (k, 1) << index;
    }

    // The mod wheel's menu sits in a yellow section: every destination in yellow, including those
    // the generic build coloured by their own sections.
    auto& wheel = controlAs<DropdownListContainer> (ModWheelDestination);
    for (juce::PopupMenu::MenuItemIterator it (*wheel.comboBox->getRootMenu()); it.next();)
        EXPECT_EQ (it.getItem().colour, juce::Colour (0xffffcc00)) << it.getItem().text;

    // ... and drawn in it: an item that is the current choice is filled in its colour.
    const juce::Colour yellow (0xffffcc00);
    const auto image =
        Gui::paintImage (200, 30, "mod-wheel-menu-item",
                         [&] (juce::Graphics& g)
                         {
                             // In JUCE's LookAndFeel signature these flags mean not a separator,
                             // active, not highlighted, ticked and no submenu, so the item is
                             // drawn as the current choice in yellow.
                             wheel.lookAndFeel.drawPopupMenuItem (g, { 0, 0, 200, 30 }, false, true, false, true, false,
                                                                  "Cutoff", {}, nullptr, &yellow);
                         });
    const auto fill = wheel.lookAndFeel.getItemFill (false, true, &yellow);
    // The fill may be translucent; made opaque, it must be the yellow.
    EXPECT_EQ (fill.withAlpha ((juce::uint8) 0xff), yellow);
    // More than 1000 of the 6000 pixels match the fill within 3.
    EXPECT_GT (Gui::countPixels (image, { 0, 0, 200, 30 }, [&] (juce::Colour c) { return Gui::near (c, fill, 3); }),
               1000);
}

TEST_F (PexisEditorTest, TheFourteenControlsOfTheTitleRowShowNoTitle)
{
    const int untitled[] = { Peak,        AmpAttack,    Filter1Cutoff, Filter1Type,    Filter2Cutoff,
                             Filter2Type, FilterAttack, Lfo1Waveform,  Lfo1Oscillo,    Lfo1SyncMode,
                             Lfo2Oscillo, Lfo2Waveform, Lfo2SyncMode,  MotionSeqStep01 };
    for (const int index : untitled)
    {
        auto& c = control (index);
        EXPECT_FALSE (c.showTitle) << index;
        EXPECT_EQ (c.getTitleHeight(), 0.0f) << index;
        EXPECT_FALSE (c.title->isVisible()) << index;
        // With a title height of 0, the content begins right at the top margin.
        EXPECT_FLOAT_EQ (c.getContentArea().getY(), c.getMarginTop()) << "content starts at the top, " << index;
    }
    // Controls outside the title row keep their titles.
    for (const int index : { Volume, Lfo1SyncRate, MotionSeqLength, Filter1Envelope })
        EXPECT_TRUE (control (index).title->isVisible()) << "titled as built, " << index;
}

TEST_F (PexisEditorTest, MetersButtonsAndPadsAreTunedAsTheProductDrawsThem)
{
    const auto& peak = *controlAs<PeakMeterContainer> (Peak).view;
    // The output meter is stereo, inverted and in decibels; the two LFO scopes below are mono,
    // linear, bipolar and inverted.
    EXPECT_TRUE (peak.stereo && peak.inverted && peak.decibel);
    for (const int index : { Lfo1Oscillo, Lfo2Oscillo })
    {
        const auto& v = *controlAs<PeakMeterContainer> (index).view;
        EXPECT_TRUE (! v.stereo && ! v.decibel && v.bipolar && v.inverted) << index;
    }

    for (const int index : { Lfo1Waveform, Lfo2Waveform, Filter1Type, Filter2Type })
        EXPECT_TRUE (controlAs<RadioContainer> (index).lookAndFeel.drawIcon) << index;

    // The filter types lie side by side in one row; the waveforms stay stacked.
    for (const int index : { Filter1Type, Filter2Type })
    {
        auto& radio = controlAs<RadioContainer> (index);
        EXPECT_TRUE (radio.horizontal);
        // Buttons 0 and 3 share a row with 0 to the left, while the waveform's button 0 sits above
        // button 1.
        EXPECT_EQ (radio.buttons[0]->getY(), radio.buttons[3]->getY()) << index;
        EXPECT_LT (radio.buttons[0]->getX(), radio.buttons[3]->getX()) << index;
    }
    EXPECT_LT (controlAs<RadioContainer> (Lfo1Waveform).buttons[0]->getY(),
               controlAs<RadioContainer> (Lfo1Waveform).buttons[1]->getY());

    for (const int index : { PolyMode, Retrigger, ArpeggiatorState, OscHardSync, Filter1State, Filter2State,
                             MotionSeqState, MotionSeqArpReset, MotionSeqGridSnap, DriveState, DriveShape,
                             BitCrusherState, TremoloState, DelayState, DelayPingPong, ReverbState })
        EXPECT_TRUE (controlAs<OnOffContainer> (index).lookAndFeel.squareButton) << index;

    for (const int index : { ArpeggiatorSyncMode, ArpeggiatorPlayMode, MotionSeqMode, MotionSeqDispatch, DelaySyncMode })
    {
        auto& radio = controlAs<RadioContainer> (index);
        EXPECT_TRUE (radio.squareButtons) << index;
        // A square button is no wider than the control's height below its title.
        EXPECT_LE (radio.buttons[0]->getWidth(), radio.getHeight() - (int) radio.getTitleHeight()) << index;
    }

    for (const int index : { Filter1Cutoff, Filter2Cutoff })
    {
        auto& pad = control (index);
        // Margins on three sides only, so the view reaches within a pixel of the pad's bottom.
        EXPECT_TRUE (pad.marginLeft && pad.marginRight && pad.marginTop && ! pad.marginBottom) << index;
        EXPECT_NEAR (dynamic_cast<FilterContainer&> (pad).view->getBottom(), pad.getHeight(), 1)
            << "reaches the bottom, " << index;
    }

    // The sequencer's steps are drawn bipolar, from the middle line.
    auto& s = sequencer();
    EXPECT_FLOAT_EQ (s.grid->zoomAnchor, 0.5f);
    for (int k = 0; k < 16; ++k)
    {
        EXPECT_FLOAT_EQ (step (k).baseline, 0.5f);
        EXPECT_FLOAT_EQ (step (k).valueMin, -1.0f);
        EXPECT_FLOAT_EQ (step (k).valueMax, 1.0f);
    }
    // Stored in -1..1 and drawn as (p + 1) / 2, so 0 is drawn at 0.5.
    EXPECT_FLOAT_EQ (step (3).value.load(), (plainValue ("MotionSeqStep04") + 1.0f) * 0.5f) << "-1..1 drawn as 0..1";
}

//==================================================================================================
// The playing step.

namespace
{
    // A transport at 120 BPM that moves on by the block the processor last rendered.
struct PlayHead : juce::AudioPlayHead
{
    // Each call reports where the next block starts; ppq = samples × 120 / (60 × 48000), so one
    // beat is 24000 samples.
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (120.0);
        info.setTimeSignature (TimeSignature { 4, 4 });
        info.setTimeInSamples (samples);
        info.setPpqPosition ((double) samples * 120.0 / (60.0 * sampleRate));
        return info;
    }
    double sampleRate = 48000.0;
    int64_t samples = 0;
};
}

struct PexisEditorPlayingStep : PexisEditorTest
{
    /** The steps whose flash the last tick started. */
    std::vector<int> flashesStarted()
    {
        std::vector<int> started;
        // A flash started by the last tick is highlighted with its tick count still at 0.
        for (int k = 0; k < 16; ++k)
            if (step (k).highlighted && step (k).highlightTick == 0)
                started.push_back (k);
        return started;
    }

    // Writes index 0 of the MotionSeqCurrentStep output as the engine would.
    void publish (float value) { processor->getKernel().writeOutput (MotionSeqCurrentStep, 0, value); }
};

TEST_F (PexisEditorPlayingStep, AtOneHundredAndTwentyBeatsEachNewStepFlashesOnce)
{
    setValue ("MotionSeqState", 1.0f);
    setValue ("MotionSeqMode", 1.0f); // "Beat": four steps a beat, 6000 samples a step at 48 kHz
    PlayHead head;
    processor->setPlayHead (&head);
    // Prepared after the play head is set, with 512-sample blocks.
    processor->prepareToPlay (head.sampleRate, 512);
    // 200 blocks of 512 are 102400 samples, about 17.07 steps of 6000.
    juce::AudioBuffer<float> buffer (2, 512);

    std::vector<int> published, flashed;
    for (int block = 0; block < 200; ++block) // a little over 2 s: 17 steps
    {
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
        // Advanced after each block so the next call reports where rendering continues.
        head.samples += 512;

        // Rounded to the nearest step; only changes are kept below.
        const auto s = (int) std::lround (processor->getKernel().readOutput (MotionSeqCurrentStep, 0));
        if (published.empty() || published.back() != s)
            published.push_back (s);
        tick();
        for (const int k : flashesStarted())
            flashed.push_back (k);
    }
    processor->releaseResources();
    processor->setPlayHead (nullptr);

    ASSERT_GE (published.size(), 16u);
    // The steps must count 0 to 15 and wrap to 0, with none skipped or repeated.
    for (size_t i = 0; i < published.size(); ++i)
        EXPECT_EQ (published[i], (int) (i % 16)) << "position " << i;
    // The flashes, gathered tick by tick, must equal that list exactly.
    EXPECT_EQ (flashed, published) << "each change flashes its step once, and only then";
}

TEST_F (PexisEditorPlayingStep, OnlyAChangeToAStepOfTheSequencerFlashes)
{
    struct Case
    {
        float published;
        std::vector<int> flashes;
    };
    // For each published value, the steps the following tick must start flashing; 1.2 rounds to
    // step 1, which is already flashing, and NaN leaves step 2 current, so 2 again does not flash.
    const Case cases[] = {
        { 0.0f, { 0 } },        { 0.0f, {} },    { 1.0f, { 1 } },   { 1.2f, {} },  // the same step twice: once
        { -1.0f, {} },          { 1.0f, { 1 } },                               // after "none", the step again
        { 16.0f, {} },          { 400.0f, {} },  { 2.0f, { 2 } },               // past the 16 steps: nothing
        { std::nanf (""), {} }, { 2.0f, {} },    { 15.0f, { 15 } },
    };
    for (const auto& c : cases)
    {
        publish (c.published);
        tick();
        EXPECT_EQ (flashesStarted(), c.flashes) << "published " << c.published;
    }
    // The last flashed step is kept.
    EXPECT_EQ (pexis().lastHighlightedStep, 15);
}

TEST_F (PexisEditorPlayingStep, AFlashFadesOutOverTwelveTicks)
{
    publish (4.0f);
    tick();
    ASSERT_TRUE (step (4).highlighted);
    // Twelve ticks of fade; after 12 more ticks it still shows, and after 2 more it is gone with
    // opacity 0.
    EXPECT_FLOAT_EQ (step (4).highlightLength, 12.0f);
    tick (12);
    EXPECT_TRUE (step (4).highlighted);
    EXPECT_GT (step (4).highlightOpacity, 0.0f);
    tick (2);
    EXPECT_FALSE (step (4).highlighted);
    EXPECT_EQ (step (4).highlightOpacity, 0.0f);
}

//==================================================================================================
// Threads.

TEST_F (PexisEditorTest, TheListenerAllocatesNothingForTheLinkedParameters)
{
    for (const char* id :
         { "MotionSeqLength", "MotionSeqRandomness", "MotionSeqGridSnap", "Filter1Type", "Filter2Type", "Volume" })
    {
        // Built before counting starts so that its own allocation is not counted.
        const juce::String parameterId (id);
        AllocationCounter::ScopedCount count;
        // Two different values per parameter, passed straight to the listener, with Volume checked
        // alongside the five linked ones.
        pexis().parameterChanged (parameterId, 1.0f);
        pexis().parameterChanged (parameterId, 2.0f);
        EXPECT_EQ (count.allocations(), 0u) << id;
    }
}

TEST_F (PexisEditorTest, AutomationOnASecondThreadWhileTheEditorTicks)
{
    // The audio thread's side: the linked parameters moved as fast as the thread can, the last
    // value of each written down before it stops.
    const char* const ids[] = { "MotionSeqLength", "MotionSeqRandomness", "MotionSeqGridSnap", "Filter1Type",
                                "Filter2Type" };
    std::vector<juce::RangedAudioParameter*> automated;
    for (const char* id : ids)
        automated.push_back (processor->parameters.getParameter (id));

    std::atomic<bool> stop { false };
    std::atomic<int> rounds { 0 };
    std::thread automation (
        [&]
        {
            // Seeded with 7 so the same values come in every run.
            juce::Random random (7);
            // Runs until it is told to stop and has made at least 2000 moves.
            for (int n = 0; ! stop.load() || n < 2000; ++n)
            {
                // Round robin over the five parameters with random normalised values.
                automated[(size_t) n % automated.size()]->setValueNotifyingHost (random.nextFloat());
                rounds.fetch_add (1);
            }
        });

    // At least 400 ticks, continuing until the thread has made 2000 moves.
    for (int i = 0; i < 400 || rounds.load() < 2000; ++i)
    {
        tick();
        if (i % 50 == 0)
            openEditor(); // listeners removed and added again while the thread runs
    }
    stop.store (true);
    automation.join();
    // A last tick applies any length update still pending when the thread stopped.
    tick();

    // Once the thread is done, the editor shows exactly what the parameters hold.
    const auto nearest = [this] (const char* id) { return (int) std::lround (plainValue (id)); };
    auto& s = sequencer();
    // nearest rounds a parameter's plain value to a whole number for the integer-valued links.
    EXPECT_EQ (s.visibleStepCount, nearest ("MotionSeqLength"));
    EXPECT_FLOAT_EQ (s.randomness, plainValue ("MotionSeqRandomness") / 100.0f);
    // Snap is on for any value other than 0.
    EXPECT_EQ (s.grid->snapEnabled.load(), plainValue ("MotionSeqGridSnap") != 0.0f);
    EXPECT_EQ (filterView (Filter1Cutoff).filterType.load(), nearest ("Filter1Type"));
    EXPECT_EQ (filterView (Filter2Cutoff).filterType.load(), nearest ("Filter2Type"));
}
