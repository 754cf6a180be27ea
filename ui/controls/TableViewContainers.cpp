/*
 * Builds the two table display controls out of a window, a vertical position slider, a horizontal
 * second-value slider and a 2D/3D toggle, with the waveshaper adding a symmetry switch. The base
 * class makes the sliders and the toggle; each subclass constructor makes its window and then
 * calls addChildren, and resized splits the content area into the window and the two strips.
 * attach binds the sliders and hands the window its host parameters and engine slots. On each
 * tick, refresh lets the window pull new values and repaints only what changed, then refreshes the
 * sliders.
 */
#include "ui/controls/TableViewContainers.h"

#include "parameters/Parameter.h"
#include "ui/controls/DisplayControlSupport.h"

namespace
{
// Strip sliders have no labels and no title row, so the whole slider area goes to the track.
std::unique_ptr<SliderContainer> stripSlider (Parameter* entry, const std::string& name)
{
    auto slider = std::make_unique<SliderContainer> (entry, name, std::vector<std::string> {});
    slider->hideTitle();
    return slider;
}
}

//==================================================================================================
TableViewContainer::TableViewContainer (Parameter* position, Parameter* second, const std::string& nameIn,
                                        float rightStripIn, float bottomStripIn)
    : UIContainer (position, nameIn), positionParameter (position), secondParameter (second), rightStrip (rightStripIn),
      bottomStrip (bottomStripIn)
{
    modeToggle = std::make_unique<juce::ToggleButton>();
    positionSlider = stripSlider (position, nameIn);
    secondSlider = stripSlider (second, nameIn);
    // Ticks are needed so refresh can poll the window's sources and apply the sliders' pending
    // host values.
    pollByTimer = true;
}

TableViewContainer::~TableViewContainer()
{
    // The children are released here, before any member is destroyed, and the toggle drops its
    // look first so it never points at toggleLook once that goes.
    modeToggle->setLookAndFeel (nullptr);
    secondSlider.reset();
    positionSlider.reset();
    modeToggle.reset();
}

void TableViewContainer::addChildren (juce::Component& tableWindow, bool threeD, juce::Component* extra)
{
    hideTitle();

    toggleLook.onText = "3D";
    toggleLook.offText = "2D";
    toggleLook.accentColour = accentColour;
    toggleLook.inactive = inactive;
    // Set without notification, so the starting mode is not reported as a click to
    // externalModeFlag or showThreeD.
    modeToggle->setToggleState (threeD, juce::dontSendNotification);
    modeToggle->onClick = [this]
    {
        const bool on = modeToggle->getToggleState();
        if (externalModeFlag != nullptr)
            *externalModeFlag = on;
        showThreeD (on);
    };
    modeToggle->setLookAndFeel (&toggleLook);

    // The window is added first, so the sliders, toggle and extra draw above it where they
    // overlap.
    addAndMakeVisible (tableWindow);
    addAndMakeVisible (*positionSlider);
    addAndMakeVisible (*secondSlider);
    addAndMakeVisible (*modeToggle);
    if (extra != nullptr)
        addAndMakeVisible (*extra);

    // Only the position slider keeps a left margin. resized is called at once on each slider so
    // its inner bounds follow the changed margins and style.
    positionSlider->marginLeft = true;
    positionSlider->marginRight = positionSlider->marginTop = positionSlider->marginBottom = false;
    positionSlider->resized();
    secondSlider->marginLeft = secondSlider->marginRight = secondSlider->marginTop = secondSlider->marginBottom = false;
    secondSlider->slider->setSliderStyle (juce::Slider::LinearHorizontal);
    secondSlider->resized();
}

void TableViewContainer::resized()
{
    UIContainer::resized();
    const float l = getMarginLeft(), t = getMarginTop();
    const float w = (float) getWidth() - l - getMarginRight();
    const float h = (float) getHeight() - t - getMarginBottom();
    // Both strips are shares of the content width. For a wavetable with a 500 by 300 content area,
    // a = 55 and c = 45, so the window gets 445 by 255, the position slider 55 by 255 to its right
    // and the second slider 445 by 45 below.
    const float a = rightStrip * w, c = bottomStrip * w;
    // With a left margin, the bottom row drops by that margin below the window.
    const float gap = marginLeft ? l : 0.0f;

    auto place = [] (juce::Component& child, float x, float y, float width, float height)
    { child.setBounds ((int) x, (int) y, (int) width, (int) height); };

    place (window(), l, t, w - a, h - c);
    place (*positionSlider, w + l - a, t, a, h - c);
    place (*secondSlider, l, h + t - c + gap, w - a, c);
    // The toggle is centred in the right strip with one left margin's width taken off: it starts
    // half a margin in and ends half a margin short.
    place (*modeToggle, 0.5f * l + w + l - a, h + t - c + gap, a - l, c);
}

void TableViewContainer::mouseDown (const juce::MouseEvent& e)
{
    // Every press is handed on with both entries, position first; this control does nothing else
    // with the mouse.
    DisplayControl::offerTwoParameters (e, delegate, positionParameter, secondParameter);
}

void TableViewContainer::setAccentColour (juce::Colour c)
{
    accentColour = c;
    toggleLook.accentColour = c;
    setWindowColour (c);
    positionSlider->setAccentColour (c);
    secondSlider->setAccentColour (c);
    // The toggle's look changed, so it is repainted here; the window and the sliders repaint
    // through their own setters.
    modeToggle->repaint();
}

void TableViewContainer::attachSliders (juce::AudioProcessorValueTreeState& state)
{
    positionSlider->attach (state);
    secondSlider->attach (state);
}

void TableViewContainer::refreshSliders()
{
    positionSlider->refresh();
    secondSlider->refresh();
}

