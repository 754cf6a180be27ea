#pragma once

#include "ui/ControlTestSupport.h"

#include <memory>
#include <vector>

/*  A small engine for the display-view tests: two thresholds on a 60 dB scale, two ratios whose
    range reaches below zero, the wavetable's two parameters (each publishing its engine value in
    a slot of one float), the time-stop pad's three parameters and one display entry of six
    floats (a compressor's five values, or three bands' two levels). All entries are linear, so
    the host does not quantise what a drag writes. */
namespace ViewTest
{
class ViewList : public ParameterList
{
public:
    enum
    {
        upper,
        lower,
        upperRatio,
        lowerRatio,
        waveA,
        waveB,
        stopShape,
        stopTime,
        stop,
        dynamics,
        count
    };

    ViewList() : ParameterList (count)
    {
        add (upper, "Upper", -60.0f, 0.0f, -20.0f, 0);
        add (lower, "Lower", -60.0f, 0.0f, -40.0f, 0);
        add (upperRatio, "UpperRatio", -4.0f, 20.0f, 4.0f, 0);
        add (lowerRatio, "LowerRatio", -4.0f, 20.0f, 2.0f, 0);
        add (waveA, "WaveA", 0.0f, 100.0f, 0.0f, 1);
        add (waveB, "WaveB", -100.0f, 100.0f, 0.0f, 1);
        add (stopShape, "StopShape", 0.0f, 1.0f, 0.5f, 0);
        add (stopTime, "StopTime", 0.0f, 1.0f, 0.5f, 0);
        add (stop, "Stop", 0.0f, 1.0f, 0.0f, 0);
        registerDisplay (std::make_unique<ParameterUI> ((int) dynamics, "Dynamics", 6));
    }

private:
    void add (int index, const char* id, float minimum, float maximum, float defaultValue, int outputSize)
    {
        registerParameter (
            std::make_unique<Parameter> (index, id, ParameterRange (minimum, maximum, ParameterType::Plain, {}, 1.0f),
                                         defaultValue, outputSize));
    }
};

class ViewKernel : public DSPKernel
{
public:
    ViewKernel() { bindParameterList (std::make_unique<ViewList>()); }
    void reset() override {}
    void applyParameterChange (uint64_t, float, uint64_t) override {}
};

class ViewProcessor : public PluginProcessor
{
public:
    ViewProcessor()
        : PluginProcessor (std::make_unique<ViewKernel>(), "view-fixture", nullptr, PexisProcessor::makeBuses())
    {}

    void renderBlock (juce::AudioBuffer<float>&, uint64_t, uint64_t) override {}
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }

    Parameter* entry (int index) { return dynamic_cast<Parameter*> (&getKernel().getParameterList().getEntry (index)); }
    juce::RangedAudioParameter* host (int index) { return parameters.getParameter (juce::String (entry (index)->id)); }
    float value (int index) { return readPlainValue (*host (index)); }
    void set (int index, float v) { host (index)->setValueNotifyingHost (host (index)->convertTo0to1 (v)); }

        /** What the engine would publish at the end of a block. */
    void publish (int index, int element, float v) { getKernel().writeOutput (index, element, v); }
};

    /** The vertices (start and line points, and curve ends) of a path, in order. */
inline std::vector<juce::Point<float>> vertices (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    juce::Path::Iterator it (path);
    while (it.next())
    {
        switch (it.elementType)
        {
            case juce::Path::Iterator::startNewSubPath:
            case juce::Path::Iterator::lineTo: points.push_back ({ it.x1, it.y1 }); break;
            case juce::Path::Iterator::quadraticTo: points.push_back ({ it.x2, it.y2 }); break;
            case juce::Path::Iterator::cubicTo: points.push_back ({ it.x3, it.y3 }); break;
            case juce::Path::Iterator::closePath: break;
        }
    }
    return points;
}

    /** How many sub-paths a path holds. */
inline int subPathCount (const juce::Path& path)
{
    int n = 0;
    juce::Path::Iterator it (path);
    while (it.next())
        if (it.elementType == juce::Path::Iterator::startNewSubPath)
            ++n;
    return n;
}

    /** The component and its children painted over an opaque background (the editor's by
        default), also written as <name>.png. */
inline juce::Image onBackground (juce::Component& component, const juce::String& name,
                                 juce::Colour background = juce::Colour (0xff1d1d1d))
{
    return Gui::paintImage (component.getWidth(), component.getHeight(), name,
                            [&] (juce::Graphics& g)
                            {
                                g.fillAll (background);
                                component.paintEntireComponent (g, false);
                            });
}

inline bool isWhite (juce::Colour c)
{
    return c.getAlpha() > 200 && c.getRed() > 230 && c.getGreen() > 230 && c.getBlue() > 230;
}
}
