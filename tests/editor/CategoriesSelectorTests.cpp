/*
 * Tests the category toggles: setCategories makes one toggle per name with an upper-case label,
 * and layoutButtons(width) splits them into rows of placements and returns the row count. Each
 * placement holds a button, an x and a width, with widths in proportion to weight. setBounds then
 * places the toggles in whole pixels. Clicking a toggle adds or removes its lower-case name in
 * selection and reports the whole list to the delegate, while setSelectedCategories sets the list
 * without a report.
 */
#include "editor/browser/CategoriesSelector.h"
#include "ui/GuiTestHarness.h"

#include <gtest/gtest.h>

namespace
{
// The ten label lengths add up to 57, so with one added per label the ten weigh 67 in all.
const std::vector<juce::String> productCategories { "Arpeggiator", "Bass", "Drum", "Experimental", "Fxs",
                                                    "Keys",        "Lead", "Mpe",  "Pads",         "Sequence" };

// Stores a copy of each reported selection in call order, so tests can count the reports and check
// each one.
struct RecordingSelectorDelegate : CategoriesSelectorDelegate
{
    void categoriesChanged (std::vector<juce::String> selection) override { reports.push_back (selection); }
    std::vector<std::vector<juce::String>> reports;
};

// Matches the shown label exactly, and labels are upper case, so callers pass "PADS" rather than
// "Pads". A missing label throws, and gtest reports that as a failure.
juce::ToggleButton& toggleOf (CategoriesSelector& selector, const juce::String& label)
{
    for (auto& button : selector.buttons)
        if (button->getButtonText() == label)
            return *button;
    throw std::runtime_error ("no toggle " + label.toStdString());
}

void click (CategoriesSelector& selector, const juce::String& label)
{
    auto& toggle = toggleOf (selector, label);
    // Uses a real left click at the toggle's centre, so the selector's own click handling runs
    // rather than a direct state change.
    Gui::MouseEvents::click (toggle, toggle.getLocalBounds().getCentre().toFloat(), Gui::MouseEvents::left());
}

// Lists each row's labels in placement order, so a whole layout can be checked with one EXPECT_EQ.
std::vector<std::vector<juce::String>> labelsByRow (const CategoriesSelector& selector)
{
    std::vector<std::vector<juce::String>> rows;
    for (const auto& row : selector.rows)
    {
        rows.emplace_back();
        for (const auto& placement : row)
            rows.back().push_back (placement.button->getButtonText());
    }
    return rows;
}
}

TEST (CategoriesSelector, FlowLayoutPutsTheProductsTenCategoriesOnThreeCentredRows)
{
    CategoriesSelector selector;
    selector.setCategories (productCategories);

    // All three widths give the same rows, so the breaks depend on the weights and not on the
    // pixel width. The tolerances scale with the width.
    for (const float width : { 329.0f, 1000.0f, 57.5f })
    {
        SCOPED_TRACE (width);
        ASSERT_EQ (selector.layoutButtons (width), 3);
        const std::vector<std::vector<juce::String>> expected { { "ARPEGGIATOR", "BASS", "DRUM" },
                                                                { "EXPERIMENTAL", "FXS", "KEYS" },
                                                                { "LEAD", "MPE", "PADS", "SEQUENCE" } };
        EXPECT_EQ (labelsByRow (selector), expected);

        // Each row is centred: equal gaps left and right, toggles edge to edge.
        for (const auto& row : selector.rows)
        {
            float rowWidth = 0.0f;
            for (size_t i = 0; i < row.size(); ++i)
            {
                if (i > 0)
                {
                    // Edge to edge: each toggle starts where the one before it ends.
                    EXPECT_NEAR (row[i].x, row[i - 1].x + row[i - 1].width, 1.0e-3f * width);
                }
                rowWidth += row[i].width;
            }
            // Centred: the first x is half of what the row leaves unused.
            EXPECT_NEAR (row.front().x, 0.5f * (width - rowWidth), 1.0e-3f * width);
        }
        // ARPEGGIATOR BASS DRUM weigh 12 + 5 + 5 of 8.5 × 3: 86.3 % of the width.
        EXPECT_NEAR (selector.rows[0].back().x + selector.rows[0].back().width - selector.rows[0].front().x,
                     22.0f / 25.5f * width, 1.0e-3f * width);
    }
}

