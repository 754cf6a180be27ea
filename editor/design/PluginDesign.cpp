/*
 * Supplies the defaults a product design inherits: no rules, no images or icon, no categories, no
 * pack panel and a 60-per-second tick. initialise copies the pages and control descriptions into
 * public members and builds the header from the other getters.
 */
#include "editor/design/PluginDesign.h"
#include "ui/look/Palette.h"

#include "editor/header/PluginHeader.h"

PluginDesign::PluginDesign (int widthIn, int heightIn, float minScaleIn, float maxScaleIn)
    : width (widthIn), height (heightIn), minScale (minScaleIn), maxScale (maxScaleIn)
{}

PluginDesign::~PluginDesign() = default;

std::vector<ActivationRule*> PluginDesign::getActivationRules() const { return {}; }
std::vector<SwitchRule*> PluginDesign::getSwitchRules() const { return {}; }

juce::Colour PluginDesign::colourForName (const std::string& name) const
{
    // Only the exact text "None" gets the background colour; any other text, the empty string
    // included, gets the light colour.
    return name == "None" ? juce::Colour (Palette::background) : juce::Colour (Palette::light);
}

int PluginDesign::getRefreshRate() const { return 60; }
juce::Image PluginDesign::getHeaderImage() const { return {}; }
juce::Image PluginDesign::getAboutImage() const { return {}; }
juce::XmlElement* PluginDesign::getAppIcon() const { return nullptr; }
std::vector<juce::String> PluginDesign::getPresetCategories() const { return {}; }
bool PluginDesign::hasPresetPackInfo() const { return false; }

void PluginDesign::initialise (const juce::String& productIdentifier, UrlLauncher& launcher)
{
    // Each getter is called once here and its result is stored, so a getControlDescriptions that
    // returns a fresh map costs one build per initialise.
    pages = getPages();
    controlDescriptions = getControlDescriptions();

    const auto packInfo = hasPresetPackInfo();
    const auto categories = getPresetCategories();
    const auto aboutImage = getAboutImage();
    const auto headerImage = getHeaderImage();
    const auto* appIcon = getAppIcon();
    // The old header is destroyed before the new one is made, so two headers never exist at once.
    header.reset();
    header = std::make_unique<PluginHeader> (appIcon, headerImage, aboutImage, categories, packInfo, productIdentifier,
                                             launcher);
}
