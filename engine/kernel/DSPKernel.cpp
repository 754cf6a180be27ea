#include "engine/kernel/DSPKernel.h"

#include "foundation/FloatBits.h"
#include "foundation/LinearSmoother.h"
#include "foundation/PitchAndLevel.h"
#include "engine/kernel/ParameterBufferList.h"
#include "parameters/ModulationDestinationTable.h"
#include "parameters/Parameter.h"
#include "parameters/ParameterList.h"
#include "parameters/SyncRateParameter.h"

#include <algorithm>
#include <cmath>

namespace
{
bool isNoteScaledFrequency (const Parameter& p) noexcept
{
    return p.type == ParameterType::Frequency && ! p.hasFlag (ParameterFlag::LinearFrequency);
}

float clampToRange (float v, float lo, float hi) noexcept
{
    return std::min (std::max (v, std::min (lo, hi)), std::max (lo, hi));
}
}

DSPKernel::DSPKernel() = default;
DSPKernel::~DSPKernel() = default;

float DSPKernel::adjustRandomValue (const std::map<int, float>&, int, float value) { return value; }

std::string DSPKernel::translateParameterId (const std::string& id) const { return id; }

void DSPKernel::handleMidiEvent (const uint8_t*, int, int64_t, int64_t) {}

bool DSPKernel::readsMidiEvent (const uint8_t*, int) const noexcept { return false; }

uint64_t DSPKernel::controllerSpacing() const noexcept
{
    const double frames = std::round (sampleRate / 3000.0);
    return frames >= 1.0 && frames <= 4096.0 ? (uint64_t) frames : 1;
}

void DSPKernel::takeResetRequest()
{
    // A look before the exchange: nearly every call has no request, and the locked exchange
    // costs more than the look.
    if (! resetRequested.load (std::memory_order_relaxed) || ! resetRequested.exchange (false))
        return;
    fadeOutBeforeReset();
    reset();
    // A reset follows a preset load or a randomise: the new values start at once instead
    // of gliding over from the sound that was just cleared.
    snapPendingTargets();
}

void DSPKernel::process (uint64_t, uint64_t, int mode)
{
    takeResetRequest();

    if (mode == 0)
    {
        applyPendingImmediateChanges();
        startPendingRamps();
    }
}

//==================================================================================================
void DSPKernel::bindParameterList (std::unique_ptr<ParameterList> list)
{
    if (parametersBound || list == nullptr)
        return;

    parameterList = std::move (list);
    entryCount = parameterList->size();

    outputSlots.resize ((size_t) entryCount);
    modulatedFlags.reset (new std::atomic<uint8_t>[(size_t) entryCount]);
    postedValues.reset (new std::atomic<float>[(size_t) entryCount]);
    immediatePending.reset (new std::atomic<bool>[(size_t) entryCount]);
    appliedAtOnce.reset (new bool[(size_t) entryCount]());
    pendingKinds.assign ((size_t) entryCount, PendingKind {});
    modulatedNow.reset (new bool[(size_t) entryCount]());
    alwaysModulated.reset (new bool[(size_t) entryCount]());

    for (int i = 0; i < entryCount; ++i)
    {
        modulatedFlags[(size_t) i].store (0, std::memory_order_relaxed);
        postedValues[(size_t) i].store (0.0f, std::memory_order_relaxed);
        immediatePending[(size_t) i].store (false, std::memory_order_relaxed);

        const auto& entry = parameterList->getEntry (i);
        if (entry.outputSize > 0)
        {
            auto& slot = outputSlots[(size_t) i];
            slot.size = entry.outputSize;
            slot.values.reset (new std::atomic<float>[(size_t) entry.outputSize]);
            for (int k = 0; k < slot.size; ++k)
                slot.values[(size_t) k].store (0.0f, std::memory_order_relaxed);
        }
    }

    // The destination tables are shared by every engine of the process; each row records the
    // bound parameter by index only, which every engine finds alike.
    for (auto* p : parameterList->getHostParameters())
        if (p->destinationTable != nullptr)
        {
            p->destinationTable->bindParameterIndices (*parameterList, [this] (const std::string& id)
                                                       { return translateParameterId (id); });
            destinationChoices.push_back (p);
        }
    routedRows.assign (destinationChoices.size(), 0);
    for (auto* p : parameterList->getHostParameters())
        if (auto& smoother = p->smoothedValue.smoother)
        {
            smoothedParameters.push_back ({ smoother.get(), p->index });
            smoother->reportPostingsTo (&postedTargets);
        }
    takenTargets = postedTargets.load (std::memory_order_relaxed) - 1; // the first call looks at every smoother
    for (int i = 0; i < entryCount; ++i)
    {
        const auto* p = parameterList->getParameter (i);
        alwaysModulated[(size_t) i] = p != nullptr && p->hasFlag (ParameterFlag::AlwaysModulated);
        if (p != nullptr)
        {
            auto& kind = pendingKinds[(size_t) i];
            kind.syncRate = dynamic_cast<const SyncRateParameter*> (p);
            kind.scale = p->scale;
            kind.storedValue = p->smoothedValue.value;
            kind.immediate = p->isImmediate();
        }
    }

    listPublishedEntries();
    parametersBound = true;
}

