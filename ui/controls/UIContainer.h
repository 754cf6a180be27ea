#pragma once

#include "processor/ChangeGesture.h"
#include "ui/look/Palette.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ParameterBase;
class Parameter;

/*
    The frame every control of the kit shares.

    A control is a component bound to one entry of the parameter table (and, for some types, to
    linked entries). It has a title row with its name in upper case, an accent colour, optional
    connector stubs at its left and right edges, four switchable margins, a dimmed "inactive" look,
    and a right click that asks the editor to open its value editor for the control's parameters.

    The editor builds a control through the ContainerBuilder, sets its delegate and connectors,
    attaches it once to the processor's tree state, lets its section colour it and its rules dim
    it, and ticks it (every frame while anything moves): a pending restyle first, then refresh()
    while pollByTimer is set.

    Binding comes in two kinds:
    - listener: the control listens to its host parameter (ParameterListenerBinding).
      parameterChanged() may run on any thread (the audio thread under automation), so it only
      stores the converted value in an atomic and raises an atomic dirty flag (value first, flag
      with release): no allocation, no lock of the control's, no message posted. The tick takes
      the flag with exchange (false) and applies the value to the widgets without notification,
      so a host value never returns to the host as an edit. A click writes through
      writePlainValue(), one host gesture of its own; a drag (knobs and sliders too) holds a
      ChangeGesture from press to release, so the host records it as one gesture.
    - display: the control only reads an engine output slot (EngineOutputSlot) and writes nothing.

    No control binds through the framework's parameter attachments: they move host values to the
    widget by posting to the message queue from the thread that changed the value, which under
    automation is the audio thread.

    Sizes come from the layout metrics, read afresh on every use: the scaled thick line is the
    unit of the margins, the UI font the unit of the title row.

    Everything but parameterChanged() runs on the message thread.
*/

/** A parameter ID as a display name: a blank before every capital but the first, then all upper
    case ("Lfo2Amount1" -> "LFO2 AMOUNT1"; digits get no blank). */
std::string makeDisplayName (const std::string& id);

/** What a control hands the editor's value editor, one per parameter its right click offers. */
struct ControlEditorItem
{
    juce::String displayName;
    Parameter* parameter = nullptr; // null when the bound entry is a display entry

    // With hasOwnRange the value editor shows the parameter's 0..1 proportion mapped onto
    // [minimum, maximum] (through fromProportion when given, else linearly), shows `unit` and
    // writes defaultValue from its default button. No control of this kit's first share sets it.
    bool hasOwnRange = false;
    float defaultValue = 0.0f;
    juce::String unit;
    float minimum = 0.0f, maximum = 0.0f;
    std::function<void (float minimum, float maximum, float& value)> toProportion;
    std::function<void (float minimum, float maximum, float& value)> fromProportion;
};

/** How a control reaches the editor: its one upward call. */
class UIContainerDelegate
{
public:
    virtual ~UIContainerDelegate() = default;
    virtual void showControlEditor (std::vector<ControlEditorItem> items) = 0;
};

/** A user edit that is one whole action (a click, a typed value): ChangeGesture::write in a
    gesture of its own, so the host hears begin, the change, end, and nothing at all when the
    parameter holds the value already. A drag writes through a ChangeGesture it holds from press
    to release instead. Message thread. */
void writePlainValue (juce::RangedAudioParameter& hostParameter, float v);

/** The plain value a host parameter holds now. Any thread. */
float readPlainValue (const juce::RangedAudioParameter& hostParameter);

/** Opens a new undo transaction for a user edit. With one of our processors behind the tree
    state it goes through PluginProcessor::beginUndoTransaction(), under the lock a host restoring
    a state on a thread of its own holds while it clears the same history; any other processor's
    tree state (a test fixture) has its undo manager used directly. Message thread. */
void beginUndoTransaction (juce::AudioProcessorValueTreeState* treeState);

//==================================================================================================
class UIContainer : public juce::Component
{
public:
    explicit UIContainer (const std::string& name);
    UIContainer (ParameterBase* parameter, const std::string& name);
    ~UIContainer() override;

