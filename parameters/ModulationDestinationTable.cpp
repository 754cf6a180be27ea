/*
 * Holds the rows a modulation slot can target, each with a name, an amount scale, a range and a
 * kind (linear, note-scaled or centred), and builds one table per variant. A variant's table is
 * the constructor's sixteen common rows plus the rows buildModulationDestinationTable adds for
 * that variant. getModulationDestinationTable builds each variant once on first request and hands
 * out the cached table after that. Rows are tied to host parameters afterwards, either by index
 * only (bindParameterIndices) or with their range and scaling (bindParameter).
 * makeDestinationChoiceRange turns a table into the integer choice range that lists its rows by
 * name.
 */
#include "parameters/ModulationDestinationTable.h"

#include "parameters/Parameter.h"
#include "parameters/ParameterList.h"

#include <array>
#include <cmath>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>

ModulationDestination::ModulationDestination (std::string nameIn, Kind kind, float amountScaleIn, float minimumIn,
                                              float maximumIn)
    : name (std::move (nameIn)), amountScale (amountScaleIn), noteScale (kind == Kind::NoteScaled),
      centred (kind == Kind::Centred), minimum (minimumIn), maximum (maximumIn)
{}

// Copying goes through assignment so that both paths share one field list.
ModulationDestination::ModulationDestination (const ModulationDestination& other) { *this = other; }

ModulationDestination& ModulationDestination::operator= (const ModulationDestination& other)
{
    perVoice = other.perVoice;
    voiceIndex = other.voiceIndex;
    name = other.name;
    amountScale = other.amountScale;
    noteScale = other.noteScale;
    centred = other.centred;
    bufferList = other.bufferList;
    buffer = other.buffer;
    copyOf = other.copyOf;
    minimum = other.minimum;
    maximum = other.maximum;
    discrete = other.discrete;
    fromNormalised = other.fromNormalised;
    toNormalised = other.toNormalised;
    frequency = other.frequency;
    // The parameter index is copied through its accessors rather than as a plain field, so a copy
    // ends up bound to the same parameter.
    setParameterIndex (other.parameterIndex());
    return *this;
}

ModulationDestinationTable::ModulationDestinationTable()
{
    // Twenty-six covers the largest variant: 16 common rows, plus 4 filter, 3 LFO 2 and 3 LFO 1
    // rows for variants 3 and 4.
    destinations.reserve (26);
    // Row 0 is "None", so a choice value of 0 selects no destination.
    addLinear ("None", 0.0f, 0.0f, 1.0f);
    addLinear ("Pitch", pitchScale, 0.0f, 1000.0f);
    addLinear ("VibratoAmount", 0.005f, 0.0f, 1.0f);
    addCentred ("Volume", 0.01f, 0.0f, 2.0f);
    addCentred ("Pan", 0.01f, -1.0f, 1.0f);
    addLinear ("Osc1Pitch", pitchScale, -96.0f, 96.0f);
    addLinear ("Osc1Wave", 1.0f, 0.0f, 1.0f);
    addLinear ("Osc1PW", 1.0f, 0.0f, 1.0f);
    addLinear ("Osc2Pitch", pitchScale, -96.0f, 96.0f);
    addLinear ("Osc2Wave", 1.0f, 0.0f, 1.0f);
    addLinear ("Osc2PW", 1.0f, 0.0f, 1.0f);
    addLinear ("RingLevel", 1.0f, 0.0f, 1.0f);
    addLinear ("OscXMod", 1.0f, 0.0f, 1.0f);
    addLinear ("Osc3Level", 1.0f, 0.0f, 1.0f);
    addLinear ("OscMix", 1.0f, 0.0f, 1.0f);
    addLinear ("NoiseLevel", 1.0f, 0.0f, 1.0f);
}

void ModulationDestinationTable::addLinear (std::string name, float amountScale, float minimum, float maximum)
{
    destinations.emplace_back (std::move (name), ModulationDestination::Kind::Linear, amountScale, minimum, maximum);
}

void ModulationDestinationTable::addNoteScaled (std::string name, float amountScale, float minimum, float maximum)
{
    destinations.emplace_back (std::move (name), ModulationDestination::Kind::NoteScaled, amountScale, minimum, maximum);
}

void ModulationDestinationTable::addCentred (std::string name, float amountScale, float minimum, float maximum)
{
    destinations.emplace_back (std::move (name), ModulationDestination::Kind::Centred, amountScale, minimum, maximum);
}

// A linear scan that returns the first row with this name, or -1 when no row has it.
int ModulationDestinationTable::indexOf (const std::string& name) const noexcept
{
    for (size_t i = 0; i < destinations.size(); ++i)
        if (destinations[i].name == name)
            return static_cast<int> (i);
    return -1;
}

std::vector<std::string> ModulationDestinationTable::names() const
{
    std::vector<std::string> result;
    result.reserve (destinations.size());
    for (const auto& d : destinations)
        result.push_back (d.name);
    return result;
}

// Only the parameter index is set here; ranges and scales stay as the table built them. This works
// on a const table because setParameterIndex can be called on a const row.
void ModulationDestinationTable::bindParameterIndices (
    const ParameterList& list, const std::function<std::string (const std::string&)>& translate) const
{
    for (const auto& row : destinations)
    {
        // An empty translate function matches the row's own name against the parameter ids.
        const std::string id = translate ? translate (row.name) : row.name;
        int found = -1;
        for (const Parameter* p : list.getHostParameters())
        {
            if (p->id == id)
            {
                found = p->index;
                break;
            }
        }
        // Rows with no matching parameter keep whatever index they already had.
        if (found >= 0)
            row.setParameterIndex (found);
    }
}

