/*
 * Paints buttons from the flags and colours set on the look: text buttons as a rounded pill with
 * centred black text, toggles as a box with text or as an icon. drawToggleButton takes its box
 * from getToggleBox, colours and fills it, then either hands the box to drawToggleIcon or draws
 * getToggleText across the full width, in whatever colour or gradient the box step left current.
 * drawToggleIcon draws the power symbol, the ringed record mark, or the stroke and fill paths that
 * createIcon builds from the button's text. The helpers in the unnamed namespace only build
 * colours and paths.
 */
#include "ui/look/ButtonLookAndFeel.h"
#include "ui/look/Palette.h"

#include "ui/LayoutMetrics.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Each of red, green and blue multiplied and truncated; opacity kept.
juce::Colour scaledChannels (juce::Colour c, float factor)
{
    // Truncation keeps each channel at or below the original for factors up to 1: a channel of 200
    // scaled by 0.4 gives 80, and 7 gives 2.
    return juce::Colour ((juce::uint8) (int) ((float) c.getRed() * factor),
                         (juce::uint8) (int) ((float) c.getGreen() * factor),
                         (juce::uint8) (int) ((float) c.getBlue() * factor), c.getAlpha());
}

// Three points joined and closed, each call its own sub-path, so filling gives a solid triangle.
void addTriangle (juce::Path& p, float x1, float y1, float x2, float y2, float x3, float y3)
{
    p.startNewSubPath (x1, y1);
    p.lineTo (x2, y2);
    p.lineTo (x3, y3);
    p.closeSubPath();
}

void addDot (juce::Path& p, float cx, float cy, float radius)
{
    // The bounding box is centred on cx, cy, so the dot is a circle of the given radius.
    p.addEllipse (cx - radius, cy - radius, 2.0f * radius, 2.0f * radius);
}
}

//==================================================================================================
void ButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // Highlight brightens the accent, pressing replaces either with opaque white, and an inactive
    // button then fades whichever colour won, white included.
    auto colour = shouldDrawButtonAsHighlighted ? accentColour.brighter (0.4f) : accentColour;
    if (shouldDrawButtonAsDown)
        colour = juce::Colour (0xffffffff);
    if (inactive)
        colour = colour.withAlpha (inactiveAlpha);

    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    g.setColour (colour);
    // A corner radius of half the height rounds the short ends fully, giving a pill when the
    // button is wider than tall.
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 0.5f * h);
}

juce::Font ButtonLookAndFeel::getTextButtonFont (juce::TextButton& button, int)
{
    auto font = getUIFont (button);
    // The large font follows the button, so a 30-pixel button gets 27-pixel text; otherwise the
    // shared UI font's own height stands.
    if (largeFont)
        font.setHeight (0.9f * (float) button.getHeight());
    return font;
}

void ButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const int w = button.getWidth();
    const auto h = (float) button.getHeight();

    const auto font = getTextButtonFont (button, button.getHeight());
    g.setFont (font);
    // Text buttons draw black text whatever their state or flags.
    g.setColour (juce::Colour (0xff000000));

    // The text band is the font height held between 0.1 and 0.8 of the button: at height 30 a
    // 14-pixel font gives a band from 8 to 22, and the large font's 27 is cut to 24, giving 3 to
    // 27.
    const float th = std::max (std::min (font.getHeight(), 0.8f * h), 0.1f * h);
    g.drawFittedText (button.getButtonText(), juce::Rectangle<int> (0, (int) (0.5f * h - 0.5f * th), w, (int) th),
                      juce::Justification::centred, 2);
}

//==================================================================================================
juce::String ButtonLookAndFeel::getToggleText (const juce::ToggleButton& button) const
{
    auto text = button.getButtonText();
    // An empty text shows onText or offText by state; a non-empty one is shown whatever the state.
    if (text.isEmpty())
        text = button.getToggleState() ? onText : offText;
    // A limit of 3 turns "Chorus" into "Cho"; zero or a negative limit keeps the whole text.
    if (maxTextLength > 0 && text.length() > maxTextLength)
        text = text.substring (0, maxTextLength);
    return text;
}

