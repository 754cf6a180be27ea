#include "editor/Editor.h"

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
#include <cmath>
#include <limits>

namespace
{
    constexpr int pagesForSelector = 2;

    // A host value as the whole number a rule compares: truncated toward zero, as automation
    // delivers it; a value no int can hold counts as the nearest one that can.
    int truncatedRuleValue (float value) noexcept
    {
        if (std::isnan (value))
            return 0;
        constexpr float limit = 2147483520.0f; // the largest float below 2^31
        return (int) std::clamp (value, -limit, limit);
    }

    int nearestRuleValue (float value) noexcept
    {
        return truncatedRuleValue (std::round (value));
    }
}

Editor::DisplayWidthSource Editor::displayWidthSource = &Editor::mainDisplayUserAreaWidth;

std::optional<float> Editor::mainDisplayUserAreaWidth()
{
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return (float) display->userArea.getWidth();
    return std::nullopt;
}

//==================================================================================================
Editor::Editor (PluginProcessor& processorIn, std::unique_ptr<PluginDesign> designIn,
                std::unique_ptr<ContainerBuilder> builder, UrlLauncher& launcher)
    : juce::AudioProcessorEditor (processorIn), processor (&processorIn), design (std::move (designIn))
{
    controlEditorOverlay = std::make_unique<ControlEditorOverlay>();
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
    look.onTextColour = juce::Colour (0xff1d1d1d);
    look.offTextColour = juce::Colour (0xffffffff);
    look.onBoxColour = juce::Colour (0xffeee2df);
    look.offBoxColour = juce::Colour (0xff00b8f8);
    look.squareButton = false;
    look.drawOutline = false;
    look.glow = true;
    look.largeFont = true;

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
    resolveWatches();

    if (const int rate = design->getRefreshRate(); rate > 0)
        startTimer (1000 / rate);

    addAndMakeVisible (*header);

    std::vector<std::string> pageNames;
    for (auto* page : design->pages)
    {
        addAndMakeVisible (*page);
        pageNames.push_back (page->name);
    }

    if (design->pages.size() >= (size_t) pagesForSelector)
    {
        pageSelector->setPages (pageNames, processor->lastPageIndex);
        addAndMakeVisible (*pageSelector);
    }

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
}

Editor::~Editor()
{
    stopListening();
    stopTimer();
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
    switchRules.clear();
    watches.clear();
    header = nullptr;
    design.reset();

    pageSelector.reset();
    controlEditorOverlay.reset();
}

//==================================================================================================
void Editor::startListening()
{
    if (listening)
        return;
    listening = true;
    for (const auto* parameter : processor->getKernel().getParameterList().getHostParameters())
        processor->parameters.addParameterListener (juce::String (parameter->id), this);
}

void Editor::stopListening()
{
    if (! listening)
        return;
    listening = false;
    for (const auto* parameter : processor->getKernel().getParameterList().getHostParameters())
        processor->parameters.removeParameterListener (juce::String (parameter->id), this);
}

void Editor::stopControlsListening()
{
    // A listening control removes itself in its own destructor, but a control class derived
    // from the one that listens is already being torn down by then, while the audio thread may
    // still call it under automation. So every control is taken off every host parameter here,
    // while it is still whole; removal takes the framework's listener lock, so once it returns
    // no call is still inside a control. Removing a listener that was never added does nothing.
    std::vector<juce::AudioProcessorValueTreeState::Listener*> listeners;
    for (auto& [index, control] : containers)
        if (auto* listener = dynamic_cast<juce::AudioProcessorValueTreeState::Listener*> (control))
            listeners.push_back (listener);

    for (const auto* parameter : processor->getKernel().getParameterList().getHostParameters())
    {
        const juce::String id (parameter->id);
        for (auto* listener : listeners)
            processor->parameters.removeParameterListener (id, listener);
    }
}