void ModulationDestinationTable::bindParameter (const Parameter& parameter, const std::string& name)
{
    const int row = indexOf (name);
    // An unknown name leaves the table unchanged.
    if (row < 0)
        return;

    auto& d = destinations[static_cast<size_t> (row)];
    d.setParameterIndex (parameter.index);
    d.minimum = parameter.minimum;
    d.maximum = parameter.maximum;

    if (parameter.type == ParameterType::Integer)
    {
        // Discrete values give one amount step per value; for example, 5 values give 4 ×
        // modulationAmountFactor, and a single value gives 0.
        if (! parameter.discreteValues.empty())
        {
            d.minimum = parameter.discreteValues.front();
            d.maximum = parameter.discreteValues.back();
            // A descending value list still gives minimum ≤ maximum.
            if (d.minimum > d.maximum)
                std::swap (d.minimum, d.maximum);
            d.amountScale = static_cast<float> (parameter.discreteValues.size() - 1) * modulationAmountFactor;
        }
        else
        {
            d.amountScale = std::abs (d.maximum - d.minimum) * modulationAmountFactor;
        }
        // The integer branch leaves frequency and the normalisation functions as they were.
        d.discrete = true;
    }
    else
    {
        // The range is stored in scaled units, so the amount scale follows the scaled span.
        d.minimum = parameter.minimum * parameter.scale;
        d.maximum = parameter.maximum * parameter.scale;
        d.amountScale = std::abs (d.maximum - d.minimum) * modulationAmountFactor;
        // Only frequency parameters without the LinearFrequency flag count as frequency rows.
        d.frequency = parameter.type == ParameterType::Frequency && ! parameter.hasFlag (ParameterFlag::LinearFrequency);
        d.fromNormalised = parameter.fromNormalised;
        d.toNormalised = parameter.toNormalised;
    }
}

void buildModulationDestinationTable (ModulationDestinationTable& table, int variant)
{
    // Variant 2 is the only one without filter rows; for example, variant 3 gets filter rows, LFO
    // 2 rows at half scale and LFO 1 rows.
    if (variant != 2)
    {
        table.addLinear ("Filter1Cutoff", 0.6f, 15.0f, 135.0f); // note numbers, about 19 Hz..20 kHz
        table.addLinear ("Filter1Res", table.resonanceScale, -48.0f, 48.0f);
        table.addLinear ("Filter2Cutoff", 0.6f, 15.0f, 135.0f);
        table.addLinear ("Filter2Res", table.resonanceScale, -48.0f, 48.0f);
    }
    if (variant >= 1)
    {
        // LFO 1 reaching LFO 2's depth gets the full scale; every other amount row gets half.
        const float amountScale = variant == 1 ? table.lfoAmountScale : table.lfoAmountScale * 0.5f;
        table.addLinear ("Lfo2Amount1", amountScale, 0.0f, 100.0f);
        table.addLinear ("Lfo2Amount2", amountScale, 0.0f, 100.0f);
        table.addNoteScaled ("Lfo2Rate", table.lfoRateScale, 0.0625f, 40.0f);
    }
    if (variant >= 2)
    {
        table.addLinear ("Lfo1Amount1", table.lfoAmountScale * 0.5f, 0.0f, 100.0f);
        table.addLinear ("Lfo1Amount2", table.lfoAmountScale * 0.5f, 0.0f, 100.0f);
        table.addNoteScaled ("Lfo1Rate", table.lfoRateScale, 0.0625f, 40.0f);
    }
}

namespace
{
struct DestinationTableCache
{
    std::array<std::once_flag, ModulationDestinationTable::variantCount> built;
    std::array<std::unique_ptr<ModulationDestinationTable>, ModulationDestinationTable::variantCount> tables;
};

DestinationTableCache& destinationTableCache()
{
    static DestinationTableCache cache;
    return cache;
}
} // namespace

const ModulationDestinationTable& getModulationDestinationTable (int variant)
{
    // Any variant outside 0..variantCount − 1 throws instead of indexing past the cache.
    if (variant < 0 || variant >= ModulationDestinationTable::variantCount)
        throw std::out_of_range ("modulation destination variant outside 0..4");

    auto& cache = destinationTableCache();
    const auto slot = static_cast<size_t> (variant);
    // call_once builds each slot exactly once even when threads ask at the same time; if the build
    // throws, the next call tries again.
    std::call_once (cache.built[slot],
                    [&cache, slot, variant]
                    {
                        auto table = std::make_unique<ModulationDestinationTable>();
                        buildModulationDestinationTable (*table, variant);
                        cache.tables[slot] = std::move (table);
                    });
    // The reference stays valid for as long as the static cache lives, which is what lets ranges
    // keep a pointer to the table.
    return *cache.tables[slot];
}

ParameterRange makeDestinationChoiceRange (const ModulationDestinationTable& table)
{
    // The choice value runs from 0 to one less than the row count in steps of 1, for example 0..25
    // for a 26-row table.
    ParameterRange range (0.0f, static_cast<float> (table.size() - 1), ParameterType::Integer,
                          { ParameterFlag::DestinationChoice, ParameterFlag::Immediate }, 1.0f);
    // Labels are in row order, so choice value i names row i.
    range.labels = table.names();
    // The range keeps a pointer to the table rather than a copy, so the table must outlive it.
    range.destinationTable = &table;
    return range;
}
