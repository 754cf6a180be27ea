#pragma once

#include "ui/controls/PendingControlUpdate.h"
#include "ui/controls/ViewContainer.h"
#include "ui/views/SampleView.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class Parameter;
class ParameterUI;

/*
    A sample display: the sample view (two waveform lanes, three cursors, a region, zoom and
    pan by mouse) bound to a display entry and to eight linked parameters, by position:
    0 reverse switch, 1 gain in dB, 2 to 4 the first, second and third cursor in percent,
    5 mode (2 hides the region, 0 fades it), 6 region switch, 7 fade in percent.

    The control hears all eight. parameterChanged may run on the audio thread, so it only posts
    the converted value into the parameter's pending record (value, then flag); the editor's tick
    (pollByTimer) applies what is pending in linked order and then repaints the waveforms that
    asked for it. A cursor drag writes its parameter straight back as percent, without an undo
    transaction of its own; a cursor whose parameter the tree lacks writes nothing.

    A right click anywhere on it reaches the control's own press handling. The file chooser is
    made for the view's file patterns and left closed: nothing in this kit opens it.
*/
class SampleViewContainer : public ViewContainer<SampleView>,
                            public SampleControlViewDelegate,
                            public juce::AudioProcessorValueTreeState::Listener
{
public:
    static constexpr int linkedCount = 8;

    SampleViewContainer (ParameterUI* display, const std::vector<Parameter*>& linked, const std::string& name);
    ~SampleViewContainer() override;

    void attach (juce::AudioProcessorValueTreeState&) override;
    void refresh() override;

    /** Any thread. */
    void parameterChanged (const juce::String& parameterId, float value) override;

    void firstCursorMoved (float position) override;
    void secondCursorMoved (float position) override;
    void thirdCursorMoved (float position) override;

    juce::AudioProcessorValueTreeState* tree = nullptr;
    std::unique_ptr<juce::FileChooser> chooser;
    std::array<Parameter*, linkedCount> linked {}; // not owned; null where the description has none
    std::array<juce::RangedAudioParameter*, 3> cursorParameters {};
    int mode = 0;
    int regionSwitch = 0;
    float fade = 0.0f;
    std::array<PendingControlUpdate, linkedCount> pending;

private:
    juce::Rectangle<int> viewBounds() const override { return getMarginBounds(); }

    /** A linked parameter's plain value as its record carries it (dB to gain, percent to 0..1,
        switches and modes rounded). */
    static float pendingValueFor (int position, float plainValue);
    void apply (int position, float value);
    void updateRegion();
    void writeCursor (int cursor, float position);

    std::array<juce::String, linkedCount> linkedIds; // made once, so the listener compares without allocating
    std::array<bool, linkedCount> listening {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleViewContainer)
};
