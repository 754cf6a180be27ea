#pragma once

#include "ui/controls/XYControlContainer.h"
#include "ui/views/TimeStopXYControlView.h"

#include <memory>
#include <string>

/** The time-stop pad: x and y as on any pad, plus a third parameter (the stop switch) that the
    view holds on while the pad is pressed. The control also listens to the third parameter, so
    the view redraws when it changes elsewhere. */
class TimeStopXYControlContainer : public XYControlContainer<TimeStopXYControlView>
{
public:
    TimeStopXYControlContainer (Parameter* x, Parameter* y, Parameter* stop, const std::string& name);
    ~TimeStopXYControlContainer() override;

    void attach (juce::AudioProcessorValueTreeState&) override;

    std::unique_ptr<ParameterAxis> stopAxis;

private:
    bool listensToStop = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimeStopXYControlContainer)
};
