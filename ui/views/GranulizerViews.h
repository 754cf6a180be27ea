#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "ui/look/Palette.h"
#include <juce_gui_extra/juce_gui_extra.h>

#include <optional>
#include <vector>

/*
    The granulizer display: grains of a granular engine as short strokes in a small 3D scene over
    a floor grid in perspective. A scene point (X, Y, z) is drawn at
        x = (X / z + 1) × 0.5 × W,   y = (1 − (Y / z + 1) × 0.5) × H,
    and a point at depth 0 or with a NaN coordinate at (−1, −1), just off the view.

    Grains fade with depth and are gone at z = 10.1; each stroke's thickness follows a raised
    cosine over the grain's life, zero at its start and end. Whoever fills the grain list does so
    on the message thread: paint reads it. Message thread only.
*/
namespace Granulizer
{
juce::Point<float> project (float x, float y, float z, float width, float height) noexcept;
}

/** The floor grid at Y = −4: 17 lines running away from the viewer and 7 across it. */
class GranulizerViewBackground : public juce::Component
{
public:
    GranulizerViewBackground() = default;

    void paint (juce::Graphics&) override;
    void resized() override { gridPath.clear(); }

    /** The grid for a view of this size. */
    static juce::Path buildGrid (float width, float height);

    static constexpr juce::uint32 gridColour = 0xff0083b1; // the accent made darker (0.4)

    juce::Path gridPath; // built on the first paint after a resize

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GranulizerViewBackground)
};

struct GrainRecord
{
    float age = 0.0f;           // depth: z = age / 10000 + 0.1
    float length = 0.0f;        // depth extent at the end of the grain's life, and envelope width
    float pan = 0.0f;           // X = pan × 0.1
    int colourIndex = 0;        // into the four grain colours
    float height = 0.5f;        // Y = (height − 0.5) × 0.2 + 0.01
    float amplitude = 1.0f;     // stroke thickness factor
    float progress = 0.0f;      // 0..1 through the grain's life
    bool reversed = false;      // runs toward the viewer
    float envelopeShape = 0.0f; // steepness of the thickness envelope
};

/** The animated layer of grains, repainted at 30 frames a second over the grid. */
class GrainsComponent : public juce::AnimatedAppComponent
{
public:
    GrainsComponent();

    void update() override {}
    void paint (juce::Graphics&) override;

    /** One grain as drawn: its two projected ends, colour and stroke thickness. */
    struct Stroke
    {
        juce::Point<float> start, end;
        juce::Colour colour;
        float thickness = 0.0f;
    };

    /** How a grain is drawn in a view of this size; nothing for a colour index outside the list. */
    std::optional<Stroke> strokeFor (const GrainRecord&, float width, float height) const;

    std::vector<GrainRecord> grains;
    std::vector<juce::Colour> grainColours { juce::Colour (Palette::red), juce::Colour (Palette::green),
                                             juce::Colour (Palette::yellow), juce::Colour (Palette::accent) };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GrainsComponent)
};
