/*
 * Drives the editor through the X server with real clicks and key taps, then compares every host
 * parameter's value with a snapshot to prove that the stray keys changed nothing. Each test takes
 * its snapshot before the keys and asserts that no parameter ID differs afterwards. The same check
 * runs after clicks on section titles, on bare section background on each page, and on a switch.
 * The last test opens a dropdown's popup, closes the editor and checks that the popup is gone or
 * hidden, both at once and after more messages.
 */
#include "EditorTestSupport.h"
#include "editor/design/PexisDesign.h"
#include "tools/snapshot/XScreen.h"
#include "ui/controls/DropdownListContainer.h"
#include "ui/controls/OnOffContainer.h"

#include <vector>

// Keys from the X server after real clicks, as a person makes them: a click on a section's title
// or background, or on a switch, leaves the keyboard with nothing that does not show it, so a
// Return, a space or Tab then Return meant for the host changes no parameter. CTest runs these
// alone (suite names starting UiWindow).

using namespace editortest;

namespace
{
// The snapshot is indexed by position, so it must come from the same processor's getParameters()
// in the same order. A parameter that is not an AudioProcessorParameterWithID is never reported,
// even if it changed. An empty string means nothing changed, which is what the tests compare
// against.
juce::String changedIds (PluginProcessor& processor, const std::vector<float>& before)
{
    juce::StringArray ids;
    const auto& parameters = processor.getParameters();
    for (int i = 0; i < parameters.size(); ++i)
        if (parameters[i]->getValue() != before[(size_t) i])
            if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters[i]))
                ids.add (withId->getParameterID());
    return ids.joinIntoString (", ");
}

// True when no component holds focus, or when the focused one is drawn so that the user can see it
// has focus, as KeyboardFocusGuard::showsFocus judges it.
bool focusIsShownOrNowhere()
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    return focused == nullptr || KeyboardFocusGuard::showsFocus (*focused);
}

    /** Return, space, then Tab and Return, each delivered before the next. */
void pressTheKeysOfAStrayHand()
{
    // Each tap is followed by a message pump, so the editor handles one key before the next
    // arrives.
    for (const char* key : { "Return", "space", "Tab", "Return" })
    {
        ASSERT_TRUE (XScreen::tapKey (key));
        Gui::pumpMessages (40);
    }
}

    /** A point of the section that no control or label covers, on the screen. */
std::optional<juce::Point<int>> bareSpot (Section& section)
{
    // Only the lower half is probed: rows from two pixels above the bottom upward in steps of 3,
    // columns in steps of 7. For a height of 100 the rows are 98, 95, … 51. The first point that
    // only the section itself covers wins; if every probe hits a child, the caller skips the
    // background click.
    for (int y = section.getHeight() - 2; y > section.getHeight() / 2; y -= 3)
        for (int x = 2; x < section.getWidth(); x += 7)
            if (section.getComponentAt (juce::Point<int> (x, y)) == &section)
                return section.localPointToGlobal (juce::Point<int> (x, y));
    return std::nullopt;
}
}

struct UiWindowEditorKeys : EditorFixture
{};

TEST_F (UiWindowEditorKeys, AClickOnATitleOrBackgroundLeavesReturnSpaceAndTabWithNoControl)
{
    ASSERT_TRUE (Gui::screenIsLargeEnough());
    auto& e = openEditor();
    Gui::ScopedWindow window (e);
    ASSERT_TRUE (window.waitUntilShown());

    // Taken before the first page click, so the final comparison covers the keys pressed on every
    // page.
    const auto before = hostValues (*processor);
    int sectionsTried = 0;
    for (size_t k = 0; k < e.design->pages.size(); ++k)
    {
        // The keys are also pressed straight after a page-button click, where focus could be left
        // on the button.
        ASSERT_TRUE (XScreen::click (e.pageSelector->buttons[k]->getScreenBounds().getCentre()));
        ASSERT_TRUE (Gui::pumpUntil ([&] { return e.design->pages[k]->isVisible(); }));
        pressTheKeysOfAStrayHand();

        for (auto& entry : e.design->pages[k]->entries)
        {
            auto& section = *entry.section;
            SCOPED_TRACE (e.design->pages[k]->name + " / " + section.titleLabel->getText().toStdString());
            // A stray Return or space on a focused page button could switch pages and hide this
            // section.
            ASSERT_TRUE (section.isShowing()) << "a key pressed after a click changed the page";

            ASSERT_TRUE (XScreen::click (section.titleLabel->getScreenBounds().getCentre()));
            Gui::pumpMessages (40);
            EXPECT_TRUE (focusIsShownOrNowhere());
            pressTheKeysOfAStrayHand();

            if (const auto spot = bareSpot (section))
            {
                ASSERT_TRUE (XScreen::click (*spot));
                Gui::pumpMessages (40);
                EXPECT_TRUE (focusIsShownOrNowhere());
                pressTheKeysOfAStrayHand();
            }
            ++sectionsTried;
        }
    }

    // A floor on the number of sections visited, so that a design that shows fewer sections fails
    // rather than passing vacuously.
    EXPECT_GE (sectionsTried, 26);
    EXPECT_EQ (changedIds (*processor, before), "");
}

