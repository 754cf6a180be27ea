/*
 * Tests the design model on its own: how a PexisDesign maps a name to a colour, how activation
 * conditions, activation rules and switch rules decide and report their targets, whether a design
 * returns the same rule and page objects on every call, when a ControlDescription makes a control,
 * and what the PluginDesign base answers and fills in. Two local subclasses of PluginDesign supply
 * only a page, a description, a header image and categories, so the base defaults and the header
 * that initialise builds can be seen. The pages, controlDescriptions and header members stay empty
 * or null until initialise runs.
 */
#include "editor/design/ActivationRule.h"
#include "editor/design/ControlDescription.h"
#include "editor/design/Page.h"
#include "editor/design/PexisDesign.h"
#include "editor/design/PluginDesign.h"
#include "editor/header/PluginHeader.h"
#include "ui/RecordingUrlLauncher.h"
#include "ui/controls/PeakMeterContainer.h"

#include <gtest/gtest.h>

#include <map>

// The design's records and rules on their own, and what a design answers before a product fills
// anything in.

TEST (DesignModel, OnlyTheExactWordNoneNamesTheBackgroundColour)
{
    // Only the exact string "None" gets the first colour. Lower case, a trailing space, an empty
    // string and an ordinary parameter name all get the same other colour.
    const PexisDesign design;
    const std::pair<const char*, juce::uint32> cases[] = {
        { "None", 0xff1d1d1d }, { "none", 0xffeee2df },        { "None ", 0xffeee2df },
        { "", 0xffeee2df },     { "Lfo1Amount1", 0xffeee2df },
    };
    // The streamed name shows which case failed, including an empty or space-padded one.
    for (const auto& [name, argb] : cases)
        EXPECT_EQ (design.colourForName (name), juce::Colour (argb)) << "'" << name << "'";
}

TEST (DesignModel, AConditionHoldsForItsValuesAndAnEmptyListMeansOnDependingOnTheRule)
{
    // Each case pairs the expected result of holds(false) with the expected result of holds(true).
    struct Case
    {
        std::vector<int> values;
        int current;
        bool holdsWhenAllNeeded, holdsWhenAnyIsEnough;
    };
    // With an empty list, holds(false) means current is not 0 and holds(true) means current is
    // above 0. With a non-empty list the flag plays no part: {2,3,4} holds both ways for 3 and
    // neither way for 1.
    const Case cases[] = {
        { {}, -1, true, false }, // an unset value is "not 0" but not "above 0"
        { {}, 0, false, false },
        { {}, 1, true, true },
        { {}, 2, true, true },
        { { 2, 3, 4 }, 3, true, true },
        { { 2, 3, 4 }, 1, false, false },
        { { 0 }, 0, true, true },
        { { 0 }, -1, false, false },
    };
    for (const auto& c : cases)
    {
        // The index 7 is fixed across the cases. Only the values list and current vary.
        ActivationCondition condition (7, c.values);
        EXPECT_EQ (condition.current, 0) << "starts at 0 until the editor sets it";
        condition.current = c.current;
        SCOPED_TRACE (::testing::Message()
                      << "values " << ::testing::PrintToString (c.values) << ", current " << c.current);
        EXPECT_EQ (condition.holds (false), c.holdsWhenAllNeeded);
        EXPECT_EQ (condition.holds (true), c.holdsWhenAnyIsEnough);

        // The same through a rule of that one condition.
        ActivationRule all ({ condition }, { 1 });
        // The target list {1} is never applied here, because targetsActive depends only on the
        // conditions.
        ActivationRule any ({ condition }, { 1 });
        // A one-condition rule is expected to agree with holds(matchAny): false for the all-needed
        // rule and true for the any-enough rule.
        any.matchAny = true;
        EXPECT_EQ (all.targetsActive(), c.holdsWhenAllNeeded);
        EXPECT_EQ (any.targetsActive(), c.holdsWhenAnyIsEnough);
    }
}

TEST (DesignModel, ARuleGreysEveryTargetInOrderUnlessItsConditionsHold)
{
    // The rule has two conditions, on 100 and on 101, each needing the value 1. It has three
    // targets that are listed high to low. It starts with matchAny and dirty both false.
    ActivationRule rule ({ { 100, { 1 } }, { 101, { 1 } } }, { 105, 104, 103 });
    EXPECT_FALSE (rule.matchAny);
    EXPECT_FALSE (rule.dirty);

    std::vector<std::pair<int, bool>> looks;
    const auto record = [&] (int index, bool inactive) { looks.emplace_back (index, inactive); };

    rule.conditions[0].current = 1;
    rule.conditions[1].current = 0;
    // dirty is set by hand, as the editor would set it, so the test can check that apply clears
    // it.
    rule.dirty = true;
    // 100 holds but 101 does not, so the all-needed rule fails. Each target is reported inactive,
    // in the order the targets were listed.
    rule.apply (record);
    EXPECT_EQ (looks, (std::vector<std::pair<int, bool>> { { 105, true }, { 104, true }, { 103, true } }));
    EXPECT_FALSE (rule.dirty);

    looks.clear();
    rule.conditions[1].current = 1;
    // dirty is already false here, yet apply still reports every target, now active because both
    // conditions hold.
    rule.apply (record);
    EXPECT_EQ (looks, (std::vector<std::pair<int, bool>> { { 105, false }, { 104, false }, { 103, false } }));

    // With matchAny one condition is enough.
    looks.clear();
    rule.matchAny = true;
    rule.conditions[0].current = 0;
    // With matchAny, 101 at 1 is enough even though 100 is now 0.
    rule.apply (record);
    EXPECT_FALSE (looks.front().second);
    rule.conditions[1].current = 0;
    // With both values at 0 no condition holds, so targetsActive is false without calling apply.
    EXPECT_FALSE (rule.targetsActive());
}

