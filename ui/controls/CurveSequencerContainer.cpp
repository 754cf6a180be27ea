/*
 * Builds and runs the curve sequencer's step columns and the grid in front of them. The
 * constructor joins the main and linked entries into one list and makes one step per value
 * parameter, with its shape parameter when exactly 32 entries are given. `steps` owns the steps
 * and the grid only borrows them. stepValueChanged() and the polling in refresh() keep each step's
 * endValue equal to the next step's start. showPlayingStep() and flashStep() start a flash that
 * refresh() fades tick by tick, while setVisibleStepCount() and resized() decide which steps show
 * and where.
 */
#include "ui/controls/CurveSequencerContainer.h"

#include "parameters/Parameter.h"

#include <cmath>
#include <stdexcept>

CurveSequencerContainer::CurveSequencerContainer (Parameter* mainEntry, const std::vector<Parameter*>& linked,
                                                  const std::string& nameIn)
    : UIContainer (mainEntry, nameIn)
{
    // The main entry comes first, so params[i] is step i's value and params[16 + i] its shape when
    // shapes are present.
    std::vector<Parameter*> params { mainEntry };
    params.insert (params.end(), linked.begin(), linked.end());
    if (params.size() < (size_t) stepTotal)
        throw std::invalid_argument ("a curve sequencer needs 16 value parameters");
    for (size_t i = 0; i < (size_t) stepTotal; ++i)
        if (params[i] == nullptr)
            throw std::invalid_argument ("a curve sequencer needs 16 value parameters");

    // Shapes are used only with exactly 32 entries, and any other extra entries are ignored. With
    // shapes, each column keeps 12% of its height for the footer.
    const bool withShapes = params.size() == 2 * (size_t) stepTotal;
    bodyFraction = withShapes ? 0.88f : 1.0f;
    grid = std::make_unique<CurveSequencerGrid>();
    pollByTimer = true;

    for (int i = 0; i < stepTotal; ++i)
    {
        auto step = std::make_unique<CurveSequencerStep> (i, params[(size_t) i],
                                                          withShapes ? params[(size_t) (stepTotal + i)] : nullptr);
        step->delegate = this;
        step->bodyFraction = bodyFraction;
        grid->steps.push_back (step.get());
        addAndMakeVisible (*step);
        steps.push_back (std::move (step));
    }

    // Added after the steps, so the grid sits in front of them.
    grid->bodyFraction = bodyFraction;
    addAndMakeVisible (*grid);
}

CurveSequencerContainer::~CurveSequencerContainer()
{
    // Clears the grid's borrowed pointers before the steps they point to are destroyed.
    grid->steps.clear();
    steps.clear();
    grid.reset();
}

//==================================================================================================
void CurveSequencerContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    grid->treeState = &state;
    for (auto& step : steps)
        step->attach (state);
}

void CurveSequencerContainer::stepValueChanged (int index, float value)
{
    if (index < 0 || index >= stepTotal)
        return;
    // The step before index, wrapping within the visible steps: with 12 visible, index 0 updates
    // step 11.
    const int prev = index == 0 ? visibleStepCount - 1 : index - 1;
    auto& previous = *steps[(size_t) prev];
    // A step whose shape type is 3 makes the previous step end at 1 instead of at this step's
    // value.
    previous.endValue = steps[(size_t) index]->shapeType.load (std::memory_order_relaxed) == 3 ? 1.0f : value;
    requestRepaint (previous);
}

void CurveSequencerContainer::refresh()
{
    for (auto& step : steps)
    {
        // The flag is set off the message thread and cleared in this exchange. The step and its
        // footer are repainted, and its neighbour's end is re-joined.
        if (step->needsRepaint.exchange (false, std::memory_order_acquire))
        {
            requestRepaint (*step);
            requestRepaint (*step->footer);
            stepValueChanged (step->stepIndex, step->value.load (std::memory_order_relaxed));
        }
        else if (! step->inactive && step->highlighted)
        {
            // Fades a running flash. With highlightLength 3, ticks 0 to 3 give opacity 0.8, 0.53,
            // 0.27 and 0, and tick 4 (remaining −1) ends the flash and resets the tick.
            const float remaining = step->highlightLength - (float) step->highlightTick;
            step->highlightOpacity = juce::jlimit (0.0f, 0.8f, remaining * 0.8f / step->highlightLength);
            if (remaining < 0.0f)
            {
                step->highlightOpacity = 0.0f;
                step->highlighted = false;
                step->highlightTick = 0;
            }
            else
            {
                ++step->highlightTick;
            }
            requestRepaint (*step);
        }
    }
}

void CurveSequencerContainer::setAccentColour (juce::Colour c)
{
    accentColour = c;
    // Scales each channel by 0.7692308 and keeps alpha: red 200 becomes 153.
    const auto shade = juce::Colour ((juce::uint8) (c.getRed() * 0.7692308f), (juce::uint8) (c.getGreen() * 0.7692308f),
                                     (juce::uint8) (c.getBlue() * 0.7692308f), c.getAlpha());

    // Steps per colour group. groupLength 4 gives 4 (steps 0–3 accent, 4–7 shade), and 0.25 gives
    // floor(1) = 1, so colours alternate every step. A value giving 0 at all three scales, or a
    // negative one, falls back to 16.
    int g = (int) std::floor (groupLength);
    if (g == 0)
        g = (int) std::floor (groupLength * 4.0f);
    if (g == 0)
        g = (int) std::floor (groupLength * 16.0f);
    if (g <= 0)
        g = 16;

    for (int k = 0; k < stepTotal; ++k)
    {
        auto& step = *steps[(size_t) k];
        const auto colour = (k / g) % 2 == 0 ? c : shade;
        step.colour = colour;
        step.footer->colour = colour;
        requestRepaint (*step.footer);
        requestRepaint (step);
    }
}

