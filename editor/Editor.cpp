// The window's construction and teardown: the design, the header, one control per description,
// the page selector and the value editor. Beside it: its layout (EditorLayout.cpp), its parameter
// listener, rules and tick (EditorRules.cpp), the value editor popup (EditorPopups.cpp) and the
// preset actions the header hands it (EditorPresets.cpp).

#include "editor/Editor.h"
#include "ui/look/Palette.h"

#include "editor/browser/PresetBrowser.h"
#include "editor/design/Page.h"
#include "editor/design/Section.h"
#include "editor/header/PluginHeader.h"
#include "parameters/ModulationDestinationTable.h"
#include "parameters/Parameter.h"
#include "parameters/ParameterList.h"
#include "presets/PresetManager.h"
#include "processor/PluginProcessor.h"
#include "ui/LayoutMetrics.h"
#include "ui/controls/ContainerBuilder.h"
#include "ui/controls/DropdownListContainer.h"

#include <algorithm>

// Children added later sit in front of earlier ones. The header and pages are added before the
// overlays, so the overlays cover them.
Editor::Editor (PluginProcessor& processorIn, std::unique_ptr<PluginDesign> designIn,
                std::unique_ptr<ContainerBuilder> builder, UrlLauncher& launcher)
    : juce::AudioProcessorEditor (processorIn), processor (&processorIn), design (std::move (designIn))
{
    controlEditorOverlay = std::make_unique<ControlEditorOverlay>();
    // Two panels are built here, matching the two a two-parameter pad needs. They start hidden,
    // report to the overlay, and open their undo steps in the processor's tree state.
    for (int i = 0; i < 2; ++i)
    {
        auto panel = std::make_unique<ControlEditorParameter> (&processor->parameters);
        controlEditorOverlay->addAndMakeVisible (*panel);
        panel->setVisible (false);
        panel->delegate = controlEditorOverlay.get();
        controlEditorOverlay->panels.push_back (std::move (panel));
    }

    pageSelector = std::make_unique<PageSelector>();
    pageSelector->delegate = this;
    auto& look = pageSelector->lookAndFeel;
    look.useStateColours = true;
    look.onTextColour = juce::Colour (Palette::background);
    look.offTextColour = juce::Colour (0xffffffff);
    look.onBoxColour = juce::Colour (Palette::light);
    look.offBoxColour = juce::Colour (Palette::accent);
    look.squareButton = false;
    look.drawOutline = false;
    look.glow = true;
    look.largeFont = true;

    // Stays true while this editor exists; the destructor turns it off again.
    processor->getKernel().publishDisplay.store (true);
    presetManager = processor->getPresetManager();

    design->initialise (processor->productIdentifier, launcher);
    header = design->header.get();

    if (presetManager != nullptr)
        header->presetBrowser->categoriesSelector->setSelectedCategories (presetManager->categoryFilter);

    std::vector<Parameter*> destinationMenus;
    buildControls (*builder, destinationMenus);

    for (auto* page : design->pages)
        for (auto& entry : page->entries)
            entry.section->applyAccentColour();

    // The colours are read from the descriptions buildControls coloured, so this must run after
    // it.
    colourDestinationMenus (destinationMenus);

    header->setPresetManager (presetManager);
    header->setPresetName ("DEFAULT"); // until the preset manager names the sound
    header->showPresetName();
    header->delegate = this;

    builder.reset();

    for (auto* page : design->pages)
        for (auto& entry : page->entries)
            if (entry.section->headerRule != nullptr)
                activationRules.push_back (entry.section->headerRule.get());
    for (auto* rule : design->getActivationRules())
        activationRules.push_back (rule);
    switchRules = design->getSwitchRules();
    // Runs only once both rule lists are complete, since the watches point into them.
    resolveWatches();

    addAndMakeVisible (*header);

    std::vector<std::string> pageNames;
    for (auto* page : design->pages)
    {
        addAndMakeVisible (*page);
        pageNames.push_back (page->name);
    }

    // The page buttons appear only when there are at least two pages.
    if (design->pages.size() >= (size_t) pagesForSelector)
    {
        pageSelector->setPages (pageNames, processor->lastPageIndex);
        addAndMakeVisible (*pageSelector);
    }

    // The stored index makes a reopened window show its last page.
    pageSelected (processor->lastPageIndex);

    for (auto* overlay : overlays())
    {
        addAndMakeVisible (*overlay);
        overlay->setVisible (false);
    }

    if (presetManager != nullptr)
    {
        std::vector<PresetDirectory*> directories;
        for (auto& directory : presetManager->directories)
            directories.push_back (directory.get());
        header->presetBrowser->setDirectories (directories);
        header->setPresetList (presetManager->getFilteredPresets());
        showStoredBrowserFilters();
    }

    initialiseControlRules();
    sizeWindow();
    refreshPresetLists();
    sizeTrackingEnabled = true;

    // Attached last: frames come once the window shows, from the message loop, never inside
    // this constructor or a derived one.
    if (const int rate = design->getRefreshRate(); rate > 0)
    {
        // A rate of 60 gives about 16.67 ms per tick. With no positive rate, no frames are
        // attached and no tick ever runs.
        fullRateMilliseconds = 1000.0 / rate;
        // Both times start now, so the first second after opening ticks at the full rate.
        lastMovementAt = lastTickAt = juce::Time::getMillisecondCounterHiRes();
        frames = std::make_unique<juce::VBlankAttachment> (this, [this]
                                                           { frameAt (juce::Time::getMillisecondCounterHiRes()); });
    }
}

