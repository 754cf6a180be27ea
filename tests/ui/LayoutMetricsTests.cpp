/*
 * Checks the layout metrics an editor writes and reads. writeDefaultSize sets the reference height
 * and, from the page count and the keyboard, the content fraction and strip heights.
 * writeCurrentHeight sets the window height that fonts and line widths scale by, and the font and
 * line getters derive from both. A refused write must leave all nine stored values as they were.
 */
#include "processor/PexisProcessor.h"
#include "ui/LayoutMetrics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// The four derived readings compared in each case: the font height and three line widths.
struct Metrics
{
    float font, thin, halfThin, doubleThick;
};

    // One editor's set, as it starts.
struct LayoutMetricsTest : ::testing::Test
{
    Metrics readMetrics() const
    {
        return { metrics.getUIFont().getHeight(), metrics.scaledThinLineWidth(), metrics.halfScaledThinLineWidth(),
                 metrics.doubleScaledThickLineWidth() };
    }

    // Every stored value in a fixed order, so two snapshots compare with a single EXPECT_EQ.
    std::vector<float> allNine() const
    {
        return { metrics.referenceHeight,    metrics.currentHeight,  metrics.thinLineWidth,
                 metrics.fontHeight,         metrics.thickLineWidth, metrics.headerHeight,
                 metrics.pageSelectorHeight, metrics.keyboardHeight, metrics.contentFraction };
    }

    LayoutMetrics metrics;
};
}

TEST_F (LayoutMetricsTest, BeforeAnyEditorWritesEverythingIsOne)
{
    // With no write yet, every stored value is 1, so current over reference height is 1, half thin
    // is 0.5 and double thick is 2.
    for (const float value : allNine())
        EXPECT_EQ (value, 1.0f);

    const auto m = readMetrics();
    EXPECT_FLOAT_EQ (m.font, 1.0f);
    EXPECT_FLOAT_EQ (m.thin, 1.0f);
    EXPECT_FLOAT_EQ (m.halfThin, 0.5f);
    EXPECT_FLOAT_EQ (m.doubleThick, 2.0f);
}

TEST_F (LayoutMetricsTest, ContentFractionFollowsPagesAndKeyboard)
{
    struct Case
    {
        int pages;
        bool keyboard;
        float fraction;
    };
    // On a base of 360, 60 is always taken, a page selector of 25 only with two or more pages, and
    // a keyboard of 50. Six pages with a keyboard leave 360 - 60 - 25 - 50 = 250.
    const Case cases[] = {
        { 6, true, 250.0f / 360.0f }, { 2, true, 250.0f / 360.0f },  { 6, false, 300.0f / 360.0f },
        { 1, true, 275.0f / 360.0f }, { 1, false, 325.0f / 360.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.pages << " pages, keyboard " << c.keyboard);
        ASSERT_TRUE (metrics.writeDefaultSize (590.0f, c.pages, c.keyboard));
        EXPECT_NEAR (metrics.contentFraction, c.fraction, 1e-6f);
        EXPECT_FLOAT_EQ (metrics.referenceHeight, 590.0f);
        // Strip heights are their base sizes scaled by 590 / 360: the selector is 25 x 590 / 360 =
        // 40.97 and the keyboard 81.94.
        EXPECT_NEAR (metrics.pageSelectorHeight, c.pages >= 2 ? 25.0f * 590.0f / 360.0f : 0.0f, 1e-4f);
        EXPECT_NEAR (metrics.keyboardHeight, c.keyboard ? 50.0f * 590.0f / 360.0f : 0.0f, 1e-4f);
    }
}

