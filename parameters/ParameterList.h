#pragma once

#include "parameters/Parameter.h"
#include "parameters/ParameterBase.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

// The registry that owns every parameter entry, one slot per index, and keeps the host-visible
// entries in declaration order (the order the host sees them in, which must never move).
//
// Lookups by index are plain vector reads and never allocate, so the engine may use them on the
// audio thread. Lookups by ID go through a sorted index built as entries are registered (during
// construction only) and do not allocate either.
class ParameterList
{
public:
    explicit ParameterList (int entryCount);
    virtual ~ParameterList();

    ParameterList (const ParameterList&) = delete;
    ParameterList& operator= (const ParameterList&) = delete;

    // Indices that randomisation leaves alone; none in the base.
    virtual std::vector<int64_t> randomiseSkipList() const { return {}; }

    int size() const noexcept { return static_cast<int> (entries.size()); }

    // The entry at an index; throws std::out_of_range outside the table (a programming error).
    ParameterBase& getEntry (int index) const;
    // The settable entry at an index, or null for a display entry or an index outside the table.
    Parameter* getParameter (int index) const noexcept;

    const std::vector<std::unique_ptr<ParameterBase>>& getEntries() const noexcept { return entries; }
    const std::vector<Parameter*>& getHostParameters() const noexcept { return hostParameters; }

    // Index of the entry with exactly this ID, or -1.
    int indexOfId (std::string_view id) const noexcept;
    // The settable entry with exactly this ID, or null.
    Parameter* findParameter (std::string_view id) const noexcept;

    // Default smoothing ramp in samples: floor(sample rate x 0.02) once the processor prepares.
    int64_t rampSamples = 0;

protected:
    // Takes ownership, stores the entry at its index and appends it to the host list. An ID
    // containing ':' or an index outside the table is a programming error and throws.
    void registerParameter (std::unique_ptr<Parameter> parameter);
    // Display entries are stored by index but never become host parameters.
    void registerDisplay (std::unique_ptr<ParameterBase> display);

private:
    void store (std::unique_ptr<ParameterBase> entry);

    std::vector<std::unique_ptr<ParameterBase>> entries;
    std::vector<Parameter*> hostParameters;
    std::vector<Parameter*> parametersByIndex;
    std::vector<std::pair<std::string_view, int>> sortedIds; // views into the entries' own IDs
};
