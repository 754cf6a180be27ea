/*
 * Exercises DropdownListContainer against a real processor. The fixture builds each dropdown on a
 * named parameter entry, sizes it, attaches it to the processor's parameters and ticks it once, so
 * every test starts from a control that already shows the parameter's value. Tests then drive the
 * control through stepBack, stepForward, arrow clicks, combo box selection or parameterChanged.
 * They read back the parameter's plain value, the label and combo box state, and the number of
 * undo transactions. Undo counts are only read through undoStepsAfterFlush, which brings the
 * processor's tree up to date first.
 */
#include "ui/ControlTestSupport.h"
#include "ui/controls/DropdownListContainer.h"

#include <gtest/gtest.h>

#include <cstring>

// The dropdown: its item texts, what the arrows and the popup write and how they enter the
// history, what it shows for values outside its items, its colours and its inactive look.

namespace
{
struct DropdownTest : ::testing::Test
{
    // Builds, sizes, attaches and ticks, in that order. Values defaults to empty, which leaves the
    // items single-coloured; a value per label gives each item its own colour instead.
    std::unique_ptr<DropdownListContainer> make (const std::string& id, std::vector<std::string> labels,
                                                 std::vector<float> values = {})
    {
        auto control = ControlTest::build<DropdownListContainer> (&ControlTest::entry (processor, id), "DESTINATION",
                                                                  16, {}, std::move (labels), std::move (values));
        control->setSize (160, 60);
        control->attach (processor.parameters);
        ControlTest::tick (*control);
        return control;
    }

    // Returns the entry's own label list, for tests that need the real item count. The reference
    // dynamic_cast throws std::bad_cast if the entry is not a Parameter.
    std::vector<std::string> ownLabels (const std::string& id)
    {
        return dynamic_cast<Parameter&> (ControlTest::entry (processor, id)).labels;
    }

    // Counts the transactions in the undo history, not the individual value changes, so several
    // writes joined to one open transaction still count as one.
    int undoStepsAfterFlush()
    {
        processor.bringTreeUpToDate(); // as the editor's tick does
        return processor.undoManager.getUndoDescriptions().size();
    }

    // Collects the colour of each item in the combo box's root popup menu, in menu order, to check
    // how an accent change recoloured them.
    static std::vector<juce::Colour> itemColours (juce::ComboBox& box)
    {
        std::vector<juce::Colour> colours;
        for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu()); it.next();)
            colours.push_back (it.getItem().colour);
        return colours;
    }

    // Declared before processor, so it is constructed first and destroyed last.
    const ControlTest::ProductMetrics metrics;
    PexisProcessor processor;
};

// Copies the ARGB bits unchanged into a float, so a colour can travel in the dropdown's float
// values list; memcpy avoids the undefined behaviour of a pointer cast.
float colourBits (juce::uint32 argb)
{
    float f;
    std::memcpy (&f, &argb, sizeof (f));
    return f;
}
}

TEST (DropdownItems, LabelsGetABlankBeforeEveryInnerCapital)
{
    // A blank goes before each capital that is not the first character, while digits stay attached
    // to the word before them, so "Lfo1Amount2" splits only at the A.
    const std::pair<std::string, std::string> cases[] = {
        { "Lfo1Amount2", "Lfo1 Amount2" },
        { "VibratoAmount", "Vibrato Amount" },
        { "ABC", "A B C" },
        { "None", "None" },
        { "", "" },
    };
    for (const auto& [label, item] : cases)
        EXPECT_EQ (DropdownListContainer::itemTextFromLabel (label), juce::String (item)) << label;
}

TEST_F (DropdownTest, ItemsComeFromTheTextFunctionElseFromTheLabels)
{
    // This entry has a text function, so the given label is ignored and the five items come from
    // that function.
    auto steps = make ("MotionSeqStepsPerBeat", { "ignored" });
    const auto* entry = dynamic_cast<Parameter*> (&ControlTest::entry (processor, "MotionSeqStepsPerBeat"));
    ASSERT_EQ (steps->items.size(), 5);
    EXPECT_EQ (steps->items[4], juce::String (entry->textFunction (4)));
    EXPECT_EQ (steps->comboBox->getNumItems(), 5);

    auto destination = make ("Lfo1Destination1", { "None", "Lfo1Amount2", "Osc1Tune" });
    // Item IDs are the item index plus one, since a JUCE combo box treats ID 0 as no selection.
    EXPECT_EQ (destination->items, juce::StringArray ({ "None", "Lfo1 Amount2", "Osc1 Tune" }));
    EXPECT_EQ (destination->comboBox->getItemId (1), 2);
    EXPECT_EQ (destination->label->getText(), "None");
}