//==================================================================================================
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
        if (d.type == 16 && labels.empty() && asParameter != nullptr)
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
        if (menu == nullptr || menu->singleColour)
            continue;

        menu->useItemColours = true;
        menu->comboBox->clear (juce::dontSendNotification);
        const int count = std::min (menu->items.size(), (int) colours.size());
        for (int k = 0; k < count; ++k)
            menu->comboBox->getRootMenu()->addColouredItem (k + 1, menu->items[k], colours[(size_t) k], true, false, nullptr);
    }
}

std::vector<juce::Component*> Editor::overlays() const
{
    return { controlEditorOverlay.get(), header->overlaysManager->presetBrowser.get(),
             header->overlaysManager->aboutOverlay.get() };
}

//==================================================================================================
void Editor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff1d1d1d));
}

std::unique_ptr<juce::ComponentTraverser> Editor::createKeyboardFocusTraverser()
{
    return KeyboardFocusGuard::createTraverser();
}

void Editor::sizeWindow()
{
    const float w = (float) design->width, h = (float) design->height;

    setResizable (false, true);

    // The default is 0.8 of the main display's width, but never below the smallest size the
    // limits allow (a display narrower than 875 px would otherwise open the window below them)
    // and never above the design's own size.
    float defaultWidth = w;
    if (const auto displayWidth = displayWidthSource != nullptr ? displayWidthSource() : std::nullopt)
        defaultWidth = std::min (w, 0.8f * *displayWidth);
    defaultWidth = std::clamp (defaultWidth, w * design->minScale, w);
    const float defaultHeight = (h * defaultWidth) / w;

    setResizeLimits ((int) (w * design->minScale), (int) (h * design->minScale), (int) (w * design->maxScale),
                     (int) (h * design->maxScale));
    getConstrainer()->setFixedAspectRatio (std::max (0.0, (double) (defaultWidth / defaultHeight)));

    // Every editor sizes its own controls from the default height, also when it reopens at the
    // size its processor remembers.
    layoutMetrics.writeDefaultSize (defaultHeight, (int) design->pages.size(), *processor);

    if (processor->hasSavedEditorSize)
    {
        setSize ((int) processor->savedEditorWidth, (int) processor->savedEditorHeight);
        return;
    }

    setSize ((int) defaultWidth, (int) defaultHeight);
    processor->savedEditorWidth = defaultWidth;
    processor->savedEditorHeight = defaultHeight;
    processor->hasSavedEditorSize = true;
}

void Editor::resized()
{
    const float wf = (float) getWidth(), hf = (float) getHeight();
    layoutMetrics.writeCurrentHeight (hf);

    const float zoom = hf / layoutMetrics.referenceHeight;
    const float hh = zoom * layoutMetrics.headerHeight;
    const float ps = zoom * layoutMetrics.pageSelectorHeight;
    const float kb = zoom * layoutMetrics.keyboardHeight;

    if (header != nullptr)
        header->setBounds (0, 0, (int) wf, (int) hh);

    for (auto* page : design->pages)
        page->setBounds (0, (int) (ps + hh), (int) wf, (int) (hf - hh - ps - kb));

    if (design->pages.size() >= (size_t) pagesForSelector)
        pageSelector->setBounds (0, (int) hh, (int) wf, (int) ps);

    if (header != nullptr)
    {
        const juce::Rectangle<int> overlayArea (juce::roundToInt (0.0f), juce::roundToInt (hh), juce::roundToInt (wf),
                                                juce::roundToInt (hf - hh - kb));
        for (auto* overlay : overlays())
            overlay->setBounds (overlayArea);
    }

    if (sizeTrackingEnabled)
    {
        processor->savedEditorWidth = wf;
        processor->savedEditorHeight = hf;
    }
}

void Editor::pageSelected (int pageIndex)
{
    for (size_t j = 0; j < design->pages.size(); ++j)
    {
        auto* page = design->pages[j];
        if ((int) j == pageIndex)
            for (auto& entry : page->entries)
                page->addAndMakeVisible (*entry.section);
        page->setVisible ((int) j == pageIndex);
    }
    processor->lastPageIndex = pageIndex;
}