TEST (CategoriesSelector, OneRowSharesTheWidthByTotalWeight67)
{
    CategoriesSelector selector;
    selector.singleRow = true;
    selector.setCategories (productCategories);

    // A width of 670 against a total weight of 67 makes one weight unit 10 pixels.
    ASSERT_EQ (selector.layoutButtons (670.0f), 1);
    ASSERT_EQ (selector.rows.size(), 1u);
    ASSERT_EQ (selector.rows[0].size(), 10u);

    // Weight = label length + 1; all ten weigh 67, so at 670 a toggle is 10 pixels a weight unit.
    float x = 0.0f;
    for (const auto& placement : selector.rows[0])
    {
        const float weight = (float) placement.button->getButtonText().length() + 1.0f;
        EXPECT_NEAR (placement.width, 10.0f * weight, 1.0e-3f);
        EXPECT_NEAR (placement.x, x, 1.0e-3f);
        x += placement.width;
    }
    EXPECT_NEAR (x, 670.0f, 1.0e-3f);

    // resized places them in integer pixels over the whole height.
    selector.setBounds (0, 0, 670, 30);
    // ARPEGGIATOR weighs 12, so it gets 120 pixels. BASS weighs 5, so it gets 50 pixels, starting
    // at 120.
    EXPECT_EQ (toggleOf (selector, "ARPEGGIATOR").getBounds(), juce::Rectangle<int> (0, 0, 120, 30));
    EXPECT_EQ (toggleOf (selector, "BASS").getBounds(), juce::Rectangle<int> (120, 0, 50, 30));
}

TEST (CategoriesSelector, RowCountsAtEdgeWidths)
{
    CategoriesSelector selector;
    EXPECT_EQ (selector.layoutButtons (300.0f), 0) << "no toggles, no rows";

    selector.setCategories (productCategories);
    // At width 0 every toggle reaches the width (0 >= 0) and opens a new row: toggles + 1.
    EXPECT_EQ (selector.layoutButtons (0.0f), 11);

    // A label of 25 characters weighs 26: wider than the whole width, it closes even an empty row.
    CategoriesSelector wide;
    wide.setCategories ({ juce::String::repeatedString ("X", 25) });
    EXPECT_EQ (wide.layoutButtons (300.0f), 2);
    wide.setBounds (0, 0, 300, 100);
    // Two rows share the 100 pixels of height equally, so the toggle in the second row starts at
    // 50.
    EXPECT_EQ (wide.buttons[0]->getY(), 50) << "the empty first row keeps its share of the height";
}

TEST (CategoriesSelector, SelectionFollowsClickOrderAndEveryClickReportsAll)
{
    CategoriesSelector selector;
    RecordingSelectorDelegate delegate;
    selector.delegate = &delegate;
    selector.setCategories (productCategories);
    selector.layoutButtons (400.0f);
    selector.setBounds (0, 0, 400, 90);

    click (selector, "PADS");
    click (selector, "BASS");
    click (selector, "ARPEGGIATOR");
    // The selection holds the lower-case names in the order they were clicked, not in layout
    // order.
    EXPECT_EQ (selector.selection, (std::vector<juce::String> { "pads", "bass", "arpeggiator" }));

    // On, then off, then on again: back to the same selection, reported on each click.
    const auto before = selector.selection;
    // Cleared so that only the two LEAD clicks are counted.
    delegate.reports.clear();
    click (selector, "LEAD");
    click (selector, "LEAD");
    EXPECT_EQ (selector.selection, before);
    ASSERT_EQ (delegate.reports.size(), 2u);
    EXPECT_EQ (delegate.reports[0], (std::vector<juce::String> { "pads", "bass", "arpeggiator", "lead" }));
    EXPECT_EQ (delegate.reports[1], before);

    // Off in the middle keeps the order of the rest.
    click (selector, "BASS");
    EXPECT_EQ (selector.selection, (std::vector<juce::String> { "pads", "arpeggiator" }));
}

TEST (CategoriesSelector, SetSelectedCategoriesKeepsUnknownNamesAndReportsNothing)
{
    CategoriesSelector selector;
    RecordingSelectorDelegate delegate;
    selector.delegate = &delegate;
    selector.setCategories (productCategories);
    selector.layoutButtons (400.0f);
    selector.setBounds (0, 0, 400, 90);

    // "vintage" has no toggle and "Bass" does not match "bass", yet both are kept as given.
    selector.setSelectedCategories ({ "keys", "vintage", "Bass" });
    EXPECT_TRUE (delegate.reports.empty());
    EXPECT_TRUE (toggleOf (selector, "KEYS").getToggleState());
    EXPECT_FALSE (toggleOf (selector, "BASS").getToggleState()) << "the comparison is exact, lower case";
    EXPECT_EQ (selector.selection, (std::vector<juce::String> { "keys", "vintage", "Bass" }));

    click (selector, "MPE");
    ASSERT_EQ (delegate.reports.size(), 1u);
    // A click appends its name after the stored list, unknown names included, and reports the
    // whole list.
    EXPECT_EQ (delegate.reports[0], (std::vector<juce::String> { "keys", "vintage", "Bass", "mpe" }));
}
