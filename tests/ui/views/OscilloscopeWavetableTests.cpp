#include "ui/views/MultiCurvesComponent.h"
#include "ui/views/ViewTestSupport.h"
#include "ui/views/WavetableWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// The decorative oscilloscope (its background, rows and pause) and the wavetable window (the
// press, the fan, the wave at the table position and its bounds).

namespace
{
using L = ViewTest::ViewList;
using Mouse = Gui::MouseEvents;

float amplitudeOf (const juce::Path& curve, float centre)
{
    float most = 0.0f;
    for (auto p : ViewTest::vertices (curve))
        most = std::max (most, std::abs (p.y - centre));
    return most;
}
}

TEST (Oscilloscope, TheBackRowSwingsFullyBehindTheFrontRowOnAFaintBackground)
{
    ControlTest::InitialMetrics metrics;
    MultiCurvesComponent curves;
    curves.setSize (350, 120);
    EXPECT_EQ (curves.backgroundColour().getARGB(), 0x0dbddfebu);
    EXPECT_EQ (curves.centreY, 60.0f);

    // Row 1 (drawn first) at full amplitude in the darker shades, row 0 at 0.4 in the bright ones.
    EXPECT_NEAR (amplitudeOf (curves.buildCurve (1, 2), 60.0f), 60.0f, 1.0f);
    EXPECT_NEAR (amplitudeOf (curves.buildCurve (0, 2), 60.0f), 24.0f, 0.5f);
    EXPECT_EQ (curves.curveColours[2][1].getARGB(), 0xffb67600u);
    EXPECT_EQ (curves.curveColours[3][0].getARGB(), 0xffff6759u);
    EXPECT_EQ (ViewTest::vertices (curves.buildCurve (0, 0)).size(), 1u + 71u + 1u);

    curves.isPaused = true; // a still picture
    const auto image = Gui::snapshot (curves, "oscilloscope");
    const int faint =
        Gui::countPixels (image, image.getBounds(),
                          [] (juce::Colour c) {
                              return c.getAlpha() == 0x0d
                                     && Gui::near (c.withAlpha ((juce::uint8) 0xff), juce::Colour (0xffbddfeb), 30);
                          });
    EXPECT_GT (faint, 350 * 120 / 3) << "the background shows between the curves";
    EXPECT_TRUE (ViewTest::isWhite (Gui::pixel (image, 0, 60))) << "the frame";
    ViewTest::onBackground (curves, "oscilloscope-on-background");
}

TEST (Oscilloscope, AClickPausesTheCurvesAndASecondResumesFromTheSameTime)
{
    MultiCurvesComponent curves;
    curves.setSize (350, 120);
    curves.advance (1000.0f);
    const auto before = curves.buildCurve (0, 0);

    curves.mouseDown (Mouse::make (curves, { 10.0f, 10.0f }, Mouse::left()));
    curves.advance (500.0f);
    EXPECT_EQ (curves.elapsedMs, 1000.0f);
    EXPECT_TRUE (curves.buildCurve (0, 0) == before) << "frozen";

    curves.mouseDown (Mouse::make (curves, { 10.0f, 10.0f }, Mouse::right())); // any button
    EXPECT_FALSE (curves.isPaused);
    curves.advance (16.0f);
    EXPECT_EQ (curves.elapsedMs, 1016.0f);
    EXPECT_FALSE (curves.buildCurve (0, 0) == before) << "scrolling again";

    // On the component's own frames: the time spent paused is not added on resuming.
    Gui::pumpMessages (100);
    curves.mouseDown (Mouse::make (curves, { 10.0f, 10.0f }, Mouse::left()));
    const float frozen = curves.elapsedMs;
    Gui::pumpMessages (400);
    EXPECT_EQ (curves.elapsedMs, frozen);
    curves.mouseDown (Mouse::make (curves, { 10.0f, 10.0f }, Mouse::left()));
    Gui::pumpMessages (50);
    EXPECT_LT (curves.elapsedMs - frozen, 250.0f);
}

//==================================================================================================
namespace
{
constexpr int samples = 400;

struct WavetableTest : ::testing::Test
{
    WavetableTest()
    {
        window.setSize (400, 200);
        window.treeState = &processor.parameters;
        window.firstParameter = processor.host (L::waveA);
        window.secondParameter = processor.host (L::waveB);
        window.positionSource = EngineOutputSlot::find (processor.parameters, L::waveA);
        window.secondSource = EngineOutputSlot::find (processor.parameters, L::waveB);
    }