//==================================================================================================
void Editor::resolveWatches()
{
    auto& list = processor->getKernel().getParameterList();
    const auto watchFor = [this, &list] (int index) -> Watch&
    {
        const juce::String id (list.getEntry (index).id);
        for (auto& watch : watches)
            if (watch.parameterId == id)
                return watch;
        watches.push_back ({ id, {}, nullptr });
        return watches.back();
    };

    for (auto* rule : activationRules)
        for (auto& condition : rule->conditions)
        {
            auto& watch = watchFor (condition.parameterIndex);
            const bool ruleSeen = std::any_of (watch.conditions.begin(), watch.conditions.end(),
                                               [rule] (const auto& hit) { return hit.first == rule; });
            if (! ruleSeen)
                watch.conditions.emplace_back (rule, &condition);
        }

    for (auto* rule : switchRules)
    {
        auto& watch = watchFor (rule->parameterIndex);
        if (watch.switchRule == nullptr)
            watch.switchRule = rule;
    }
}

void Editor::parameterChanged (const juce::String& parameterID, float newValue)
{
    for (auto& watch : watches)
    {
        if (watch.parameterId != parameterID)
            continue;

        const int value = truncatedRuleValue (newValue);
        for (auto& [rule, condition] : watch.conditions)
        {
            condition->current = value;
            rule->dirty = true;
        }
        if (watch.switchRule != nullptr)
        {
            watch.switchRule->current = value;
            watch.switchRule->dirty = true;
        }
        return;
    }
}

void Editor::initialiseControlRules()
{
    for (auto* rule : activationRules)
    {
        for (auto& condition : rule->conditions)
            condition.current = nearestRuleValue (processor->getParameterValue (condition.parameterIndex));
        rule->dirty = true;
    }
    for (auto* rule : switchRules)
    {
        rule->current = nearestRuleValue (processor->getParameterValue (rule->parameterIndex));
        rule->dirty = true;
    }
    applyControlRules();
}

void Editor::applyControlRules()
{
    for (auto* rule : activationRules)
        applyActivationRule (*rule);
    for (auto* rule : switchRules)
        applySwitchRule (*rule);
}

void Editor::applyActivationRule (ActivationRule& rule)
{
    // Taken before the values are read: a change that lands meanwhile marks the rule again.
    if (! rule.dirty.exchange (false))
        return;

    const bool inactive = ! rule.targetsActive();
    for (const int index : rule.targets)
        if (const auto found = containers.find (index); found != containers.end())
            found->second->setInactive (inactive);
}

void Editor::applySwitchRule (SwitchRule& rule)
{
    if (! rule.dirty.exchange (false))
        return;

    const auto setVisible = [this] (int index, bool visible)
    {
        if (const auto found = containers.find (index); found != containers.end())
            found->second->setVisible (visible);
    };
    for (const auto& set : rule.sets)
        for (const int index : set)
            setVisible (index, false);

    const int value = rule.current.load();
    if (value >= 0 && value < (int) rule.sets.size())
        for (const int index : rule.sets[(size_t) value])
            setVisible (index, true);
}

void Editor::timerCallback()
{
    if (presetManager != nullptr && presetManager->presetListChanged.exchange (false))
        refreshPresetLists();

    if (header->latestVersion != processor->latestVersion)
        header->latestVersion = processor->latestVersion;
    if (header->helpAddress != processor->helpAddress)
        header->helpAddress = processor->helpAddress;
    header->refresh();

    header->undoButton.setEnabled (processor->canUndo());
    header->redoButton.setEnabled (processor->canRedo());

    for (auto& [index, control] : containers)
    {
        if (control->restylePending)
        {
            if (control->title != nullptr)
                control->title->setColour (juce::Label::textColourId,
                                           control->inactive ? juce::Colour (0x66ffffff) : juce::Colour (0xffffffff));
            control->repaint();
            control->restylePending = false;
        }
        if (control->pollByTimer)
            control->refresh();
    }

    applyControlRules();
}