void DSPKernel::setDisplayedEntries (std::vector<std::pair<int, bool>> entries)
{
    displayedEntries = std::move (entries);
    listPublishedEntries();
}

void DSPKernel::listPublishedEntries()
{
    // Known once the table is bound and the entries are given, in whichever order those come.
    publishedEntries.clear();
    if (parameterList == nullptr)
        return;
    for (const auto& [index, perVoice] : displayedEntries)
    {
        // A value to show needs a parameter (a display entry or an index outside the table has
        // none) and somewhere to show it (an entry without an output slot has none).
        const auto* p = parameterList->getParameter (index);
        if (p != nullptr && outputSlots[(size_t) index].size > 0)
            publishedEntries.push_back ({ p, outputSlots[(size_t) index].values.get(), index, perVoice });
    }
}

//==================================================================================================
void DSPKernel::setParameter (int index, float x, uint64_t ramp)
{
    if (parameterList == nullptr || index < 0 || index >= entryCount || ! std::isfinite (x))
        return;

    auto* p = parameterList->getParameter (index);
    if (p == nullptr)
        return;

    if (p->isImmediate())
    {
        // The clamped value travels on, never the raw one: pattern builders and modulo
        // arithmetic downstream must not see NaN or out-of-range choices.
        const float engineValue = clampToRange (x * p->scale, p->minimum * p->scale, p->maximum * p->scale);
        postedValues[(size_t) index].store (engineValue, std::memory_order_relaxed);
        postings.fetch_add (1, std::memory_order_release);
        markImmediatePending (index);
        return;
    }

    const uint64_t frames = std::max (ramp, rampSamples.load (std::memory_order_relaxed));
    float value;

    if (! p->discreteValues.empty())
    {
        postedValues[(size_t) index].store (clampToRange (x, 0.0f, p->maximum), std::memory_order_relaxed);
        const auto last = (long) std::max (0.0f, std::trunc (p->maximum));
        const auto k = std::clamp (std::lround (x), 0L, std::min (last, (long) p->discreteValues.size() - 1));
        value = p->discreteValues[(size_t) k];
    }
    else if (isNoteScaledFrequency (*p))
    {
        value = clampToRange (Pitch::frequencyToNote (x), Pitch::frequencyToNote (p->minimum),
                              Pitch::frequencyToNote (p->maximum));
    }
    else
    {
        value = clampToRange (x * p->scale, p->minimum * p->scale, p->maximum * p->scale);
    }

    if (auto& smoother = p->smoothedValue.smoother)
        smoother->setTarget (value, frames, p->smoothedValue.roundToInteger);
    else
        postedValues[(size_t) index].store (value, std::memory_order_relaxed);
    postings.fetch_add (1, std::memory_order_release);

    // Only discrete entries qualify (alsoApplyAtOnce), so the posted value is the plain choice.
    if (appliedAtOnce[(size_t) index])
        markImmediatePending (index);
}

void DSPKernel::markImmediatePending (int index) noexcept
{
    immediatePending[(size_t) index].store (true, std::memory_order_release);
    anyImmediatePending.store (true, std::memory_order_release);
}

void DSPKernel::alsoApplyAtOnce (int index)
{
    if (parameterList == nullptr || index < 0 || index >= entryCount)
        return;
    const auto* p = parameterList->getParameter (index);
    if (p != nullptr && ! p->isImmediate() && ! p->discreteValues.empty())
        appliedAtOnce[(size_t) index] = true;
}

void DSPKernel::alwaysReapply (int index)
{
    if (index >= 0 && index < entryCount)
        pendingKinds[(size_t) index].reappliesRepeats = true;
}

float DSPKernel::getParameter (int index) const
{
    if (parameterList == nullptr || index < 0 || index >= entryCount)
        return 0.0f;

    const auto* p = parameterList->getParameter (index);
    if (p == nullptr)
        return 0.0f;

    const float posted = postedValues[(size_t) index].load (std::memory_order_relaxed);
    if (! p->discreteValues.empty())
        return posted;

    const auto& smoother = p->smoothedValue.smoother;
    const float v = smoother != nullptr ? smoother->getTarget() : posted;

    if (isNoteScaledFrequency (*p) && ! p->isImmediate())
        return Pitch::noteToFrequency (v);
    return p->scale != 0.0f ? v / p->scale : v;
}

