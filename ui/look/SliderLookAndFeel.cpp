/*
 * Draws the kit's linear sliders and rotary knobs: a gradient bar or a ring with a pointer, an
 * optional modulation bar or arc, and either value text or an icon chosen by iconName. The track,
 * modulation and icon paths are cached between paints. Each draw call first runs updatePathCache,
 * which clears all three paths when the value or bounds changed, and any empty path is rebuilt
 * before use. Value text comes from valueText first, then labels, then the parameter.
 */
#include "ui/look/SliderLookAndFeel.h"

#include "parameters/Parameter.h"
#include "ui/LayoutMetrics.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
constexpr double twoPi = 6.283185307179586;

juce::Colour dimmed (juce::Colour c, bool inactive)
{
    return inactive ? c.withAlpha (CommonLookAndFeel::inactiveAlpha) : c;
}

    // The accent with each of red, green and blue halved (truncated); opacity kept.
juce::Colour accentHalf (juce::Colour c)
{
    return juce::Colour ((juce::uint8) (c.getRed() / 2), (juce::uint8) (c.getGreen() / 2),
                         (juce::uint8) (c.getBlue() / 2), c.getAlpha());
}

// Checks all six coordinate fields of each element, so one non-finite number anywhere rejects the
// whole path.
bool allPointsFinite (const juce::Path& path)
{
    for (juce::Path::Iterator it (path); it.next();)
    {
        for (const float value : { it.x1, it.y1, it.x2, it.y2, it.x3, it.y3 })
            if (! std::isfinite (value))
                return false;
    }
    return true;
}

    // Points through which a polyline is drawn: the first starts the path, the others are lines.
template <typename PointAt>
juce::Path polylineOf (int first, int last, PointAt pointAt)
{
    juce::Path p;
    // Both ends are included, so 0..40 yields 41 points; if last is below first, the path stays
    // empty.
    for (int j = first; j <= last; ++j)
    {
        const auto point = pointAt (j);
        if (j == first)
            p.startNewSubPath (point);
        else
            p.lineTo (point);
    }
    return p;
}

enum Shape
{
    cosShape,
    sinShape,
    triShape,
    sawShape,
    sqrShape,
    shapeCount
};

    // The waveform knob's icon: a morph through a list of shapes (sine, triangle, saw, square by
    // default), the shape at list position i pure at v = i / (n - 1), with an optional last zone
    // that narrows the square's high part.