void CurveSequencerContainer::setInactive (bool v)
{
    restylePending = true;
    inactive = v;
    for (auto& step : steps)
    {
        step->inactive = v;
        step->footer->inactive = v;
        requestRepaint (*step);
        requestRepaint (*step->footer);
    }
    grid->inactive = v;
    requestRepaint (*grid);
}

void CurveSequencerContainer::resized()
{
    UIContainer::resized();
    const int x = (int) getMarginLeft();
    const int y = (int) (titleHeight + getMarginTop());
    const int w = (int) ((float) getWidth() - getMarginLeft() - getMarginRight());
    const int h = (int) ((float) getHeight() - titleHeight - getMarginTop() - getMarginBottom());
    grid->setBounds (x, y, w, h);

    // Each column starts at floor(s·k) and is ceil(s) wide, so columns leave no gap. With w 400
    // and 12 visible, step 1 sits at x + 33 with width 34, and steps 12–15 are hidden.
    const float s = (float) w / (float) visibleStepCount;
    for (int k = 0; k < stepTotal; ++k)
    {
        auto& step = *steps[(size_t) k];
        step.setBounds ((int) std::floor (s * (float) k) + x, y, (int) std::ceil (s), h);
        step.setVisible (k < visibleStepCount);
    }
}

void CurveSequencerContainer::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown() || delegate == nullptr)
        return;

    const auto at = e.getEventRelativeTo (grid.get()).position;
    const int k = grid->stepAt ((int) std::floor (at.x));
    // A click below this line offers the shape parameter: height 200 with fraction 0.88 puts it at
    // 176.
    const float bodyHeight = (float) grid->getHeight() * grid->bodyFraction;
    auto& step = *steps[(size_t) k];
    Parameter* entry = at.y > bodyHeight ? step.shapeDescription : step.valueDescription;
    if (entry == nullptr)
        return;

    delegate->showControlEditor ({ makeEditorItem (entry, juce::String (makeDisplayName (entry->id))) });
}

//==================================================================================================
void CurveSequencerContainer::setVisibleStepCount (float length)
{
    // Rounds, then clamps: 0.4 gives 1 and 20 gives 16.
    visibleStepCount = juce::jlimit (1, stepTotal, (int) std::lround (length));
    grid->setStepCount (visibleStepCount);
    requestRepaint (*grid);
    // Re-joins every visible step's end, since the wrap from the last visible step to step 0 moves
    // with the length.
    for (int j = 0; j < visibleStepCount; ++j)
    {
        auto& step = *steps[(size_t) j];
        auto& previous = *steps[(size_t) (j == 0 ? visibleStepCount - 1 : j - 1)];
        previous.endValue =
            step.shapeType.load (std::memory_order_relaxed) == 3 ? 1.0f : step.value.load (std::memory_order_relaxed);
    }
    resized();
}

void CurveSequencerContainer::showBipolar()
{
    for (auto& step : steps)
    {
        // Remaps (v + 1) / 2: −1 becomes 0, 0 becomes 0.5, and 1 stays 1.
        step->value.store ((step->value.load (std::memory_order_relaxed) + 1.0f) * 0.5f, std::memory_order_relaxed);
        step->valueMin.store (-1.0f, std::memory_order_relaxed);
        step->valueMax.store (1.0f, std::memory_order_relaxed);
        step->baseline = 0.5f;
    }
    grid->zoomAnchor = 0.5f;
}

void CurveSequencerContainer::setRandomness (float percent)
{
    randomness = percent / 100.0f;
    for (auto& step : steps)
    {
        step->randomness = randomness;
        requestRepaint (*step);
    }
}

float CurveSequencerContainer::flashLength() const
{
    // groupLength 4 gives 3 ticks, and 24 gives 0.5, raised to 1. Zero or negative gives 12.
    return groupLength > 0.0f ? std::max (12.0f / groupLength, 1.0f) : 12.0f;
}

void CurveSequencerContainer::showPlayingStep (float slotValue)
{
    if (! std::isfinite (slotValue))
        return;
    const auto index = std::lround (slotValue);
    // The same rounded index as last time starts no new flash, so a flash is not restarted on
    // every tick.
    if (index == lastPlayingStep)
        return;
    lastPlayingStep = (int) juce::jlimit<long> (-1, stepTotal, index);
    flashStep ((int) lastPlayingStep);
}

void CurveSequencerContainer::flashStep (int index)
{
    if (index < 0 || index >= visibleStepCount)
        return;

    auto& step = *steps[(size_t) index];
    step.highlightLength = flashLength();
    step.highlightTick = 0;
    step.highlighted = true;
}
