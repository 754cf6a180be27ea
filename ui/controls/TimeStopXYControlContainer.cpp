/*
 * Builds the time-stop pad on top of the two-axis pad, adding a third parameter whose axis the
 * control owns and lends to the view. Attaching wires x and y through the template first, then
 * looks up the stop entry. The stop listener is registered only when that entry exists, and the
 * destructor removes it by the same flag.
 */
#include "ui/controls/TimeStopXYControlContainer.h"

TimeStopXYControlContainer::TimeStopXYControlContainer (Parameter* x, Parameter* y, Parameter* stop,
                                                        const std::string& nameIn)
    : XYControlContainer<TimeStopXYControlView> (x, y, nameIn)
{
    view->stopDescription = stop;
    if (stop != nullptr)
        stopAxis = std::make_unique<ParameterAxis> (ParameterAxis::from (*stop));
    view->stopAxis = stopAxis.get();
}

TimeStopXYControlContainer::~TimeStopXYControlContainer()
{
    // Removed before the template lets go of the view, for the same reason as x and y.
    if (listensToStop)
        treeState->removeParameterListener (juce::String (stopAxis->parameterId), this);
}

void TimeStopXYControlContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    // This guard must run before the template's attach, whose own guard would return early and let
    // the stop listener below be registered a second time.
    if (treeState != nullptr)
        return;

    XYControlContainer<TimeStopXYControlView>::attach (state);
    if (stopAxis == nullptr)
        return;

    const juce::String id (stopAxis->parameterId);
    view->stopParameter = state.getParameter (id);
    // Unlike x and y, the stop ID is listened to only when the tree state has it, so listensToStop
    // tells the destructor whether there is anything to remove.
    if (view->stopParameter != nullptr)
    {
        state.addParameterListener (id, this);
        listensToStop = true;
    }
}
