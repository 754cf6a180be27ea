#pragma once

#include "editor/ControlEditorOverlay.h"
#include "editor/KeyboardFocusGuard.h"
#include "editor/PageSelector.h"
#include "editor/design/PluginDesign.h"
#include "editor/header/PluginHeaderDelegate.h"
#include "ui/LayoutMetrics.h"
#include "ui/controls/UIContainer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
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
    listener only stores the watched values of the rules, marks them dirty and counts the change,
    in atomics; it neither allocates nor locks: the rule pointers are copied once at construction
    and every watched ID is resolved then. Everything visible happens in the tick on the message
    thread.

    The tick rides on the window's vertical blank (no timer of its own). Every frame first asks,
    cheaply, whether anything it shows moved since the last frame: a parameter change counted by
    the listener, an engine output or modulated flag (compared with a copy), the preset
    manager's flags, the undo state, and what a derived editor adds (the keyboard's mirrored
    notes). A frame that finds a movement ticks at once. For a second after the last movement
    the tick still runs at the design's refresh rate, so fades and pulses play out and a value a
    control's own listener stores just after the count is still shown; after that second the
    frames return at once and a tick runs ten times a second only, until the next movement.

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
               public LayoutMetrics::Owner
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

    // Rules and the tick
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    /** Everything the editor shows of what moved elsewhere: preset lists, header, controls, rules. */
    virtual void tick();
    /** One frame at `nowMilliseconds` (the millisecond counter): ticks when something moved, or
        when the tick is due at the rate of the moment. Answers whether it ticked. */
    bool frameAt (double nowMilliseconds);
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

    /** How long the tick keeps the design's rate after the last movement, and how often it
        runs after that. */
    static constexpr double settleMilliseconds = 1000.0;
    static constexpr double idleTickMilliseconds = 100.0;

protected:
    /** Message thread, every frame: whether anything the tick shows moved since the last call.
        Each source is taken once (a derived editor adds its own, asking the base's too). */
    virtual bool takeMovement();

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

    // Every parameter change the listener hears advances this count (any thread); the frame
    // compares it with the count it saw last.
    std::atomic<uint32_t> parameterChanges { 0 };
    uint32_t parameterChangesSeen = 0;
    std::vector<float> displaySeen; // the engine's outputs and modulated flags as last seen
    double fullRateMilliseconds = 0.0; // 0: the design asks for no tick at all
    double lastMovementAt = 0.0, lastTickAt = 0.0;
    std::unique_ptr<juce::VBlankAttachment> frames;
    KeyboardFocusGuard focusGuard { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};
