#pragma once

#include "editor/AboutOverlay.h"
#include "editor/browser/PresetBrowser.h"

#include <memory>
#include <vector>

/*
    Owns the two overlays that the header's buttons open, the About panel and the preset browser,
    and lists them as mutually exclusive: showing one through the header hides the other. Both
    start hidden and without a parent; the editor adds them to itself as hidden children and gives
    them their bounds, so they lie over the pages below the header. Message thread only.
*/
class OverlaysManager
{
public:
    /** The browser reports to `browserDelegate` (the header). appIconSvg may be null; the About
        panel then shows aboutImage. Both overlays open pages through `launcher`. */
    OverlaysManager (PresetBrowserDelegate* browserDelegate, const juce::XmlElement* appIconSvg,
                     const juce::Image& aboutImage, const std::vector<juce::String>& presetCategories,
                     bool hasPresetPackInfo, UrlLauncher& launcher = getSystemUrlLauncher());
    virtual ~OverlaysManager();

    /** The About panel, then the browser: of these the header's toggles show at most one. */
    std::vector<Overlay*> exclusiveOverlays;
    std::unique_ptr<AboutOverlay> aboutOverlay;
    std::unique_ptr<PresetBrowser> presetBrowser;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OverlaysManager)
};
