/*
 * Each test builds a control through the fixture's make helper, which hands the builder a main
 * entry, a type code and linked entries, then sizes the control and attaches it to the processor's
 * parameters. Values reach a control when a test publishes them into an entry's output slot with
 * writeOutput and then runs a tick, so publish always comes before the tick that reads it.
 * DisplayList gives display slots of one, four and six elements so reads past a slot's end can be
 * checked, and DisplayProcessor wraps it in a processor. A control built without attach is also
 * tried, and it writes nothing.
 */
#include "ui/ControlTestSupport.h"
#include "ui/controls/AnimatedDisplayContainers.h"
#include "ui/controls/DynamicsViewContainers.h"
#include "ui/controls/PhaserViewContainer.h"
#include "ui/controls/TableViewContainers.h"
#include "ui/controls/TimeStopXYControlContainer.h"

#include <gtest/gtest.h>

#include <cmath>

// The display controls: dynamics windows and bands, the phaser, the animated displays, the table
// views and the time-stop pad, through their builder codes, ticks and mouse handlers.

namespace
{
    /*  Display entries whose slots are shorter than, as long as, or longer than a control reads,
        a linear frequency, twelve linear band entries, and a position and second value that
        publish their engine values. */
class DisplayList : public ParameterList
{
public:
    // The enumerators are the entry indices: shortSlot 0, sixSlot 1, fourSlot 2, frequency 3,
    // position 4, second 5, stop 6, band0 7, so count is 7 + 12 = 19 entries.
    enum
    {
        shortSlot,
        sixSlot,
        fourSlot,
        frequency,
        position,
        second,
        stop,
        band0,
        count = band0 + 12
    };

    DisplayList() : ParameterList (count)
    {
        // The third argument is the display slot's element count: one here, so a control reading
        // more elements of this slot sees 0 for the rest.
        registerDisplay (std::make_unique<ParameterUI> ((int) shortSlot, "Short", 1));
        registerDisplay (std::make_unique<ParameterUI> ((int) sixSlot, "Six", 6));
        registerDisplay (std::make_unique<ParameterUI> ((int) fourSlot, "Four", 4));
        add (frequency, "Freq", 0.0f, 20000.0f, 440.0f, 0);
        // Position and Second publish one output element each, which the table and pad tests fill
        // through element 0.
        add (position, "Position", 0.0f, 100.0f, 0.0f, 1);
        add (second, "Second", -100.0f, 100.0f, 0.0f, 1);
        add (stop, "Stop", 0.0f, 1.0f, 0.0f, 0);
        for (int i = 0; i < 12; ++i)
            add (band0 + i, "Band" + std::to_string (i), -60.0f, 0.0f, -10.0f, 0);
    }

private:
    // Registers a plain linear parameter over lo..hi starting at initial; outputSize is how many
    // engine output elements it publishes, 0 for none.
    void add (int index, const std::string& id, float lo, float hi, float initial, int outputSize)
    {
        registerParameter (std::make_unique<Parameter> (index, id,
                                                        ParameterRange (lo, hi, ParameterType::Plain, {}, 1.0f),
                                                        initial, outputSize));
    }
};

class DisplayProcessor : public ControlTest::ListProcessor<DisplayList>
{
public:
    DisplayProcessor() : ListProcessor ("display-fixture") {}
};

struct DisplayControlTest : ::testing::Test
{
    ParameterBase* entry (int index) { return &processor.getKernel().getParameterList().getEntry (index); }
    // Writes one element of an entry's output slot as the engine would; controls only see it on
    // their next tick.
    void publish (int index, int element, float v) { processor.getKernel().writeOutput (index, element, v); }
    float plain (const char* id) { return ControlTest::plainValue (processor, id); }