juce::Path createWaveformMorph (const std::string& name, double v, int width, int height)
{
    std::vector<int> shapes { sinShape, triShape, sawShape, sqrShape };
    bool dutyZone = false;

    juce::StringArray tokens;
    // Splits on '|' with '"' as quotes. Token 0, the name's prefix, is skipped, and unknown tokens
    // are ignored. "waveform|sin|sqr|duty" gives shapes {sin, sqr} plus the duty zone. A plain
    // "waveform" keeps the default list, while tokens that name no shape leave the list empty.
    tokens.addTokens (juce::String (name), "|", "\"");
    if (tokens.size() >= 2)
    {
        shapes.clear();
        static const char* const shapeNames[shapeCount] = { "cos", "sin", "tri", "saw", "sqr" };
        for (int i = 1; i < tokens.size(); ++i)
        {
            for (int s = 0; s < shapeCount; ++s)
                if (tokens[i] == shapeNames[s])
                    shapes.push_back (s);
            if (tokens[i] == "duty")
                dutyZone = true;
        }
    }

        // The shapes are spread over n - 1 intervals: with fewer than two there is nothing to
        // morph, and the weights would divide by zero.
    const auto n = (int) shapes.size();
    if (n < 2)
        return {};

    double pulseWidth = 0.5;
    if (dutyZone)
    {
        // With the duty zone, the morph ends at mz = n / (n + 1) and the rest of the travel
        // narrows the pulse. For n = 4, mz = 0.8, and v = 0.9 gives pulseWidth 0.5 - 0.5 * 0.35 =
        // 0.325 and a rescaled v of 1, a pure square. At v = 1 the pulse width reaches 0.15.
        const double mz = (double) n / (double) (n + 1);
        pulseWidth = 0.5 - (std::max (std::min (v, 1.0), mz) - mz) / (1.0 - mz) * 0.7 * 0.5;
        v = std::max (std::min (v / mz, 1.0), 0.0);
    }

    // Each listed shape gets a hat-shaped weight: 1 at v = i / (n - 1), falling linearly to 0 at
    // its neighbours' points. With the four defaults, v = 0.5 gives triangle and saw 0.5 each.
    // Unlisted shapes keep weight zero, and for v between 0 and 1 with distinct shapes the weights
    // add up to 1.
    const double o = n - 1, step = 1.0 / o;
    std::array<double, shapeCount> weights {};
    for (int i = 0; i < n; ++i)
    {
        const double u = v - i * step;
        weights[(size_t) shapes[(size_t) i]] =
            std::max (0.0, std::min (1.0 - std::min (u * o, 1.0), std::min ((u + step) * o, 1.0)));
    }

    // The icon spans the middle third of the width. amp is negative because screen y grows
    // downwards, so at 0.5 * amp each shape peaks 0.16 of the height above mid.
    const double x0 = 0.34 * width, x1 = 0.66 * width;
    const double mid = 0.5 * height, amp = 0.34 * height - 0.66 * height; // negative: upward

    return polylineOf (0, 40,
                       [&] (int i)
                       {
                           const double ph = i / 40.0;
                           const double x = x0 + i * (x1 - x0) / 40.0;

                           // Shifting the triangle by a quarter cycle and the saw by half puts
                           // them, like the sine, on the midline at both ends; the square is
                           // instead pinned there at its two endpoints.
                           double triPhase = ph + 0.25;
                           if (triPhase > 1.0)
                               triPhase -= 1.0;
                           double sawPhase = ph + 0.5;
                           if (sawPhase > 1.0)
                               sawPhase -= 1.0;

                           const std::array<double, shapeCount> y {
                               mid + 0.5 * amp * std::cos (twoPi * ph), mid + 0.5 * amp * std::sin (twoPi * ph),
                               mid + 0.5 * amp * (4.0 * std::min (triPhase, 1.0 - triPhase) - 1.0),
                               mid + 0.5 * amp * (2.0 * sawPhase - 1.0),
                               (i == 0 || i == 40) ? mid : mid + 0.5 * amp * (ph > pulseWidth ? -1.0 : 1.0)
                           };

                           double sum = 0.0;
                           for (size_t s = 0; s < shapeCount; ++s)
                               sum += weights[s] * y[s];
                           return juce::Point<float> ((float) x, (float) sum);
                       });
}
}

//==================================================================================================
std::string SliderLookAndFeel::getValueText (juce::Slider& slider) const
{
    if (valueText.isNotEmpty())
        return valueText.toStdString();

    const double value = slider.getValue();

    if (! labels.empty())
    {
        // The owner gives a label per whole value it expects; any other value shows nothing.
        const double index = std::trunc (value);
        // Truncation maps 2.7 to labels[2]. A value between -1 and 0 truncates to -0.0, which
        // passes the test and shows labels[0]. NaN and infinities show nothing.
        if (std::isfinite (index) && index >= 0.0 && index < (double) labels.size())
            return labels[(size_t) index];
        return {};
    }

    if (parameter != nullptr)
        return parameter->valueToText ((float) value);

    return {};
}

void SliderLookAndFeel::clearPaths()
{
    trackPath.clear();
    modulationPath.clear();
    iconPath.clear();
}

