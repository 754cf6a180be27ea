/*
 * Draws a phaser's notches as coloured bars over a frequency grid placed on a note scale, inside a
 * lens-shaped outline, and turns a horizontal left drag into writes of the frequency parameter.
 * paint clips to the outline, which is cached until resized clears it, strokes the grid lines,
 * then fills the bars from buildNotches. attach must run first so the frequency's host parameter
 * is known; mouseDown then opens an undo transaction, mouseDrag writes through the gesture and
 * mouseUp ends it.
 */
#include "ui/controls/PhaserViewContainer.h"
#include "ui/look/Palette.h"

#include "foundation/PitchAndLevel.h"
#include "parameters/Parameter.h"
#include "ui/LayoutMetrics.h"
#include "ui/controls/DisplayControlSupport.h"

#include <cmath>

PhaserViewContainer::PhaserViewContainer (Parameter* main, Parameter* frequency, const std::string& nameIn)
    : UIContainer (main, nameIn), frequencyParameter (frequency)
{}

PhaserViewContainer::~PhaserViewContainer() = default;

float PhaserViewContainer::xOfFrequency (float f, float w) const noexcept
{
    // Linear in note number between lowestNote and highestNote: with 13 and 138, note 75.5 gives
    // (75.5 − 13) / 125 = 0.5, the middle of w; notes past either end stick to the edge.
    const float note = Pitch::frequencyToNote (f);
    return w * juce::jlimit (0.0f, 1.0f, (note - (float) lowestNote) / (float) (highestNote - lowestNote));
}

juce::Path PhaserViewContainer::buildOutline() const
{
    const int w = getWidth(), h = getHeight();
    juce::Path path;
    path.startNewSubPath (1.0f, 1.0f);
    path.lineTo (1.0f, (float) (h - 1));
    // The bottom edge bows up toward a control point two thirds down; with h = 90 its middle lies
    // at 0.25·89 + 0.5·60 + 0.25·89 = 74.5. The top edge mirrors it.
    path.quadraticTo ((float) (w / 2), (float) (2 * h / 3), (float) (w - 1), (float) (h - 1));
    path.lineTo ((float) (w - 1), 1.0f);
    path.quadraticTo ((float) (w / 2), (float) (h / 3), 1.0f, 1.0f);
    path.closeSubPath();
    return path;
}

juce::Path PhaserViewContainer::buildNotches() const
{
    juce::Path notches;
    if (channelNotes == nullptr || channelGains == nullptr || notchCount <= 0)
        return notches;

    const float w = (float) getWidth();
    const int halfHeight = getHeight() / 2;
    const float span = (float) (highestNote - lowestNote);
    // notchWidth 4 at w = 500 gives 2.2, a bar 4.4 px wide.
    const float halfBar = notchWidth * 0.5f * w * 0.0022f;

    for (int j = 0; j < 2; ++j)
    {
        // Higher gain draws the notches closer around the channel's note: 24 dB gives a scale of
        // 1.3, 49 dB a tenth of that.
        const float scale = 1.3f / std::pow (10.0f, (channelGains[j] - 24.0f) * 0.04f);
        for (int k = 0; k < notchCount; ++k)
        {
            // The atanh argument stays within ±(n − 1)/n, so it is finite; a single notch gets
            // spread 0 and sits on the note, two get about ±0.55.
            const float spread = -std::atanh (((float) k - (float) (notchCount - 1) / 2.0f) * 2.0f / (float) notchCount);
            const float q = (spread * scale + channelNotes[j] - (float) lowestNote) / span;
            // The negated range test skips a NaN position as well as one off the edges.
            if (! (q >= 0.0f && q <= 1.0f))
                continue;
            notches.addRectangle (q * w - halfBar, (float) (j * halfHeight), 2.0f * halfBar, (float) halfHeight);
        }
    }
    return notches;
}

void PhaserViewContainer::paint (juce::Graphics& g)
{
    if (outline.isEmpty())
        outline = buildOutline();

    const float w = (float) getWidth(), h = (float) getHeight();
    const float line = scaledThinLineWidth (*this);
    const juce::Colour white (0xffffffff);

    // The saved state lasts to the end of paint, so the final outline stroke is clipped too and
    // shows only its inner half.
    juce::Graphics::ScopedSaveState clipped (g);
    g.reduceClipRegion (outline);

    for (const auto* grid : { &minorGrid, &majorGrid })
    {
        juce::Path lines;
        for (const int f : *grid)
        {
            const float x = xOfFrequency ((float) f, w);
            lines.startNewSubPath (x, 0.0f);
            lines.lineTo (x, h);
        }
        g.setColour (white.withAlpha (grid == &majorGrid ? 0.4f : 0.1f));
        g.strokePath (lines, juce::PathStrokeType (line));
    }

    juce::Path centre;
    centre.startNewSubPath (0.0f, h / 2.0f);
    centre.lineTo (w, h / 2.0f);
    g.setColour (white.withAlpha (0.1f));
    g.strokePath (centre, juce::PathStrokeType (line, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    const auto notches = buildNotches();
    if (! notches.isEmpty() && ! g.getClipBounds().isEmpty())
    {
        const float alpha = juce::jlimit (0.0f, 1.0f, opacity);
        juce::ColourGradient gradient (juce::Colour (0xff977be4).withAlpha (alpha), 0.0f, 0.0f,
                                       juce::Colour (Palette::red).withAlpha (alpha), w, 0.0f, false);
        gradient.addColour (0.2, juce::Colour (Palette::accent).withAlpha (alpha));
        gradient.addColour (0.4, juce::Colour (Palette::green).withAlpha (alpha));
        gradient.addColour (0.6, juce::Colour (Palette::yellow).withAlpha (alpha));
        gradient.addColour (0.8, juce::Colour (Palette::orange).withAlpha (alpha));
        g.setGradientFill (gradient);
        g.fillPath (notches);
    }

    g.setColour (white);
    g.strokePath (outline, juce::PathStrokeType (3.0f * line));
}

void PhaserViewContainer::resized()
{
    UIContainer::resized();
    outline.clear();
}

void PhaserViewContainer::mouseDown (const juce::MouseEvent& e)
{
    // Cleared first so a right press or an unbound press leaves mouseDrag with nothing to do.
    dragging = false;
    // The control's owner attaches it before showing it; a press before that (or with a
    // frequency the tree state lacks) has nothing to write to.
    if (e.mods.isRightButtonDown() || frequencyHostParameter == nullptr)
        return;

    beginUndoTransaction (treeState);

    dragging = true;
    dragOriginX = e.x;
    dragOriginY = e.y;
    startNote = Pitch::frequencyToNote (readPlainValue (*frequencyHostParameter));
}

void PhaserViewContainer::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging || e.mods.isRightButtonDown() || getWidth() <= 0)
        return;

    // On a 254 px control, 127 px to the right adds 63.5 to the note held at the press; the
    // zero-width test keeps this division defined.
    const float note = (float) (e.x - dragOriginX) / (float) getWidth() * 127.0f + startNote;
    gesture.write (*frequencyHostParameter, Pitch::noteToFrequency (note));
}

void PhaserViewContainer::mouseUp (const juce::MouseEvent&) { gesture.end(); }

void PhaserViewContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    treeState = &state;
    frequencyHostParameter = DisplayControl::hostParameterOf (state, frequencyParameter);
}
