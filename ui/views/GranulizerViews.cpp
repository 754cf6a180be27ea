/*
 * project is the one perspective mapping shared by both layers. The background builds its floor
 * grid from it on the first paint after a resize and keeps it in gridPath until the next resize
 * clears it. The grain layer turns each GrainRecord into a Stroke through strokeFor: depth from
 * age, length and progress, position from pan and height, opacity from depth, and thickness from a
 * cosine envelope. paint strokes each one, skips grains strokeFor rejects, and then frames the
 * view in white.
 */
#include "ui/views/GranulizerViews.h"

#include "ui/LayoutMetrics.h"

#include <algorithm>
#include <cmath>

juce::Point<float> Granulizer::project (float x, float y, float z, float width, float height) noexcept
{
    // Avoids dividing by zero and passing NaN on; the returned point lies just off the top left.
    if (z == 0.0f || std::isnan (x) || std::isnan (y) || std::isnan (z))
        return { -1.0f, -1.0f };
    // X = 3 at z = 3 in a view 200 wide gives (1 + 1) × 0.5 × 200 = 200, the right edge; X = 0
    // always lands at the horizontal centre.
    return { (x / z + 1.0f) * 0.5f * width, (1.0f - (y / z + 1.0f) * 0.5f) * height };
}

//==================================================================================================
juce::Path GranulizerViewBackground::buildGrid (float w, float h)
{
    // Depth lines run from z 0.1, where x = ±3 already projects 30 half-widths out, to z 14, where
    // the floor sits at 0.64 of the height, so they converge toward the centre.
    constexpr float floorY = -4.0f;
    juce::Path grid;
    for (int j = -8; j <= 8; ++j)
    {
        const auto x = 3.0f * (float) j;
        grid.startNewSubPath (Granulizer::project (x, floorY, 0.1f, w, h));
        grid.lineTo (Granulizer::project (x, floorY, 14.0f, w, h));
    }
    // Cross lines at z 2, 4, …, 14 span X ±24: at z 2 that is ±12 half-widths, well past both
    // edges.
    for (int i = 1; i <= 7; ++i)
    {
        const auto z = 2.0f * (float) i;
        grid.startNewSubPath (Granulizer::project (-24.0f, floorY, z, w, h));
        grid.lineTo (Granulizer::project (24.0f, floorY, z, w, h));
    }
    return grid;
}

void GranulizerViewBackground::paint (juce::Graphics& g)
{
    if (gridPath.isEmpty())
        gridPath = buildGrid ((float) getWidth(), (float) getHeight());

    g.setColour (juce::Colour (gridColour));
    // Half a device pixel, not scaled: the grid stays a faint hairline at every size.
    g.strokePath (gridPath, juce::PathStrokeType (0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

//==================================================================================================
GrainsComponent::GrainsComponent()
{
    // Not opaque, so the grid behind shows through between strokes.
    setOpaque (false);
    setFramesPerSecond (30);
}

std::optional<GrainsComponent::Stroke> GrainsComponent::strokeFor (const GrainRecord& grain, float w, float h) const
{
    // The sign test comes before the size_t cast, so a negative index can't wrap into a huge
    // valid-looking one.
    if (grain.colourIndex < 0 || (size_t) grain.colourIndex >= grainColours.size())
        return std::nullopt;

    // Age 5000 gives z1 = 0.6; length 2000 at progress 0.5 adds dz = 0.1, so z2 is 0.7, or 0.5
    // when reversed.
    const float z1 = grain.age / 10000.0f + 0.1f;
    const float dz = grain.length / 10000.0f * grain.progress;
    const float z2 = grain.reversed ? z1 - dz : z1 + dz;
    const float x = grain.pan * 0.1f;
    const float y = (grain.height - 0.5f) * 0.2f + 0.01f;

    // Far grains fade out, gone at z = 10.1.
    const float opacity = juce::jlimit (0.0f, 1.0f, 1.0f - (z1 - 0.1f) / 10.0f);

    constexpr float pi = juce::MathConstants<float>::pi;
    // a is the share of the life spent on each cosine ramp. Shape 0 gives a = 0.5, so the two
    // ramps meet in the middle; shape 1 with length 2000 gives 1 / 22 ≈ 0.045. e runs from −1 at
    // the ends to 1 on the plateau.
    const float a =
        1.0f / ((grain.envelopeShape * 10.0f * std::min (std::sqrt (grain.length / 2000.0f), 1.0f) + 1.0f) * 2.0f);
    float e = 1.0f;
    if (grain.progress < a)
        e = std::cos (grain.progress * pi / a + pi);
    else if (grain.progress > 1.0f - a)
        e = std::cos ((1.0f - grain.progress) * pi / a + pi);

    Stroke stroke;
    stroke.start = Granulizer::project (x, y, z1, w, h);
    stroke.end = Granulizer::project (x, y, z2, w, h);
    stroke.colour = grainColours[(size_t) grain.colourIndex].withAlpha (opacity);
    // With e + 1 in 0..2, the thickest stroke is 6 × line width × amplitude.
    stroke.thickness = scaledThinLineWidth (*this) * (e + 1.0f) * grain.amplitude * 3.0f;
    return stroke;
}

void GrainsComponent::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    for (const auto& grain : grains)
    {
        const auto stroke = strokeFor (grain, w, h);
        if (! stroke)
            continue;

        juce::Path path;
        path.startNewSubPath (stroke->start);
        path.lineTo (stroke->end);
        g.setColour (stroke->colour);
        g.strokePath (path, juce::PathStrokeType (stroke->thickness, juce::PathStrokeType::mitered,
                                                  juce::PathStrokeType::butt));
    }

    g.setColour (juce::Colour (0xffffffff));
    // The border width is truncated to whole pixels.
    g.drawRect (0.0f, 0.0f, w, h, std::trunc (scaledThinLineWidth (*this)));
}
