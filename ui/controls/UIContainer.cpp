/*
 * Implements the frame shared by the controls: the title row, the margins, the content rectangles,
 * the connector stubs and the right-click route to the value editor. It also holds the listener
 * binding that connects a control to one host parameter. Sizes come from the layout metrics on
 * every call, but the content area uses the stored titleHeight, which resized() updates only while
 * the title is shown. A right click reaches mouseDown either directly or, from nested children,
 * through the forwarder registered in the constructor.
 */
#include "ui/controls/UIContainer.h"

#include "parameters/Parameter.h"
#include "parameters/ParameterBase.h"
#include "ui/LayoutMetrics.h"

#include <algorithm>
#include <cmath>

namespace
{
// ASCII only: every byte outside 'a'..'z', including each byte of a UTF-8 sequence, passes through
// unchanged.
std::string upperCased (const std::string& text)
{
    std::string result (text);
    for (auto& c : result)
        if (c >= 'a' && c <= 'z')
            c = (char) (c - 'a' + 'A');
    return result;
}

float scaledThickLine (const juce::Component& control)
{
    const auto& metrics = LayoutMetrics::of (control);
    // Clamped to one pixel, so a scaled width of 0.6 still gives margins of 1 and 2 pixels.
    return (float) std::max (1.0, (double) metrics.scaled (metrics.thickLineWidth));
}
}

std::string makeDisplayName (const std::string& id)
{
    std::string spaced;
    // One blank at most per character, so twice the length always suffices.
    spaced.reserve (id.size() * 2);
    for (size_t i = 0; i < id.size(); ++i)
    {
        // Each capital after the first gets its own blank, so runs split too: "ABc" becomes "A
        // Bc", then "A BC".
        if (i > 0 && id[i] >= 'A' && id[i] <= 'Z')
            spaced += ' ';
        spaced += id[i];
    }
    return upperCased (spaced);
}

//==================================================================================================
UIContainer::UIContainer (const std::string& nameIn) : UIContainer (nullptr, nameIn) {}

UIContainer::UIContainer (ParameterBase* parameterIn, const std::string& nameIn)
    : parameter (parameterIn), name (upperCased (nameIn))
{
    title = std::make_unique<juce::Label>();
    title->setText (juce::String (name), juce::dontSendNotification);
    title->setJustificationType (juce::Justification::centred);
    addAndMakeVisible (*title);

    addMouseListener (&childMouseForwarder, true);
}

// Removed in the body because the forwarder member is destroyed before the Component base, which
// would otherwise still hold its pointer.
UIContainer::~UIContainer() { removeMouseListener (&childMouseForwarder); }

//==================================================================================================
float UIContainer::getTitleHeight() const { return showTitle ? 1.2f * getUIFont (*this).getHeight() : 0.0f; }

float UIContainer::getMarginLeft() const { return marginLeft ? scaledThickLine (*this) : 0.0f; }
float UIContainer::getMarginRight() const { return marginRight ? scaledThickLine (*this) : 0.0f; }
float UIContainer::getMarginTop() const { return marginTop ? 2.0f * scaledThickLine (*this) : 0.0f; }
float UIContainer::getMarginBottom() const { return marginBottom ? 2.0f * scaledThickLine (*this) : 0.0f; }

juce::Rectangle<float> UIContainer::getContentArea() const
{
    const float left = getMarginLeft(), right = getMarginRight(), top = getMarginTop(), bottom = getMarginBottom();
    // Example: 200×100 with a thick line of 2 and titleHeight 24 gives left 2, right 2, top 4,
    // bottom 4, so the area is {2, 28, 196, 68}.
    return { left, titleHeight + top, (float) getWidth() - left - right,
             (float) getHeight() - titleHeight - top - bottom };
}

juce::Rectangle<int> UIContainer::getMarginBounds() const
{
    const float left = getMarginLeft(), right = getMarginRight(), top = getMarginTop(), bottom = getMarginBottom();
    // Each number is truncated separately: a width of 101 with margins of 1.5 gives x 1 and width
    // 98.
    return { (int) left, (int) top, (int) ((float) getWidth() - left - right),
             (int) ((float) getHeight() - top - bottom) };
}

juce::Rectangle<int> UIContainer::getContentBounds() const
{
    const auto area = getContentArea();
    return { (int) area.getX(), (int) area.getY(), (int) area.getWidth(), (int) area.getHeight() };
}

