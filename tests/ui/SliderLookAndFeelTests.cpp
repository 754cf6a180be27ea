/*
 * Checks SliderLookAndFeel through a CustomSlider and through its static knob-icon builder. Each
 * draw sets the slider's style, a range of 0 to 1, no text box and the look, then takes a
 * snapshot. The look keeps the track and modulation paths it built, so tests read geometry from
 * those paths and call clearPaths between draws whenever a setting changes. LayoutMetrics is reset
 * before and after every test because one test writes its own size. The icon tests split the
 * returned path into sub-paths and points and compare them with shapes computed here.
 */
#include "parameters/VornakAnalogParameterList.h"
#include "ui/GuiTestHarness.h"
#include "ui/LayoutMetrics.h"
#include "ui/look/SliderLookAndFeel.h"
#include "ui/widgets/CustomSlider.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
const juce::Colour accent (0xff00b8f8);
// The colour of the modulation arc, compared with nearly opaque pixels near the arc in the
// modulated-knob test.
const juce::Colour accentHalf (0xff005c7c);

struct SliderLookTest : ::testing::Test
{
    void SetUp() override { LayoutMetrics::resetForTesting(); }
    void TearDown() override
    {
        // Detaches the look so the slider holds no pointer to it once the test ends.
        slider.setLookAndFeel (nullptr);
        LayoutMetrics::resetForTesting();
    }

        // A slider of the given style and size drawn through `look`; the look keeps the paths it built.
    juce::Image draw (juce::Slider::SliderStyle style, int width, int height, double value, const juce::String& name)
    {
        slider.setSliderStyle (style);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        // With a range of 0 to 1, the value equals the proportion of the travel, which the angle,
        // arc and bar cases rely on.
        slider.setRange (0.0, 1.0);
        slider.setLookAndFeel (&look);
        slider.setSize (width, height);
        slider.setValue (value, juce::dontSendNotification);
        return Gui::snapshot (slider, name);
    }

    SliderLookAndFeel look;
    CustomSlider slider;
};

    // Every sub-path of a path as its list of points (control points included).
std::vector<std::vector<juce::Point<float>>> subPaths (const juce::Path& path)
{
    std::vector<std::vector<juce::Point<float>>> result;
    for (juce::Path::Iterator it (path); it.next();)
    {
        using E = juce::Path::Iterator;
        // Each startNewSubPath begins a new point list. closePath adds nothing, and any element
        // before the first sub-path is skipped. Quadratic elements add their control point and end
        // point; cubic elements add both control points and the end point.
        if (it.elementType == E::startNewSubPath)
            result.emplace_back();
        if (it.elementType == E::closePath || result.empty())
            continue;
        result.back().emplace_back (it.x1, it.y1);
        if (it.elementType == E::quadraticTo || it.elementType == E::cubicTo)
            result.back().emplace_back (it.x2, it.y2);
        if (it.elementType == E::cubicTo)
            result.back().emplace_back (it.x3, it.y3);
    }
    return result;
}

juce::Rectangle<float> boundsOf (const std::vector<juce::Point<float>>& points)
{
    // Needs at least one point, since it starts from the first.
    auto left = points.front().x, right = left, top = points.front().y, bottom = top;
    for (const auto& p : points)
    {
        left = std::min (left, p.x);
        right = std::max (right, p.x);
        top = std::min (top, p.y);
        bottom = std::max (bottom, p.y);
    }
    return { left, top, right - left, bottom - top };
}

    // A point at `radius` from (cx, cy), `angle` radians clockwise from twelve o'clock.
juce::Point<float> onCircle (float cx, float cy, float radius, float angle)
{
    // Angle 0 points straight up because screen y grows downward; π / 2 points at three o'clock.
    return { cx + radius * std::sin (angle), cy - radius * std::cos (angle) };
}
}