TEST_F (UiWindowEditorKeys, AClickedSwitchSwitchesOnceAndIgnoresTheKeysAfterIt)
{
    ASSERT_TRUE (Gui::screenIsLargeEnough());
    auto& e = openEditor();
    Gui::ScopedWindow window (e);
    ASSERT_TRUE (window.waitUntilShown());

    // The click lands on the container's button, so the control must actually be an
    // OnOffContainer.
    auto* poly = dynamic_cast<OnOffContainer*> (&control (ParameterIndex::PolyMode));
    ASSERT_NE (poly, nullptr);
    ASSERT_TRUE (poly->isShowing());
    const float was = plainValue ("PolyMode");

    ASSERT_TRUE (XScreen::click (poly->button->getScreenBounds().getCentre()));
    // Waiting for the value to change puts the click's one toggle into afterClick. Any further
    // change must then come from the keys, for example a Return that toggles it a second time.
    ASSERT_TRUE (Gui::pumpUntil ([&] { return plainValue ("PolyMode") != was; }));
    const auto afterClick = hostValues (*processor);
    EXPECT_TRUE (focusIsShownOrNowhere());

    pressTheKeysOfAStrayHand();
    EXPECT_EQ (changedIds (*processor, afterClick), "");
}

TEST_F (UiWindowEditorKeys, ClosingTheEditorClosesItsOpenDropdownAndTakesBackItsLook)
{
    ASSERT_TRUE (Gui::screenIsLargeEnough());
    auto& e = openEditor();
    e.setTopLeftPosition (0, 0);
    e.addToDesktop (0);
    e.setVisible (true);
    Gui::pumpMessages (300);

    DropdownListContainer* menu = nullptr;
    // If several dropdowns are showing, the last one in the containers' iteration order is used.
    for (auto& [index, control] : e.containers)
        if (auto* dropdown = dynamic_cast<DropdownListContainer*> (control);
            dropdown != nullptr && dropdown->isShowing())
            menu = dropdown;
    ASSERT_NE (menu, nullptr) << "no dropdown on the first page";

    auto& desktop = juce::Desktop::getInstance();
    // The popup appears as a new desktop component; the newest one, at the last index, is taken as
    // the popup.
    const int windowsBefore = desktop.getNumComponents();
    ASSERT_TRUE (XScreen::click (menu->comboBox->getScreenBounds().getCentre()));
    ASSERT_TRUE (Gui::pumpUntil ([&] { return desktop.getNumComponents() > windowsBefore; }));
    // The SafePointer turns null if the popup is deleted, so the checks after closeEditor never
    // touch a freed component.
    juce::Component::SafePointer<juce::Component> popup (desktop.getComponent (desktop.getNumComponents() - 1));
    ASSERT_TRUE (Gui::pumpUntil ([&] { return popup != nullptr && popup->isShowing(); }));
    // The popup must draw with the dropdown's own lookAndFeel object, not a default one.
    EXPECT_EQ (&popup->getLookAndFeel(), &menu->lookAndFeel);

    closeEditor();
    // Checked before and after pumping messages: the popup must be hidden by the time closeEditor
    // returns and must stay hidden.
    EXPECT_TRUE (popup == nullptr || ! popup->isVisible()) << "the popup outlives its editor on screen";
    Gui::pumpMessages (200);
    EXPECT_TRUE (popup == nullptr || ! popup->isVisible());
}
