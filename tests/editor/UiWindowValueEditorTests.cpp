#include "EditorTestSupport.h"
#include "tools/snapshot/XScreen.h"
#include "ui/controls/DropdownListContainer.h"

#include <map>
#include <set>

// The value editor opened with real right clicks on every control of every page: each panel's
// title names one parameter only, so two "RATE"s or "MODE"s of different sections never read
// alike. CTest runs these alone (suite names starting UiWindow).

using namespace editortest;

struct UiWindowValueEditor : EditorFixture
{};

TEST_F (UiWindowValueEditor, EveryPanelTitleNamesItsSectionSoNoTwoParametersShareOne)
{
    ASSERT_TRUE (Gui::screenIsLargeEnough());
    auto& e = openEditor();
    Gui::ScopedWindow window (e);
    ASSERT_TRUE (window.waitUntilShown());
    auto& overlay = *e.controlEditorOverlay;

    std::map<juce::String, std::set<juce::String>> parametersTitled;
    int opened = 0;
    for (size_t k = 0; k < e.design->pages.size(); ++k)
    {
        ASSERT_TRUE (XScreen::click (e.pageSelector->buttons[k]->getScreenBounds().getCentre()));
        ASSERT_TRUE (Gui::pumpUntil ([&] { return e.design->pages[k]->isVisible(); }));

        for (auto& [index, control] : e.containers)
        {
            // A menu answers a right click by opening its list; its value editor is the other controls'.
            if (! control->isShowing() || control->parameter == nullptr
                || dynamic_cast<DropdownListContainer*> (control) != nullptr)
                continue;
            SCOPED_TRACE (control->parameter->id);

            ASSERT_TRUE (XScreen::click (control->getScreenBounds().getCentre(), 3));
            if (! Gui::pumpUntil ([&] { return overlay.isVisible(); }, 500))
                continue; // a display without a host parameter opens nothing
            ++opened;
            for (auto& panel : overlay.panels)
                if (panel->isVisible() && panel->hostParameter != nullptr)
                    parametersTitled[panel->nameLabel.getText()].insert (panel->hostParameter->getParameterID());

            if (opened == 1)
            {
                Gui::pumpMessages (150);
                Gui::writePng (XScreen::capture (e.getScreenBounds()), "value-editor-titled-by-section");
            }

            // A press outside the panels closes it, as a user closes it.
            ASSERT_TRUE (XScreen::click (overlay.getScreenBounds().getTopLeft() + juce::Point<int> (4, 4)));
            ASSERT_TRUE (Gui::pumpUntil ([&] { return ! overlay.isVisible(); }));
        }
    }

    EXPECT_GT (opened, 60);
    for (const auto& [title, ids] : parametersTitled)
    {
        juce::StringArray named;
        for (const auto& id : ids)
            named.add (id);
        EXPECT_EQ (ids.size(), 1u) << "\"" << title << "\" titles " << named.joinIntoString (", ");
        EXPECT_NE (title, "RATE");
        EXPECT_NE (title, "MODE");
    }
}