TEST_F (SliderLookTest, TextComesFromTheOverrideThenLabelsThenTheParameter)
{
    VornakAnalogParameterList table;
    auto* volume = table.getParameter (ParameterIndex::Volume);
    ASSERT_NE (volume, nullptr);
    slider.setRange (-60.0, 12.0);

    struct Case
    {
        juce::String valueText;
        std::vector<std::string> labels;
        Parameter* parameter;
        double value;
        std::string shown;
    };
    const std::vector<std::string> three { "A", "B", "C" };
    // Override text wins over everything. Otherwise the value's whole part, truncated toward zero,
    // indexes the labels: 1.7 gives "B" and −0.5 gives index 0, "A", while 3.0 and −1.5 (index −1)
    // fall outside the list and show nothing. With no labels, the parameter formats the value;
    // with neither, nothing is shown.
    const Case cases[] = {
        { "FREE", three, volume, -3.0, "FREE" }, { "", three, volume, 1.7, "B" },
        { "", three, volume, -0.5, "A" }, // whole part towards zero
        { "", three, volume, 3.0, "" },   // past the list: no text
        { "", three, volume, -1.5, "" },         { "", {}, volume, -3.0, "-3dB" },
        { "", {}, nullptr, -3.0, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "value " << c.value << ", " << c.labels.size() << " labels");
        look.valueText = c.valueText;
        look.labels = c.labels;
        look.parameter = c.parameter;
        slider.setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (look.getValueText (slider), c.shown);
    }
}

TEST_F (SliderLookTest, TheKnobsGapAndDotPointAtTheValue)
{
    // Positions 0, 0.5 and 1 of the framework's default sweep point lower left, up and lower right.
    struct Case
    {
        double value;
        float angle;
    };
    // The framework's default rotary sweep runs from 1.2π to 2.8π, so value v points at 1.2π +
    // 1.6π v; 0.5 gives 2π, straight up.
    const Case cases[] = { { 0.0, 1.2f * pi }, { 0.5, 2.0f * pi }, { 1.0, 2.8f * pi } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "value " << c.value);
        draw (juce::Slider::RotaryHorizontalVerticalDrag, 100, 100, c.value, "knob-" + juce::String (c.value));

        // r0 50, thick 2 at the load-time metrics: ring radius 48, dot of diameter 0.18 × 48.
        const float radius = 48.0f, dot = 0.18f * radius;
        const auto parts = subPaths (look.trackPath);
        // The track path holds the ring first and the dot second.
        ASSERT_EQ (parts.size(), 2u);

        const auto dotCentre = boundsOf (parts[1]).getCentre();
        // The dot's centre sits 1.5 dot diameters inside the ring: 48 − 1.5 × 8.64 = 35.04 from
        // the centre.
        const auto expected = onCircle (50.0f, 50.0f, radius - 1.5f * dot, c.angle);
        EXPECT_NEAR (dotCentre.x, expected.x, 1e-3f);
        EXPECT_NEAR (dotCentre.y, expected.y, 1e-3f);

        // The ring spans ±0.9 pi around the far side: it starts and ends 0.1 pi either side of the value.
        const auto& ring = parts[0];
        const auto first = onCircle (50.0f, 50.0f, radius, c.angle + 0.1f * pi);
        const auto last = onCircle (50.0f, 50.0f, radius, c.angle - 0.1f * pi);
        // The ring begins at the value's angle + 0.1π and ends at − 0.1π, so it goes the long way
        // round and leaves a 0.2π gap at the value.
        EXPECT_LT (ring.front().getDistanceFrom (first), 1e-3f);
        EXPECT_LT (ring.back().getDistanceFrom (last), 1e-3f);
    }
}