void UIContainer::setTitleText (const std::string& text)
{
    name = upperCased (text);
    title->setText (juce::String (name), juce::dontSendNotification);
}

void UIContainer::hideTitle()
{
    showTitle = false;
    // Zeroed here because resized() returns early once the title is hidden and would leave the old
    // height in the content area.
    titleHeight = 0.0f;
    title->setVisible (false);
    // Virtual, so a derived control moves its view to the enlarged content area as well.
    resized();
}

ControlEditorItem UIContainer::makeEditorItem (ParameterBase* entry, const juce::String& displayName)
{
    ControlEditorItem item;
    item.displayName = displayName;
    // The cast yields null for an entry that is not a Parameter, which is how display entries
    // reach the editor.
    item.parameter = dynamic_cast<Parameter*> (entry);
    return item;
}

//==================================================================================================
void UIContainer::setParameter (ParameterBase* p) { parameter = p; }

void UIContainer::setAccentColour (juce::Colour c) { accentColour = c; }

void UIContainer::setInactive (bool v)
{
    inactive = v;
    // Only flagged here; the next tick applies the restyle.
    restylePending = true;
}

void UIContainer::refresh() { requestRepaint (*this); }

void UIContainer::requestRepaint (juce::Component& target)
{
    ++repaintRequests;
    target.repaint();
}

//==================================================================================================
void UIContainer::resized()
{
    if (! showTitle)
        return;

    titleHeight = getTitleHeight();
    title->setBounds (0, 0, getWidth(), (int) titleHeight);
    // The row is 1.2 font heights, so the label's font ends up 0.96 of the UI font's height.
    title->setFont (getUIFont (*this).withHeight (0.8f * titleHeight));
}

void UIContainer::paint (juce::Graphics& g)
{
    // Nothing is drawn if the editor left fewer than two flags or neither is set.
    if (connectors.size() < 2 || ! (connectors[0] || connectors[1]))
        return;

    // Vertical middle of the part below the title row.
    const float y = titleHeight + ((float) getHeight() - titleHeight) * 0.5f;
    const float length = 0.8f * scaledThickLine (*this);
    const auto width = (float) getWidth();

    juce::Path stubs;
    if (connectors[0])
    {
        stubs.startNewSubPath (0.0f, y);
        stubs.lineTo (length, y);
    }
    if (connectors[1])
    {
        stubs.startNewSubPath (width, y);
        stubs.lineTo (width - length, y);
    }

    g.setColour (accentColour);
    // Stub length follows the thick line, but the stroke width follows the thin line.
    g.strokePath (stubs, juce::PathStrokeType (1.5f * scaledThinLineWidth (*this), juce::PathStrokeType::curved,
                                               juce::PathStrokeType::rounded));
}

void UIContainer::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown() || delegate == nullptr || parameter == nullptr)
        return;

    // An empty name falls back to the ID, so the editor always gets a readable label.
    const auto displayName = name.empty() ? makeDisplayName (parameter->id) : name;
    delegate->showControlEditor ({ makeEditorItem (parameter, juce::String (displayName)) });
}

//==================================================================================================
bool ParameterListenerBinding::attach (juce::AudioProcessorValueTreeState& state, const juce::String& id,
                                       juce::AudioProcessorValueTreeState::Listener& listenerIn)
{
    // Detaching first means a failed attach leaves the binding unbound rather than still on the
    // old ID.
    detach();

    auto* host = state.getParameter (id);
    if (host == nullptr)
        return false;

    treeState = &state;
    hostParameter = host;
    parameterId = id;
    listener = &listenerIn;
    state.addParameterListener (id, listener);
    // Pushed once at attach, so the control starts in step before any change arrives.
    listener->parameterChanged (id, readPlainValue (*host));
    return true;
}

void ParameterListenerBinding::detach()
{
    // Skips removal when attach never succeeded, because then nothing was registered.
    if (treeState != nullptr && listener != nullptr)
        treeState->removeParameterListener (parameterId, listener);

    treeState = nullptr;
    hostParameter = nullptr;
    listener = nullptr;
}

void ParameterListenerBinding::beginTransaction() { beginUndoTransaction (treeState); }

void ParameterListenerBinding::write (float plainValue)
{
    if (hostParameter != nullptr)
        writePlainValue (*hostParameter, plainValue);
}
