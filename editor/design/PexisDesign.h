#pragma once

#include "editor/design/Page.h"
#include "editor/design/PluginDesign.h"
#include "editor/design/SectionItem.h"

#include <memory>
#include <vector>

class Page;
class Section;

/*
    The product's editor: 1400 x 590 at scale 1, resizable from 0.5 to 1.2; six pages of 26
    titled, coloured sections; one control description for each parameter the editor shows; the
    rules that grey the controls of what is switched off and swap the free and synced rates in
    their shared slots; ten preset categories; the pack panel in the browser; the application
    icon and the logo.

    The section colours are two base colours (green and the accent blue) and their shades, made
    from them with the framework's darker and brighter here at construction, plus three literals.

    Everything is built in the constructor and owned until the destructor, which takes pages and
    sections down in the reverse of the order they were made (each page before the sections it
    shows). Message thread only.
*/
class PexisDesign : public PluginDesign
{
public:
    PexisDesign();
    ~PexisDesign() override;

    std::vector<ActivationRule*> getActivationRules() const override;
    std::vector<SwitchRule*> getSwitchRules() const override;
    std::vector<Page*> getPages() const override;
    std::map<int, ControlDescription> getControlDescriptions() const override;
    juce::XmlElement* getAppIcon() const override;
    std::vector<juce::String> getPresetCategories() const override;
    bool hasPresetPackInfo() const override;

    /** The parsed SVG document of the multi-colour logo; null when it does not parse. */
    virtual juce::XmlElement* getLogo() const;

private:
    Section* addSection (std::vector<SectionColumn> columns, std::string title, juce::Colour colour,
                         int headerSwitch = -1);
    void addPage (std::string name, std::vector<PageEntry> entries);
    void buildPages();
    void buildRules();

    std::unique_ptr<juce::XmlElement> logo;
    std::unique_ptr<juce::XmlElement> appIcon;
    std::vector<std::unique_ptr<juce::Component>> components; // sections and pages, in construction order
    std::vector<Page*> pageList;
    std::vector<std::unique_ptr<ActivationRule>> activationRules;
    std::vector<std::unique_ptr<SwitchRule>> switchRules;
};