TEST_F (SliderLookTest, AModulatedKnobShowsAnArcFromTheValueToTheModulatedValue)
{
    // Writing a default size of 590 and an equal current height fixes the thick line width that
    // sets the arc's radius.
    ASSERT_TRUE (LayoutMetrics::detached().writeDefaultSize (590.0f, 6, true));
    ASSERT_TRUE (LayoutMetrics::detached().writeCurrentHeight (590.0f));
    const float arcRadius =
        50.0f - 0.4f * LayoutMetrics::detached().doubleScaledThickLineWidth(); // just outside the ring

    look.isModulated = true;
    look.modulatedValue = 0.75f;
    const auto image = draw (juce::Slider::RotaryHorizontalVerticalDrag, 100, 100, 0.5, "knob-modulated");
    ASSERT_FALSE (look.modulationPath.isEmpty());

    // The arc sits just outside the ring (radius 50 - 0.4 × 5.008) and runs clockwise from
    // twelve o'clock through a quarter of the 288-degree sweep.
    const float span = 1.6f * pi;
    const auto isAccentHalf = [] (juce::Colour c)
    { return c.getAlpha() > 0xc0 && Gui::near (c.withAlpha ((juce::uint8) 0xff), accentHalf, 2); };
    // Counts matching pixels in a 5 by 5 block around each rounded point, so antialiasing and
    // rounding still leave a hit. Only nearly opaque pixels of the half accent count.
    const auto countNear = [&] (float angle)
    {
        const auto p = onCircle (50.0f, 50.0f, arcRadius, angle).toInt();
        return Gui::countPixels (image, { p.x - 2, p.y - 2, 5, 5 }, isAccentHalf);
    };
    EXPECT_GT (countNear (0.125f * span), 0) << "half way along the arc";
    EXPECT_GT (countNear (0.2f * span), 0) << "near its end";
    EXPECT_EQ (countNear (-0.125f * span), 0) << "nothing counter-clockwise of the dot";
    EXPECT_EQ (countNear (0.4f * span), 0) << "nothing past the modulated value";

    const auto arc = subPaths (look.modulationPath);
    ASSERT_EQ (arc.size(), 1u);
    // The value 0.5 maps to angle 0, and the modulated 0.75 maps to 0.25 of the 1.6π span, which
    // is 0.4π clockwise.
    EXPECT_LT (arc[0].front().getDistanceFrom (onCircle (50.0f, 50.0f, arcRadius, 0.0f)), 1e-3f);
    EXPECT_LT (arc[0].back().getDistanceFrom (onCircle (50.0f, 50.0f, arcRadius, 0.25f * span)), 1e-3f);
}

TEST_F (SliderLookTest, AnInactiveControlDrawsNoModulationWhateverTheEngineSays)
{
    look.isModulated = true;
    look.modulatedValue = 0.9f;
    look.inactive = true;

    for (const auto style :
         { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::LinearHorizontal, juce::Slider::LinearVertical })
    {
        SCOPED_TRACE (::testing::Message() << "style " << (int) style);
        look.isModulated = true;
        // The look caches its paths, so clearPaths is needed before each draw whose settings
        // differ.
        look.clearPaths();
        const auto modulated = draw (style, 100, 100, 0.2, "inactive-modulated-" + juce::String ((int) style));
        EXPECT_TRUE (look.modulationPath.isEmpty());
        EXPECT_FALSE (look.trackPath.isEmpty());

        look.isModulated = false;
        look.clearPaths();
        const auto plain = draw (style, 100, 100, 0.2, "inactive-plain-" + juce::String ((int) style));
        // Every pixel of the modulated drawing must equal the plain one, not just the paths.
        int differing = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                differing += modulated.getPixelAt (x, y) != plain.getPixelAt (x, y) ? 1 : 0;
        EXPECT_EQ (differing, 0) << "the modulated drawing differs from the plain one";
    }

    // Active again after the owner resets the cache: the strip appears.
    look.inactive = false;
    look.clearPaths();
    const auto plain = draw (juce::Slider::LinearHorizontal, 100, 100, 0.2, "active-plain-bar");
    look.isModulated = true;
    look.clearPaths();
    const auto modulated = draw (juce::Slider::LinearHorizontal, 100, 100, 0.2, "active-modulated-bar");
    EXPECT_FALSE (look.modulationPath.isEmpty());
    EXPECT_NE (Gui::pixel (modulated, 50, 50), Gui::pixel (plain, 50, 50)) << "the strip shows";
}