    // Returns null when the builder refuses the type or entries, which is why every test asserts
    // the result before use.
    template <typename Control>
    std::unique_ptr<Control> make (int main, int type, std::vector<int> linked = {}, int width = 300, int height = 200)
    {
        std::vector<ParameterBase*> entries;
        for (int i : linked)
            entries.push_back (entry (i));
        auto control = ControlTest::build<Control> (entry (main), "Name", type, entries);
        // Only a built control is sized and attached; attach is what lets mouse handlers write
        // parameters.
        if (control != nullptr)
        {
            control->setSize (width, height);
            control->attach (processor.parameters);
        }
        return control;
    }

    // Members are initialised in declaration order, so metrics exists before the processor and
    // every control built from it.
    const ControlTest::ProductMetrics metrics;
    DisplayProcessor processor;
};

using L = DisplayList;
using Mouse = Gui::MouseEvents;
}

//==================================================================================================
TEST_F (DisplayControlTest, DynamicsControlsReadTheirSlotsElementByElementAndNothingPastThem)
{
    // Five values wanted from a slot of one: the first arrives, the rest read 0.
    auto compressor = make<CompressorViewContainer> (L::shortSlot, 29, { L::band0, L::band0 + 1 });
    ASSERT_NE (compressor, nullptr);
    // Setting slope and gain to 7 first shows that the tick overwrites them with the 0 read past
    // the one-element slot.
    compressor->window->slope = compressor->window->gain = 7.0f;
    publish (L::shortSlot, 0, -20.0f);
    ControlTest::tick (*compressor);
    EXPECT_EQ (compressor->window->threshold, -20.0f);
    EXPECT_EQ (compressor->window->slope, 0.0f);
    EXPECT_EQ (compressor->window->gain, 0.0f);
    // After the first tick the count is 2: one repaint for the control and one for the window,
    // because its values changed.
    EXPECT_EQ (compressor->repaintRequests, 2) << "the control, and the window since values changed";
    // The values are unchanged now, so only the control's own repaint is added, giving 3.
    ControlTest::tick (*compressor);
    EXPECT_EQ (compressor->repaintRequests, 3) << "an unchanged tick leaves the window alone";
    EXPECT_NE (compressor->window->firstParameter, nullptr);

    // The two-threshold window: its level is element 0, its thresholds the linked parameters.
    auto twoThresholds = make<DoubleCompressorViewContainer> (L::shortSlot, 31, { L::band0, L::band0 + 1 });
    ASSERT_NE (twoThresholds, nullptr);
    // Band0 keeps its initial −10 and becomes the upper threshold; Band1 at −40 becomes the lower
    // one, and the level −20 is still element 0 published above.
    ControlTest::setPlainValue (processor, "Band1", -40.0f);
    ControlTest::tick (*twoThresholds);
    EXPECT_EQ (twoThresholds->window->level, -20.0f);
    EXPECT_EQ (twoThresholds->window->upperThreshold, -10.0f);
    EXPECT_EQ (twoThresholds->window->lowerThreshold, -40.0f);
    EXPECT_EQ (twoThresholds->window->showLevel, &twoThresholds->showLevel);

    ControlTest::RecordingDelegate editor;
    twoThresholds->delegate = &editor;
    // A right click offers the linked parameter ids, upper-cased and joined with "|".
    twoThresholds->mouseDown (Mouse::make (*twoThresholds, { 5.0f, 5.0f }, Mouse::right()));
    EXPECT_EQ (editor.names(), (std::vector<std::string> { "BAND0|BAND1" }));
}

