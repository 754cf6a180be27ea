/*
 * Each wing is built from fixed segment tables in a 1000 × 1000 design space, scaled to the
 * component, shifted right by 1.5 % of its width and, for wings 0 and 2, mirrored across that
 * width. Its colour comes from the wing index and the highlight flag, then each channel is dimmed
 * by the glow factor. paint joins the two, reading the three fields the owner writes, so changing
 * any of them only needs a repaint.
 */
#include "ui/views/FireflyWing.h"
#include "ui/look/Palette.h"

#include <cmath>

namespace
{
    // Each outline in a 1000 × 1000 design space, y downward: a start point, then one row per
    // segment, either a cubic (two control points and the end) or a line (the end alone).
struct Segment
{
    // Selects cubicTo over lineTo; a line row leaves its control points at 0, and they are never
    // read.
    bool cubic;
    float c1x, c1y, c2x, c2y, x, y;
};

constexpr Segment cubic (float c1x, float c1y, float c2x, float c2y, float x, float y)
{
    return { true, c1x, c1y, c2x, c2y, x, y };
}
constexpr Segment line (float x, float y) { return { false, 0, 0, 0, 0, x, y }; }

constexpr juce::Point<float> upperStart { 0.0f, 410.6f };
constexpr Segment upperWing[] = {
    cubic (0.0f, 398.2f, 8.1f, 387.3f, 19.9f, 383.8f),
    cubic (117.5f, 354.4f, 543.5f, 226.5f, 624.5f, 211.7f),
    cubic (676.9f, 202.1f, 758.4f, 204.4f, 793.2f, 211.7f),
    cubic (839.3f, 221.4f, 880.7f, 247.3f, 911.1f, 271.5f),
    cubic (940.1f, 294.6f, 935.8f, 339.8f, 903.2f, 357.4f),
    cubic (832.4f, 395.5f, 703.0f, 455.4f, 532.5f, 492.8f),
    cubic (325.4f, 538.3f, 117.7f, 497.8f, 36.1f, 477.7f),
    cubic (14.9f, 472.5f, 0.0f, 453.5f, 0.0f, 431.6f),
    line (0.0f, 410.6f),
};

constexpr juce::Point<float> lowerStart { 3.2f, 547.2f };
constexpr Segment lowerWing[] = {
    cubic (1.6f, 531.4f, 16.0f, 518.6f, 31.5f, 522.0f),
    cubic (55.6f, 527.3f, 114.9f, 539.1f, 154.7f, 546.9f),
    cubic (180.6f, 552.0f, 206.7f, 555.6f, 233.1f, 557.5f),
    line (591.3f, 584.3f),
    cubic (649.8f, 588.7f, 706.3f, 607.8f, 755.4f, 639.9f),
    line (755.4f, 639.9f),
    cubic (801.0f, 669.7f, 790.7f, 739.2f, 738.4f, 754.5f),
    cubic (676.4f, 772.6f, 606.7f, 789.7f, 564.8f, 789.7f),
    cubic (476.2f, 789.7f, 218.8f, 806.4f, 129.2f, 778.2f),
    cubic (39.6f, 750.0f, 13.5f, 651.5f, 13.5f, 651.5f),
    line (3.2f, 547.2f),
};

// Templated on the array length, so the loop walks exactly the table's rows; closeSubPath then
// joins the last point back to the start.
template <size_t n>
juce::Path build (juce::Point<float> start, const Segment (&segments)[n])
{
    juce::Path path;
    path.startNewSubPath (start);
    for (const auto& s : segments)
    {
        if (s.cubic)
            path.cubicTo (s.c1x, s.c1y, s.c2x, s.c2y, s.x, s.y);
        else
            path.lineTo (s.x, s.y);
    }
    path.closeSubPath();
    return path;
}
}

juce::Path FireflyWing::outline (int index, float w, float h)
{
    // Any index below 2, negative ones included, takes the upper outline; every other index takes
    // the lower one.
    auto path = index < 2 ? build (upperStart, upperWing) : build (lowerStart, lowerWing);
    // Scales before shifting: design x 500 in a 200-wide component lands at 100 + 3 = 103.
    auto transform = juce::AffineTransform::scale (w / 1000.0f, h / 1000.0f).translated (0.015f * w, 0.0f);
    // The matrix maps x to w − x and keeps y. It runs after the shift, so a mirrored wing's shift
    // points left: the point at 103 above ends at 97.
    if (index == 0 || index == 2)
        transform = transform.followedBy (juce::AffineTransform (-1.0f, 0.0f, w, 0.0f, 1.0f, 0.0f));
    path.applyTransform (transform);
    return path;
}

juce::Colour FireflyWing::baseColour (int index, bool highlighted)
{
    // Lower wings are white whatever the highlight.
    if (index >= 2)
        return juce::Colour (0xffffffff);
    return highlighted ? juce::Colour (Palette::green) : juce::Colour (Palette::accent);
}

juce::Colour FireflyWing::glowColour (juce::Colour base, float glow)
{
    const float g = std::isfinite (glow) && glow > 0.0f ? glow : 0.0f;
    // cos lies in −1..1, so e stays within 1/3..1 and the scaled channels can't exceed 255. At
    // glow π², √g = π and cos = −1, giving e = 1/3; at glow 0, e = 1. Alpha is kept as is.
    const float e = 1.0f / (2.0f - std::cos (std::sqrt (g)));
    const auto scaled = [e] (juce::uint8 channel) { return (juce::uint8) ((float) channel * e); };
    return juce::Colour (scaled (base.getRed()), scaled (base.getGreen()), scaled (base.getBlue()), base.getAlpha());
}

void FireflyWing::paint (juce::Graphics& g)
{
    const auto path = outline (wingIndex, (float) getWidth(), (float) getHeight());
    // Skips drawing when there is no outline or no area to paint.
    if (path.isEmpty() || g.getClipBounds().isEmpty())
        return;
    g.setColour (glowColour (baseColour (wingIndex, highlighted), glowLevel));
    g.fillPath (path);
}
