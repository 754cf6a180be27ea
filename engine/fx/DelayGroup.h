#pragma once

#include "engine/fx/DelayLine.h"
#include "engine/dsp/ProcessBlock.h"
#include "foundation/VectorOps.h"

#include <array>
#include <memory>

/*
    Four delay lines of fixed delay times, the building block of the early reflections and of
    the reverb network. T is DelayLine or DelayLineDamped.
*/
template <typename T>
class DelayGroup : public ProcessBlock
{
public:
    static constexpr int lineCount = 4;

    struct LineRecord
    {
        std::unique_ptr<T> line;
        float delayTime = 0.0f;      // ms
        float delaySeconds = 0.0f;   // the same in seconds, as reads take it
    };

    DelayGroup (float maximumDelayMs, const std::array<float, lineCount>& delayTimesMs)
    {
        for (int i = 0; i < lineCount; ++i)
        {
            auto& record = lines[static_cast<std::size_t> (i)];
            record.line = std::make_unique<T> (maximumDelayMs);
            record.delayTime = delayTimesMs[static_cast<std::size_t> (i)];
            record.delaySeconds = record.delayTime * 0.001f;
        }
    }

    void prepare (int channels, double rate) override
    {
        ProcessBlock::prepare (channels, rate);
        for (auto& record : lines)
            record.line->prepare (channels, rate);
    }

    void reset() override
    {
        for (auto& record : lines)
            record.line->reset();
    }

    // samples: the shortest delay any reader of any line will produce (before the fixed offset).
    virtual void setMinimumDelay (float samples)
    {
        for (auto& record : lines)
            record.line->setMinimumDelay (samples);
    }

    T& getLine (int index) noexcept { return *lines[static_cast<std::size_t> (index)].line; }
    const T& getLine (int index) const noexcept { return *lines[static_cast<std::size_t> (index)].line; }

protected:
    std::array<LineRecord, lineCount> lines;
};
