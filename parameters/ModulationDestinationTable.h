#pragma once

#include "parameters/ParameterRange.h"
#include "parameters/ParameterTypes.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Parameter;
class ParameterList;
class ParameterBufferList;

/*
    Where a modulation source can go. Eleven choice parameters (two per LFO, two for the
    modulation envelope, two for the motion sequencer, and the mod wheel, timbre and pressure)
    pick a row of one of five table variants; the row's position is the choice value and its name
    the choice text (and what preset files store).

    The five variants are built once per process and shared by every engine instance: the
    parameter table takes its choice texts from them, and each engine records, per row, which
    parameter the row modulates so that it can flag that parameter as modulated for the editor.
    That record is the parameter's *index*, never a pointer: a pointer would lead into one
    instance's entries, which may be destroyed while another instance still reads the shared row.
    Every instance binds a row to the same index, and the index is stored atomically, so a later
    instance's binding may overlap an earlier one's audio thread.

    Each voice builds its own copies of the five variants and fills the remaining binding fields
    (buffers, mapping pair, clamp range) for its own use.
*/
struct ModulationDestination
{
    enum class Kind
    {
        Linear,
        NoteScaled, // summed on the note scale: Hz -> note number, add, back to Hz
        Centred     // a unipolar source may be centred (0.5 subtracted) before scaling
    };

    ModulationDestination (std::string name, Kind kind, float amountScale, float minimum, float maximum);
    ModulationDestination (const ModulationDestination& other);
    ModulationDestination& operator= (const ModulationDestination& other);

    // The parameter this row modulates, by index in the parameter table; -1 while unbound.
    int parameterIndex() const noexcept { return boundIndex.load (std::memory_order_relaxed); }
    // Const because it is the one thing an engine writes into the shared rows (see above).
    void setParameterIndex (int index) const noexcept { boundIndex.store (index, std::memory_order_relaxed); }
    bool hasParameter() const noexcept { return parameterIndex() >= 0; }

    // Binding fields: filled by a voice on its own copy.
    bool perVoice = true;
    uint64_t voiceIndex = 0;

    std::string name; // a parameter ID, an older ID the engine translates, or a voice input ("Pitch", "Pan")
    float amountScale = 0.0f;
    bool noteScale = false;
    bool centred = false;

    ParameterBufferList* bufferList = nullptr; // binding
    float* buffer = nullptr;                   // binding: direct buffer of a voice input
    int copyOf = -1; // binding: the parameter whose per-voice copy `buffer` is, filled on first use
    float minimum = 0.0f;                      // clamp range of the modulated value
    float maximum = 1.0f;
    bool discrete = false;                     // binding: the bound parameter is Integer
    MappingFunction fromNormalised = nullptr;  // binding: the bound parameter's mapping pair
    MappingFunction toNormalised = nullptr;
    bool frequency = false; // binding: a Frequency parameter modulated on the note scale

private:
    mutable std::atomic<int> boundIndex { -1 };
};

class ModulationDestinationTable
{
public:
    static constexpr int variantCount = 5;
    // Scales a bound parameter's span into a row's amount scale.
    static constexpr float modulationAmountFactor = 0.006f;

    // The sixteen rows every variant starts with.
    ModulationDestinationTable();

    void addLinear (std::string name, float amountScale, float minimum, float maximum);
    void addNoteScaled (std::string name, float amountScale, float minimum, float maximum);
    void addCentred (std::string name, float amountScale, float minimum, float maximum);

    int size() const noexcept { return static_cast<int> (destinations.size()); }
    // Position of the first row with this name, or -1.
    int indexOf (const std::string& name) const noexcept;
    // Row names in row order: the choice texts.
    std::vector<std::string> names() const;

    // Records in each row the index of the first host parameter whose ID equals the row's name
    // after `translate` (older IDs to current ones); rows that match nothing stay unbound.
    void bindParameterIndices (const ParameterList& list,
                               const std::function<std::string (const std::string&)>& translate) const;

    // For a voice's own copy: binds the first row named `name` to `parameter` and derives its
    // clamp range, amount scale and mapping pair from it.
    void bindParameter (const Parameter& parameter, const std::string& name);

    std::vector<ModulationDestination> destinations; // a row's position is the choice value

    const float pitchScale = 0.12f;
    const float resonanceScale = 0.18f;
    const float lfoAmountScale = 1.0f; // halved outside variant 1
    const float lfoRateScale = 0.32f;
};

// Appends the rows of `variant` (0..4) to a freshly constructed table.
void buildModulationDestinationTable (ModulationDestinationTable& table, int variant);

// The process-wide table of a variant, built once on first use from any thread; lives until the
// module is unloaded. Throws std::out_of_range for a variant outside 0..4.
const ModulationDestinationTable& getModulationDestinationTable (int variant);

// The range of a choice parameter over a table: 0..rows - 1, Integer, DestinationChoice |
// Immediate, the row names as labels.
ParameterRange makeDestinationChoiceRange (const ModulationDestinationTable& table);