//==================================================================================================
void DSPKernel::applyPendingImmediateChanges()
{
    if (parameterList == nullptr || ! anyImmediatePending.exchange (false, std::memory_order_acquire))
        return;

    for (int i = 0; i < entryCount; ++i)
    {
        // A look before the exchange: most entries have nothing pending, and a locked exchange on
        // every one of them costs more than the look. A value marked after the look marks the
        // whole list pending again, so the next call finds it.
        if (! immediatePending[(size_t) i].load (std::memory_order_relaxed)
            || ! immediatePending[(size_t) i].exchange (false, std::memory_order_acquire))
            continue;

        auto& kind = pendingKinds[(size_t) i];
        const float engineValue = postedValues[(size_t) i].load (std::memory_order_relaxed);
        if (kind.immediate)
        {
            // Stored only when it moves: a preset load's repeated values would otherwise each
            // write a parameter object's line that nothing else of the call touches.
            if (! sameBits (kind.storedValue, engineValue))
            {
                kind.storedValue = engineValue;
                parameterList->getParameter (i)->smoothedValue.value = engineValue;
            }
            // A preset load or a host's state restore posts every value again and most come back
            // as they were: taken again, each would walk the engine's setters to store what they
            // hold already, over lines the load had pushed out of the cache.
            if (kind.applied && sameBits (kind.appliedValue, engineValue) && skipsRepeatedValues
                && ! kind.reappliesRepeats)
            {
                ++shortcutCounts.repeatedValuesSkipped;
                continue;
            }
            kind.applied = true;
            kind.appliedValue = engineValue;
        }

        if (kind.syncRate != nullptr)
        {
            const auto& f = kind.syncRate->fractionAt (engineValue);
            applyParameterChange ((uint64_t) i, f.denominator != 0 ? (float) f.numerator / (float) f.denominator : 0.0f,
                                  0);
        }
        else
        {
            applyParameterChange ((uint64_t) i, kind.scale != 0.0f ? engineValue / kind.scale : engineValue, 0);
        }
    }
}

void DSPKernel::snapPendingTargets()
{
    if (parameterList == nullptr)
        return;
    // The count read before the snaps: a target posted while they run is looked for again by
    // startPendingRamps, and every one posted before is taken here (no second pass over all).
    const auto posted = postedTargets.load (std::memory_order_acquire);
    // A smoother snapped onto the value it rests at keeps its buffer: it still rests as it did.
    bool moved = false;
    for (const auto& s : smoothedParameters)
    {
        const bool snapped = s.smoother->snapToTarget();
        moved = snapped || moved;
        if (! keepsRestingBuffers)
            s.smoother->refill();
        else if (! snapped)
            ++shortcutCounts.restingBuffersKept;
    }
    smoothersRestarted = smoothersRestarted || moved || ! keepsRestingBuffers;
    takenTargets = posted;
}

void DSPKernel::startPendingRamps()
{
    if (parameterList == nullptr)
        return;
    // Most calls have no target waiting: one look at the shared count instead of one per smoother.
    const auto posted = postedTargets.load (std::memory_order_acquire);
    if (posted == takenTargets)
        return;
    takenTargets = posted;
    const auto frames = (uint64_t) std::max<int64_t> (0, parameterList->rampSamples);
    bool taken = false;
    for (const auto& s : smoothedParameters)
        taken = s.smoother->startPendingRamp (frames) || taken;
    smoothersRestarted = smoothersRestarted || taken;
}

