/*
 * Builds the About panel and the preset browser and points the browser at its delegate. It then
 * lists both, About first, as the overlays the header toggles exclusively.
 */
#include "editor/header/OverlaysManager.h"

OverlaysManager::OverlaysManager (PresetBrowserDelegate* browserDelegate, const juce::XmlElement* appIconSvg,
                                  const juce::Image& aboutImage, const std::vector<juce::String>& presetCategories,
                                  bool hasPresetPackInfo, UrlLauncher& launcher)
    : aboutOverlay (std::make_unique<AboutOverlay> (appIconSvg, aboutImage, launcher)),
      presetBrowser (std::make_unique<PresetBrowser> (presetCategories, hasPresetPackInfo, launcher))
{
    presetBrowser->delegate = browserDelegate;
    exclusiveOverlays = { aboutOverlay.get(), presetBrowser.get() };
}

OverlaysManager::~OverlaysManager()
{
    aboutOverlay.reset();
    presetBrowser.reset();
    // Both overlays are destroyed first, and only then is the list that points at them emptied.
    exclusiveOverlays.clear();
}