TEST_F (DropdownTest, ArrowsWrapBothWaysAndBeginNoTransaction)
{
    const auto labels = ownLabels ("Lfo1Destination1");
    ASSERT_GT (labels.size(), 3u);
    // The index of the final item, written as a plain value.
    const auto last = (float) (labels.size() - 1);
    auto menu = make ("Lfo1Destination1", labels);

    // Opens one transaction holding the value 1, so the later arrow writes can be seen to join it
    // rather than start new ones.
    processor.undoManager.beginNewTransaction();
    ControlTest::setPlainValue (processor, "Lfo1Destination1", 1.0f);
    ASSERT_EQ (undoStepsAfterFlush(), 1);
    ControlTest::tick (*menu);

    // Steps from 1 to 0; the next step back from 0 wraps round to the last item.
    menu->stepBack();
    EXPECT_EQ (ControlTest::plainValue (processor, "Lfo1Destination1"), 0.0f);
    menu->stepBack();
    EXPECT_EQ (ControlTest::plainValue (processor, "Lfo1Destination1"), last);
    ControlTest::tick (*menu);
    EXPECT_EQ (menu->label->getText(), DropdownListContainer::itemTextFromLabel (labels.back()));

    // The arrow buttons themselves.
    Gui::MouseEvents::click (*menu->nextArrow, menu->nextArrow->getLocalBounds().getCentre().toFloat(),
                             Gui::MouseEvents::left());
    // From the last item the next arrow wraps to 0, and the second click moves to 1.
    EXPECT_EQ (ControlTest::plainValue (processor, "Lfo1Destination1"), 0.0f);
    Gui::MouseEvents::click (*menu->nextArrow, menu->nextArrow->getLocalBounds().getCentre().toFloat(),
                             Gui::MouseEvents::left());
    EXPECT_EQ (ControlTest::plainValue (processor, "Lfo1Destination1"), 1.0f);

    EXPECT_EQ (undoStepsAfterFlush(), 1) << "every arrow step joined the open transaction";
    Gui::snapshot (*menu, "dropdown-with-arrows");
}

TEST_F (DropdownTest, APopupChoiceIsOneTransactionAndTheChosenItemWritesNothing)
{
    auto menu = make ("Lfo1Destination1", ownLabels ("Lfo1Destination1"));

    // ID 5 writes plain value 4, the ID minus one, synchronously.
    menu->comboBox->setSelectedId (5, juce::sendNotificationSync);
    EXPECT_EQ (ControlTest::plainValue (processor, "Lfo1Destination1"), 4.0f);
    EXPECT_EQ (undoStepsAfterFlush(), 1);

    // The host moves the value; before the tick the popup still shows the old choice, and
    // choosing the value the parameter now holds writes nothing.
    ControlTest::setPlainValue (processor, "Lfo1Destination1", 6.0f);
    ASSERT_EQ (undoStepsAfterFlush(), 1); // a host change begins no transaction of its own
    processor.undoManager.beginNewTransaction();
    // ID 7 means index 6, the value the host has already set, so nothing is written and the
    // transaction just begun stays empty and adds no undo entry.
    menu->comboBox->setSelectedId (7, juce::sendNotificationSync);
    EXPECT_EQ (undoStepsAfterFlush(), 1);
    EXPECT_EQ (ControlTest::plainValue (processor, "Lfo1Destination1"), 6.0f);

    ControlTest::tick (*menu);
    // The tick brings the popup up to the host's value.
    EXPECT_EQ (menu->comboBox->getSelectedId(), 7);
}

