#include "engine/fx/Effects.h"

#include "engine/kernel/ParameterBufferList.h"
#include "parameters/VornakAnalogParameterList.h"

#include <cmath>

using namespace VornakDSP;
namespace P = ParameterIndex;

namespace
{
struct Fallback
{
    int index;
    float value;   // engine value: plain × scale
};

// The parameters' defaults as engine values: plain × scale in single precision, as the smoothers
// produce them ("DelayFeedback" and "DelayStereo" are scaled by 0.01).
constexpr std::array<Fallback, 19> fallbacks { {
    { P::DriveGain, 6.0f },
    { P::DriveMix, 50.0f },
    { P::DriveHighTone, 0.0f },
    { P::DriveLowTone, 0.0f },
    { P::BitCrusherBitDepth, 8.0f },
    { P::BitCrusherRate, 90.0f },
    { P::TremoloRate, 4.0f },
    { P::TremoloAmount, 50.0f },
    { P::DelayFeedback, 20.0f * 0.01f },
    { P::DelayMix, 50.0f },
    { P::DelayFreeTime, 250.0f },
    { P::DelayLowPass, 10000.0f },
    { P::DelayHighPass, 200.0f },
    { P::DelayStereo, 100.0f * 0.01f },
    { P::ReverbPreDelay, 10.0f },
    { P::ReverbLowCut, 200.0f },
    { P::ReverbLength, 2.3f },
    { P::ReverbMix, 50.0f },
    { P::ReverbColor, 3000.0f },
} };

// The settings' parameters, in the order of their slots.
constexpr std::array<int, fallbacks.size()> settingIndices = []
{
    std::array<int, fallbacks.size()> indices {};
    for (std::size_t i = 0; i < fallbacks.size(); ++i)
        indices[i] = fallbacks[i].index;
    return indices;
}();

// Where a parameter's buffer sits among the settings.
constexpr std::size_t slotOf (int index) noexcept
{
    for (std::size_t i = 0; i < fallbacks.size(); ++i)
        if (fallbacks[i].index == index)
            return i;
    return fallbacks.size();
}
} // namespace

Effects::Effects (ParameterBufferList* list)
    : delay (std::make_unique<SimpleDelay>()), reverb (std::make_unique<SimpleReverb>()),
      drive (std::make_unique<SimpleDrive>()), crusher (std::make_unique<SimpleCrusher>()),
      tremolo (std::make_unique<SimpleTremolo>()), bufferList (list)
{
    for (std::size_t i = 0; i < fallbacks.size(); ++i)
        Vec::fill (fallbacks[i].value, fallbackBuffers[i], fallbackBuffers[i].size());
}

Effects::~Effects() = default;

void Effects::prepare (int channels, double rate)
{
    ProcessBlock::prepare (channels, rate);
    delay->prepare (channels, rate);
    reverb->prepare (channels, rate);
    drive->prepare (channels, rate);
    crusher->prepare (channels, rate);
    tremolo->prepare (channels, rate);
}

void Effects::reset()
{
    delay->reset();
    reverb->reset();
}

void Effects::takeSettings() noexcept
{
    static_assert (fallbacks.size() == settingCount);
    // Nearly every call hands none of these buffers over anew: the nineteen look-ups would then
    // answer as they did in the last call.
    if (bufferList != nullptr)
    {
        const auto handOvers = bufferList->handOverCount();
        if (handOvers == settingsTakenAt && keepsSettings && ! bufferList->copiedAny (settingMarks))
            return;
        // Look-ups that found voice 0's copies are not kept: a later call that makes no copy
        // would find the block buffers, where these would still show the copies.
        const auto& marks = settingMarks.refresh (*bufferList, 0, settingIndices.data(), settingCount);
        const bool copied = bufferList->copiedAny (marks);
        settingsTakenAt = copied ? 0 : handOvers;
    }
    for (std::size_t i = 0; i < settingCount; ++i)
    {
        bool held = false;
        const float* buffer = bufferList != nullptr ? bufferList->readBuffer (0, fallbacks[i].index, held) : nullptr;
        settings[i] = buffer != nullptr ? buffer : fallbackBuffers[i].data();
        settingHeld[i] = buffer != nullptr ? held : true;   // a default holds
    }
}

template <int Index>
const float* Effects::fetch() const noexcept
{
    constexpr auto slot = slotOf (Index);
    static_assert (slot < settingCount, "every setting asked for has a default");
    return settings[slot];
}

template <int Index>
bool Effects::knownHeld() const noexcept
{
    constexpr auto slot = slotOf (Index);
    static_assert (slot < settingCount, "every setting asked for has a default");
    return settingHeld[slot];
}

