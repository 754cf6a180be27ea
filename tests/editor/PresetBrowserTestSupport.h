#pragma once

#include "TemporaryHome.h"
#include "editor/browser/PresetBrowser.h"
#include "presets/PexisPresetParser.h"
#include "presets/PresetTestSupport.h"
#include "presets/UserPresetFolder.h"
#include "ui/GuiTestHarness.h"
#include "ui/LayoutMetrics.h"

#include <memory>
#include <vector>

namespace browsertest
{
inline const std::vector<juce::String> productCategories { "Arpeggiator", "Bass", "Drum", "Experimental", "Fxs",
                                                           "Keys",        "Lead", "Mpe",  "Pads",         "Sequence" };

/** The metrics of a 1400 × 590 editor with six pages and a keyboard, whose overlay area is
    1400 × 451; back to the load-time state afterwards. */
struct EditorMetrics
{
    EditorMetrics()
    {
        LayoutMetrics::detached().writeDefaultSize (590.0f, 6, true);
        LayoutMetrics::detached().writeCurrentHeight (590.0f);
    }
    ~EditorMetrics() { LayoutMetrics::resetForTesting(); }
};

/** Records every call the browser makes, in order, as "call argument". */
struct RecordingBrowserDelegate : PresetBrowserDelegate
{
    void directorySelected (PresetDirectory* directory) override
    {
        selectedPresetRowsAtDirectoryCall = browser != nullptr ? browser->presetListBox.getNumSelectedRows() : -1;
        calls.push_back ("directorySelected " + directory->name);
    }
    void presetSelected (Preset* preset) override { calls.push_back ("presetSelected " + preset->name); }
    void saveRequested() override { calls.push_back ("saveRequested"); }
    void saveAsRequested (juce::String name, std::vector<juce::String> categories) override
    {
        calls.push_back ("saveAsRequested " + name);
        savedName = name;
        savedCategories = categories;
    }
    void deleteRequested() override { calls.push_back ("deleteRequested"); }
    void categoriesChanged (std::vector<juce::String> categories) override
    {
        calls.push_back ("categoriesChanged");
        lastCategories = categories;
    }
    void searchTextChanged (juce::String text) override
    {
        calls.push_back ("searchTextChanged " + text);
        lastSearch = text;
    }
    void favouritesChanged (Preset* preset) override { calls.push_back ("favouritesChanged " + preset->name); }

    PresetBrowser* browser = nullptr;
    std::vector<juce::String> calls;
    juce::String savedName, lastSearch;
    std::vector<juce::String> savedCategories, lastCategories;
    int selectedPresetRowsAtDirectoryCall = -2;
};

/*  The landed preset manager over a small library in an isolated HOME: a maker pack "Z" (with a
    web page and an image) holding "A B", a pack "BANK A" holding the default "BASS SEQUENCE", and
    user presets in the real user preset folder under the temporary Documents folder. */
struct Library
{
    explicit Library (const std::vector<std::pair<juce::String, std::vector<juce::String>>>&
                          userPresets = { { "My Bass", { "bass" } }, { "Warm Pad", { "pads", "keys" } } },
                      const juce::String& packUrl = "https://example.com/z")
    {
        using namespace presettest;
        juce::Image picture (juce::Image::RGB, 8, 8, true);
        picture.clear (picture.getBounds(), juce::Colours::orange);
        juce::MemoryBlock png;
        {
            juce::MemoryOutputStream out (png, false);
            juce::PNGImageFormat().writeImageToStream (picture, out);
        }

        ArchiveBuilder archive;
        archive.add ("Presets/")
            .add ("Presets/Z/")
            .add ("Presets/Z/packInfo.plist", packInfoText ("Zed", true, packUrl))
            .addData ("Presets/Z/packImage.png", png.getData(), png.getSize())
            .add ("Presets/Z/A b.pexset", writePresetText (parser, defaults, processor.parameters, { "lead", "pads" }))
            .add ("Presets/BANK A/")
            .add ("Presets/BANK A/packInfo.plist", packInfoText ("Bank A", false))
            .add ("Presets/BANK A/Bass sequence.pexset",
                  writePresetText (parser, defaults, processor.parameters, { "bass", "sequence" }));
        archiveData = archive.build();

        userFolder = UserPresetFolder::userDocumentFolder ("Presets");
        for (const auto& [name, categories] : userPresets)
            writeUserPreset (name, categories);

        manager = std::make_unique<PresetManager> ("pexset", archiveData.getData(), archiveData.getSize(),
                                                   "Bass Sequence", std::make_unique<PexisPresetParser>());
        processor.manager = manager.get();
        manager->initialise (&processor, nullptr, defaults.createCopy());
        manager->waitForCategoryScan(); // the user presets' categories, which the browser shows
    }

    ~Library() { manager.reset(); }

    void writeUserPreset (const juce::String& name, const std::vector<juce::String>& categories)
    {
        parser.write (defaults, &processor.parameters, categories)->writeTo (userFolder.getChildFile (name + ".pexset"));
    }

    Preset* preset (const juce::String& name) const
    {
        for (auto& p : manager->presets)
            if (p->name == name)
                return p.get();
        return nullptr;
    }

    PresetDirectory* directory (const juce::String& name) const
    {
        for (auto& d : manager->directories)
            if (d->name == name)
                return d.get();
        return nullptr;
    }

    std::vector<PresetDirectory*> directories() const
    {
        std::vector<PresetDirectory*> list;
        for (auto& d : manager->directories)
            list.push_back (d.get());
        return list;
    }

    TemporaryHome home;
    PexisPresetParser parser;
    presettest::RecordingDelegate processor;
    juce::ValueTree defaults { presettest::makeDefaultState (processor.parameters) };
    juce::MemoryBlock archiveData;
    juce::File userFolder;
    std::unique_ptr<PresetManager> manager;
};

/** Presses and releases the left button on whatever component takes clicks at this point of
    `root`, as a real click would find it. */
inline juce::Component* clickAt (juce::Component& root, juce::Point<int> at)
{
    auto* target = root.getComponentAt (at);
    if (target != nullptr)
        Gui::MouseEvents::click (*target, target->getLocalPoint (&root, at).toFloat(), Gui::MouseEvents::left());
    return target;
}

/** The centre of a row of a list box, in the browser's coordinates; `x` from the row's left. */
inline juce::Point<int> rowPoint (juce::Component& browser, juce::ListBox& list, int row, int x)
{
    const auto area = list.getRowPosition (row, true);
    return browser.getLocalPoint (&list, juce::Point<int> (area.getX() + x, area.getCentreY()));
}
} // namespace browsertest
