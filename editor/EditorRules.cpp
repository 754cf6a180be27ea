// What the window hears from the host: its parameter listener, which only stores the rules'
// watched values, raises their flags and counts the change; each frame's look at what moved; and
// the tick that applies the rules (grey controls, swapped controls), polls the controls and
// carries the preset manager's and the undo state into the header.

#include "editor/Editor.h"
#include "editor/StalePress.h"

#include "editor/design/Page.h"
#include "editor/design/Section.h"
#include "editor/header/PluginHeader.h"
#include "parameters/ParameterList.h"
#include "presets/PresetManager.h"
#include "processor/PluginProcessor.h"

#include <algorithm>
#include <cmath>

namespace
{
    // A host value as the whole number a rule compares: truncated toward zero, as automation
    // delivers it; a value no int can hold counts as the nearest one that can.
int truncatedRuleValue (float value) noexcept
{
    if (std::isnan (value))
        return 0;
    constexpr float limit = 2147483520.0f; // the largest float below 2^31
    return (int) std::clamp (value, -limit, limit);
}

int nearestRuleValue (float value) noexcept { return truncatedRuleValue (std::round (value)); }
}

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
        break;
    }

    // Counted after the rules' values are stored: the frame that sees the count finds them.
    parameterChanges.fetch_add (1, std::memory_order_release);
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

bool Editor::takeMovement()
{
    bool moved = false;

    if (const auto changes = parameterChanges.load (std::memory_order_acquire); changes != parameterChangesSeen)
    {
        parameterChangesSeen = changes;
        moved = true;
    }

    if (processor->getKernel().displayDiffersFrom (displaySeen))
        moved = true;

    // Only looked at here; the tick takes them.
    if (presetManager != nullptr && (presetManager->presetListChanged.load() || presetManager->presetNameChanged.load()))
        moved = true;

    // A restore on a host's thread clears the history with no parameter of the editor's
    // moving: the buttons are compared with the history itself.
    if (header->undoButton.isEnabled() != processor->canUndo() || header->redoButton.isEnabled() != processor->canRedo())
        moved = true;

    return moved;
}

bool Editor::frameAt (double now)
{
    // What a restore on a host's thread held back from the host reaches it once the restore is
    // over, even when no further change of the user's comes to carry it. Every frame, whatever
    // the tick's rate: nothing to tell costs one flag.
    processor->gestureGate.catchUp();

    if (fullRateMilliseconds <= 0.0)
        return false;

    const bool moved = takeMovement();
    if (moved)
        lastMovementAt = now;

    const double sinceTick = now - lastTickAt;
    // A quarter of a period's slack, so a display whose frames come at the design's rate (or a
    // little faster) ticks on every one of them.
    const bool due = moved || (now - lastMovementAt < settleMilliseconds && sinceTick >= 0.75 * fullRateMilliseconds)
                     || sinceTick >= idleTickMilliseconds;
    if (! due)
        return false;

    lastTickAt = now;
    tick();
    return true;
}

void Editor::tick()
{
    StalePress::release (*this);

    if (presetManager != nullptr && presetManager->presetListChanged.exchange (false))
        refreshPresetLists();

    if (header->latestVersion != processor->latestVersion)
        header->latestVersion = processor->latestVersion;
    if (header->helpAddress != processor->helpAddress)
        header->helpAddress = processor->helpAddress;
    header->refresh();

    // The history holds a change once the tree does; the tree state writes it on no timer.
    processor->bringTreeUpToDate();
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
