/*
 * Checks a firefly wing's colour, outline and drawing. The glow tests compare exact ARGB values
 * from glowColour and baseColour. The outline tests read path vertices at the design size and
 * check that wings 0 and 2 mirror wings 1 and 3. The figure test renders four wings inside a
 * parent component and samples one pixel inside each outline, plus one outside all of them.
 */
#include "ui/views/FireflyWing.h"
#include "ui/views/ViewTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// A firefly wing: its colour under the glow, its outline's placement and mirroring, and the
// four wings drawn as a figure.

TEST (FireflyWing, TheGlowDimsEachChannelAndAGlowBelowZeroOrUndefinedKeepsTheColour)
{
    const auto base = juce::Colour (0xff54bd61);
    const float pi = juce::MathConstants<float>::pi;
    struct Case
    {
        float glow;
        juce::uint32 expected;
        const char* name;
    };
    // NaN and infinity are expected to behave like a glow of zero, not to make the colour black or
    // undefined.
    const Case cases[] = {
        { 0.0f, 0xff54bd61, "no glow: unchanged" },
        { pi * pi, 0xff1c3f20, "pi squared: a third of each channel" },
        { -1.0f, 0xff54bd61, "below zero counts as zero" },
        { std::numeric_limits<float>::quiet_NaN(), 0xff54bd61, "NaN counts as zero" },
        { std::numeric_limits<float>::infinity(), 0xff54bd61, "infinity counts as zero" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The hex of the actual colour is streamed on failure, so a mismatch shows what was drawn.
        EXPECT_EQ (FireflyWing::glowColour (base, c.glow).getARGB(), c.expected)
            << Gui::hex (FireflyWing::glowColour (base, c.glow));
    }
    EXPECT_EQ (FireflyWing::glowColour (juce::Colour (0x80ffffff), pi * pi).getARGB(), 0x80555555u) << "opacity kept";

    EXPECT_EQ (FireflyWing::baseColour (1, false).getARGB(), 0xff00b8f8u);
    EXPECT_EQ (FireflyWing::baseColour (0, true).getARGB(), 0xff54bd61u);
    EXPECT_EQ (FireflyWing::baseColour (3, true).getARGB(), 0xffffffffu);
}

TEST (FireflyWing, OutlinesSitShiftedRightAndMirroredWingsAreTheirReflection)
{
    // At 1000 × 1000 the outline is its design data, 15 units to the right.
    const auto upper = ViewTest::vertices (FireflyWing::outline (1, 1000.0f, 1000.0f));
    // The upper outline of wing 1 has ten vertices and the lower outline of wing 3 has twelve, so
    // the indices used below stay in range.
    ASSERT_EQ (upper.size(), 1u + 9u);
    EXPECT_NEAR (upper[0].x, 15.0f, 1e-3f);
    EXPECT_NEAR (upper[0].y, 410.6f, 1e-3f);
    EXPECT_NEAR (upper[3].x, 793.2f + 15.0f, 1e-3f);
    const auto lower = ViewTest::vertices (FireflyWing::outline (3, 1000.0f, 1000.0f));
    ASSERT_EQ (lower.size(), 1u + 11u);
    EXPECT_NEAR (lower[4].x, 591.3f + 15.0f, 1e-3f);
    EXPECT_NEAR (lower[4].y, 584.3f, 1e-3f);

    // Wings 0 and 2 are 1 and 3 reflected about the middle of the width, shift included.
    constexpr float w = 180.0f, h = 240.0f;
    for (const auto& [mirrored, plain] : { std::pair { 0, 1 }, std::pair { 2, 3 } })
    {
        SCOPED_TRACE (mirrored);
        const auto a = ViewTest::vertices (FireflyWing::outline (mirrored, w, h));
        const auto b = ViewTest::vertices (FireflyWing::outline (plain, w, h));
        ASSERT_EQ (a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i)
        {
            // Mirroring is checked point by point in the same vertex order: x becomes w − x and y
            // is unchanged. Index i of a mirrored wing therefore matches index i of its plain
            // wing.
            EXPECT_NEAR (a[i].x, w - b[i].x, 1e-3f);
            EXPECT_NEAR (a[i].y, b[i].y, 1e-3f);
        }
        EXPECT_NEAR (FireflyWing::outline (mirrored, w, h).getBounds().getRight(),
                     w - FireflyWing::outline (plain, w, h).getBounds().getX(), 1e-3f);
    }
}

TEST (FireflyWing, FourWingsMakeTheFigure)
{
    // Placed as an open figure: each wing a quarter of the width, the pairs meeting in the middle.
    juce::Component figure;
    figure.setSize (400, 300);
    FireflyWing wings[4];
    for (int i = 0; i < 4; ++i)
    {
        wings[i].wingIndex = i;
        // Even wings sit at x 100 and odd wings at x 200, each 100 wide. The pairs meet at x 200
        // and the outer 100 pixels on each side stay empty.
        wings[i].setBounds (i % 2 == 0 ? 100 : 200, 0, 100, 300);
        figure.addAndMakeVisible (wings[i]);
    }
    wings[1].highlighted = true;
    wings[2].glowLevel = juce::MathConstants<float>::pi * juce::MathConstants<float>::pi;
    // A glow below zero counts as zero, so wing 3 is expected in its unglowed colour.
    wings[3].glowLevel = -1.0f;
    const auto image = ViewTest::onBackground (figure, "firefly");

    // A point inside each outline, through the wing's own transform.
    const auto inside = [] (int index, juce::Point<float> design, int left)
    {
        // The 15-unit shift at width 1000 scales to 1.5 at width 100. For example, design x 500
        // gives 51.5. Wing 0 flips this to 48.5 and adds its left edge of 100, giving pixel 148 at
        // row 114.
        float x = design.x / 1000.0f * 100.0f + 1.5f;
        if (index % 2 == 0)
            x = 100.0f - x;
        return juce::Point<int> (left + (int) x, (int) (design.y / 1000.0f * 300.0f));
    };
    const juce::Point<float> upperInside (500.0f, 380.0f), lowerInside (400.0f, 680.0f);
    const struct
    {
        int index;
        juce::Point<float> design;
        juce::uint32 colour;
    } checks[] = {
        { 0, upperInside, 0xff00b8f8 },
        { 1, upperInside, 0xff54bd61 },
        { 2, lowerInside, 0xff555555 },
        { 3, lowerInside, 0xffffffff },
    };
    for (const auto& c : checks)
    {
        const auto at = inside (c.index, c.design, c.index % 2 == 0 ? 100 : 200);
        EXPECT_TRUE (Gui::near (Gui::pixel (image, at.x, at.y), juce::Colour (c.colour), 1))
            << c.index << " " << Gui::hex (Gui::pixel (image, at.x, at.y));
    }
    // Column 20 lies left of every wing's bounds, so only the background shows there.
    EXPECT_TRUE (Gui::near (Gui::pixel (image, 20, 150), juce::Colour (0xff1d1d1d), 0)) << "outside every wing";
}