TEST_F (SliderLookTest, LinearBarsGrowFromTheirStartOrFromTheMiddle)
{
    struct Case
    {
        juce::Slider::SliderStyle style;
        bool bipolar;
        int width, height;
        juce::Rectangle<float> bar, strip;
    };
    // Value 0.25, modulated value 0.75.
    const Case cases[] = {
        { juce::Slider::LinearHorizontal, false, 200, 20, { 0, 0, 50, 20 }, { 50, 9, 100, 2 } },
        { juce::Slider::LinearHorizontal, true, 200, 20, { 50, 0, 50, 20 }, { 50, 9, 100, 2 } },
        { juce::Slider::LinearVertical, false, 20, 200, { 0, 150, 20, 50 }, { 9, 50, 2, 100 } },
    };

    // 0.25 of 200 px is 50 px. A plain horizontal bar runs from 0 to 50, a bipolar one from the
    // middle at 100 back to 50, and the vertical bar fills upward from the bottom, 150 to 200. The
    // strip spans from the value to the modulated value, 50 to 150, and is two pixels thick
    // through the centre line.
    look.isModulated = true;
    look.modulatedValue = 0.75f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "style " << (int) c.style << " bipolar " << c.bipolar);
        look.bipolar = c.bipolar;
        look.clearPaths();
        draw (c.style, c.width, c.height, 0.25, "bar-" + juce::String ((int) c.style) + (c.bipolar ? "-bipolar" : ""));
        const auto bar = look.trackPath.getBounds(), strip = look.modulationPath.getBounds();
        EXPECT_TRUE (bar.toNearestInt() == c.bar.toNearestInt()) << bar.toString();
        EXPECT_TRUE (strip.toNearestInt() == c.strip.toNearestInt()) << strip.toString();
    }
}

TEST_F (SliderLookTest, TheWaveformMorphIsPureAtEachShapesStation)
{
    const int w = 100, h = 100;
    // The icon spans x 34 to 66 of 100 in 40 steps. amp is −32 px, so the first half-cycle goes up
    // the screen.
    const double mid = 0.5 * h, amp = 0.34 * h - 0.66 * h;
    const auto shapeAt = [&] (int shape, int i)
    {
        const double ph = i / 40.0;
        double r = 0.0;
        // The triangle is shifted a quarter cycle and the saw half a cycle, so both start at mid.
        // The square is at mid only at its two end points and flips at phase 0.5.
        switch (shape)
        {
            case 1: return mid + 0.5 * amp * std::sin (2.0 * juce::MathConstants<double>::pi * ph);
            case 2:
                r = ph + 0.25 > 1.0 ? ph - 0.75 : ph + 0.25;
                return mid + 0.5 * amp * (4.0 * std::min (r, 1.0 - r) - 1.0);
            case 3: r = ph + 0.5 > 1.0 ? ph - 0.5 : ph + 0.5; return mid + 0.5 * amp * (2.0 * r - 1.0);
            default: return (i == 0 || i == 40) ? mid : mid + 0.5 * amp * (ph > 0.5 ? -1.0 : 1.0);
        }
    };

    struct Case
    {
        double v;
        int shape; // 1 sin, 2 tri, 3 saw, 4 sqr
    };
    // Values 0, 1/3, 2/3 and 1 are the stations of the four shapes in order; between stations the
    // shapes are blended.
    const Case cases[] = { { 0.0, 1 }, { 1.0 / 3.0, 2 }, { 2.0 / 3.0, 3 }, { 1.0, 4 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "v " << c.v);
        const auto parts = subPaths (SliderLookAndFeel::createKnobIcon ("waveform", c.v, 0, 0, w, h));
        ASSERT_EQ (parts.size(), 1u);
        ASSERT_EQ (parts[0].size(), 41u);
        for (int i = 0; i <= 40; ++i)
        {
            EXPECT_NEAR (parts[0][(size_t) i].x, 34.0 + i * 32.0 / 40.0, 1e-3) << i;
            EXPECT_NEAR (parts[0][(size_t) i].y, shapeAt (c.shape, i), 1e-3) << i;
        }
    }

    // Half way between sine and triangle, each weighs one half.
    const auto between = subPaths (SliderLookAndFeel::createKnobIcon ("waveform", 1.0 / 6.0, 0, 0, w, h));
    ASSERT_EQ (between.size(), 1u);
    // 1/6 lies midway between the sine at 0 and the triangle at 1/3, so point 5 must be the mean
    // of the two.
    EXPECT_NEAR (between[0][5].y, 0.5 * (shapeAt (1, 5) + shapeAt (2, 5)), 1e-3);
}

