#pragma once

#include "ui/UrlLauncher.h"
#include "ui/look/PresetButtonLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

class PresetDirectory;
struct PackInfo;

/*
    The panel on the left of the preset browser that presents the pack of the preset being shown:
    its image, name, number of presets, description and a button for its web page. It follows the
    shown preset's parent directory, not the directory selected in the list; for the USER
    directory it shows the manager's own texts and image, for ALL (the DEFAULT preset's parent)
    nothing at all.

    A pack's web address comes from the pack's own data, so it is opened only through a
    UrlLauncher, and the button shows only for an address the launcher would open. The view only
    reads the directory: it never changes the manager's lists.
*/
class PresetPackInfoView : public juce::Component
{
public:
    explicit PresetPackInfoView (UrlLauncher& launcher = getSystemUrlLauncher());
    ~PresetPackInfoView() override;

    /** Shows this directory's pack information. */
    void update (const PresetDirectory* directory);

    /** Counts the shown directory's presets again: a delete or a save changes the number without
        changing the shown pack. */
    void refreshCount();

    /** "1 preset", "12 presets"; the empty text for none. */
    static juce::String countText (size_t count);

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The button's picture: a dark rounded square with the web icon in the accent blue. */
    static juce::Image makeWebButtonImage();

    juce::ImageComponent packImage;
    juce::Label nameLabel;
    juce::Label countLabel;
    juce::Label descriptionLabel;
    juce::ImageButton webButton;
    PresetButtonLookAndFeel buttonLookAndFeel;
    juce::String webAddress;
    const PackInfo* packInfo = nullptr;

private:
    const PresetDirectory* shownDirectory = nullptr; // the manager's; it outlives every editor

    void openWebAddress();

    UrlLauncher& launcher;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetPackInfoView)
};