    //==============================================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    virtual void setParameter (ParameterBase*);
    virtual void attach (juce::AudioProcessorValueTreeState&) = 0;
    virtual void setAccentColour (juce::Colour);
    virtual void setInactive (bool);
    virtual void refresh();

    //==============================================================================================
    /** 1.2 × the UI font's height while the title is shown, else 0; computed, not stored. */
    float getTitleHeight() const;

    /** The scaled thick line when the flag is set, else 0 (top and bottom: twice that). */
    float getMarginLeft() const;
    float getMarginRight() const;
    float getMarginTop() const;
    float getMarginBottom() const;

    /** Where a control puts its view or widgets: inside the margins, below the title row. */
    juce::Rectangle<float> getContentArea() const;

    /** Inside the margins with the title row not taken off, in whole pixels (truncated): where
        the display views that lie under their title go. */
    juce::Rectangle<int> getMarginBounds() const;

    /** The content area as a child's bounds: each of its four numbers truncated. */
    juce::Rectangle<int> getContentBounds() const;

    /** Renames the control (upper-cased) and retitles it without notification. */
    void setTitleText (const std::string& text);

    /** What the editor does to hide a title: no title row, the label hidden, laid out again. */
    void hideTitle();

    /** The item a right click offers for one entry, named `displayName`. */
    static ControlEditorItem makeEditorItem (ParameterBase* entry, const juce::String& displayName);

    //==============================================================================================
    UIContainerDelegate* delegate = nullptr;   // not owned; set by the editor
    std::vector<bool> connectors { false, false }; // left, right
    bool pollByTimer = false;
    ParameterBase* parameter = nullptr;        // not owned
    bool inactive = false;
    bool showModulation = true;
    juce::Colour accentColour { Palette::accent };
    float titleHeight = 24.0f;
    bool showTitle = true;
    std::unique_ptr<juce::Label> title;
    std::string name;
    bool marginLeft = true, marginRight = true, marginTop = true, marginBottom = true;
    bool restylePending = false;

    // Every repaint a tick or an edit asks for, on the control or one of its views, counted so a
    // test can tell a tick that drew from one that did not.
    int repaintRequests = 0;

protected:
    void requestRepaint (juce::Component& target);

private:
    // Presses on any nested child reach the control's mouseDown through this listener. The
    // control itself is not registered: a component listening to itself for its nested children
    // also hears its own presses twice, once directly and once as its listener, which would open
    // the value editor twice for a right click on the control's own area.
    struct ChildMouseForwarder : juce::MouseListener
    {
        explicit ChildMouseForwarder (UIContainer& o) : owner (o) {}
        void mouseDown (const juce::MouseEvent& e) override
        {
            if (e.eventComponent != &owner)
                owner.mouseDown (e);
        }
        UIContainer& owner;
    };
    ChildMouseForwarder childMouseForwarder { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UIContainer)
};

//==================================================================================================
/*
    The listener kind's hold on its host parameter. attach() registers the control as listener
    of the ID, keeps the host parameter and the tree state and hands the current plain value to
    the control once, so it starts in step. An ID the tree state lacks is refused: nothing is
    registered and the control stays inert (its clicks write nothing).

    The owning control calls detach() first thing in its destructor: the framework calls
    listeners under its own lock, so once removal returns no audio-thread callback can still be
    inside the control's members.
*/
class ParameterListenerBinding
{
public:
    ParameterListenerBinding() = default;
    ~ParameterListenerBinding() { detach(); }

    bool attach (juce::AudioProcessorValueTreeState&, const juce::String& parameterId,
                 juce::AudioProcessorValueTreeState::Listener&);
    void detach();

    bool isAttached() const noexcept { return hostParameter != nullptr; }

    /** Opens a new undo transaction when the tree state has an undo manager. */
    void beginTransaction();

    /** writePlainValue into the host parameter (one whole gesture); nothing when unbound. */
    void write (float plainValue);

    juce::AudioProcessorValueTreeState* treeState = nullptr;
    juce::RangedAudioParameter* hostParameter = nullptr;

private:
    juce::String parameterId;
    juce::AudioProcessorValueTreeState::Listener* listener = nullptr;

    JUCE_DECLARE_NON_COPYABLE (ParameterListenerBinding)
};
