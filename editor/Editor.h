#pragma once

#include "editor/ControlEditorOverlay.h"
#include "editor/KeyboardFocusGuard.h"
#include "editor/PageSelector.h"
#include "editor/design/PluginDesign.h"
#include "editor/header/PluginHeaderDelegate.h"
#include "ui/LayoutMetrics.h"
#include "ui/controls/UIContainer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class ContainerBuilder;
class PluginHeader;
class PluginProcessor;
class PresetManager;

/*
    The plug-in's editor window, built at run time from a design: one control per described
    parameter (bound to the processor's tree state and placed in the first section of each page
    that lists it), the design's header bar across the top, a row of page buttons, the pages, and
    the overlays (value editor, preset browser, About panel) over the pages.

    It scales as a whole with a fixed aspect ratio between the design's scale limits; its own
    layout metrics, which every control inside it reads, are written from the default size it
    picks, so a second editor of another instance sizes its controls by itself. The processor keeps the
    last page and size, so a reopened window looks as it was left.

    Threads. Parameter changes arrive on any thread (the audio thread under automation). The
    listener only stores the watched values of the rules and marks them dirty, in relaxed atomics;
    it neither allocates nor locks: the rule pointers are copied once at construction and every
    watched ID is resolved then. Everything visible happens in the 16 ms tick on the message
    thread.

    The listeners are not added by this constructor: a derived editor's own records must exist
    before any listener can read them, and must still exist while one can. The most-derived
    constructor therefore calls startListening() as its last step, and the most-derived destructor
    stopListening() as its first (the call is idempotent, so every destructor in the chain may make
    it). A factory that makes a plain Editor calls startListening() itself.

    The design owns its rules, pages, sections and header; the editor owns the design, the
    controls, the page selector and the value editor.
*/
class Editor : public juce::AudioProcessorEditor,
               public juce::AudioProcessorValueTreeState::Listener,
               public PluginHeaderDelegate,
               public UIContainerDelegate,
               public PageSelectorDelegate,
               public LayoutMetrics::Owner,
               public juce::Timer
{
public:
    /** Takes ownership of the design and the builder (which goes once the controls are built). */
    Editor (PluginProcessor& processor, std::unique_ptr<PluginDesign> design, std::unique_ptr<ContainerBuilder> builder,
            UrlLauncher& launcher = getSystemUrlLauncher());
    ~Editor() override;

    /** Registers the editor with every host parameter. Once, at the end of the most-derived
        constructor. */
    void startListening();
    /** Removes those registrations; afterwards no parameterChanged call reaches the editor. */
    void stopListening();

    void paint (juce::Graphics&) override;
    void resized() override;
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;
    const LayoutMetrics& getLayoutMetrics() const noexcept override { return layoutMetrics; }

    // Rules
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void timerCallback() override;
    void initialiseControlRules();
    void applyControlRules();
    void applyActivationRule (ActivationRule& rule);
    void applySwitchRule (SwitchRule& rule);

    // Pages
    void pageSelected (int pageIndex) override;

    // Value editor
    void showControlEditor (std::vector<ControlEditorItem> items) override;

    // Preset actions
    void refreshPresetLists();
    void directorySelected (PresetDirectory* directory) override;
    void presetSelected (Preset* preset) override;
    void savePreset (Preset* preset) override;
    void savePresetAs (juce::String name, std::vector<juce::String> categories) override;
    void deletePreset (Preset* preset) override;
    void setCategoryFilter (std::vector<juce::String> categories) override;
    void setSearchText (juce::String text) override;
    void favouritesChanged() override;
    void randomiseParameters() override;
    void undo() override;
    void redo() override;
    void browserClosed() override;

    /** The width of the main display's user area, or nothing without a display. Tests replace it
        to open the editor as on other screens. */
    using DisplayWidthSource = std::optional<float> (*)();
    static DisplayWidthSource displayWidthSource;
    static std::optional<float> mainDisplayUserAreaWidth();

    LayoutMetrics layoutMetrics; // this window's own: its controls read nothing else
    std::map<int, UIContainer*> containers; // owned
    PluginProcessor* processor;
    std::unique_ptr<PluginDesign> design;
    std::unique_ptr<ControlEditorOverlay> controlEditorOverlay;
    PresetManager* presetManager = nullptr;
    PluginHeader* header = nullptr; // the design's
    std::unique_ptr<PageSelector> pageSelector;
    std::vector<ActivationRule*> activationRules; // the sections' rules, then the design's
    std::vector<SwitchRule*> switchRules;          // the design's, copied once
    bool sizeTrackingEnabled = false;

private:
    static constexpr int pagesForSelector = 2;

    // What one watched host parameter drives: the first condition of each activation rule that
    // watches it, and the first switch rule that does.
    struct Watch
    {
        juce::String parameterId;
        std::vector<std::pair<ActivationRule*, ActivationCondition*>> conditions;
        SwitchRule* switchRule = nullptr;
    };

    void buildControls (ContainerBuilder& builder, std::vector<Parameter*>& destinationMenus);
    void colourDestinationMenus (const std::vector<Parameter*>& destinationMenus);
    void resolveWatches();
    void stopControlsListening();
    void sizeWindow();
    void showStoredBrowserFilters();
    std::vector<juce::Component*> overlays() const;

    std::vector<Watch> watches;
    bool listening = false;
    KeyboardFocusGuard focusGuard { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};
