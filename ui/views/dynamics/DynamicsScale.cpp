#include "ui/views/dynamics/DynamicsScale.h"

#include "ui/LayoutMetrics.h"
#include "ui/controls/UIContainer.h"

namespace Dynamics
{
    float positionOf (float decibels) noexcept
    {
        return juce::jlimit (0.0f, 1.0f, (rangeDb + decibels) / rangeDb);
    }

    void drawDashedDiagonal (juce::Graphics& g, float width, float height, float thinLine)
    {
        juce::Path diagonal;
        diagonal.startNewSubPath (0.0f, height);
        diagonal.lineTo (width, 0.0f);

        const juce::PathStrokeType stroke (0.5f * thinLine, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
        const float dash[] = { 5.0f * thinLine };
        juce::Path dashed;
        stroke.createDashedStroke (dashed, diagonal, dash, 1, juce::AffineTransform(), 1.0f);
        g.strokePath (dashed, stroke);
    }

    void drawFrame (juce::Graphics& g, float width, float height)
    {
        g.drawRect (0.0f, 0.0f, width, height, halfScaledThinLineWidth());
    }

    float valueOr (const juce::RangedAudioParameter* parameter, float fallback)
    {
        return parameter != nullptr ? readPlainValue (*parameter) : fallback;
    }

    //==============================================================================================
    void ThresholdDrag::begin (const std::vector<juce::RangedAudioParameter*>& grabbed, float fraction)
    {
        dragList.clear();
        mouseDownFraction = fraction;
        for (auto* parameter : grabbed)
            dragList.push_back ({ parameter, positionOf (readPlainValue (*parameter)) });
    }

    void ThresholdDrag::dragTo (float fraction, juce::RangedAudioParameter* upper, juce::RangedAudioParameter* lower)
    {
        for (const auto& entry : dragList)
        {
            const float v = juce::jlimit (-rangeDb, 0.0f, (fraction - mouseDownFraction + entry.start) * rangeDb - rangeDb);
            writePlainValue (*entry.parameter, v);

            // The parameter's own snapping may have moved v: compare what it now holds.
            const float now = readPlainValue (*entry.parameter);
            if (entry.parameter == upper && lower != nullptr && now < readPlainValue (*lower))
                writePlainValue (*lower, now);
            else if (entry.parameter == lower && upper != nullptr && now > readPlainValue (*upper))
                writePlainValue (*upper, now);
        }
    }
}