void Effects::process (float* data, std::size_t frames, std::size_t channel)
{
    takeSettings();
    drive->process (data, frames, channel, fetch<P::DriveGain>(), fetch<P::DriveMix>(), fetch<P::DriveHighTone>(),
                    fetch<P::DriveLowTone>());
    crusher->process (data, frames, channel, fetch<P::BitCrusherBitDepth>(), fetch<P::BitCrusherRate>());
    tremolo->process (data, frames, channel, fetch<P::TremoloRate>(), fetch<P::TremoloAmount>());
    delay->process (data, frames, channel, fetch<P::DelayFeedback>(), fetch<P::DelayMix>(), fetch<P::DelayFreeTime>(),
                    fetch<P::DelayLowPass>(), fetch<P::DelayHighPass>(), fetch<P::DelayStereo>());
}

void Effects::processStereo (float* left, float* right, std::size_t frames)
{
    takeSettings();
    processBeforeDelay (left, right, frames);
    delay->processStereo (left, right, frames, fetch<P::DelayFeedback>(), fetch<P::DelayMix>(),
                          fetch<P::DelayFreeTime>(), fetch<P::DelayLowPass>(), fetch<P::DelayHighPass>(),
                          fetch<P::DelayStereo>());
}

void Effects::processChain (float* left, float* right, std::size_t frames)
{
    takeSettings();
    processBeforeDelay (left, right, frames);
    // Each filter loop waits out its recursions' latency; the delay's four sections fill the
    // reverb loop's idle lanes instead of running a loop of their own.
    const bool waits =
        delay->beginStereo (left, right, frames, fetch<P::DelayFeedback>(), fetch<P::DelayMix>(),
                            fetch<P::DelayFreeTime>(), fetch<P::DelayLowPass>(), fetch<P::DelayHighPass>(),
                            fetch<P::DelayStereo>(),
                            { knownHeld<P::DelayMix>(), knownHeld<P::DelayFreeTime>(), knownHeld<P::DelayStereo>() });
    const bool filtered = reverb->process (left, right, frames, fetch<P::ReverbPreDelay>(), fetch<P::ReverbLowCut>(),
                                           fetch<P::ReverbLength>(), fetch<P::ReverbMix>(), fetch<P::ReverbColor>(),
                                           waits ? delay->waitingFilters() : EffectsFilter::SeriesPairs {},
                                           { knownHeld<P::ReverbMix>(), knownHeld<P::ReverbPreDelay>() });
    if (waits)
        delay->finishStereo (filtered);
}

void Effects::processBeforeDelay (float* left, float* right, std::size_t frames)
{
    // The delay's and the reverb's lines lie in memory that the voices' work has pushed out of
    // the cache since the last block: ask for this block's samples first, so that they arrive
    // while the drive runs.
    delay->prefetch (std::min (frames, Vec::workBufferSize), fetch<P::DelayFreeTime>());
    reverb->prefetch (std::min (frames, Vec::workBufferSize), fetch<P::ReverbPreDelay>());
    drive->processStereo (left, right, frames, fetch<P::DriveGain>(), fetch<P::DriveMix>(), fetch<P::DriveHighTone>(),
                          fetch<P::DriveLowTone>());
    float* channels[2] { left, right };
    for (std::size_t c = 0; c < 2; ++c)
        if (channels[c] != nullptr)
            crusher->process (channels[c], frames, c, fetch<P::BitCrusherBitDepth>(), fetch<P::BitCrusherRate>());
    tremolo->processStereo (left, right, frames, fetch<P::TremoloRate>(), fetch<P::TremoloAmount>());
}

void Effects::processReverb (float* left, float* right, std::size_t frames)
{
    takeSettings();
    reverb->process (left, right, frames, fetch<P::ReverbPreDelay>(), fetch<P::ReverbLowCut>(),
                     fetch<P::ReverbLength>(), fetch<P::ReverbMix>(), fetch<P::ReverbColor>());
}

bool Effects::setImmediateParameter (int index, float value) noexcept
{
    const bool isOn = value != 0.0f;
    switch (index)
    {
        case P::BitCrusherState: crusher->on = isOn; return true;
        case P::TremoloState: tremolo->on = isOn; return true;
        case P::DriveState: drive->on = isOn; return true;
        case P::DriveShape: drive->hardShape = isOn; return true;
        case P::DelayState: delay->setOn (isOn); return true;
        case P::DelayPingPong: delay->pingPong = isOn; return true;
        case P::DelaySyncMode: delay->sync = isOn; return true;
        case P::DelaySyncTime:
            // A fraction that is not finite and positive would give no usable delay time.
            if (std::isfinite (value) && value > 0.0f)
                delay->syncFraction = value;
            return true;
        case P::ReverbState: reverb->setOn (isOn); return true;
        default: return false;
    }
}
