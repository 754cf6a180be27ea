#pragma once

#include "editor/browser/PresetBrowserDelegate.h"
#include "editor/header/OverlaysManager.h"
#include "editor/header/PluginHeaderDelegate.h"
#include "ui/look/PresetButtonLookAndFeel.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

class PresetManager;

/*
    The bar across the top of the editor. From the left: the application icon, the product name
    and version (with the update button lying exactly over them, hidden until a newer release is
    known), the preset box (previous arrow, preset name, next arrow) in the middle, randomise, undo
    and redo right of it, and the help and website buttons at the right end. The header paints
    nothing itself; all that shows is its children.

    It owns the About panel and the preset browser (through its OverlaysManager) and toggles them:
    the icon and the name open and close the About panel, the preset name the browser, and opening
    one hides the other. Previous and next step through the rows of the browser's own preset list,
    wrapping at either end; the selection reaches the browser's model and from there loads the
    preset as a click on the row would.

    The header is the browser's delegate and passes every request on to its PluginHeaderDelegate
    (the editor), adding only the remembered save-as name and the choice between overwriting the
    loaded preset and asking for a name when none is loaded. Pages open through a UrlLauncher,
    never through a shell.

    The preset manager's flags are set from any thread (the audio thread on automation). refresh
    takes the name flag with exchange(false) before it reads the loaded preset and its modified
    state, so a change that lands while it works raises the flag again for the next tick instead
    of being cleared unseen. Everything else here runs on the message thread.
*/
class PluginHeader : public juce::Component, public PresetBrowserDelegate
{
public:
    /** appIconSvg: the design's application icon as a parsed SVG document, or null (the header
        image then stands in for it, and the About image for the About panel's logo);
        productIdentifier ends the update page's address. */
    PluginHeader (const juce::XmlElement* appIconSvg, const juce::Image& headerImage, const juce::Image& aboutImage,
                  const std::vector<juce::String>& presetCategories, bool hasPresetPackInfo,
                  const juce::String& productIdentifier, UrlLauncher& launcher = getSystemUrlLauncher());
    ~PluginHeader() override;

    void resized() override;

    /** The preset library whose flags and presets the header reads; the browser copies a preset's
        categories under its list lock, since the category scan writes them from its own thread. */
    void setPresetManager (PresetManager* manager);

    /** The filtered list, handed to the browser and kept for directorySelected. */
    void setPresetList (const std::vector<Preset*>& presets);

    /** The preset-name button shows "*" and the name while the loaded preset is modified. */
    void setPresetName (const juce::String& name);

    /** The name the preset manager says the sound goes by; for a restored sound that no preset
        of the library holds, the browser is told too, so its "SAVE" asks for a name (and told
        again once a preset is loaded). Nothing changes while the sound goes by no name. */
    void showPresetName();

    /** The editor's tick: the preset name after a change, the help button once an address is
        known, the update button once a newer release is. Neither button is hidden again. */
    void refresh();

    void toggleAboutOverlay();
    void togglePresetBrowser();

    /** The neighbouring row of the browser's preset list, wrapping round at either end. */
    void selectPreviousPreset();
    void selectNextPreset();

    /** Three numbers separated by single characters ("1.5.0"), nothing before or after; nothing
        for any other text, and then no update is offered. */
    static std::optional<std::array<int, 3>> parseVersion (const juce::String& text);

    // PresetBrowserDelegate
    void directorySelected (PresetDirectory* directory) override;
    void presetSelected (Preset* preset) override;
    void saveRequested() override;
    void saveAsRequested (juce::String name, std::vector<juce::String> categories) override;
    void deleteRequested() override;
    void categoriesChanged (std::vector<juce::String> categories) override;
    void searchTextChanged (juce::String text) override;
    void favouritesChanged (Preset* preset) override;

    std::unique_ptr<OverlaysManager> overlaysManager;
    PresetBrowser* presetBrowser = nullptr;
    juce::String helpAddress;   // kept equal to the processor's by the editor's tick
    juce::String latestVersion; // likewise
    PluginHeaderDelegate* delegate = nullptr;
    juce::ImageButton appImageButton;
    juce::DrawableButton appIconButton { "APP", juce::DrawableButton::ImageStretched };
    juce::DrawableButton helpButton { "Help", juce::DrawableButton::ImageStretched };
    juce::DrawableButton websiteButton { "Website", juce::DrawableButton::ImageStretched };
    juce::TextButton appNameButton;
    juce::TextButton updateButton;
    juce::ImageButton randomiseButton;
    juce::ImageButton undoButton;
    juce::ImageButton redoButton;
    AppNameButtonLookAndFeel appNameLookAndFeel;
    juce::Component presetBox;
    juce::TextButton presetNameButton;
    PresetButtonLookAndFeel presetLookAndFeel;
    juce::ArrowButton previousButton { "previous", 0.5f, juce::Colour (0xffffffff) };
    juce::ArrowButton nextButton { "next", 0.0f, juce::Colour (0xffffffff) };
    std::vector<Preset*> presetList;
    juce::String saveAsName;

private:
    /** Flips this overlay and hides every other exclusive one. */
    void toggleExclusive (Overlay& overlay);
    void selectPresetRow (int row);
    int currentPresetRow() const;

    PresetManager* presetManager = nullptr;
    UrlLauncher& launcher;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginHeader)
};
