/*
 * Limits keyboard focus in a window to text fields and lists. A traverser filters the framework's
 * keyboard order through showsFocus. A mouse listener on the window and its children takes the
 * keyboard back, after each press, from any other component there that got it.
 */
#include "editor/KeyboardFocusGuard.h"

#include <algorithm>

namespace
{
    // The framework's keyboard order, with everything that does not show focus left out.
class ShownFocusTraverser : public juce::ComponentTraverser
{
public:
    juce::Component* getDefaultComponent (juce::Component* parent) override
    {
        const auto all = getAllComponents (parent);
        // The first shown-focus component in order, or null when the window has none.
        return all.empty() ? nullptr : all.front();
    }

    juce::Component* getNextComponent (juce::Component* current) override
    {
        // Walks the framework's order until a shown-focus component turns up; hitting null or
        // coming back round to current ends a fruitless pass with null.
        for (auto* c = order.getNextComponent (current); c != nullptr && c != current; c = order.getNextComponent (c))
            if (KeyboardFocusGuard::showsFocus (*c))
                return c;
        return nullptr;
    }

    juce::Component* getPreviousComponent (juce::Component* current) override
    {
        for (auto* c = order.getPreviousComponent (current); c != nullptr && c != current;
             c = order.getPreviousComponent (c))
            if (KeyboardFocusGuard::showsFocus (*c))
                return c;
        return nullptr;
    }

    std::vector<juce::Component*> getAllComponents (juce::Component* parent) override
    {
        auto all = order.getAllComponents (parent);
        all.erase (std::remove_if (all.begin(), all.end(),
                                   [] (auto* c) { return ! KeyboardFocusGuard::showsFocus (*c); }),
                   all.end());
        return all;
    }

private:
    juce::KeyboardFocusTraverser order;
};
}

KeyboardFocusGuard::KeyboardFocusGuard (juce::Component& windowIn) : window (windowIn)
{
    window.setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    // true listens to every child as well, so a press anywhere in the window reaches mouseDown.
    window.addMouseListener (this, true);
}

KeyboardFocusGuard::~KeyboardFocusGuard() { window.removeMouseListener (this); }

bool KeyboardFocusGuard::showsFocus (const juce::Component& component)
{
    return dynamic_cast<const juce::TextEditor*> (&component) != nullptr
           || dynamic_cast<const juce::ListBox*> (&component) != nullptr;
}

std::unique_ptr<juce::ComponentTraverser> KeyboardFocusGuard::createTraverser()
{
    return std::make_unique<ShownFocusTraverser>();
}

void KeyboardFocusGuard::mouseDown (const juce::MouseEvent&)
{
    // The press has already handed out the keyboard; it runs before the next key can arrive.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    // Only focus inside this window is touched, and a text field or list that took the press keeps
    // it.
    if (focused != nullptr && (focused == &window || window.isParentOf (focused)) && ! showsFocus (*focused))
        focused->giveAwayKeyboardFocus();
}