TEST_F (DisplayControlTest, MultibandBandsTakeFourEntriesFromTwelveAndTwoFromAnyOtherCount)
{
    struct Case
    {
        int linked;
        bool four;
        int secondBandFirst; // index into the band entries of MID's first parameter; -1 none
        int highEntries;
    };
    // With 12 linked entries each band takes four, so MID starts at entry 4 and HIGH gets four;
    // with 6 or 8 each takes two, so MID starts at 2; with 3, HIGH would take entries 4 and 5,
    // which do not exist, so it gets none.
    const Case cases[] = { { 12, true, 4, 4 }, { 6, false, 2, 2 }, { 8, false, 2, 2 }, { 3, false, 2, 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.linked << " linked");
        std::vector<int> linked;
        for (int i = 0; i < c.linked; ++i)
            linked.push_back (L::band0 + i);
        auto control = make<MultibandCompressorContainer> (L::sixSlot, 30, linked, 300, 120);
        ASSERT_NE (control, nullptr);
        ASSERT_EQ (control->bands.size(), 3u);
        EXPECT_EQ (control->fourParameterBands, c.four);
        EXPECT_EQ (control->bands[1]->parameters[0], entry (L::band0 + c.secondBandFirst));
        EXPECT_EQ (control->bands[1]->hasRatioParameters, c.four);
        int high = 0;
        for (auto* p : control->bands[2]->parameters)
            high += p != nullptr ? 1 : 0;
        EXPECT_EQ (high, c.highEntries);
        EXPECT_EQ (control->bands[2]->name, "HIGH");
        control->resized();
        // The 300 px width splits into three bands of 100, so HIGH starts at x = 200.
        EXPECT_EQ (control->bands[2]->getBounds(), juce::Rectangle<int> (200, 0, 100, 120));

        // Band i reads elements 2i and 2i + 1.
        publish (L::sixSlot, 4, 55.0f);
        publish (L::sixSlot, 5, 66.0f);
        ControlTest::tick (*control);
        EXPECT_EQ (control->bands[2]->view->markerLevel, 55.0f);
        EXPECT_EQ (control->bands[2]->view->barLevel, 66.0f);
    }
}

//==================================================================================================
TEST_F (DisplayControlTest, PhaserGridSitsOnTheNoteScaleAndADragMovesTheFrequencyByNotes)
{
    auto phaser = make<PhaserViewContainer> (L::shortSlot, 22, { L::frequency }, 250, 100);
    ASSERT_NE (phaser, nullptr);
    // 440 Hz lands at 250 × 56 / 125 = 112 px; frequencies below or above the drawn range clamp to
    // the left or right edge.
    EXPECT_FLOAT_EQ (phaser->xOfFrequency (440.0f, 250.0f), 250.0f * 56.0f / 125.0f);
    EXPECT_EQ (phaser->xOfFrequency (5.0f, 250.0f), 0.0f);
    EXPECT_EQ (phaser->xOfFrequency (30000.0f, 250.0f), 250.0f);
    EXPECT_EQ (phaser->xOfFrequency (0.0f, 250.0f), 0.0f) << "log of 0 is clamped to the left edge";

    // A full-width drag to the left: 127 semitones down, a factor of about 1535.
    ControlTest::setPlainValue (processor, "Freq", 15000.0f);
    const float before = plain ("Freq");
    Mouse::pressDragRelease (*phaser, { 250.0f, 50.0f }, { 0.0f, 50.0f }, Mouse::left());
    EXPECT_NEAR (before / plain ("Freq"), std::pow (2.0f, 127.0f / 12.0f), 0.02f * 1535.0f);

    // The right button neither grabs nor drags.
    const float held = plain ("Freq");
    Mouse::pressDragRelease (*phaser, { 0.0f, 50.0f }, { 250.0f, 50.0f }, Mouse::right());
    EXPECT_EQ (plain ("Freq"), held);

    // Notches: one per channel at its note, two spread symmetrically, closer at a higher gain.
    const float notes[] = { 69.0f, 69.0f }, gains[] = { 24.0f, 24.0f };
    phaser->channelNotes = notes;
    phaser->channelGains = gains;
    auto one = phaser->buildNotches().getBounds();
    EXPECT_NEAR (one.getCentreX(), 250.0f * 56.0f / 125.0f, 0.01f);
    // With two notches they spread either side of the note; doubling the gain to 48 must give
    // narrower bounds than at 24.
    phaser->notchCount = 2;
    const float widthAt24 = phaser->buildNotches().getBounds().getWidth();
    const float louder[] = { 48.0f, 48.0f };
    phaser->channelGains = louder;
    EXPECT_LT (phaser->buildNotches().getBounds().getWidth(), widthAt24);
    Gui::snapshot (*phaser, "phaser-notches");
}

