#pragma once

#include "ui/ControlTestSupport.h"

#include <memory>
#include <string>
#include <vector>

/*  A small engine for the sample view and the waveshaper views: a display entry for the sample
    view's main entry, its eight linked parameters (reverse, gain in dB, three cursors in percent,
    mode, region switch, fade in percent), the waveshaper's two drag parameters and the table
    window's two, and one more that no view is bound to. All linear, so the host does not
    quantise them. */
namespace ShaperTest
{
class ViewList : public ParameterList
{
public:
    enum
    {
        display,
        reverse,
        gain,
        firstCursor,
        secondCursor,
        thirdCursor,
        mode,
        region,
        fade,
        shapeLevel,
        shapeBias,
        tableVertical,
        tableHorizontal,
        unrelated,
        count
    };

    ViewList() : ParameterList (count)
    {
        registerDisplay (std::make_unique<ParameterUI> ((int) display, "SampleDisplay", 1));
        add (reverse, "SampleReverse", 0.0f, 1.0f, 0.0f);
        add (gain, "SampleGain", -24.0f, 24.0f, 0.0f);
        add (firstCursor, "SampleStart", 0.0f, 100.0f, 0.0f);
        add (secondCursor, "SampleEnd", 0.0f, 100.0f, 100.0f);
        add (thirdCursor, "SampleLoop", 0.0f, 100.0f, 50.0f);
        add (mode, "SampleMode", 0.0f, 2.0f, 0.0f);
        add (region, "SampleRegion", 0.0f, 1.0f, 1.0f);
        add (fade, "SampleFade", 0.0f, 100.0f, 0.0f);
        add (shapeLevel, "ShapeLevel", -500.0f, 500.0f, 0.0f);
        add (shapeBias, "ShapeBias", -5.0f, 5.0f, 0.0f);
        add (tableVertical, "TableVertical", 0.0f, 100.0f, 50.0f);
        add (tableHorizontal, "TableHorizontal", -100.0f, 100.0f, 0.0f);
        add (unrelated, "Unrelated", 0.0f, 100.0f, 0.0f);
    }

private:
    void add (int index, const char* id, float minimum, float maximum, float defaultValue)
    {
        registerParameter (
            std::make_unique<Parameter> (index, id, ParameterRange (minimum, maximum, ParameterType::Plain, {}, 1.0f),
                                         defaultValue, 0));
    }
};

class ViewProcessor : public ControlTest::ListProcessor<ViewList>
{
public:
    ViewProcessor() : ListProcessor ("view-fixture") {}

    ParameterBase* entry (int index) { return &getKernel().getParameterList().getEntry (index); }
    Parameter* parameter (int index) { return dynamic_cast<Parameter*> (entry (index)); }
    const std::string& id (int index) { return entry (index)->id; }

    float value (int index) { return ControlTest::plainValue (*this, id (index)); }
    void set (int index, float v) { ControlTest::setPlainValue (*this, id (index), v); }

        /** The sample view's eight linked entries in their order. */
    std::vector<ParameterBase*> sampleLinked()
    {
        std::vector<ParameterBase*> result;
        for (int i = ViewList::reverse; i <= ViewList::fade; ++i)
            result.push_back (entry (i));
        return result;
    }
};
}