TEST_F (DropdownTest, AValuePastTheItemsShowsAnEmptyLabel)
{
    auto menu = make ("Lfo1Destination1", { "None", "Osc1Tune", "Osc2Tune" });
    // 3 is one past the last of the three items and -1 is before the first; none of these values
    // has an item, so the label is cleared and the combo box selects nothing.
    for (const float value : { 3.0f, 40.0f, -1.0f })
    {
        menu->parameterChanged ("Lfo1Destination1", value);
        ControlTest::tick (*menu);
        EXPECT_EQ (menu->label->getText(), "") << value;
        EXPECT_EQ (menu->comboBox->getSelectedId(), 0) << value;
    }
    // 1.6 rounds to index 2; truncating it would have shown "Osc1 Tune".
    menu->parameterChanged ("Lfo1Destination1", 1.6f);
    ControlTest::tick (*menu);
    EXPECT_EQ (menu->label->getText(), "Osc2 Tune");
}

TEST_F (DropdownTest, GoingInactiveDimsLabelAndArrowsAtOnce)
{
    auto menu = make ("Lfo1Destination1", ownLabels ("Lfo1Destination1"));
    menu->setAccentColour (juce::Colour (0xff54bd61));

    const auto check = [&] (juce::uint8 alpha)
    {
        const auto shown = juce::Colour (0xff54bd61).withAlpha (alpha);
        EXPECT_EQ (menu->label->findColour (juce::Label::textColourId), shown);
        EXPECT_EQ (menu->previousArrow->arrowColour, shown);
        EXPECT_EQ (menu->nextArrow->arrowColour, shown);
        EXPECT_EQ (menu->lookAndFeel.itemColour, shown);
    };

    // The dimmed alpha reaches the label, both arrows and the look-and-feel's item colour on the
    // call itself, without a tick, and restylePending is left set.
    menu->setInactive (true);
    check (0x66);
    EXPECT_TRUE (menu->restylePending);
    Gui::snapshot (*menu, "dropdown-inactive");

    menu->setInactive (false);
    check (0xff);
    Gui::snapshot (*menu, "dropdown-active");
}

TEST_F (DropdownTest, AccentChangesRecolourSingleColouredItemsOnly)
{
    auto single = make ("Lfo1Destination1", { "None", "Osc1Tune", "Osc2Tune" });
    EXPECT_FALSE (single->useItemColours);
    // Without values every item takes the accent colour, and the items are re-added to apply it.
    single->setAccentColour (juce::Colour (0xffffa600));
    EXPECT_EQ (itemColours (*single->comboBox), std::vector<juce::Colour> (3, juce::Colour (0xffffa600)));
    EXPECT_EQ (single->comboBox->getSelectedId(), 1) << "re-adding the items keeps the choice";

    auto coloured =
        make ("Lfo1Destination1", { "None", "Osc1Tune" }, { colourBits (0xffff6759), colourBits (0xff54bd61) });
    EXPECT_TRUE (coloured->useItemColours);
    coloured->setAccentColour (juce::Colour (0xffffa600));
    EXPECT_EQ (itemColours (*coloured->comboBox),
               (std::vector<juce::Colour> { juce::Colour (0xffff6759), juce::Colour (0xff54bd61) }));
}

TEST_F (DropdownTest, AnUnboundDropdownChangesNothing)
{
    // Not yet attached: neither the arrows nor the popup write or move the choice.
    auto menu = ControlTest::build<DropdownListContainer> (&ControlTest::entry (processor, "Lfo1Destination1"), "", 16,
                                                           {}, { "None", "Osc1Tune", "Osc2Tune" });
    // Without attach the control has no binding, so neither the arrows nor the popup change
    // selectedIndex, the combo box selection or the parameter.
    menu->stepForward();
    menu->stepBack();
    menu->comboBox->setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (menu->selectedIndex.load(), 0);
    EXPECT_NE (menu->comboBox->getSelectedId(), 3);
    EXPECT_EQ (ControlTest::plainValue (processor, "Lfo1Destination1"), 0.0f);

    // Built on a display entry it is never bound; attaching shows its first item.
    auto display = ControlTest::build<DropdownListContainer> (&ControlTest::entry (processor, "Peak"), "", 16, {},
                                                              { "Left", "Right" });
    // On a display entry, attaching shows the first item but binds nothing; stepping does not move
    // it and no undo entry appears.
    display->attach (processor.parameters);
    ControlTest::tick (*display);
    EXPECT_EQ (display->label->getText(), "Left");
    display->stepForward();
    ControlTest::tick (*display);
    EXPECT_EQ (display->label->getText(), "Left");
    EXPECT_EQ (undoStepsAfterFlush(), 0);
}