//==================================================================================================
WavetableViewContainer::WavetableViewContainer (Parameter* position, Parameter* second, const std::string& nameIn)
    : TableViewContainer (position, second, nameIn, 0.11f, 0.09f)
{
    tableWindow = std::make_unique<WavetableWindow>();
    tableWindow->samplesPerWave = 400;
    tableWindow->maxShownWaves = 6;
    tableWindow->showFan = true;
    addChildren (*tableWindow, true, nullptr);
}

WavetableViewContainer::~WavetableViewContainer() { tableWindow.reset(); }

void WavetableViewContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    // The tree state is set before the sliders attach and before the parameters and slots are
    // looked up.
    tableWindow->treeState = &state;
    attachSliders (state);
    tableWindow->firstParameter = DisplayControl::hostParameterOf (state, positionParameter);
    tableWindow->positionSource = DisplayControl::slotOf (state, positionParameter);
    tableWindow->secondParameter = DisplayControl::hostParameterOf (state, secondParameter);
    tableWindow->secondSource = DisplayControl::slotOf (state, secondParameter);
}

void WavetableViewContainer::setInactive (bool v)
{
    // Each part keeps its own inactive flag, so the state is copied to the base, the toggle look,
    // the window and both sliders.
    UIContainer::setInactive (v);
    toggleLook.inactive = v;
    tableWindow->inactive = v;
    positionSlider->setInactive (v);
    secondSlider->setInactive (v);
    tableWindow->repaint();
}

void WavetableViewContainer::refresh()
{
    // Without a table the window takes only the position and second value; a position outside
    // 0..1 is limited there, so no wave is read outside the table.
    if (tableWindow->refreshFromSources())
        ++repaintRequests;
    // The sliders refresh on every tick whether or not the window changed, so host values still
    // reach them.
    refreshSliders();
}

void WavetableViewContainer::setWindowColour (juce::Colour c)
{
    tableWindow->colour = c;
    tableWindow->repaint();
}

void WavetableViewContainer::showThreeD (bool on) { tableWindow->setShowFan (on); }

//==================================================================================================
TableWaveshaperViewContainer::TableWaveshaperViewContainer (Parameter* position, Parameter* second, Parameter* symmetry,
                                                            const std::string& nameIn)
    : TableViewContainer (position, second, nameIn, 0.06f, 0.05f)
{
    tableWindow = std::make_unique<TableWaveshaperWindow>();
    tableWindow->frameLength = 400;
    tableWindow->maxFrames = 5;
    tableWindow->threeD = false;
    // Passed as the extra child, so it is added above the window.
    symmetrySwitch = std::make_unique<OnOffContainer> (symmetry, "jouj", std::vector<std::string> { "Asym", "Sym" });
    symmetrySwitch->hideTitle();
    // Starts in 2D to match the threeD = false set on the window above.
    addChildren (*tableWindow, false, symmetrySwitch.get());
}

TableWaveshaperViewContainer::~TableWaveshaperViewContainer()
{
    // The switch and the window go before the base destructor releases the sliders and the toggle.
    symmetrySwitch.reset();
    tableWindow.reset();
}

void TableWaveshaperViewContainer::resized()
{
    TableViewContainer::resized();
    const float w = (float) getWidth() - getMarginLeft() - getMarginRight();
    const float h = (float) getHeight() - getMarginTop() - getMarginBottom();
    // Placed from the control's own origin and scaled by the content size: at 500 by 300, the
    // switch is 40 by 36 at (12, 15).
    symmetrySwitch->setBounds ((int) (0.04f * h), (int) (0.05f * h), (int) (0.08f * w), (int) (0.12f * h));
}

void TableWaveshaperViewContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    tableWindow->tree = &state;
    attachSliders (state);
    symmetrySwitch->attach (state);
    tableWindow->verticalParameter = DisplayControl::hostParameterOf (state, positionParameter);
    tableWindow->positionSource = DisplayControl::slotOf (state, positionParameter);
    tableWindow->horizontalParameter = DisplayControl::hostParameterOf (state, secondParameter);
    tableWindow->secondSource = DisplayControl::slotOf (state, secondParameter);
}

void TableWaveshaperViewContainer::setAccentColour (juce::Colour c)
{
    TableViewContainer::setAccentColour (c);
    symmetrySwitch->setAccentColour (c);
}

void TableWaveshaperViewContainer::refresh()
{
    auto& w = *tableWindow;
    // The window takes a replaced table only when the holder gave it the frame count too.
    const bool tableTaken = w.tableChanged != nullptr && *w.tableChanged && w.frameCountSource != nullptr;
    bool changed = w.updateFromSources();
    if (tableTaken)
        *w.tableChanged = false;

    if (w.redrawRequest != nullptr && *w.redrawRequest)
    {
        *w.redrawRequest = false;
        // Empties the window's cached frames and curve and marks the window changed so it is
        // repainted.
        w.frames.clear();
        w.curve.clear();
        changed = true;
    }

    // Only the window is repainted, not the whole control.
    if (changed)
        requestRepaint (w);
    refreshSliders();
    symmetrySwitch->refresh();
}

void TableWaveshaperViewContainer::setWindowColour (juce::Colour c)
{
    tableWindow->colour = c;
    tableWindow->repaint();
}

void TableWaveshaperViewContainer::showThreeD (bool on)
{
    tableWindow->threeD = on;
    // Raising the changed flag makes the next refresh treat the table as replaced, so its curves
    // are rebuilt in the new mode; without a flag pointer nothing is raised.
    if (tableWindow->tableChanged != nullptr)
        *tableWindow->tableChanged = true;
}