        /** `count` waves, wave k sample i = wave (k, i), with a wave of NaN either side that a
            read outside the table would meet. */
    void setTable (int count, const std::function<float (int, int)>& wave)
    {
        storage.assign ((size_t) (count + 2) * samples, std::numeric_limits<float>::quiet_NaN());
        for (int k = 0; k < count; ++k)
            for (int i = 0; i < samples; ++i)
                storage[(size_t) ((k + 1) * samples + i)] = wave (k, i);
        waveCount = count;
        window.table = storage.data() + samples;
        window.waveCountSource = &waveCount;
        window.tableChanged = &changed;
        changed = true;
        window.refreshFromSources();
    }

        /** The wave drawn at a table position, as fresh as paint builds it. */
    juce::Path waveAt (float position)
    {
        juce::Path path;
        window.drawWave (position, path);
        return path;
    }

    static bool allFinite (const juce::Path& path)
    {
        for (auto p : ViewTest::vertices (path))
            if (! std::isfinite (p.x) || ! std::isfinite (p.y))
                return false;
        return true;
    }

    ControlTest::InitialMetrics metrics;
    ViewTest::ViewProcessor processor;
    WavetableWindow window;
    std::vector<float> storage;
    int waveCount = 0;
    bool changed = false;
};
}

TEST_F (WavetableTest, APressWritesBothParametersFromThePointer)
{
    Mouse::click (window, { 0.0f, 0.0f }, Mouse::left());
    EXPECT_NEAR (processor.value (L::waveA), 100.0f, 1e-3f);
    EXPECT_NEAR (processor.value (L::waveB), -100.0f, 1e-3f);

    Mouse::pressDragRelease (window, { 0.0f, 0.0f }, { 300.0f, 150.0f }, Mouse::left());
    EXPECT_NEAR (processor.value (L::waveA), 25.0f, 1e-3f);
    EXPECT_NEAR (processor.value (L::waveB), 50.0f, 1e-3f);

    Mouse::pressDragRelease (window, { 0.0f, 0.0f }, { 100.0f, 100.0f }, Mouse::right());
    EXPECT_NEAR (processor.value (L::waveA), 25.0f, 1e-3f);

    // A parameter the tree state lacks is left alone, the other still written; before attach
    // nothing is written at all.
    window.secondParameter = nullptr;
    Mouse::click (window, { 200.0f, 100.0f }, Mouse::left());
    EXPECT_NEAR (processor.value (L::waveA), 50.0f, 1e-3f);
    EXPECT_NEAR (processor.value (L::waveB), 50.0f, 1e-3f);
    WavetableWindow unattached;
    unattached.setSize (400, 200);
    Mouse::pressDragRelease (unattached, { 0.0f, 0.0f }, { 300.0f, 150.0f }, Mouse::left());
}

TEST_F (WavetableTest, WithoutATableOnlyTheFrameIsDrawnAndTheTickSkipsIt)
{
    processor.publish (L::waveA, 0, 0.5f);
    EXPECT_TRUE (window.refreshFromSources());
    EXPECT_EQ (window.position, 0.5f);
    EXPECT_FALSE (window.refreshFromSources());

    const auto image = Gui::snapshot (window, "wavetable-no-table");
    EXPECT_TRUE (window.fanPath.isEmpty() && window.wavePath.isEmpty());
    EXPECT_EQ (Gui::countPixels (image, image.getBounds().reduced (2), [] (juce::Colour c) { return c.getAlpha() > 0; }),
               0);
    window.setShowFan (false); // a toggle without a table has nothing to mark
    EXPECT_FALSE (window.showFan);
}

TEST_F (WavetableTest, OneWaveSitsAtHalfDepthAndAPositionBetweenTwoBlendsThem)
{
    setTable (1, [] (int, int) { return 0.0f; });
    EXPECT_EQ (window.waveCount, 1u);
    EXPECT_EQ (window.shownWaves, 1u);
    EXPECT_FALSE (changed) << "the tick took the new table";
    Gui::snapshot (window, "wavetable-one-wave");
    EXPECT_EQ (ViewTest::subPathCount (window.fanPath), 1);
    for (const auto* path : { &window.fanPath, &window.wavePath })
        for (auto p : ViewTest::vertices (*path))
            ASSERT_NEAR (p.y, 100.0f, 1e-3f);

    // Two waves; position 0.5 is their average, drawn halfway up the fan of two.
    const auto first = [] (int i) { return std::sin ((float) i * 0.0157f); };
    const auto second = [] (int i) { return (float) i / (float) samples; };
    setTable (2, [&] (int k, int i) { return k == 0 ? first (i) : second (i); });
    const auto points = ViewTest::vertices (waveAt (0.5f));
    ASSERT_EQ (points.size(), (size_t) samples);
    for (int i : { 0, 1, 150, 399 })
    {
        SCOPED_TRACE (i);
        const float v = 0.5f * (first (i) + second (i));
        EXPECT_NEAR (points[(size_t) i].x, (float) i, 1e-3f);
        EXPECT_NEAR (points[(size_t) i].y, (0.5f - v * 0.19f) * 200.0f, 1e-3f);
    }

    // Without the fan the wave fills the height: 0.5 − 0.45 v.
    window.setShowFan (false);
    EXPECT_TRUE (changed);
    window.refreshFromSources();
    EXPECT_NEAR (ViewTest::vertices (waveAt (1.0f))[200].y, (0.5f - 0.5f * 0.45f) * 200.0f, 1e-3f);
}

