#pragma once

#include "editor/design/ActivationRule.h"
#include "editor/design/ControlDescription.h"

#include "ui/UrlLauncher.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class Page;
class PluginHeader;

/*
    The editor window described as data rather than laid out in code: a base size and scale
    range, pages of titled sections, one control description per parameter index, the rules that
    grey and swap controls, the images and preset categories the header and the preset browser
    show, and the rate of the editor's tick. A product derives its design from this class and
    fills these in; the editor asks once, at construction, builds a control per description,
    hands each to its section and applies the rules on every tick.

    The design owns its pages, sections and rules for its whole life and hands out plain pointers:
    every call of getActivationRules and getSwitchRules returns the same objects, so an editor
    that watches them needs only to stop watching before it deletes the design.

    Message thread only.
*/
class PluginDesign
{
public:
    PluginDesign (int width, int height, float minScale, float maxScale);
    virtual ~PluginDesign();

    virtual std::vector<ActivationRule*> getActivationRules() const;
    virtual std::vector<SwitchRule*> getSwitchRules() const;

    /** The colour of a menu item whose text names no parameter: the background for exactly
        "None", the light text colour for anything else. */
    virtual juce::Colour colourForName (const std::string& name) const;

    /** Ticks per second of the editor while anything moves (the display's frames bound it from
        above); 0 or less: no tick at all. */
    virtual int getRefreshRate() const;

    virtual std::vector<Page*> getPages() const = 0;

    /** A fresh map on every call. */
    virtual std::map<int, ControlDescription> getControlDescriptions() const = 0;

    virtual juce::Image getHeaderImage() const;
    virtual juce::Image getAboutImage() const;

    /** The parsed SVG document of the application icon, owned by the design; null for none. */
    virtual juce::XmlElement* getAppIcon() const;

    virtual std::vector<juce::String> getPresetCategories() const;
    virtual bool hasPresetPackInfo() const;

    /** Called once by the editor: reads the pages and the control descriptions into the members
        the editor reads and makes the header bar from the design's images, preset categories and
        pack flag (replacing one made before). The product identifier ends the header's update
        address; its pages open through `launcher`. */
    void initialise (const juce::String& productIdentifier, UrlLauncher& launcher = getSystemUrlLauncher());

    std::vector<Page*> pages; // not owned by this list
    std::map<int, ControlDescription> controlDescriptions;
    std::unique_ptr<PluginHeader> header; // null until initialise
    const int width, height;
    const float minScale, maxScale;

    PluginDesign (const PluginDesign&) = delete;
    PluginDesign& operator= (const PluginDesign&) = delete;
};
