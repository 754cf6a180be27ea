/*
 * Three display controls that follow the engine or their holder instead of binding parameters. The
 * oscilloscope repaints only after its holder has set dirty, and the granulizer view stacks its
 * grains over the background across the content area. The firefly reads its display slot on each
 * tick and repaints only when a wing value or the lit state has changed, while readout labels are
 * retexted on their own when a frequency changes. Its paint then places the wings from the stored
 * values.
 */
#include "ui/controls/AnimatedDisplayContainers.h"
#include "ui/look/Palette.h"

#include "engine/kernel/DSPKernel.h"
#include "foundation/PitchAndLevel.h"
#include "parameters/ParameterUI.h"
#include "ui/LayoutMetrics.h"
#include "ui/controls/NoteName.h"

#include <cmath>

//==================================================================================================
MultiOscilloscopeContainer::MultiOscilloscopeContainer (ParameterUI* display, const std::string& nameIn)
    : UIContainer (display, nameIn)
{
    curves = std::make_unique<MultiCurvesComponent>();
    pollByTimer = true;
    addAndMakeVisible (*curves);
}

MultiOscilloscopeContainer::~MultiOscilloscopeContainer() { curves.reset(); }

void MultiOscilloscopeContainer::resized()
{
    // No title row: the curves fill everything inside the margins.
    const float l = getMarginLeft(), t = getMarginTop();
    curves->setBounds ((int) l, (int) t, (int) ((float) getWidth() - l - getMarginRight()),
                       (int) ((float) getHeight() - t - getMarginBottom()));
}

void MultiOscilloscopeContainer::refresh()
{
    // dirty is cleared before the repaint, so one request from the holder gives one repaint
    // however many ticks follow.
    if (! dirty)
        return;
    dirty = false;
    requestRepaint (*this);
}

//==================================================================================================
GranulizerViewContainer::GranulizerViewContainer (ParameterUI* display, const std::string& nameIn)
    : UIContainer (display, nameIn)
{
    background = std::make_unique<GranulizerViewBackground>();
    grains = std::make_unique<GrainsComponent>();
    // The grains are added second, so they are drawn over the background in the same bounds.
    addAndMakeVisible (*background);
    addAndMakeVisible (*grains);
}

GranulizerViewContainer::~GranulizerViewContainer()
{
    grains.reset();
    background.reset();
}

void GranulizerViewContainer::resized()
{
    UIContainer::resized();
    const auto area = getContentArea();
    const juce::Rectangle<int> bounds ((int) area.getX(), (int) area.getY(), (int) area.getWidth(),
                                       (int) area.getHeight());
    background->setBounds (bounds);
    grains->setBounds (bounds);
}

//==================================================================================================
FireflyViewContainer::FireflyViewContainer (ParameterUI* display, const std::string& nameIn)
    : UIContainer (display, nameIn)
{
    leftLabel = std::make_unique<juce::Label>();
    rightLabel = std::make_unique<juce::Label>();
    leftLabel->setColour (juce::Label::textColourId, juce::Colour (Palette::green));
    rightLabel->setColour (juce::Label::textColourId, juce::Colour (Palette::accent));
    leftLabel->setJustificationType (juce::Justification::left);
    rightLabel->setJustificationType (juce::Justification::right);
    addAndMakeVisible (*leftLabel);
    addAndMakeVisible (*rightLabel);

    // Four wings: even indices are left wings and odd ones right ones, and layOutWings gives wings
    // 0 and 1 the first value and wings 2 and 3 the second.
    for (int i = 0; i < 4; ++i)
    {
        wings.push_back (std::make_unique<FireflyWing>());
        wings.back()->wingIndex = i;
        addAndMakeVisible (*wings.back());
    }

    labelFont = getUIFont (*this);
    pollByTimer = true;
}

FireflyViewContainer::~FireflyViewContainer()
{
    wings.clear();
    rightLabel.reset();
    leftLabel.reset();
}

