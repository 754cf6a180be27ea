#include "PresetBrowserTestSupport.h"
#include "ui/RecordingUrlLauncher.h"

#include <gtest/gtest.h>

using namespace browsertest;

// The preset manager's category scan rewrites the categories of every preset that has a file,
// from its own thread, for as long as it runs after start. showPreset reads them (for the
// outlines and the save-as defaults) meanwhile: it must copy them under the manager's list lock.
// This is the test to run under ThreadSanitizer (-DPEXIS_TSAN=ON).
TEST (PresetBrowserThreads, ShowPresetWhileTheCategoryScanRewritesCategories)
{
    std::vector<std::pair<juce::String, std::vector<juce::String>>> userPresets;
    const juce::String names[] = { "bass", "pads", "keys", "lead", "drum" };
    for (int i = 0; i < 120; ++i)
        userPresets.push_back ({ "User " + juce::String (i).paddedLeft ('0', 3), { names[i % 5], names[(i + 2) % 5] } });

    Library library (userPresets);
    EditorMetrics metrics;
    RecordingUrlLauncher launcher;
    RecordingBrowserDelegate delegate;
    PresetBrowser browser (productCategories, true, launcher);
    browser.delegate = &delegate;
    browser.setPresetListLock (&library.manager->listLock);
    browser.setDirectories (library.directories());
    browser.setPresets (library.manager->getFilteredPresets());
    browser.setSize (1400, 451);

    std::vector<Preset*> shown;
    for (int i = 0; i < 120; i += 7)
        shown.push_back (library.preset ("USER " + juce::String (i).paddedLeft ('0', 3)));
    for (auto* preset : shown)
        ASSERT_NE (preset, nullptr);

    // The scan pauses 4 ms a preset: 120 presets keep it running for about half a second. The
    // loop itself takes no lock, so only showPreset's own locking orders its reads after the
    // scan's writes.
    const auto until = juce::Time::getMillisecondCounter() + 800;
    int rounds = 0;
    while (juce::Time::getMillisecondCounter() < until)
        browser.showPreset (shown[(size_t) rounds++ % shown.size()]);

    library.manager->waitForCategoryScan();
    EXPECT_GT (rounds, 10);
    EXPECT_TRUE (browser.saveButton.isEnabled());

    // Once the scan is done, the outlines are the shown preset's categories.
    auto* last = shown[(size_t) (rounds - 1) % shown.size()];
    browser.showPreset (last);
    for (const auto& toggle : browser.categoriesSelector->buttons)
    {
        const auto label = toggle->getButtonText().toLowerCase();
        const bool listed =
            std::find (last->categories.begin(), last->categories.end(), label) != last->categories.end();
        EXPECT_EQ (toggle->findColour (juce::TextButton::textColourOffId) == juce::Colour (0xffffffff), listed) << label;
    }
}