TEST_F (SliderLookTest, AMorphListNamesItsShapesAndADutyZoneNarrowsTheSquare)
{
    const int w = 100, h = 100;
    const auto yAt = [&] (const std::string& name, double v, int i)
    { return subPaths (SliderLookAndFeel::createKnobIcon (name, v, 0, 0, w, h)).at (0).at ((size_t) i).y; };
    const float high = 50.0f - 16.0f, low = 50.0f + 16.0f; // mid ∓ half of 0.32 h, upward first

    // Sine then square over the first two thirds; at 2/3 a square of width 0.5 ...
    EXPECT_NEAR (yAt ("waveform|sin|sqr|duty", 0.0, 10), high, 1e-3f);
    EXPECT_NEAR (yAt ("waveform|sin|sqr|duty", 2.0 / 3.0, 16), high, 1e-3f); // phase 0.4
    // ... narrowed to 0.15 of a cycle at the end of the duty zone.
    EXPECT_NEAR (yAt ("waveform|sin|sqr|duty", 1.0, 4), high, 1e-3f);  // phase 0.1
    EXPECT_NEAR (yAt ("waveform|sin|sqr|duty", 1.0, 8), low, 1e-3f);   // phase 0.2
    EXPECT_NEAR (yAt ("waveform|sin|sqr|duty", 1.0, 16), low, 1e-3f);  // phase 0.4
}

TEST_F (SliderLookTest, KnobIconsWithoutAFiniteShapeDrawNothing)
{
    struct Case
    {
        std::string name;
        double v;
        bool drawn;
    };
    const Case cases[] = {
        { "shape", 0.0, true },
        { "shape", -20.0, false },   // divides by 5p + 1 = 0
        { "warmth", 50.0, true },
        { "warmth", -0.2, false },   // divides by tanh(0)
        { "waveform|sin", 0.0, false },
        { "waveform|duty", 0.5, false },
        { "waveform|saw|cos", 0.5, true },
        { "doublefilter", 0.5, true },
        { "knob", 0.5, false },
        { "", 0.5, false },
        { "waveform", std::nan (""), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.name << " at " << c.v);
        const auto path = SliderLookAndFeel::createKnobIcon (c.name, c.v, 10, 20, 80, 60);
        // An icon is drawn only when the builder handles the name and its formula stays finite at
        // v; a NaN value draws nothing.
        EXPECT_EQ (! path.isEmpty(), c.drawn);
        if ((c.name == "shape" || c.name == "warmth") && c.drawn)
        {
            // Drawn shape and warmth icons use the same 41 points as the waveform.
            EXPECT_EQ (subPaths (path).at (0).size(), 41u);
        }
    }
}

TEST_F (SliderLookTest, ARightButtonPressAndDragLeavesTheValue)
{
    draw (juce::Slider::LinearHorizontal, 200, 20, 0.5, "custom-slider");

    // A left click first: the framework keeps honouring drags of the last press it accepted.
    Gui::MouseEvents::click (slider, { 150.0f, 10.0f }, Gui::MouseEvents::left());
    const double afterLeftClick = slider.getValue();
    // The click at 150 of 200 px moves the value to 0.75.
    EXPECT_NEAR (afterLeftClick, 0.75, 0.01);

    // The right-button press and drag from 150 to 20 must leave the value exactly where the click
    // put it.
    Gui::MouseEvents::pressDragRelease (slider, { 150.0f, 10.0f }, { 20.0f, 10.0f }, Gui::MouseEvents::right());
    EXPECT_EQ (slider.getValue(), afterLeftClick);

    // And a left drag still moves it.
    Gui::MouseEvents::pressDragRelease (slider, { 150.0f, 10.0f }, { 50.0f, 10.0f }, Gui::MouseEvents::left());
    // The left drag from 150 to 50 ends at 0.25, so left drags still change the value after the
    // ignored right-button gesture.
    EXPECT_NEAR (slider.getValue(), 0.25, 0.01);
}