juce::String FireflyViewContainer::readoutText (float hz)
{
    const float note = Pitch::frequencyToNote (hz);
    const float nearest = std::round (note); // halves away from zero
    // Signed as it is written: a deviation that shows as 0.00 gets no sign, so a float a hair
    // below the note (440 Hz lands at -0.0000x) does not read "-0.00".
    const float shown = std::round ((note - nearest) * 100.0f) / 100.0f;
    const juce::String deviation =
        shown == 0.0f ? juce::String ("0.00") : (shown > 0.0f ? "+" : "") + juce::String (shown, 2);
    // Example: a note of 69.234 rounds to 69, and its deviation of 0.234 is shown as +0.23 on the
    // second line.
    return getNoteName ((int) nearest) + "\n" + deviation + "\n" + juce::String (hz, 1) + "Hz";
}

void FireflyViewContainer::resized()
{
    UIContainer::resized();
    // The readout strip is 18% of the parent's height, not the control's. With a parent 400 high,
    // c = 72: the labels fill the bottom 72 pixels of the outer quarters and the font is 21.6
    // high. Without a parent they are zero high.
    const float c = 0.18f * (float) (getParentComponent() != nullptr ? getParentHeight() : 0);
    const int y = (int) ((float) getHeight() - c);
    leftLabel->setBounds (0, y, getWidth() / 4, (int) c);
    rightLabel->setBounds (3 * getWidth() / 4, y, getWidth() / 4, (int) c);
    labelFont.setHeight (0.3f * c);
    leftLabel->setFont (labelFont);
    rightLabel->setFont (labelFont);
}

void FireflyViewContainer::layOutWings()
{
    const float w = (float) getWidth(), q = w / 4.0f;
    const int h = getHeight();
    const float levels[] = { levelA, levelA, levelB, levelB };

    for (size_t i = 0; i < wings.size(); ++i)
    {
        auto& wing = *wings[i];
        const float level = levels[i];
        wing.glowLevel = level;
        wing.highlighted = lit;
        const bool leftWing = (i % 2) == 0;
        // Example with a width of 400 (q = 100): at level 0 a left wing spans 100 to 199 and a
        // right one 200 to 300. At -1 they reach 0 and 400; at 1 the left wing spans 199 to 200
        // and the right one has no width.
        const int a = leftWing ? (int) (q * (1.0f + level)) : (int) (w / 2.0f);
        const int b = leftWing ? (int) (w / 2.0f - 1.0f) : (int) (w / 2.0f + q * (1.0f - level));
        // min and abs keep the width non-negative when a level past 1 puts a wing's start after
        // its end.
        wing.setBounds (std::min (a, b), 0, std::abs (b - a), h);
    }
}

void FireflyViewContainer::paint (juce::Graphics&)
{
    // The wings are the whole picture; they follow the values of the last tick.
    layOutWings();
}

void FireflyViewContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    // Without a parameter the slot is never looked up and source stays as it was constructed.
    if (parameter != nullptr)
        source = EngineOutputSlot::find (state, parameter->index);
}

void FireflyViewContainer::refresh()
{
    bool changed = false;

    // Elements past the slot's end read 0, so a slot of fewer than four values shows zeros.
    if (source.exists())
    {
        juce::Label* const labels[] = { leftLabel.get(), rightLabel.get() };
        for (int i = 0; i < 2; ++i)
        {
            const float f = source.read (2 + i);
            // The exact comparison with the shown value means the label text, with its note
            // lookup, is rebuilt only when the frequency changed.
            if (f == shownFrequencies[i])
                continue;
            shownFrequencies[i] = f;
            labels[i]->setText (readoutText (f), juce::dontSendNotification);
        }

        const float a = source.read (0), b = source.read (1);
        // changed is worked out before the new values are stored, by comparing them with the
        // values of the previous tick.
        changed = a != levelA || b != levelB;
        levelA = a;
        levelB = b;
    }

    // drawnLit holds the lit state the last check saw, so a change the holder makes between ticks
    // still triggers a repaint.
    if (lit != drawnLit)
    {
        drawnLit = lit;
        changed = true;
    }

    if (changed)
        requestRepaint (*this);
}