// The listener and the frames stop first, so no listener call or tick can reach a half-destroyed
// editor.
Editor::~Editor()
{
    stopListening();
    frames.reset();
    processor->getKernel().publishDisplay.store (false);
    stopControlsListening();

    // Controls in key order; the sections only point at them.
    for (auto& [index, control] : containers)
    {
        delete control;
        control = nullptr;
    }
    containers.clear();

    // The design takes its rules, pages, sections and header (with the browser and the About
    // panel) with it.
    activationRules.clear();
    // These pointers point into the design, so they are cleared before it goes.
    switchRules.clear();
    watches.clear();
    header = nullptr;
    design.reset();

    pageSelector.reset();
    controlEditorOverlay.reset();
}

// Walks the parameter list in order. An entry is skipped when its description makes no control, or
// when no control comes of it. A prebuilt control is bound to the entry; the others come from the
// builder. The break only ends the inner loop. So each page adds the control to its first section
// that lists it, and the last such section's colour ends up on the description and on those of the
// linked parameters.
void Editor::buildControls (ContainerBuilder& builder, std::vector<Parameter*>& destinationMenus)
{
    auto& list = processor->getKernel().getParameterList();

    for (const auto& entryPointer : list.getEntries())
    {
        auto* entry = entryPointer.get();
        const int i = entry->index;
        const ControlDescription d = design->controlDescriptions[i];
        if (! d.makesControl())
            continue;

        std::vector<ParameterBase*> linked;
        for (const int l : d.linkedParameters)
            linked.push_back (&list.getEntry (l));

        auto labels = d.labels;
        auto* asParameter = list.getParameter (i);
        // A dropdown without labels of its own takes the parameter's. Only those dropdowns whose
        // parameter has a destination table are queued for colouring.
        if (d.type == ControlType::dropdown && labels.empty() && asParameter != nullptr)
        {
            labels = asParameter->labels;
            if (asParameter->destinationTable != nullptr)
                destinationMenus.push_back (asParameter);
        }

        UIContainer* control = nullptr;
        if (d.prebuilt != nullptr)
        {
            control = d.prebuilt;
            control->setParameter (entry);
        }
        else
        {
            try
            {
                control = builder.createContainer (entry, d.label, d.type, linked, labels, d.values);
            }
            catch (const std::exception&)
            {
                // A description the builder cannot make shows no control, like an unknown code.
                control = nullptr;
            }
        }

        if (control == nullptr)
            continue;

        control->delegate = this;
        control->attach (processor->parameters);
        containers[i] = control;
        control->connectors = d.connectors;

        for (auto* page : design->pages)
        {
            for (auto& pageEntry : page->entries)
            {
                const auto indices = pageEntry.section->getParameterIndices();
                if (std::find (indices.begin(), indices.end(), i) == indices.end())
                    continue;

                pageEntry.section->addContainer (i, control);
                design->controlDescriptions[i].colour = pageEntry.section->colour;
                for (const int l : d.linkedParameters)
                    design->controlDescriptions[l].colour = pageEntry.section->colour;
                break;
            }
        }
    }
}

// A destination name that is a parameter ID takes that parameter's description colour. An index
// with no description takes a default description's colour. Any other name takes the design's
// colour for it.
void Editor::colourDestinationMenus (const std::vector<Parameter*>& destinationMenus)
{
    auto& list = processor->getKernel().getParameterList();

    for (auto* parameter : destinationMenus)
    {
        std::vector<juce::Colour> colours;
        for (const auto& name : parameter->destinationTable->names())
        {
            const int index = list.indexOfId (name);
            if (index >= 0)
            {
                const auto found = design->controlDescriptions.find (index);
                colours.push_back (found != design->controlDescriptions.end() ? found->second.colour
                                                                              : ControlDescription().colour);
            }
            else
            {
                colours.push_back (design->colourForName (name));
            }
        }

        const auto found = containers.find (parameter->index);
        auto* menu = found != containers.end() ? dynamic_cast<DropdownListContainer*> (found->second) : nullptr;
        // Skipped when there is no control, when it is not a DropdownListContainer, or when it is
        // set to a single colour.
        if (menu == nullptr || menu->singleColour)
            continue;

        menu->useItemColours = true;
        menu->comboBox->clear (juce::dontSendNotification);
        // The menu is rebuilt with the smaller of the two counts, so 5 items with 3 names gives 3
        // items. IDs start at 1, because a ComboBox item ID cannot be 0.
        const int count = std::min (menu->items.size(), (int) colours.size());
        for (int k = 0; k < count; ++k)
            menu->comboBox->getRootMenu()->addColouredItem (k + 1, menu->items[k], colours[(size_t) k], true, false,
                                                            nullptr);
    }
}

// The constructor adds the overlays in this order, so the About panel lies above the browser, and
// the browser above the value editor.
std::vector<juce::Component*> Editor::overlays() const
{
    return { controlEditorOverlay.get(), header->overlaysManager->presetBrowser.get(),
             header->overlaysManager->aboutOverlay.get() };
}