//==================================================================================================
void Editor::showControlEditor (std::vector<ControlEditorItem> items)
{
    std::vector<ControlEditorEntry> entries;
    for (auto& item : items)
    {
        if (item.parameter == nullptr)
            continue;
        if (auto* host = processor->parameters.getParameter (juce::String (item.parameter->id)))
            entries.push_back ({ host, item });
    }

    if (entries.empty())
        return;

    // The overlay has two panels; a control never offers more than two parameters.
    auto& panels = controlEditorOverlay->panels;
    if (entries.size() > panels.size())
        entries.resize (panels.size());

    controlEditorOverlay->entries = entries;
    for (int j = (int) entries.size() - 1; j >= 0; --j)
    {
        panels[(size_t) j]->setEntry (entries[(size_t) j]);
        panels[(size_t) j]->setVisible (true);
    }
    for (size_t j = entries.size(); j < panels.size(); ++j)
        panels[j]->setVisible (false);

    controlEditorOverlay->resized();
    controlEditorOverlay->setVisible (true);
    controlEditorOverlay->toFront (true);
    panels[0]->valueEditor.grabKeyboardFocus();
}

//==================================================================================================
void Editor::showStoredBrowserFilters()
{
    // The manager keeps its search text and directory across editors and filters the list by
    // them, so the new browser shows both rather than filter unseen.
    auto& browser = *header->presetBrowser;
    browser.searchField.setText (presetManager->searchText, false);

    const int row = browser.directoryModel.indexOf (presetManager->selectedDirectory);
    auto* delegate = browser.directoryModel.delegate;
    browser.directoryModel.delegate = nullptr; // the manager already has this directory
    if (row >= 0)
        browser.directoryListBox.selectRow (row);
    else
        browser.directoryListBox.deselectAllRows();
    browser.directoryModel.delegate = delegate;
}

void Editor::refreshPresetLists()
{
    if (presetManager == nullptr)
        return;

    header->setPresetList (presetManager->getFilteredPresets());
    if (auto* current = presetManager->currentPreset.load())
        header->presetBrowser->showPreset (current);
}

void Editor::directorySelected (PresetDirectory* directory)
{
    presetManager->selectedDirectory = directory;
    refreshPresetLists();
}

void Editor::presetSelected (Preset* preset)
{
    if (presetManager->loadPreset (preset))
        if (auto* current = presetManager->currentPreset.load())
            header->presetBrowser->showPreset (current);
}

void Editor::savePreset (Preset* preset)
{
    if (preset == nullptr)
        return;

    // The category scan writes a preset's categories from its own thread, under the list lock.
    std::vector<juce::String> categories;
    {
        const juce::ScopedLock sl (presetManager->listLock);
        categories = preset->categories;
    }
    savePresetAs (preset->name, categories);
}

void Editor::savePresetAs (juce::String name, std::vector<juce::String> categories)
{
    // The save itself makes the written file's preset loaded and current. Looking the name up
    // again would load the first preset of that name, which may be a factory one.
    if (! presetManager->saveUserPreset (name, categories))
        return;

    header->setPresetList (presetManager->getFilteredPresets());
    if (auto* current = presetManager->currentPreset.load())
        header->presetBrowser->showPreset (current);
}

void Editor::deletePreset (Preset* preset)
{
    if (presetManager->deleteUserPreset (preset))
        header->setPresetList (presetManager->getFilteredPresets());
}

void Editor::setCategoryFilter (std::vector<juce::String> categories)
{
    presetManager->categoryFilter = std::move (categories);
    refreshPresetLists();
}

void Editor::setSearchText (juce::String text)
{
    presetManager->searchText = text;
    refreshPresetLists();
}

void Editor::favouritesChanged()
{
    refreshPresetLists();
    presetManager->saveFavourites();
}

void Editor::randomiseParameters()
{
    processor->randomiseParameters();
}

void Editor::undo()
{
    processor->undo();
}

void Editor::redo()
{
    processor->redo();
}

void Editor::browserClosed()
{
    processor->readFavourites();
    refreshPresetLists();
}