juce::Rectangle<float> ButtonLookAndFeel::getToggleBox (float width, float height) const
{
    float boxWidth = width, boxHeight = height;
    // Any of the three flags makes the box square on the shorter side; with none of them the box
    // is the whole button.
    if (squareButton || powerIcon || boxIcon)
    {
        float side = std::min (width, height);
        if (powerIcon)
            side *= 0.6f;
        // With both icon flags set the factors multiply to 0.3 of the side.
        if (boxIcon)
            side *= 0.5f;
        boxWidth = boxHeight = side;
    }
    // A 60 × 20 button with squareButton gets the box at 20, 0, 20 × 20; with powerIcon it gets
    // 24, 4, 12 × 12, centred either way.
    return { (width - boxWidth) * 0.5f, (height - boxHeight) * 0.5f, boxWidth, boxHeight };
}

void ButtonLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    const bool on = button.getToggleState();

    // Without state colours the box uses the accent whether on or off.
    auto boxColour = useStateColours ? (on ? onBoxColour : offBoxColour) : accentColour;
    if (inactive)
        boxColour = boxColour.withAlpha (inactiveAlpha);
    g.setColour (boxColour);

    const auto box = getToggleBox (w, h);

    // With powerIcon or boxIcon the box itself is never filled or outlined here.
    if (! powerIcon && ! boxIcon)
    {
        if (on)
        {
            g.fillRect (box);
            // Set after the fill so the text that follows contrasts with the filled box: the on
            // text colour, or black without state colours.
            g.setColour (useStateColours ? onTextColour : juce::Colour (0xff000000));
        }
        else
        {
            // The gradient runs top to bottom from the off box colour scaled to 0.4 to the off box
            // colour itself, both at the same reduced opacity.
            if (glow)
            {
                // The gradient stays the current fill, so outline and text are drawn with it.
                g.setGradientFill (
                    juce::ColourGradient (scaledChannels (offBoxColour, 0.4f).withAlpha ((juce::uint8) 0x33), 0.0f,
                                          0.0f, offBoxColour.withAlpha ((juce::uint8) 0x33), 0.0f, h, false));
                g.fillRect (box);
            }
            // The outline is half the scaled thin line wide, in the box colour or the glow
            // gradient.
            if (drawOutline)
                g.drawRect (box, halfScaledThinLineWidth (button));
            // Without state colours an off toggle's text keeps the box colour or gradient left
            // current above.
            if (useStateColours)
                g.setColour (offTextColour);
        }
    }

    if (drawIcon)
    {
        // The icon replaces the text, so the toggle text is not drawn.
        drawToggleIcon (g, button, box);
        return;
    }

    auto font = getUIFont (button);
    // The band height is the UI font's height held between 0.1 and 0.9 of the button: a 24-pixel
    // font in a 20-pixel button becomes 18, a 4-pixel one in a 60-pixel button becomes 6.
    const float th = std::max (std::min (font.getHeight(), 0.9f * h), 0.1f * h);
    font.setHeight (th);
    if (largeFont)
        font.setHeight (0.6f * h);
    g.setFont (font);

    // The text spans the whole button, not only the box; th stays the clamped height even when
    // the large font changed the font's own.
    g.drawFittedText (getToggleText (button), juce::Rectangle<int> (0, (int) (0.5f * h - 0.5f * th), (int) w, (int) th),
                      juce::Justification::centred, 2);
}