TEST (DesignModel, ASwitchRuleShowsTheSetOfTheWatchedValueAndNothingOutsideItsSets)
{
    // The arpeggiator's rate: "Free" shows the free rate, "Sync" and "Beat" the synced one.
    SwitchRule rule (12, { { 14 }, { 13 }, { 13 } });
    // The watched value starts at 0, so set 0 is the one shown until the value is set.
    EXPECT_EQ (rule.current, 0);

    struct Case
    {
        int current;
        std::map<int, bool> shown;
    };
    const Case cases[] = {
        { 0, { { 14, true }, { 13, false } } },  { 1, { { 14, false }, { 13, true } } },
        { 2, { { 14, false }, { 13, true } } }, // hidden as part of set 1, shown again as set 2
        { 3, { { 14, false }, { 13, false } } }, { -1, { { 14, false }, { 13, false } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.current);
        // The map keeps only the last value each index received, which is the state the control
        // ends up in.
        std::map<int, bool> visible;
        // For current 2, index 13 is first hidden as a member of set 1 and then shown as a member
        // of set 2, so the later set wins. For 3 or -1 there is no such set, and every member is
        // hidden.
        rule.current = c.current;
        rule.dirty = true;
        rule.apply ([&] (int index, bool show) { visible[index] = show; });
        EXPECT_EQ (visible, c.shown);
        EXPECT_FALSE (rule.dirty);
    }
}

TEST (DesignModel, RulesAreTheDesignsOwnObjectsOnEveryCall)
{
    // getActivationRules returns 8 pointers and getSwitchRules returns 5, both the same objects on
    // each call. State the editor writes into a rule therefore survives to the next call.
    PexisDesign design;
    const auto first = design.getActivationRules(), second = design.getActivationRules();
    ASSERT_EQ (first.size(), 8u);
    EXPECT_EQ (first, second);

    // What the editor writes into a rule is there on the next call.
    first[2]->conditions[0].current = 1;
    // The write goes through the pointer from the first call and is read back through a fresh
    // call.
    first[2]->dirty = true;
    EXPECT_EQ (design.getActivationRules()[2]->conditions[0].current, 1);
    EXPECT_TRUE (design.getActivationRules()[2]->dirty);

    const auto switches = design.getSwitchRules();
    ASSERT_EQ (switches.size(), 5u);
    EXPECT_EQ (switches, design.getSwitchRules());
    EXPECT_EQ (design.getPages(), design.getPages());
}

TEST (DesignModel, ADescriptionBuildsNothingUntilItHasATypeOrAPrebuiltControl)
{
    // A default description has type -1, an empty label, two false connectors, opaque black and no
    // prebuilt control, and it makes nothing.
    const ControlDescription empty;
    EXPECT_EQ (empty.type, -1);
    EXPECT_TRUE (empty.label.empty());
    EXPECT_EQ (empty.connectors, (std::vector<bool> { false, false }));
    EXPECT_EQ (empty.colour, juce::Colour (0xff000000));
    EXPECT_EQ (empty.prebuilt, nullptr);
    EXPECT_FALSE (empty.makesControl());

    // The arguments are label, type, two empty lists and the connectors. A type of 2 is enough to
    // make a control, and the colour keeps its default.
    const ControlDescription knob ("AMOUNT", 2, {}, {}, { true, false });
    EXPECT_TRUE (knob.makesControl());
    EXPECT_EQ (knob.connectors, (std::vector<bool> { true, false }));
    EXPECT_EQ (knob.colour, juce::Colour (0xff000000));

    ControlDescription placed;
    // The meter only has to exist so that its address can be placed. Setting prebuilt alone makes
    // makesControl true while type stays -1.
    PeakMeterContainer meter (nullptr, "");
    placed.prebuilt = &meter;
    EXPECT_TRUE (placed.makesControl());
}

//==================================================================================================
namespace
{
    // The least a product must fill in: one page, one description.
struct MinimalDesign : PluginDesign
{
    // The four arguments become width, height, minScale and maxScale, as the test below reads them
    // back.
    MinimalDesign() : PluginDesign (800, 400, 0.75f, 1.5f) {}

    // page is mutable so that this const override can hand out a non-const pointer to it.
    std::vector<Page*> getPages() const override { return { &page }; }
    std::map<int, ControlDescription> getControlDescriptions() const override
    {
        // The count lets the test check that initialise asks for descriptions only once.
        ++descriptionCalls;
        return { { 3, ControlDescription ("GLIDE", 2) } };
    }

    mutable Page page { {}, "ONLY" };
    mutable int descriptionCalls = 0;
};
}

TEST (DesignModel, TheBaseAnswersAndInitialiseFillsPagesAndDescriptionsOnce)
{
    MinimalDesign design;
    EXPECT_EQ (design.width, 800);
    EXPECT_EQ (design.height, 400);
    EXPECT_EQ (design.minScale, 0.75f);
    EXPECT_EQ (design.maxScale, 1.5f);
    // Construction fills neither pages nor controlDescriptions; only initialise does.
    EXPECT_TRUE (design.pages.empty());
    EXPECT_TRUE (design.controlDescriptions.empty());

    // These are the base defaults: no rules, a refresh rate of 60, null images, no icon, no
    // categories and no pack info.
    EXPECT_TRUE (design.getActivationRules().empty());
    EXPECT_TRUE (design.getSwitchRules().empty());
    EXPECT_EQ (design.getRefreshRate(), 60);
    EXPECT_TRUE (design.getHeaderImage().isNull());
    EXPECT_TRUE (design.getAboutImage().isNull());
    EXPECT_EQ (design.getAppIcon(), nullptr);
    EXPECT_TRUE (design.getPresetCategories().empty());
    EXPECT_FALSE (design.hasPresetPackInfo());

    design.initialise ("pexis");
    ASSERT_EQ (design.pages.size(), 1u);
    // initialise stores the very pointer that getPages returns, not a copy of the page.
    EXPECT_EQ (design.pages[0], &design.page);
    ASSERT_EQ (design.controlDescriptions.size(), 1u);
    EXPECT_EQ (design.controlDescriptions.at (3).label, "GLIDE");
    EXPECT_EQ (design.descriptionCalls, 1);
}

namespace
{
    // A design with a header image and categories of its own but no application icon and no
    // pack panel: the header must take each of these from the design, not from defaults.
struct PlainHeaderDesign : MinimalDesign
{
    juce::Image getHeaderImage() const override
    {
        // The image is an 8 by 8 image filled with one colour, so the header has a real image to
        // show.
        juce::Image image (juce::Image::ARGB, 8, 8, true);
        image.clear (image.getBounds(), juce::Colour (0xffffa600));
        return image;
    }
    std::vector<juce::String> getPresetCategories() const override { return { "Bass", "Lead" }; }
};
}

TEST (DesignModel, InitialiseMakesTheHeaderFromTheDesignsImagesCategoriesAndPackFlag)
{
    // The launcher records each address it is given instead of opening it.
    RecordingUrlLauncher launcher;
    PlainHeaderDesign plain;
    EXPECT_EQ (plain.header, nullptr);
    plain.initialise ("plainproduct", launcher);
    ASSERT_NE (plain.header, nullptr);
    auto& header = *plain.header;
    // With no application icon, the icon button is hidden and the image button is shown.
    EXPECT_FALSE (header.appIconButton.isVisible());
    EXPECT_TRUE (header.appImageButton.isVisible());
    ASSERT_NE (header.presetBrowser, nullptr);
    EXPECT_EQ (header.presetBrowser->categories, (std::vector<juce::String> { "Bass", "Lead" }));
    // This design does not override hasPresetPackInfo, so the base false reaches the browser.
    EXPECT_FALSE (header.presetBrowser->showPackInfo);

    // The product identifier ends the update address, and pages go through the given launcher.
    header.updateButton.triggerClick();
    // triggerClick posts its click asynchronously, so the message loop must run before the
    // launcher sees the address.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    ASSERT_EQ (launcher.addresses.size(), 1u);
    EXPECT_TRUE (launcher.addresses[0].endsWith ("plainproduct")) << launcher.addresses[0];

    // A second call replaces the header instead of keeping the first next to it.
    header.setPresetName ("FIRST");
    // The preset name was set on the first header. A second initialise that built a new header
    // leaves that text behind.
    plain.initialise ("plainproduct", launcher);
    ASSERT_NE (plain.header, nullptr);
    EXPECT_NE (plain.header->presetNameButton.getButtonText(), "FIRST");

    // The product design has an application icon, so the visibility of the two buttons is the
    // reverse. It also has its ten categories and pack info.
    PexisDesign product;
    product.initialise ("vrnkpexis", launcher);
    ASSERT_NE (product.header, nullptr);
    EXPECT_TRUE (product.header->appIconButton.isVisible());
    EXPECT_FALSE (product.header->appImageButton.isVisible());
    EXPECT_EQ (product.header->presetBrowser->categories, product.getPresetCategories());
    EXPECT_EQ (product.header->presetBrowser->categories.size(), 10u);
    EXPECT_TRUE (product.header->presetBrowser->showPackInfo);
}