//==================================================================================================
void DSPKernel::publishDisplayValues (const ParameterBufferList& buffers)
{
    if (! publishDisplay.load (std::memory_order_relaxed) || parameterList == nullptr)
        return;

    for (const auto& e : publishedEntries)
    {
        // Read where the values lie: a copy made only to show its first value costs a pass.
        const float* b = buffers.readBuffer (e.perVoice ? (int) buffers.displayVoice : 0, e.index);
        if (b == nullptr)
            continue;

        const auto* p = e.parameter;
        const float v = b[0];
        float c;
        if (p->discreteValues.empty())
        {
            c = clampToRange (p->scale != 0.0f ? v / p->scale : v, p->minimum, p->maximum);
            if (! p->hasFlag (ParameterFlag::PublishPlain))
            {
                if (p->toNormalised != nullptr)
                    p->toNormalised (p->minimum, p->maximum, &c, 1);
                else if (p->maximum > p->minimum)
                    c = (c - p->minimum) / (p->maximum - p->minimum);
            }
        }
        else
        {
            c = Parameter::nearestValueIndex (p->discreteValues, v, 0.0f);
        }
        e.slot->store (c, std::memory_order_relaxed);
    }

    // The flags follow the routings as they stand: a parameter is modulated while some routing's
    // destination is it (or always, for the entries that say so), and no longer once none is.
    // They are worked out again only when a routing moved (or a flag was set from outside): the
    // routings hold in nearly every call, and the walk over every entry cost a pass per call.
    // A choice changes only through a posting: while none came since the last walk, every
    // choice reads as it did then. The count is read before the choices, so a posting that
    // lands during the walk is walked over again in the next call.
    bool moved = modulatedFlagsStale.exchange (false, std::memory_order_acquire);
    const auto postedNow = postings.load (std::memory_order_acquire);
    if (! moved && postedNow == routedPostings)
        return;
    routedPostings = postedNow;
    for (std::size_t k = 0; k < destinationChoices.size(); ++k)
    {
        // A choice of rows is discrete, and a discrete entry's value is what was posted: read
        // where it lies, without the general look-up through the parameter (every call asks).
        const auto* choice = destinationChoices[k];
        const bool posted = ! choice->discreteValues.empty() && choice->index >= 0 && choice->index < entryCount;
        const float value = posted ? postedValues[(size_t) choice->index].load (std::memory_order_relaxed)
                                   : getParameter (choice->index);
        const auto row = (size_t) std::max (0.0f, value);
        moved = moved || row != routedRows[k];
        routedRows[k] = row;
    }
    if (! moved)
        return;
    std::copy_n (alwaysModulated.get(), (size_t) entryCount, modulatedNow.get());
    for (std::size_t k = 0; k < destinationChoices.size(); ++k)
    {
        const auto& rows = destinationChoices[k]->destinationTable->destinations;
        if (routedRows[k] < rows.size())
        {
            const int bound = rows[routedRows[k]].parameterIndex();
            if (bound >= 0 && bound < entryCount)
                modulatedNow[(size_t) bound] = true;
        }
    }
    for (int i = 0; i < entryCount; ++i)
        if (isModulated (i) != modulatedNow[(size_t) i])
            storeModulated (i, modulatedNow[(size_t) i]);
}

//==================================================================================================
int DSPKernel::getOutputSize (int index) const noexcept
{
    return index >= 0 && index < entryCount ? outputSlots[(size_t) index].size : 0;
}

float DSPKernel::readOutput (int index, int element) const noexcept
{
    if (element < 0 || element >= getOutputSize (index))
        return 0.0f;
    return outputSlots[(size_t) index].values[(size_t) element].load (std::memory_order_relaxed);
}

void DSPKernel::writeOutput (int index, int element, float value) noexcept
{
    if (element >= 0 && element < getOutputSize (index))
        outputSlots[(size_t) index].values[(size_t) element].store (value, std::memory_order_relaxed);
}

float DSPKernel::takeOutput (int index, int element) noexcept
{
    if (element < 0 || element >= getOutputSize (index))
        return 0.0f;
    return outputSlots[(size_t) index].values[(size_t) element].exchange (0.0f, std::memory_order_relaxed);
}

bool DSPKernel::displayDiffersFrom (std::vector<float>& seen) const
{
    std::size_t total = (std::size_t) entryCount;
    for (const auto& slot : outputSlots)
        total += (std::size_t) slot.size;

    bool differs = seen.size() != total;
    if (differs)
        seen.assign (total, 0.0f);

    std::size_t k = 0;
    const auto compare = [&] (float now)
    {
        if (! sameBits (seen[k], now))
        {
            seen[k] = now;
            differs = true;
        }
        ++k;
    };

    for (int i = 0; i < entryCount; ++i)
    {
        compare (modulatedFlags[(size_t) i].load (std::memory_order_relaxed) != 0 ? 1.0f : 0.0f);
        const auto& slot = outputSlots[(size_t) i];
        for (int e = 0; e < slot.size; ++e)
            compare (slot.values[(size_t) e].load (std::memory_order_relaxed));
    }
    return differs;
}

bool DSPKernel::isModulated (int index) const noexcept
{
    return index >= 0 && index < entryCount && modulatedFlags[(size_t) index].load (std::memory_order_relaxed) != 0;
}

void DSPKernel::setModulated (int index, bool modulated) noexcept
{
    storeModulated (index, modulated);
    // The next publish works the flags out afresh rather than trusting the routings it last saw.
    modulatedFlagsStale.store (true, std::memory_order_release);
}

void DSPKernel::storeModulated (int index, bool modulated) noexcept
{
    if (index >= 0 && index < entryCount)
        modulatedFlags[(size_t) index].store (modulated ? 1 : 0, std::memory_order_relaxed);
}