TEST_F (LayoutMetricsTest, FontAndLinesScaleWithTheWindowDownToTheirFloors)
{
    ASSERT_TRUE (metrics.writeDefaultSize (590.0f, 6, true));

    struct Case
    {
        float height;
        Metrics expected;
    };
    // At the reference height the zoom is 1; at half of it fonts halve and the lines reach their
    // floors of 1, 0.5 and 2; a window reopened larger scales against the earlier reference.
    const Case cases[] = {
        { 590.0f, { 22.762f, 1.7072f, 0.8536f, 5.0080f } },
        { 295.0f, { 11.381f, 1.0f, 0.5f, 2.5040f } },
        { 708.0f, { 27.315f, 2.0486f, 1.0243f, 6.0096f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "height " << c.height);
        // The zoom is current over reference height. At 708, 708 / 590 = 1.2 turns the font's
        // 22.762 into 27.315 and thin's 1.7072 into 2.0486. At 295, the halved thin width of
        // 0.8536 is raised to its floor of 1 and half thin to 0.5, while double thick, at 2.504,
        // stays above its floor of 2.
        ASSERT_TRUE (metrics.writeCurrentHeight (c.height));
        const auto m = readMetrics();
        EXPECT_NEAR (m.font, c.expected.font, 0.002f);
        EXPECT_NEAR (m.thin, c.expected.thin, 0.0005f);
        EXPECT_NEAR (m.halfThin, c.expected.halfThin, 0.0005f);
        EXPECT_NEAR (m.doubleThick, c.expected.doubleThick, 0.0005f);
        // Only writeDefaultSize moves the reference; writes of the current height leave it at 590.
        EXPECT_FLOAT_EQ (metrics.referenceHeight, 590.0f);
    }
}

TEST_F (LayoutMetricsTest, AHeightThatIsNoSizeIsRefusedAndTheMetricsStay)
{
    ASSERT_TRUE (metrics.writeDefaultSize (590.0f, 6, true));
    ASSERT_TRUE (metrics.writeCurrentHeight (590.0f));
    const auto before = allNine();
    const auto metricsBefore = readMetrics();

    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();

    // A reference height that is zero, negative or not finite is refused.
    for (const float h : { 0.0f, -590.0f, nan, inf, -inf })
    {
        SCOPED_TRACE (::testing::Message() << "reference height " << h);
        EXPECT_FALSE (metrics.writeDefaultSize (h, 6, true));
        EXPECT_EQ (allNine(), before);
    }
    // The current height refuses negative and non-finite values but, unlike the reference, accepts
    // zero, as the next test shows.
    for (const float h : { -1.0f, nan, inf })
    {
        SCOPED_TRACE (::testing::Message() << "current height " << h);
        EXPECT_FALSE (metrics.writeCurrentHeight (h));
        EXPECT_EQ (allNine(), before);
    }

    const auto m = readMetrics();
    EXPECT_FLOAT_EQ (m.font, metricsBefore.font);
    EXPECT_FLOAT_EQ (m.thin, metricsBefore.thin);
    EXPECT_FLOAT_EQ (m.doubleThick, metricsBefore.doubleThick);
}

TEST_F (LayoutMetricsTest, AFirstWriteOfZeroLeavesEveryValueFinite)
{
    EXPECT_FALSE (metrics.writeDefaultSize (0.0f, 6, true));

    // A window laid out at height 0 is legal: fonts clamp to their minimum, lines to their floors.
    ASSERT_TRUE (metrics.writeDefaultSize (590.0f, 6, true));
    // A current height of 0 gives a zoom of 0, so each derived value falls to its minimum or floor
    // and none turns infinite or NaN.
    EXPECT_TRUE (metrics.writeCurrentHeight (0.0f));

    for (const float value : allNine())
        EXPECT_TRUE (std::isfinite (value));
    const auto m = readMetrics();
    EXPECT_TRUE (std::isfinite (m.font) && m.font > 0.0f);
    EXPECT_FLOAT_EQ (m.thin, 1.0f);
    EXPECT_FLOAT_EQ (m.halfThin, 0.5f);
    EXPECT_FLOAT_EQ (m.doubleThick, 2.0f);
}

TEST_F (LayoutMetricsTest, TheProductProcessorReservesTheKeyboardStrip)
{
    PexisProcessor processor;
    ASSERT_TRUE (processor.hasKeyboard());
    // The product processor reports a keyboard, so the metrics get the 250 / 360 content fraction
    // and an 81.94-high keyboard strip.
    ASSERT_TRUE (metrics.writeDefaultSize (590.0f, 6, processor.hasKeyboard()));
    EXPECT_NEAR (metrics.contentFraction, 250.0f / 360.0f, 1e-6f);
    EXPECT_NEAR (metrics.keyboardHeight, 50.0f * 590.0f / 360.0f, 1e-4f);
}

TEST_F (LayoutMetricsTest, EachFontIsACopyTheCallerMayResize)
{
    ASSERT_TRUE (metrics.writeDefaultSize (590.0f, 6, true));
    ASSERT_TRUE (metrics.writeCurrentHeight (590.0f));

    // Resizing the returned font leaves the next call's height at the metrics' 22.762, with the
    // same typeface.
    auto mine = metrics.getUIFont();
    mine.setHeight (80.0f);
    EXPECT_NEAR (metrics.getUIFont().getHeight(), 22.762f, 0.002f);
    EXPECT_EQ (metrics.getUIFont().getTypefaceName(), mine.getTypefaceName());
}