void SliderLookAndFeel::updatePathCache (juce::Slider& slider, int x, int y, int width, int height)
{
    const auto value = (float) slider.getValue();
    // The value is compared exactly as a float, so any change, however small, clears all three
    // paths, the icon included.
    if (value != cachedValue || x != cachedX || y != cachedY || width != cachedWidth || height != cachedHeight)
    {
        cachedValue = value;
        cachedX = x;
        cachedY = y;
        cachedWidth = width;
        cachedHeight = height;
        clearPaths();
    }
}

juce::Slider::SliderLayout SliderLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    juce::Slider::SliderLayout layout;
    layout.sliderBounds = { 0, 0, slider.getWidth(), slider.getHeight() };
    layout.textBoxBounds = {};
    return layout;
}

//==================================================================================================
void SliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float pos, float,
                                          float, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // Must come before the isEmpty checks below, or paths built for an old value or size would be
    // drawn again.
    updatePathCache (slider, x, y, width, height);

    const bool horizontal = style == juce::Slider::LinearHorizontal;
    const auto fx = (float) x, fy = (float) y, w = (float) width, h = (float) height;
    const float t = scaledThinLineWidth (slider);
    // An inactive slider never shows modulation.
    const bool showModulation = ! inactive && isModulated;

    if (trackPath.isEmpty())
    {
        if (horizontal)
        {
            if (bipolar)
            {
                const int middle = x + width / 2;
                trackPath.addRectangle ((float) middle, fy, pos - (float) middle, h);
            }
            else
            {
                trackPath.addRectangle (fx, fy, pos, h);
            }
        }
        else
        {
            trackPath.addRectangle (fx, pos, w, h - (pos - fy));
        }

        if (showModulation)
        {
            // A bar a tenth of the slider's thickness, centred across it, running from pos to
            // where modulatedValue lands. It is read as a fraction of the width, or as a fraction
            // of the height measured up from the bottom.
            if (horizontal)
                modulationPath.addRectangle (pos, fy + (h - 0.1f * h) * 0.5f, modulatedValue * w - pos, 0.1f * h);
            else
                modulationPath.addRectangle (fx + (w - 0.1f * w) * 0.5f, pos, 0.1f * w,
                                             (1.0f - modulatedValue) * h - pos);
        }
    }

    // The top colour is the accent, dimmed to 0x66 when inactive; the bottom alpha is 0x99, or
    // 0x1a when inactive. The gradient starts at half height, so the upper half takes the top
    // colour flat.
    const auto top = inactive ? accentColour.withAlpha (inactiveAlpha) : accentColour;
    const auto bottom = accentColour.withAlpha ((juce::uint8) (inactive ? 0x1a : 0x99));
    g.setGradientFill (juce::ColourGradient (top, 0.0f, (float) (height / 2), bottom, 0.0f, h, false));
    g.fillPath (trackPath);

    if (showModulation)
    {
        g.setColour (accentHalf (accentColour));
        g.fillPath (modulationPath);
    }

    const auto white = dimmed (juce::Colour (0xffffffff), inactive);
    g.setColour (white);
    g.drawRect (juce::Rectangle<float> (fx, fy, w, h), 0.5f * t);

    // A bipolar slider shows no value text. Only a horizontal one gets a handle at pos, two thin
    // lines wide and 70% of the height.
    if (bipolar)
    {
        if (horizontal)
        {
            const float handleWidth = 2.0f * t;
            g.fillRoundedRectangle (pos - 0.5f * handleWidth, fy + 0.15f * h, handleWidth, 0.7f * h, 0.4f * handleWidth);
        }
        return;
    }

    // Near the start of its travel the text moves to the other side of the bar's end, so it
    // never leaves the slider.
    const float reach = horizontal ? 2.0f * getUIFont (slider).getHeight() : getUIFont (slider).getHeight();
    // With a 14-pixel font on a horizontal slider the reach is 28: at pos 20 the text box starts
    // at pos, and at pos 100 it ends there. The reach uses the uncapped font height, and the box
    // uses the capped one.
    const bool nearStart = reach > pos;

    auto font = getUIFont (slider);
    font.setHeight (std::min (font.getHeight(), 0.45f * w));
    g.setFont (font);
    const float fh = font.getHeight();

    juce::Rectangle<int> box;
    if (horizontal)
    {
        const float back = nearStart ? 0.0f : 2.0f * fh;
        box = { (int) (pos - back), y, (int) (2.0f * fh), height };
    }
    else
    {
        const float back = nearStart ? 0.0f : fh;
        box = { 0, (int) (pos - back), width, (int) fh };
    }
    g.drawFittedText (getValueText (slider), box, juce::Justification::centred, 2);
}

void SliderLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float proportion,
                                          float startAngle, float endAngle, juce::Slider& slider)
{
    updatePathCache (slider, x, y, width, height);

    const float t = scaledThinLineWidth (slider);
    const float thick = doubleScaledThickLineWidth (slider);
    const float cx = (float) x + 0.5f * (float) width, cy = (float) y + 0.5f * (float) height;
    // Half the smaller side in whole pixels, so a 61-by-80 knob gives 30.
    const int r0 = std::min (height / 2, width / 2);
    const float span = endAngle - startAngle;
    const float angle = startAngle + proportion * span;
    const bool showModulation = ! inactive && isModulated;

    if (trackPath.isEmpty())
    {
        trackPath = createKnobTrack (cx, cy, r0, thick, angle);
        if (showModulation)
            modulationPath = createKnobModulationArc (cx, cy, r0, thick, angle, span, modulatedValue - proportion);
    }

    if (showModulation)
    {
        g.setColour (accentHalf (accentColour));
        g.strokePath (modulationPath,
                      juce::PathStrokeType (0.8f * thick, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    // The dot is stroked with the ring, not filled.
    g.setColour (dimmed (accentColour, inactive));
    g.strokePath (trackPath, juce::PathStrokeType (t, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    g.setColour (dimmed (juce::Colour (0xffffffff), inactive));
    auto font = getUIFont (slider);
    font.setHeight (std::min (font.getHeight(), 0.4f * (float) height));
    g.setFont (font);
    const float fh = font.getHeight();

    if (drawIcon)
    {
        // Built once per cache from iconName and the slider's value; an icon replaces the value
        // text.
        if (iconPath.isEmpty())
            iconPath = createKnobIcon (iconName, slider.getValue(), x, y, width, height);
        g.strokePath (iconPath,
                      juce::PathStrokeType (2.0f * t, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        return;
    }

    g.drawFittedText (getValueText (slider),
                      juce::Rectangle<int> ((int) (0.25f * (float) width), (int) (cy - 0.5f * fh),
                                            (int) (0.5f * (float) width), (int) fh),
                      juce::Justification::centred, 2);
}

//==================================================================================================
juce::Path SliderLookAndFeel::createKnobTrack (float cx, float cy, int r0, float thick, float angle)
{
    const float radius = (float) r0 - thick;
    juce::Path p;
    // -0.9 pi .. 0.9 pi clockwise from twelve: a 324-degree ring with its gap at six o'clock...
    p.addArc (cx - radius, cy - radius, 2.0f * radius, 2.0f * radius, -2.8274336f, 2.8274336f, true);
    // ...the pointer dot just inside the gap...
    const float dot = 0.18f * radius;
    // The dot's diameter is 18% of the radius, and its centre sits 1.5 diameters above the bottom
    // of the ring. For a radius of 40, the dot is 7.2 pixels wide and 10.8 pixels up.
    p.addEllipse (cx - 0.5f * dot, cy + radius - 2.0f * dot, dot, dot);
    // ...and both turned so the gap points at the value.
    p.applyTransform (juce::AffineTransform::rotation (angle - juce::MathConstants<float>::pi, cx, cy));
    return p;
}

juce::Path SliderLookAndFeel::createKnobModulationArc (float cx, float cy, int r0, float thick, float angle, float span,
                                                       float delta)
{
    // The engine's value arrives from outside the editor; a non-number draws no arc.
    if (! std::isfinite (delta) || ! std::isfinite (angle))
        return {};

    // The arc lies 0.6 thick outside the ring's radius.
    const float radius = (float) r0 - 0.4f * thick;
    juce::Path p;
    // Runs from 0 to span * delta from twelve o'clock, ordered so a negative delta still gives a
    // valid arc, then turned to start at the pointer. Span 5 and delta 0.1 give half a radian
    // clockwise of the pointer.
    p.addArc (cx - radius, cy - radius, 2.0f * radius, 2.0f * radius, span * std::min (0.0f, delta),
              span * std::max (0.0f, delta), true);
    p.applyTransform (juce::AffineTransform::rotation (angle, cx, cy));
    return p;
}

juce::Path SliderLookAndFeel::createKnobIcon (const std::string& name, double v, int x, int y, int width, int height)
{
    // The value comes from the slider, which clamps but lets a non-number through.
    if (! std::isfinite (v))
        return {};

    const double w = width, h = height;
    juce::Path p;

    // A name matching no branch leaves p empty, which passes the check below and is returned as
    // is.
    if (name == "doublefilter")
    {
        // A pass band whose left edge moves right above 0.5 and whose right edge moves left below.
        const double l = 0.36 * w, r = 0.64 * w, s = r - l, e = 0.04 * w, top = 0.36 * h, bottom = 0.64 * h;
        // Each edge moves by 1.3 band widths per unit of distance from 0.5, so v = 1 puts the left
        // edge at l + 0.65 * s.
        const double left = l + std::max (v - 0.5, 0.0) * s * 1.3;
        const double right = r - (0.5 - std::min (v, 0.5)) * s * 1.3;
        p.startNewSubPath ((float) (left - e), (float) bottom);
        p.quadraticTo ((float) left, (float) top, (float) (left + e), (float) top);
        p.lineTo ((float) (right - e), (float) top);
        p.quadraticTo ((float) right, (float) top, (float) (right + e), (float) bottom);
    }
    else if (name == "shape")
    {
        // A raised-cosine bump that widens into a flat-topped pulse as the value grows.
        const double amount = v / 100.0;
        // At v = 0, m is 10 and k0 is 0, so the bump spans a third of the width. At v = 100, m is
        // 10/6 and k0 is about 0.417, which splits the two halves apart at the top.
        const double m = 20.0 / ((5.0 * amount + 1.0) * 2.0);
        const double k0 = (1.0 - 2.0 * m / 20.0) * 0.5;
        const double centre = x + width / 2, base = 0.6 * h + y;
        p = polylineOf (-20, 20,
                        [&] (int j)
                        {
                            const double q = j / 40.0;
                            // The peak at q = 0 stands a quarter of the height above base, and the
                            // ends at q = ±0.5 sit on base.
                            const double k = 2.0 * q * m / 20.0 + (j < 0 ? -k0 : k0);
                            return juce::Point<float> ((float) (centre + w * k / 3.0),
                                                       (float) (base - (std::cos (twoPi * q) + 1.0) * h / 8.0));
                        });
    }
    else if (name == "warmth")
    {
        // A saturation curve that steepens as the value grows.
        const double gain = v / 100.0 * 0.5 * 10.0 + 0.01;
        const double centreX = x + width / 2, centreY = y + height / 2;
        p = polylineOf (-20, 20,
                        [&] (int j)
                        {
                            return juce::Point<float> ((float) (centreX + 0.15 * w * j / 20.0),
                                                       (float) (centreY
                                                                - 0.15 * h * std::tanh (gain * j / 20.0)
                                                                      / std::tanh (gain)));
                        });
    }
    else if (name.rfind ("waveform", 0) == 0)
    {
        p = createWaveformMorph (name, v, width, height);
    }

    // At a few values a divisor is zero ("shape" at -20, "warmth" at -0.2): draw no icon rather
    // than a path of non-numbers.
    if (! allPointsFinite (p))
        return {};
    return p;
}
