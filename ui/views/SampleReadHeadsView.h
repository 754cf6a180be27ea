#pragma once

#include "ui/views/UIView.h"

#include <cstdint>
#include <vector>

/*
    Playback markers over the lanes of a sample view: a full-height line per read head and a dot
    per lane marker, each white at its own level. Positions are fractions of the whole sample.
    The owner fills both lists; the view takes no clicks. Message thread only.
*/
class SampleReadHeadsView : public UIView
{
public:
    SampleReadHeadsView();
    ~SampleReadHeadsView() override = default;

    void paint (juce::Graphics&) override;
    void resized() override;

    struct Head
    {
        float position = 0.0f;
        float level = 0.0f; // opacity, limited to 0..1 when drawn
    };

    struct Dot
    {
        int lane = 0;
        float position = 0.0f;
        float offset = 0.0f; // up or down from the lane's middle, in 0.4 lane heights
        float level = 0.0f;
    };

    uint64_t laneCount = 2;
    std::vector<Head> heads;
    std::vector<Dot> dots;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleReadHeadsView)
};