void ButtonLookAndFeel::drawToggleIcon (juce::Graphics& g, const juce::ToggleButton& button,
                                        juce::Rectangle<float> box) const
{
    // Every icon line scales from the button's thin line width t.
    const float t = scaledThinLineWidth (button);
    const bool on = button.getToggleState();

    if (powerIcon)
    {
        // The power symbol dims with the switch's own state, not with the control's activity.
        g.setColour (on ? accentColour : accentColour.withAlpha (inactiveAlpha));
        // Curved joins and rounded caps give the stroke's end and the ring's open ends round tips,
        // at 1.5 t.
        g.strokePath (createPowerSymbol (box),
                      juce::PathStrokeType (1.5f * t, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        return;
    }

    if (boxIcon)
    {
        juce::Path ring;
        // The ring's path lies 4 t outside the box and its 3 t stroke reaches in by 1.5 t, leaving
        // a 2.5 t gap around the inner mark.
        ring.addEllipse (box.getX() - 4.0f * t, box.getY() - 4.0f * t, box.getWidth() + 8.0f * t,
                         box.getHeight() + 8.0f * t);
        g.setColour (juce::Colour (Palette::light));
        g.strokePath (ring, juce::PathStrokeType (3.0f * t, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

        g.setColour (juce::Colour (0xffff0000));
        // On shows a rounded square 0.6 of the box, centred by the 0.2 insets; off shows a disc
        // filling the whole box.
        if (on)
            g.fillRoundedRectangle (box.getX() + 0.2f * box.getWidth(), box.getY() + 0.2f * box.getHeight(),
                                    0.6f * box.getWidth(), 0.6f * box.getHeight(), 3.0f * t);
        else
            g.fillEllipse (box);
        return;
    }

    // Named icons are measured from the button's top-left corner, not from a centred box.
    const auto icon = createIcon (button.getButtonText(), box.getWidth(), box.getHeight(), t);
    const juce::Colour white (0xffffffff);
    // Named icons ignore the box colour and state colours: they are white, faded only while the
    // control is inactive.
    g.setColour (inactive ? white.withAlpha (inactiveAlpha) : white);
    g.fillPath (icon.fill);
    // Mitered joins and butt ends keep the polyline corners and line ends square.
    g.strokePath (icon.stroke, juce::PathStrokeType (t, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

//==================================================================================================
juce::Path ButtonLookAndFeel::createPowerSymbol (juce::Rectangle<float> box)
{
    const auto cx = box.getCentreX(), cy = box.getCentreY();
    juce::Path p;
    // The stroke runs from the centre straight up to the box's top edge; the arc then opens its
    // own sub-path.
    p.startNewSubPath (cx, cy);
    p.lineTo (cx, box.getY());
    // pi/5 .. 9pi/5 clockwise from twelve o'clock: a ring open at the top, where the stroke stands.
    p.addCentredArc (cx, cy, 0.5f * box.getWidth(), 0.5f * box.getHeight(), 0.0f, 0.6283185f, 5.6548667f, true);
    return p;
}

ButtonLookAndFeel::Icon ButtonLookAndFeel::createIcon (const juce::String& name, float W, float H, float t)
{
    // The drawing area is inset 15 % at each side and 25 % at top and bottom: for W 40 and H 20,
    // xL is 6, xR 34, A 28, yT 5, yB 15, D −10 and yC 10.
    const float xL = 0.15f * W, xR = 0.85f * W, A = xR - xL, xC = xL + 0.5f * A;
    const float yT = 0.25f * H, yB = 0.75f * H, D = yT - yB, yC = yB + 0.5f * D; // D < 0 points up
    // d is 0.4 of the area's height, 4 in that example, and sizes the arrow heads.
    const float d = 0.4f * (yB - yT);
    // midY equals yC; both appear below.
    const float midY = 0.5f * H;

    Icon icon;
    // Most shapes go into the stroke path; only the dots and arrow heads go into fill.
    auto& p = icon.stroke;

    // Each call opens a new sub-path at its first point and lines through the rest; an empty list
    // adds nothing.
    auto polyline = [&p] (std::initializer_list<juce::Point<float>> points)
    {
        bool first = true;
        for (const auto& point : points)
        {
            if (first)
                p.startNewSubPath (point);
            else
                p.lineTo (point);
            first = false;
        }
    };

    // Names are compared exactly, case included.
    if (name == "sin")
    {
        p.startNewSubPath (xL, midY);
        // The sine swings about midY by half of D, a quarter of the height, as 200 short segments
        // from xL.
        for (int i = 0; i < 200; ++i)
            p.lineTo (xL + (float) i * A / 200.0f,
                      midY + 0.5f * D * (float) std::sin ((double) i / 200.0 / 0.1570796326795));
    }
    else if (name == "tri")
        polyline ({ { xL, midY }, { xL + 0.25f * A, yT }, { xL + 0.75f * A, yB }, { xR, midY } });
    else if (name == "saw")
        polyline ({ { xL, yB }, { xR, yT }, { xR, yB } });
    else if (name == "isaw")
        polyline ({ { xL, yT }, { xR, yB }, { xR, yT } });
    else if (name == "sqr")
        polyline ({ { xL, midY }, { xL, yT }, { xC, yT }, { xC, yB }, { xR, yB }, { xR, midY } });
    else if (name == "rand")
    {
        // Whole-pixel steps: a sample-and-hold staircase at fixed pseudo-random heights.
        static constexpr int heights[] = { 400, 753, 104, 333, 912, 543 };
        p.startNewSubPath (xL, midY);
        for (int k = 0; k < 6; ++k)
        {
            // (int) D drops D's fraction before the integer product, and the division truncates
            // toward zero: with D −10 the height 753 gives −7530 / 1000 = −7, so y is 8.
            const auto y = yB + (float) ((int) D * heights[k] / 1000);
            // Each step is a level run between two truncated x positions, so neighbouring steps
            // share an x and join with vertical risers.
            p.lineTo ((float) (int) (xL + (float) k * A / 6.0f), y);
            p.lineTo ((float) (int) (xL + (float) (k + 1) * A / 6.0f), y);
        }
    }
    else if (name == "lowpass")
    {
        // The flat part sits three quarters up the area; the control point at 1.5 D lies above yT,
        // lifting the curve before it drops to yB at xR.
        const float y1 = yB + 0.75f * D;
        p.startNewSubPath (xL, y1);
        p.lineTo (xL + 0.4f * A, y1);
        p.cubicTo (xL + 0.69f * A, y1, xL + 0.7f * A, yB + 1.5f * D, xR, yB);
    }
    else if (name == "hipass")
    {
        const float y1 = yB + 0.75f * D;
        // The mirror image of lowpass: it rises from yB through the same lifted control point and
        // levels off at 0.6 A.
        p.startNewSubPath (xL, yB);
        p.cubicTo (xL + 0.3f * A, yB + 1.5f * D, xL + 0.29f * A, y1, xL + 0.6f * A, y1);
        p.lineTo (xR, y1);
    }
    else if (name == "bandpass")
    {
        p.startNewSubPath (xL, yB);
        p.lineTo (xL + 0.25f * A, yB);
        // With both control points equal, the curve's middle lies three quarters of the way from
        // the ends to them: yB + 0.8625 D, 6.375 when yB is 15 and D is −10.
        p.cubicTo (xL + 0.5f * A, yB + 1.15f * D, xL + 0.5f * A, yB + 1.15f * D, xL + 0.75f * A, yB);
        p.lineTo (xR, yB);
    }
    else if (name == "notch")
    {
        const float y1 = yB + 0.75f * D;
        p.startNewSubPath (xL, y1);
        p.lineTo (xL + 0.35f * A, y1);
        // The control points at yB − 0.15 D lie below the base line, so the curve's middle reaches
        // y1 + 0.75 × (control − y1), 14.25 for H 20, just above yB.
        p.cubicTo (xL + 0.5f * A, yB - 0.15f * D, xL + 0.5f * A, yB - 0.15f * D, xL + 0.65f * A, y1);
        p.lineTo (xR, y1);
    }
    else if (name == "lowshelf")
    {
        // y1 sits at 0.35 and y2 at 0.75 of the area's height; each control point holds one level,
        // so the curve eases between them from 0.25 A to 0.75 A.
        const float y1 = yB + 0.35f * D, y2 = yB + 0.75f * D;
        p.startNewSubPath (xL, y1);
        p.lineTo (xL + 0.25f * A, y1);
        p.cubicTo (xL + 0.5f * A, y1, xL + 0.5f * A, y2, xL + 0.75f * A, y2);
        p.lineTo (xR, y2);
    }
    else if (name == "stop")
        polyline ({ { xL, yT },
                    { xL + 0.2f * A, yT },
                    { xL + 0.2f * A, yB },
                    { xL + 0.8f * A, yB },
                    { xL + 0.8f * A, yT },
                    { xR, yT } });
    else if (name == "rampUpAndDown")
        polyline ({ { xL, yT },
                    { xL + 0.2f * A, yT },
                    { xL + 0.4f * A, yB },
                    { xL + 0.6f * A, yB },
                    { xL + 0.8f * A, yT },
                    { xR, yT } });
    else if (name == "rampDown")
        polyline ({ { xL, yT },
                    { xL + 0.2f * A, yT },
                    { xL + 0.5f * A, yB },
                    { xL + 0.8f * A, yB },
                    { xL + 0.8f * A, yT },
                    { xR, yT } });
    else if (name == "rampUp")
        polyline ({ { xL, yT },
                    { xL + 0.2f * A, yT },
                    { xL + 0.2f * A, yB },
                    { xL + 0.5f * A, yB },
                    { xL + 0.8f * A, yT },
                    { xR, yT } });
    else if (name == "serial")
    {
        // The output line runs from the right edge to the centre, then four branches fan to the
        // left edge; with H 20 they end at y 13.75, 11.25, 8.75 and 6.25.
        polyline ({ { xR, yC }, { xC, yC } });
        for (int k = 0; k < 4; ++k)
        {
            const float yk = yB + ((float) k + 0.5f) * D / 4.0f;
            polyline ({ { xC, yC }, { xL + 0.25f * A, yk }, { xL, yk } });
        }
        // The dot sits on the output line a quarter of A in from xR, with radius A / 10.
        addDot (icon.fill, xR - 0.25f * A, yC, A / 10.0f);
    }
    else if (name == "parallel2")
    {
        polyline ({ { xR, yC }, { xR - 0.25f * A, yC } });
        for (int j = 0; j < 2; ++j)
        {
            // Two groups at yB + 0.25 D and yB + 0.75 D, 12.5 and 7.5 for H 20, each splitting
            // again by ± D / 8 toward the left edge.
            const float yj = yB + ((float) j + 0.5f) * D / 2.0f;
            polyline ({ { xR - 0.25f * A, yC }, { xC, yj }, { xL + 0.25f * A, yj } });
            for (int m = 0; m < 2; ++m)
            {
                const float y = yj + ((float) m - 0.5f) * D / 4.0f;
                polyline ({ { xL + 0.25f * A, yj }, { xL + A / 6.0f, y }, { xL, y } });
            }
            // A dot on each group's joint at the centre.
            addDot (icon.fill, xC, yj, A / 10.0f);
        }
    }
    else if (name == "parallel4")
    {
        polyline ({ { xR, yC }, { xR - 0.25f * A, yC } });
        for (int k = 0; k < 4; ++k)
        {
            // Four branches leave the joint a quarter of A in from xR and run level from xC to the
            // left edge, each with a dot at xL + 0.25 A.
            const float yk = yB + ((float) k + 0.5f) * D / 4.0f;
            polyline ({ { xR - 0.25f * A, yC }, { xC, yk }, { xL, yk } });
            addDot (icon.fill, xL + 0.25f * A, yk, A / 10.0f);
        }
    }
    else if (name == "forward")
    {
        polyline ({ { xL, yC }, { xR, yC } });
        // A vertical bar at the right edge spans the area's full height, and the head's tip
        // touches it at yC.
        polyline ({ { xR, yT }, { xR, yB } });
        addTriangle (icon.fill, xR, yC, xR - d, yC - d, xR - d, yC + d);
    }
    else if (name == "forward/forward")
    {
        // The lines stop t short of xR so their ends stay under the heads, whose tips are at xR;
        // each head is d long and 2 d tall, its tip on its own line.
        polyline ({ { xL, yC - d }, { xR - t, yC - d } });
        polyline ({ { xL, yC + d }, { xR - t, yC + d } });
        addTriangle (icon.fill, xR, yC - d, xR - d, yC, xR - d, yC - 2.0f * d);
        addTriangle (icon.fill, xR, yC + d, xR - d, yC, xR - d, yC + 2.0f * d);
    }
    else if (name == "forward/backward")
    {
        polyline ({ { xL, yC - d }, { xR - t, yC - d } });
        // The lower line starts t in from xL and its head points left, tip at xL.
        polyline ({ { xL + t, yC + d }, { xR, yC + d } });
        addTriangle (icon.fill, xR, yC - d, xR - d, yC, xR - d, yC - 2.0f * d);
        addTriangle (icon.fill, xL, yC + d, xL + d, yC, xL + d, yC + 2.0f * d);
    }

    return icon;
}