TEST_F (WavetableTest, PositionsOutsideTheTableReadItsEnds)
{
    setTable (3, [] (int k, int i) { return (float) (k - 1) * std::sin ((float) i * 0.0157f); });
    struct Case
    {
        float position, sameAs;
    };
    const Case cases[] = { { -1.0f, 0.0f },
                           { 2.0f, 1.0f },
                           { std::numeric_limits<float>::quiet_NaN(), 0.0f },
                           { -std::numeric_limits<float>::infinity(), 0.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.position);
        const auto outside = waveAt (c.position);
        EXPECT_TRUE (allFinite (outside));
        EXPECT_TRUE (outside == waveAt (c.sameAs));
    }

    // The engine's position arrives limited too, and a value that stays outside is no change.
    processor.publish (L::waveA, 0, -1.0f);
    window.refreshFromSources();
    EXPECT_EQ (window.position, 0.0f);
    EXPECT_FALSE (window.refreshFromSources());
    Gui::snapshot (window, "wavetable-position-below-0");
    EXPECT_TRUE (allFinite (window.wavePath));
}

TEST_F (WavetableTest, AFanOfSixDrawsAllSixFromFrontToBack)
{
    setTable (6, [] (int k, int i) { return std::sin ((float) i * 0.0157f * (float) (k + 1)); });
    const auto positions = window.fanPositions();
    ASSERT_EQ (positions.size(), 6u);
    for (size_t k = 0; k < 6; ++k)
        EXPECT_NEAR (positions[k], 0.2f * (float) k, 1e-6f);
    EXPECT_LE (positions.back(), 1.0f);

    const auto image = ViewTest::onBackground (window, "wavetable");
    EXPECT_EQ (ViewTest::subPathCount (window.fanPath), 6);
    // Each wave starts at value 0, so its first point shows its depth: from (5 + 1) / 8 of the
    // height at the front to 1 / 8 at the back.
    const auto points = ViewTest::vertices (window.fanPath);
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR (points[(size_t) (k * samples)].y, (6.0f * (1.0f - (float) k / 5.0f) + 1.0f) / 8.0f * 200.0f, 1e-3f)
            << k;
    EXPECT_GT (Gui::countPixels (image, image.getBounds(),
                                 [] (juce::Colour c) { return Gui::near (c, juce::Colour (0xff00b8f8), 40); }),
               200);

    // More waves than fit: six of them, spread over the whole table.
    setTable (9, [] (int, int i) { return std::sin ((float) i * 0.0157f); });
    EXPECT_EQ (window.shownWaves, 6u);
    Gui::snapshot (window, "wavetable-nine");
    EXPECT_EQ (ViewTest::subPathCount (window.fanPath), 6);

    // A holder that shows eleven: summing a step of 0.1 in floats would pass 1 before the last.
    window.maxShownWaves = 11;
    setTable (11, [] (int, int i) { return std::sin ((float) i * 0.0157f); });
    Gui::snapshot (window, "wavetable-eleven");
    EXPECT_EQ (ViewTest::subPathCount (window.fanPath), 11);
    window.maxShownWaves = 6;

    // A new position rebuilds only the current wave; a new second value both.
    const auto fan = window.fanPath;
    processor.publish (L::waveA, 0, 0.25f);
    EXPECT_TRUE (window.refreshFromSources());
    EXPECT_TRUE (window.wavePath.isEmpty());
    EXPECT_TRUE (window.fanPath == fan);
    processor.publish (L::waveB, 0, 3.0f);
    EXPECT_TRUE (window.refreshFromSources());
    EXPECT_TRUE (window.fanPath.isEmpty());
}