TEST_F (DisplayControlTest, APhaserPressedBeforeAttachWritesNothing)
{
    // Built directly and never attached, so the drag below has no parameter connection and Freq
    // stays at 1000.
    auto phaser = ControlTest::build<PhaserViewContainer> (entry (L::shortSlot), "", 22, { entry (L::frequency) });
    ASSERT_NE (phaser, nullptr);
    phaser->setSize (250, 100);
    ControlTest::setPlainValue (processor, "Freq", 1000.0f);
    Mouse::pressDragRelease (*phaser, { 0.0f, 50.0f }, { 200.0f, 50.0f }, Mouse::left());
    EXPECT_EQ (plain ("Freq"), 1000.0f);
}

//==================================================================================================
TEST_F (DisplayControlTest, FireflyReadoutsNameTheNoteItsDeviationAndTheFrequency)
{
    const struct
    {
        float hz;
        const char* text;
    } cases[] = {
        { 1000.0f, "B5\n+0.21\n1000.0Hz" }, { 20.0f, "D#0\n+0.49\n20.0Hz" },  { 0.0f, "C-126\n0.00\n0.0Hz" },
        { 440.0f, "A4\n0.00\n440.0Hz" }, // a hair below the note in float: no "-0.00"
        { 452.0f, "A4\n+0.47\n452.0Hz" },   { 428.0f, "A4\n-0.48\n428.0Hz" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (FireflyViewContainer::readoutText (c.hz), c.text) << c.hz;

    // Through the engine: the labels change when a frequency does.
    juce::Component parent;
    auto firefly = make<FireflyViewContainer> (L::fourSlot, 25, {}, 200, 150);
    ASSERT_NE (firefly, nullptr);
    parent.setSize (200, 200);
    parent.addAndMakeVisible (*firefly);
    firefly->resized(); // the readouts are sized from the parent's height
    // Elements 2 and 3 of the four-element slot are the left and right frequencies.
    publish (L::fourSlot, 2, 1000.0f);
    publish (L::fourSlot, 3, 20.0f);
    ControlTest::tick (*firefly);
    EXPECT_EQ (firefly->leftLabel->getText(), "B5\n+0.21\n1000.0Hz");
    EXPECT_EQ (firefly->rightLabel->getText(), "D#0\n+0.49\n20.0Hz");
    // The label is a quarter of the 200 px width and 36 px tall, sitting on the bottom edge at 150
    // − 36 = 114.
    EXPECT_EQ (firefly->leftLabel->getBounds(), juce::Rectangle<int> (0, 114, 50, 36));
}

TEST_F (DisplayControlTest, FireflyWingsCloseAtOneAndOpenToHalfAtMinusOne)
{
    auto firefly = make<FireflyViewContainer> (L::fourSlot, 25, {}, 200, 150);
    ASSERT_NE (firefly, nullptr);
    // Elements 0 and 1 are the two wing levels: 1 closes one pair and −1 opens the other to half
    // the width.
    publish (L::fourSlot, 0, 1.0f);
    publish (L::fourSlot, 1, -1.0f);
    ControlTest::tick (*firefly);
    EXPECT_EQ (firefly->repaintRequests, 1);
    ControlTest::tick (*firefly);
    EXPECT_EQ (firefly->repaintRequests, 1) << "unchanged wings are not redrawn";
    firefly->lit = true;
    ControlTest::tick (*firefly);
    EXPECT_EQ (firefly->repaintRequests, 2) << "the lit state redraws";

    // Level 1 collapses wings 0 and 1 to at most a pixel; level −1 gives wings 2 and 3 the halves
    // 0..99 and 100..200 of the 200 px width.
    firefly->layOutWings();
    EXPECT_LE (firefly->wings[0]->getWidth(), 1);
    EXPECT_EQ (firefly->wings[1]->getWidth(), 0);
    EXPECT_EQ (firefly->wings[2]->getBounds(), juce::Rectangle<int> (0, 0, 99, 150));
    EXPECT_EQ (firefly->wings[3]->getBounds(), juce::Rectangle<int> (100, 0, 100, 150));
    EXPECT_TRUE (firefly->wings[3]->highlighted);
}

TEST_F (DisplayControlTest, AFireflyOnAShortSlotReadsZerosPastItsEnd)
{
    auto firefly = make<FireflyViewContainer> (L::shortSlot, 25, {}, 200, 150);
    ASSERT_NE (firefly, nullptr);
    publish (L::shortSlot, 0, -1.0f);
    ControlTest::tick (*firefly);
    EXPECT_EQ (firefly->levelA, -1.0f);
    // Element 1 lies past the one-element slot, so levelB reads 0.
    EXPECT_EQ (firefly->levelB, 0.0f);
    EXPECT_TRUE (firefly->leftLabel->getText().isEmpty()) << "frequency 0 unchanged: no readout yet";
}

//==================================================================================================
namespace
{
    // A table of ten frames of 400 samples that the holder hands the window.
struct TableSource
{
    // 4000 samples make ten frames of 400 at 0.25, matching frames = 10.
    std::vector<float> samples = std::vector<float> (4000, 0.25f);
    int frames = 10;
    bool changed = true;
    bool redraw = false;
};
}

TEST_F (DisplayControlTest, TableViewsTakeFrameCountsAsGivenAtLeastOneAndDrawAFewIn3D)
{
    auto wavetable = make<WavetableViewContainer> (L::position, 26, { L::second }, 320, 240);
    auto shaper = make<TableWaveshaperViewContainer> (L::position, 27, { L::second, L::stop }, 320, 240);
    ASSERT_NE (wavetable, nullptr);
    ASSERT_NE (shaper, nullptr);

    // Without a table both tick and toggle without reading one.
    ControlTest::tick (*wavetable);
    ControlTest::tick (*shaper);
    wavetable->modeToggle->triggerClick();
    shaper->modeToggle->triggerClick();
    Gui::pumpMessages (20);
    // The toggle flips each window's mode: the wavetable stops showing its fan and the shaper
    // switches to 3D.
    EXPECT_FALSE (wavetable->tableWindow->showFan);
    EXPECT_TRUE (shaper->tableWindow->threeD);

    TableSource a, b;
    wavetable->tableWindow->table = a.samples.data();
    wavetable->tableWindow->waveCountSource = &a.frames;
    wavetable->tableWindow->tableChanged = &a.changed;
    shaper->tableWindow->table = b.samples.data();
    shaper->tableWindow->frameCountSource = &b.frames;
    shaper->tableWindow->tableChanged = &b.changed;
    shaper->tableWindow->redrawRequest = &b.redraw;

    ControlTest::tick (*wavetable);
    ControlTest::tick (*shaper);
    // Of the ten frames the wavetable draws 6 waves and the shaper 5 frames in 3D, and each clears
    // the changed flag it read.
    EXPECT_EQ (wavetable->tableWindow->shownWaves, 6u);
    EXPECT_EQ (shaper->tableWindow->framesShown, 5);
    EXPECT_FALSE (a.changed);
    EXPECT_FALSE (b.changed) << "the table change is taken once";

    // A frame count of 0 is raised to 1, so a window never works with zero frames.
    a.frames = b.frames = 0;
    a.changed = b.changed = true;
    ControlTest::tick (*wavetable);
    ControlTest::tick (*shaper);
    EXPECT_EQ (wavetable->tableWindow->waveCount, 1u);
    EXPECT_EQ (shaper->tableWindow->frameCount, 1);

    // The extra redraw flag is taken too.
    b.redraw = true;
    const int before = shaper->repaintRequests;
    ControlTest::tick (*shaper);
    EXPECT_FALSE (b.redraw);
    EXPECT_EQ (shaper->repaintRequests, before + 1);

    // A published position outside 0..1 is kept inside the table.
    publish (L::position, 0, 7.0f);
    publish (L::second, 0, 0.5f);
    ControlTest::tick (*wavetable);
    ControlTest::tick (*shaper);
    EXPECT_EQ (wavetable->tableWindow->position, 1.0f);
    EXPECT_EQ (shaper->tableWindow->position, 1.0f);
    EXPECT_EQ (shaper->tableWindow->secondValue, 0.5f);
}

TEST_F (DisplayControlTest, TheModeToggleSwitchesTheWindowAndTellsTheHolder)
{
    auto wavetable = make<WavetableViewContainer> (L::position, 26, { L::second }, 320, 240);
    ASSERT_NE (wavetable, nullptr);
    TableSource table;
    wavetable->tableWindow->table = table.samples.data();
    wavetable->tableWindow->waveCountSource = &table.frames;
    wavetable->tableWindow->tableChanged = &table.changed;
    ControlTest::tick (*wavetable);

    // The holder's flag starts true and receives the toggle's new state, which is off after the
    // click.
    bool holderFlag = true;
    wavetable->externalModeFlag = &holderFlag;
    EXPECT_TRUE (wavetable->modeToggle->getToggleState());
    wavetable->modeToggle->triggerClick();
    Gui::pumpMessages (20);
    EXPECT_FALSE (holderFlag);
    EXPECT_FALSE (wavetable->tableWindow->showFan);
    // The click also sets the table's changed flag so the next tick rebuilds the curves for the
    // new mode.
    EXPECT_TRUE (table.changed) << "the next tick rebuilds the curves";
    EXPECT_EQ (wavetable->toggleLook.offText, "2D");

    // Layout: the bottom strip starts one left margin below the window's bottom.
    const auto window = wavetable->tableWindow->getBounds();
    const int margin = (int) wavetable->getMarginLeft();
    // Within one pixel: the second slider starts one left margin below the window, and the
    // position slider sits half a margin left of the toggle.
    EXPECT_NEAR (wavetable->secondSlider->getY(), window.getBottom() + margin, 1);
    EXPECT_NEAR (wavetable->positionSlider->getX(), wavetable->modeToggle->getX() - 0.5f * wavetable->getMarginLeft(),
                 1.0f);

    ControlTest::RecordingDelegate editor;
    wavetable->delegate = &editor;
    wavetable->mouseDown (Mouse::make (*wavetable, { 5.0f, 5.0f }, Mouse::right()));
    EXPECT_EQ (editor.names(), (std::vector<std::string> { "POSITION|SECOND" }));
}

//==================================================================================================
TEST_F (DisplayControlTest, TheTimeStopPadHoldsItsThirdParameterWhilePressedAndLetsGoOfIt)
{
    // The third linked entry, Stop, becomes the view's stop parameter, and the pad shares its stop
    // axis with the view.
    auto pad = make<TimeStopXYControlContainer> (L::position, 9, { L::second, L::stop }, 200, 200);
    ASSERT_NE (pad, nullptr);
    auto& view = *pad->view;
    ASSERT_NE (view.stopParameter, nullptr);
    EXPECT_EQ (view.stopAxis, pad->stopAxis.get());

    // A left press writes Stop to its top value 1, and the release writes it back to 0.
    view.mouseDown (Mouse::make (view, { 50.0f, 50.0f }, Mouse::left()));
    EXPECT_EQ (plain ("Stop"), 1.0f);
    view.mouseUp (Mouse::make (view, { 50.0f, 50.0f }, Mouse::left()));
    EXPECT_EQ (plain ("Stop"), 0.0f);

    // The control hears the third parameter: a change elsewhere marks the view for a redraw.
    view.needsRepaint.store (false);
    ControlTest::setPlainValue (processor, "Stop", 1.0f);
    EXPECT_TRUE (view.needsRepaint.load());

    // Gone, it is no longer a listener: a later change reaches nothing.
    pad.reset();
    ControlTest::setPlainValue (processor, "Stop", 0.0f);
    ControlTest::setPlainValue (processor, "Position", 10.0f);
}
