/*
 * Wires the dynamics display controls to the tree state: each attach hands the window the display
 * slot and the host parameters of the linked entries, and each refresh asks the window or the
 * bands to re-read and repaints only when they report a change. The multiband control splits its
 * linked list into three band controls and fans attach, colour, greying and refresh out to each of
 * them.
 */
#include "ui/controls/DynamicsViewContainers.h"

#include "parameters/Parameter.h"
#include "parameters/ParameterUI.h"
#include "ui/controls/DisplayControlSupport.h"

//==================================================================================================
CompressorViewContainer::CompressorViewContainer (ParameterUI* display, Parameter* first, Parameter* second,
                                                  const std::string& nameIn)
    : CompressorWindowContainer (display, first, second, nameIn)
{}

void CompressorViewContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    window->treeState = &state;
    // The window keeps the slot and the two host parameters, and later reads and drags through
    // them.
    window->sources = DisplayControl::slotOf (state, parameter);
    window->firstParameter = DisplayControl::hostParameterOf (state, firstParameter);
    window->secondParameter = DisplayControl::hostParameterOf (state, secondParameter);
}

void CompressorViewContainer::refresh()
{
    // The control itself is repainted on every tick, while the window is repainted only when
    // readSources returns true.
    requestRepaint (*this);
    if (window->readSources())
        requestRepaint (*window);
}

//==================================================================================================
DoubleCompressorViewContainer::DoubleCompressorViewContainer (ParameterUI* display, Parameter* upper, Parameter* lower,
                                                              const std::string& nameIn)
    : CompressorWindowContainer (display, upper, lower, nameIn)
{
    // The window points at this flag, so it always reads the current value.
    window->showLevel = &showLevel;
}

void DoubleCompressorViewContainer::mouseDown (const juce::MouseEvent& e)
{
    DisplayControl::offerTwoParameters (e, delegate, firstParameter, secondParameter);
}

void DoubleCompressorViewContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    window->treeState = &state;
    window->upperParameter = DisplayControl::hostParameterOf (state, firstParameter);
    window->lowerParameter = DisplayControl::hostParameterOf (state, secondParameter);
    window->levelSource = DisplayControl::slotOf (state, parameter);
}

void DoubleCompressorViewContainer::setInactive (bool v)
{
    UIContainer::setInactive (v);
    // The window keeps its own inactive flag and is repainted directly, not on the tick.
    window->inactive = v;
    window->repaint();
}

void DoubleCompressorViewContainer::refresh()
{
    if (window->refreshDrawnValues())
        requestRepaint (*window);
}

//==================================================================================================
MultibandCompressorContainer::MultibandCompressorContainer (ParameterUI* display, const std::vector<Parameter*>& linked,
                                                            const std::string& nameIn)
    : UIContainer (display, nameIn)
{
    pollByTimer = true;
    // Exactly twelve entries give four per band, and any other count gives two.
    fourParameterBands = linked.size() == 12;
    const size_t size = fourParameterBands ? 4 : 2;

    const char* const bandNames[] = { "LOW", "MID", "HIGH" };
    for (size_t i = 0; i < 3; ++i)
    {
        // A short list leaves the later bands with fewer entries (or none) instead of reading
        // past its end; such a band shows and drags only what it was given.
        std::vector<Parameter*> own;
        // With 6 entries the bands get 0–1, 2–3 and 4–5; with 12 they get 0–3, 4–7 and 8–11; with
        // 4, HIGH gets none.
        for (size_t k = i * size; k < (i + 1) * size && k < linked.size(); ++k)
            own.push_back (linked[k]);
        bands.push_back (std::make_unique<MultibandCompressorBandContainer> (own, bandNames[i]));
        addAndMakeVisible (*bands.back());
    }
}

MultibandCompressorContainer::~MultibandCompressorContainer() { bands.clear(); }

void MultibandCompressorContainer::resized()
{
    // The width is split into equal truncated shares: a width of 100 gives x = 0, 33 and 66, each
    // 33 wide.
    const float bandWidth = (float) getWidth() / (float) bands.size();
    for (size_t i = 0; i < bands.size(); ++i)
        bands[i]->setBounds ((int) ((float) i * bandWidth), 0, (int) bandWidth, getHeight());
}

void MultibandCompressorContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    // All bands share one slot and differ only in their first element.
    const auto levels = DisplayControl::slotOf (state, parameter);
    for (size_t i = 0; i < bands.size(); ++i)
    {
        auto& band = *bands[i];
        band.levels = levels;
        band.firstLevelElement = 2 * (int) i;
        band.attach (state);
        // Each band gets the delegate after its own attach.
        band.delegate = delegate;
    }
}

void MultibandCompressorContainer::setAccentColour (juce::Colour c)
{
    for (auto& band : bands)
        band->setAccentColour (c);
}

void MultibandCompressorContainer::setInactive (bool v)
{
    UIContainer::setInactive (v);
    for (auto& band : bands)
        band->setInactive (v);
}

void MultibandCompressorContainer::refresh()
{
    for (auto& band : bands)
        band->refresh();
}
