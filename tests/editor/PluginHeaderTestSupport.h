#pragma once

#include "PexisBinaryData.h"
#include "PresetBrowserTestSupport.h"
#include "editor/header/PluginHeader.h"
#include "ui/RecordingUrlLauncher.h"

#include <memory>
#include <vector>

namespace headertest
{
inline std::unique_ptr<juce::XmlElement> appIcon()
{
    return juce::XmlDocument::parse (juce::String::fromUTF8 (PexisBinaryData::APP_svg, PexisBinaryData::APP_svgSize));
}

/*  Records every call the header makes, in order, as "call argument". With a manager it also does
    what the editor does with the calls that change what the browser lists or which preset is
    loaded: a selected preset is loaded, a selected directory filters the list, which goes back to
    the header. */
struct RecordingHeaderDelegate : PluginHeaderDelegate
{
    void directorySelected (PresetDirectory* directory) override
    {
        calls.push_back ("directorySelected " + directory->name);
        if (manager != nullptr && header != nullptr)
        {
            manager->selectedDirectory = directory;
            header->setPresetList (manager->getFilteredPresets());
        }
    }
    void presetSelected (Preset* preset) override
    {
        calls.push_back ("presetSelected " + preset->name);
        if (manager != nullptr)
            manager->loadPreset (preset);
    }
    void savePreset (Preset* preset) override { calls.push_back ("savePreset " + preset->name); }
    void savePresetAs (juce::String name, std::vector<juce::String> categories) override
    {
        calls.push_back ("savePresetAs " + name);
        lastCategories = categories;
    }
    void deletePreset (Preset* preset) override { calls.push_back ("deletePreset " + preset->name); }
    void setCategoryFilter (std::vector<juce::String> categories) override
    {
        calls.push_back ("setCategoryFilter "
                         + juce::StringArray (categories.data(), (int) categories.size()).joinIntoString (","));
    }
    void setSearchText (juce::String text) override { calls.push_back ("setSearchText " + text); }
    void favouritesChanged() override { calls.push_back ("favouritesChanged"); }
    void randomiseParameters() override { calls.push_back ("randomiseParameters"); }
    void undo() override { calls.push_back ("undo"); }
    void redo() override { calls.push_back ("redo"); }
    void browserClosed() override { calls.push_back ("browserClosed"); }

    PresetManager* manager = nullptr;
    PluginHeader* header = nullptr;
    std::vector<juce::String> calls;
    std::vector<juce::String> lastCategories;
};

/*  The header as the editor holds it: 1400 × 57 across the top of a 1400 × 590 window, with the
    About panel and the browser as hidden children over the 451 pixels of pages below it, the
    metrics of that editor, a recording delegate and a recording launcher. */
struct HeaderInWindow
{
    explicit HeaderInWindow (PresetManager* manager = nullptr, bool withAppIcon = true)
        : iconDocument (withAppIcon ? appIcon() : nullptr),
          header (iconDocument.get(), headerImage(), {}, browsertest::productCategories, true, "vrnkpexis", launcher)
    {
        window.setSize (1400, 590);
        window.addAndMakeVisible (header);
        header.setBounds (0, 0, 1400, 57);
        for (auto* overlay : header.overlaysManager->exclusiveOverlays)
        {
            window.addChildComponent (*overlay);
            overlay->setBounds (0, 57, 1400, 451);
        }

        header.delegate = &delegate;
        delegate.header = &header;
        if (manager != nullptr)
        {
            delegate.manager = manager;
            header.setPresetManager (manager);
            std::vector<PresetDirectory*> directories;
            for (auto& directory : manager->directories)
                directories.push_back (directory.get());
            header.presetBrowser->setDirectories (directories);
            header.setPresetList (manager->getFilteredPresets());
        }
    }

    static juce::Image headerImage()
    {
        juce::Image image (juce::Image::ARGB, 40, 40, true);
        image.clear (image.getBounds(), juce::Colour (0xffffa600));
        return image;
    }

    browsertest::EditorMetrics metrics;
    RecordingUrlLauncher launcher;
    RecordingHeaderDelegate delegate;
    std::unique_ptr<juce::XmlElement> iconDocument;
    juce::Component window;
    PluginHeader header;
};

/** A button's click, which the framework delivers from the message loop. */
inline void press (juce::Button& button)
{
    button.triggerClick();
    Gui::pumpMessages (20);
}
} // namespace headertest
