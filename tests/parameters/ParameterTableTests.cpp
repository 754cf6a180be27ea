/*
 * Tests that pin the parameter table built by VornakAnalogParameterList, so that the IDs, ranges,
 * defaults, types, flags, scales, curves and host order that presets and automation rely on cannot
 * drift. The expectedEntries rows are checked entry by entry, and mappingOf turns each entry's
 * pair of normalisation function pointers into a Map value the rows can name. Further tests cover
 * the display-only entries that fill gaps in the index space, the host order, ID lookup, default
 * texts, sync-rate fraction lists, smoothing records and the shared modulation destination tables.
 * Each TEST_F builds a fresh list through the fixture, so no test sees another's changes.
 */
#include "parameters/ModulationDestinationTable.h"
#include "parameters/ParameterMappings.h"
#include "parameters/ParameterUI.h"
#include "parameters/SyncRateParameter.h"
#include "parameters/VornakAnalogParameterList.h"

#include "foundation/LinearSmoother.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

namespace
{
// Names the curve an entry's normalisation pointers select; Mismatched covers any pair that
// matches none of the known pairs, such as a cubic from-function with a quadratic to-function.
enum class Map
{
    Linear,
    Cubic,
    Quadratic,
    Frequency,
    Mismatched
};

// One expected host entry; flags holds the OR of ParameterFlag bits exactly as the list must
// report them.
struct ExpectedEntry
{
    // Slot in the full table, display entries included, which is why indices 1, 69, 79 and 141
    // never appear in the rows.
    int index;
    const char* id;
    float minimum;
    float maximum;
    float defaultValue;
    ParameterType type;
    int flags;
    // Compared with EXPECT_FLOAT_EQ, so a value such as 1.0 / 360.0 for the stereo phase entries
    // need not be exact in float.
    float scale;
    // Compared against mappingOf of the built entry, not against the function pointers directly.
    Map mapping;
    // Position in getHostParameters(), which follows declaration order rather than index; for
    // example, PitchBend (index 4) sits at position 2, ahead of Glide (index 3) at position 3.
    int hostPosition;
};

using T = ParameterType;
namespace F = ParameterFlag;

// Every host parameter of the table: the host sees these IDs, ranges and defaults, and presets
// and automation written against them must keep working, so none of it may drift.
const ExpectedEntry expectedEntries[] = {
    { 0, "Volume", -60, 12, -3, T::Decibels, 0, 1, Map::Linear, 0 },
    { 2, "PolyMode", 0, 1, 0, T::Switch, F::Immediate, 1, Map::Linear, 1 },
    { 3, "Glide", 0, 4000, 0, T::Milliseconds, 0, 1, Map::Cubic, 3 },
    { 4, "PitchBend", 1, 12, 2, T::Integer, F::Immediate, 1, Map::Linear, 2 },
    { 5, "Retrigger", 0, 1, 0, T::Switch, F::Immediate, 1, Map::Linear, 13 },
    { 6, "UnisonVoiceCount", 1, 6, 1, T::Integer, F::Immediate, 1, Map::Linear, 14 },
    { 7, "UnisonDetune", 0, 100, 0, T::Percent, 0, 0.01, Map::Linear, 15 },
    { 8, "MasterDetune", -0.5, 0.5, 0, T::Plain, 0, 1, Map::Linear, 4 },
    { 9, "VibratoSpeed", 0.25, 20, 8, T::Rate, 0, 1, Map::Quadratic, 5 },
    { 10, "VibratoAmount", 0, 100, 0, T::Percent, 0, 0.01, Map::Linear, 6 },
    { 11, "ArpeggiatorState", 0, 1, 0, T::Switch, F::Immediate, 1, Map::Linear, 16 },
    { 12, "ArpeggiatorSyncMode", 0, 2, 0, T::Integer, F::Immediate, 1, Map::Linear, 18 },
    { 13, "ArpeggiatorSyncRate", 0, 15, 3, T::Integer, F::SyncList, 1, Map::Linear, 20 },
    { 14, "ArpeggiatorFreeRate", 20, 4000, 250, T::Milliseconds, 0, 1, Map::Cubic, 19 },
    { 15, "ArpeggiatorPlayMode", 0, 4, 0, T::Integer, F::Immediate, 1, Map::Linear, 17 },
    { 16, "ArpeggiatorOctaveRange", 0, 5, 0, T::Integer, F::Immediate, 1, Map::Linear, 21 },
    { 17, "ArpeggiatorGate", 0, 100, 50, T::Percent, F::Immediate, 1, Map::Linear, 22 },
    { 18, "ArpeggiatorRepeat", 1, 8, 1, T::Integer, F::Immediate, 1, Map::Linear, 23 },
    { 19, "Osc1Waveform", 0, 1, 0, T::Plain, 0, 1, Map::Linear, 24 },
    { 20, "Osc1Octave", -2, 2, 0, T::Integer, 0, 1, Map::Linear, 25 },
    { 21, "Osc1Tune", -12, 12, 0, T::Integer, 0, 1, Map::Linear, 26 },
    { 22, "Osc1Fine", -50, 50, 0, T::Percent, 0, 1, Map::Linear, 27 },
    { 23, "Osc1StereoPhase", -180, 180, 0, T::Degrees, 0, 1.0 / 360.0, Map::Linear, 28 },
    { 24, "Osc1SquareDuty", 0.01, 0.99, 0.5, T::Plain, 0, 1, Map::Linear, 29 },
    { 25, "Osc2Waveform", 0, 1, 0, T::Plain, 0, 1, Map::Linear, 30 },
    { 26, "Osc2Octave", -2, 2, 0, T::Integer, 0, 1, Map::Linear, 31 },
    { 27, "Osc2Tune", -12, 12, 0, T::Integer, 0, 1, Map::Linear, 32 },
    { 28, "Osc2Fine", -50, 50, 0, T::Percent, 0, 1, Map::Linear, 33 },
    { 29, "Osc2StereoPhase", -180, 180, 0, T::Degrees, 0, 1.0 / 360.0, Map::Linear, 34 },
    { 30, "Osc2SquareDuty", 0.01, 0.99, 0.5, T::Plain, 0, 1, Map::Linear, 35 },
    { 31, "Osc3Waveform", 0, 1, 0, T::Plain, 0, 1, Map::Linear, 39 },
    { 32, "Osc3Octave", -2, 2, 0, T::Integer, 0, 1, Map::Linear, 41 },
    { 33, "Osc3SquareDuty", 0.01, 0.99, 0.5, T::Plain, 0, 1, Map::Linear, 40 },
    { 34, "Osc3Level", 0, 100, 0, T::Percent, 0, 1, Map::Linear, 42 },
    { 35, "OscHardSync", 0, 1, 0, T::Switch, F::Immediate, 1, Map::Linear, 36 },
    { 36, "RingLevel", 0, 100, 0, T::Percent, 0, 1, Map::Linear, 37 },
    { 37, "OscXMod", 0, 100, 0, T::Percent, 0, 1, Map::Linear, 38 },
    { 38, "OscMix", 0, 100, 50, T::Percent, 0, 1, Map::Linear, 43 },
    { 39, "NoiseLevel", 0, 100, 0, T::Percent, 0, 1, Map::Linear, 44 },
    { 40, "PreFilter1Drive", 0, 36, 0, T::Decibels, 0, 1, Map::Linear, 45 },
    { 41, "PreFilter2Drive", 0, 36, 0, T::Decibels, 0, 1, Map::Linear, 46 },
    { 42, "Filter1State", 0, 1, 1, T::Switch, F::Immediate, 1, Map::Linear, 47 },
    { 43, "Filter1Type", 0, 3, 0, T::Integer, F::Immediate, 1, Map::Linear, 48 },
    { 44, "Filter1Cutoff", 20, 20000, 3500, T::Frequency, F::PublishPlain, 1, Map::Frequency, 49 },
    { 45, "Filter1Resonance", -24, 24, -3, T::Decibels, F::PublishPlain, 1, Map::Linear, 50 },
    { 46, "Filter1Envelope", -100, 100, 0, T::Percent, 0, 1, Map::Linear, 51 },
    { 47, "Filter2State", 0, 1, 0, T::Switch, F::Immediate, 1, Map::Linear, 52 },
    { 48, "Filter2Type", 0, 3, 1, T::Integer, F::Immediate, 1, Map::Linear, 53 },
    { 49, "Filter2Cutoff", 20, 20000, 100, T::Frequency, F::PublishPlain, 1, Map::Frequency, 54 },
    { 50, "Filter2Resonance", -24, 24, -6, T::Decibels, F::PublishPlain, 1, Map::Linear, 55 },
    { 51, "Filter2Envelope", -100, 100, 0, T::Percent, 0, 1, Map::Linear, 56 },
    { 52, "FilterAttack", 0, 16000, 0, T::Milliseconds, 0, 1, Map::Cubic, 57 },
    { 53, "FilterDecay", 0, 16000, 250, T::Milliseconds, 0, 1, Map::Cubic, 58 },
    { 54, "FilterSustain", 0, 1, 0.85, T::Plain, 0, 1, Map::Linear, 59 },
    { 55, "FilterRelease", 0, 16000, 500, T::Milliseconds, 0, 1, Map::Cubic, 60 },
    { 56, "AmpAttack", 0, 16000, 20, T::Milliseconds, 0, 1, Map::Cubic, 61 },
    { 57, "AmpDecay", 0, 16000, 100, T::Milliseconds, 0, 1, Map::Cubic, 62 },
    { 58, "AmpSustain", 0, 1, 0.85, T::Plain, 0, 1, Map::Linear, 63 },
    { 59, "AmpRelease", 0, 16000, 500, T::Milliseconds, 0, 1, Map::Cubic, 64 },
    { 60, "Lfo1SyncMode", 0, 2, 0, T::Integer, F::Immediate, 1, Map::Linear, 65 },
    { 61, "Lfo1SyncRate", 0, 14, 3, T::Integer, F::Immediate | F::SyncList, 1, Map::Linear, 66 },
    { 62, "Lfo1SyncOffset", 0, 100, 0, T::Percent, 0, 1, Map::Linear, 67 },
    { 63, "Lfo1FreeRate", 0.0625, 40, 1, T::Rate, 0, 1, Map::Cubic, 68 },
    { 64, "Lfo1Waveform", 0, 5, 0, T::Integer, F::Immediate, 1, Map::Linear, 69 },
    { 65, "Lfo1Amount1", -100, 100, 0, T::Percent, 0, 1, Map::Linear, 70 },
    { 66, "Lfo1Destination1", 0, 22, 0, T::Integer, F::DestinationChoice | F::Immediate, 1, Map::Linear, 71 },
    { 67, "Lfo1Amount2", -100, 100, 0, T::Percent, 0, 1, Map::Linear, 72 },
    { 68, "Lfo1Destination2", 0, 22, 0, T::Integer, F::DestinationChoice | F::Immediate, 1, Map::Linear, 73 },
    { 70, "Lfo2SyncMode", 0, 2, 0, T::Integer, F::Immediate, 1, Map::Linear, 74 },
    { 71, "Lfo2SyncRate", 0, 14, 3, T::Integer, F::Immediate | F::SyncList, 1, Map::Linear, 75 },
    { 72, "Lfo2SyncOffset", 0, 100, 0, T::Percent, 0, 1, Map::Linear, 76 },
    { 73, "Lfo2FreeRate", 0.0625, 40, 1, T::Rate, 0, 1, Map::Cubic, 77 },
    { 74, "Lfo2Waveform", 0, 5, 0, T::Integer, F::Immediate, 1, Map::Linear, 78 },
    { 75, "Lfo2Amount1", -100, 100, 0, T::Percent, 0, 1, Map::Linear, 79 },
    { 76, "Lfo2Destination1", 0, 19, 0, T::Integer, F::DestinationChoice | F::Immediate, 1, Map::Linear, 80 },
    { 77, "Lfo2Amount2", -100, 100, 0, T::Percent, 0, 1, Map::Linear, 81 },
    { 78, "Lfo2Destination2", 0, 19, 0, T::Integer, F::DestinationChoice | F::Immediate, 1, Map::Linear, 82 },
    { 80, "EnvAttack", 0, 16000, 20, T::Milliseconds, 0, 1, Map::Cubic, 83 },
    { 81, "EnvDecay", 0, 16000, 100, T::Milliseconds, 0, 1, Map::Cubic, 84 },
    { 82, "EnvSustain", 0, 1, 0.5, T::Plain, 0, 1, Map::Linear, 85 },
    { 83, "EnvRelease", 0, 16000, 500, T::Milliseconds, 0, 1, Map::Cubic, 86 },
    { 84, "EnvAmount1", -100, 100, 0, T::Percent, 0, 1, Map::Linear, 87 },
    { 85, "EnvDestination1", 0, 21, 0, T::Integer, F::DestinationChoice | F::Immediate, 1, Map::Linear, 88 },
    { 86, "EnvAmount2", -100, 100, 0, T::Percent, 0, 1, Map::Linear, 89 },
    { 87, "EnvDestination2", 0, 21, 0, T::Integer, F::DestinationChoice | F::Immediate, 1, Map::Linear, 90 },
    { 88, "BitCrusherState", 0, 1, 0, T::Switch, F::Immediate, 1, Map::Linear, 91 },
    { 89, "BitCrusherBitDepth", 1, 16, 8, T::Plain, 0, 1, Map::Linear, 92 },
    { 90, "BitCrusherRate", 0, 100, 90, T::Percent, 0, 1, Map::Linear, 93 },
    { 91, "TremoloState", 0, 1, 0, T::Switch, F::Immediate, 1, Map::Linear, 94 },
    { 92, "TremoloRate", 1, 20, 4, T::Rate, 0, 1, Map::Cubic, 95 },
    { 93, "TremoloAmount", 0, 100, 50, T::Percent, 0, 1, Map::Linear, 96 },
    { 94, "DriveState", 0, 1, 0, T::Switch, F::Immediate, 1, Map::Linear, 97 },
    { 95, "DriveGain", 0, 36, 6, T::Decibels, 0, 1, Map::Linear, 98 },
    { 96, "DriveShape", 0, 1, 0, T::Switch, F::Immediate, 1, Map::Linear, 99 },
    { 97, "DriveLowTone", -12, 12, 0, T::Decibels, 0, 1, Map::Linear, 101 },
    { 98, "DriveHighTone", -12, 12, 0, T::Decibels, 0, 1, Map::Linear, 102 },
    { 99, "DriveMix", 0, 100, 50, T::Percent, 0, 1, Map::Linear, 100 },
    { 100, "DelayState", 0, 1, 0, T::Switch, F::Immediate, 1, Map::Linear, 103 },
    { 101, "DelayPingPong", 0, 1, 1, T::Switch, F::Immediate, 1, Map::Linear, 104 },
    { 102, "DelaySyncMode", 0, 1, 1, T::Switch, F::Immediate, 1, Map::Linear, 105 },
    { 103, "DelayLowPass", 20, 20000, 10000, T::Frequency, F::LinearFrequency, 1, Map::Cubic, 110 },
    { 104, "DelayHighPass", 20, 20000, 200, T::Frequency, F::LinearFrequency, 1, Map::Cubic, 111 },
    { 105, "DelayStereo", -100, 100, 100, T::Percent, 0, 0.01, Map::Linear, 112 },
    { 106, "DelayFreeTime", 10, 2000, 250, T::Milliseconds, 0, 1, Map::Cubic, 106 },
    { 107, "DelaySyncTime", 0, 12, 6, T::Integer, F::Immediate | F::SyncList, 1, Map::Linear, 107 },
    { 108, "DelayFeedback", 0, 100, 20, T::Percent, 0, 0.01, Map::Linear, 108 },
    { 109, "DelayMix", 0, 100, 50, T::Percent, 0, 1, Map::Linear, 109 },
    { 110, "ReverbState", 0, 1, 0, T::Switch, F::Immediate, 1, Map::Linear, 113 },
    { 111, "ReverbPreDelay", 10, 200, 10, T::Milliseconds, 0, 1, Map::Linear, 114 },
    { 112, "ReverbLowCut", 20, 4000, 200, T::Frequency, F::LinearFrequency, 1, Map::Cubic, 115 },
    { 113, "ReverbLength", 0.2, 16, 2.3, T::Seconds, 0, 1, Map::Cubic, 116 },
    { 114, "ReverbColor", 800, 18000, 3000, T::Frequency, F::LinearFrequency, 1, Map::Cubic, 117 },
    { 115, "ReverbMix", 0, 100, 50, T::Percent, 0, 1, Map::Linear, 118 },
    { 116, "MotionSeqState", 0, 1, 0, T::Switch, F::Immediate, 1, Map::Linear, 119 },
    { 117, "MotionSeqMode", 0, 1, 0, T::Switch, F::Immediate, 1, Map::Linear, 120 },
    { 118, "MotionSeqLength", 1, 16, 16, T::Integer, F::Immediate, 1, Map::Linear, 121 },
    { 119, "MotionSeqArpReset", 0, 1, 0, T::Switch, F::Immediate, 1, Map::Linear, 122 },
    { 120, "MotionSeqDispatch", 0, 1, 0, T::Switch, F::Immediate, 1, Map::Linear, 123 },
    { 121, "MotionSeqGridSnap", 0, 1, 0, T::Switch, F::Immediate, 1, Map::Linear, 124 },
    { 122, "MotionSeqStepsPerBeat", 0, 4, 2, T::Integer, 0, 1, Map::Linear, 126 },
    { 123, "MotionSeqTrigForSteps", 1, 16, 1, T::Integer, F::Immediate, 1, Map::Linear, 127 },
    { 124, "MotionSeqRandomness", 0, 100, 0, T::Percent, F::Immediate, 1, Map::Linear, 125 },
    { 125, "MotionSeqStep01", -1, 1, 0, T::Plain, F::Immediate, 1, Map::Linear, 128 },
    { 126, "MotionSeqStep02", -1, 1, 0, T::Plain, F::Immediate, 1, Map::Linear, 129 },
    { 127, "MotionSeqStep03", -1, 1, 0, T::Plain, F::Immediate, 1, Map::Linear, 130 },
    { 128, "MotionSeqStep04", -1, 1, 0, T::Plain, F::Immediate, 1, Map::Linear, 131 },
    { 129, "MotionSeqStep05", -1, 1, 0, T::Plain, F::Immediate, 1, Map::Linear, 132 },
    { 130, "MotionSeqStep06", -1, 1, 0, T::Plain, F::Immediate, 1, Map::Linear, 133 },
    { 131, "MotionSeqStep07", -1, 1, 0, T::Plain, F::Immediate, 1, Map::Linear, 134 },
    { 132, "MotionSeqStep08", -1, 1, 0, T::Plain, F::Immediate, 1, Map::Linear, 135 },
    { 133, "MotionSeqStep09", -1, 1, 0, T::Plain, F::Immediate, 1, Map::Linear, 136 },
    { 134, "MotionSeqStep10", -1, 1, 0, T::Plain, F::Immediate, 1, Map::Linear, 137 },
    { 135, "MotionSeqStep11", -1, 1, 0, T::Plain, F::Immediate, 1, Map::Linear, 138 },
    { 136, "MotionSeqStep12", -1, 1, 0, T::Plain, F::Immediate, 1, Map::Linear, 139 },
    { 137, "MotionSeqStep13", -1, 1, 0, T::Plain, F::Immediate, 1, Map::Linear, 140 },
    { 138, "MotionSeqStep14", -1, 1, 0, T::Plain, F::Immediate, 1, Map::Linear, 141 },
    { 139, "MotionSeqStep15", -1, 1, 0, T::Plain, F::Immediate, 1, Map::Linear, 142 },
    { 140, "MotionSeqStep16", -1, 1, 0, T::Plain, F::Immediate, 1, Map::Linear, 143 },
    { 142, "MotionSeqAmount1", -100, 100, 0, T::Percent, 0, 1, Map::Linear, 144 },
    { 143, "MotionSeqDestination1", 0, 25, 0, T::Integer, F::DestinationChoice | F::Immediate, 1, Map::Linear, 145 },
    { 144, "MotionSeqAmount2", -100, 100, 0, T::Percent, 0, 1, Map::Linear, 146 },
    { 145, "MotionSeqDestination2", 0, 25, 0, T::Integer, F::DestinationChoice | F::Immediate, 1, Map::Linear, 147 },
    { 146, "VelocityAmpLevel", 0, 100, 20, T::Percent, F::Immediate, 1, Map::Linear, 148 },
    { 147, "VelocityFiltersLevel", 0, 100, 20, T::Percent, F::Immediate, 1, Map::Linear, 149 },
    { 148, "VelocityModEnvLevel", 0, 100, 0, T::Percent, F::Immediate, 1, Map::Linear, 150 },
    { 149, "ModWheelDestination", 0, 25, 2, T::Integer, F::DestinationChoice | F::Immediate, 1, Map::Linear, 7 },
    { 150, "ModWheelAmount", -100, 100, 100, T::Percent, 0, 1, Map::Linear, 8 },
    { 151, "TimbreDestination", 0, 25, 0, T::Integer, F::DestinationChoice | F::Immediate, 1, Map::Linear, 11 },
    { 152, "TimbreAmount", -100, 100, 100, T::Percent, 0, 1, Map::Linear, 12 },
    { 153, "PressureDestination", 0, 25, 0, T::Integer, F::DestinationChoice | F::Immediate, 1, Map::Linear, 9 },
    { 154, "PressureAmount", -100, 100, 100, T::Percent, 0, 1, Map::Linear, 10 },
};

// Classifies an entry by checking that both of its function pointers belong to the same known
// pair; the checks go in order, and anything that passes none of them is Mismatched.
Map mappingOf (const Parameter& p)
{
    // Both pointers must be null for Linear; an entry with only one of them set fails every later
    // pair test and ends as Mismatched.
    if (p.fromNormalised == nullptr && p.toNormalised == nullptr)
        return Map::Linear;
    if (p.fromNormalised == &mapCubicFromNormalised && p.toNormalised == &mapCubicToNormalised)
        return Map::Cubic;
    if (p.fromNormalised == &mapQuadraticFromNormalised && p.toNormalised == &mapQuadraticToNormalised)
        return Map::Quadratic;
    if (p.fromNormalised == &mapFrequencyFromNormalised && p.toNormalised == &mapFrequencyToNormalised)
        return Map::Frequency;
    return Map::Mismatched;
}

// gtest builds a new fixture for each TEST_F, so every test gets its own freshly constructed list.
class ParameterTable : public ::testing::Test
{
protected:
    // Constructed with no arguments; the tests read it through getParameter, getEntry and
    // getHostParameters.
    VornakAnalogParameterList list;
};
} // namespace

// Checks every field of every expected row against the built entry, including its exact place in
// the host list.
TEST_F (ParameterTable, EveryHostEntryHasItsIdRangeDefaultTypeFlagsScaleAndMapping)
{
    // Asserting the row count first means that a deleted or duplicated row fails here, instead of
    // leaving an entry silently untested.
    ASSERT_EQ (std::size (expectedEntries), 151u);
    for (const auto& e : expectedEntries)
    {
        // Every failure inside the loop is then labelled with the row's ID.
        SCOPED_TRACE (e.id);
        Parameter* p = list.getParameter (e.index);
        // ASSERT stops this test before the dereferences below if the index holds no Parameter.
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->index, e.index);
        EXPECT_EQ (p->id, e.id);
        EXPECT_FLOAT_EQ (p->minimum, e.minimum);
        EXPECT_FLOAT_EQ (p->maximum, e.maximum);
        EXPECT_FLOAT_EQ (p->defaultValue, e.defaultValue);
        EXPECT_EQ (p->type, e.type);
        EXPECT_EQ (p->flags, e.flags);
        EXPECT_FLOAT_EQ (p->scale, e.scale);
        EXPECT_EQ (mappingOf (*p), e.mapping);
        // Host entries carry no output; only the display entries checked in the next test have a
        // non-zero outputSize.
        EXPECT_EQ (p->outputSize, 0);
        // Guards the subscript on the next line, so a host position beyond the list fails cleanly
        // instead of reading past the vector.
        ASSERT_LT (e.hostPosition, static_cast<int> (list.getHostParameters().size()));
        // Pointer equality: the host list must hold the very object that getParameter returns, not
        // an equal copy.
        EXPECT_EQ (list.getHostParameters()[static_cast<size_t> (e.hostPosition)], p);
    }
}

// Checks the split of the table into host parameters and display entries.
TEST_F (ParameterTable, CountsAndDisplayEntries)
{
    // 155 slots in total: the 151 host parameters plus the four display entries listed below.
    EXPECT_EQ (list.size(), 155);
    EXPECT_EQ (list.getHostParameters().size(), 151u);

    // A display entry's index, ID and output width; Peak has two outputs, the others one.
    struct Display
    {
        int index;
        const char* id;
        int outputSize;
    };
    // These four indices are exactly the gaps in expectedEntries' index column.
    const Display displays[] = {
        { 1, "Peak", 2 }, { 69, "Lfo1Oscillo", 1 }, { 79, "Lfo2Oscillo", 1 }, { 141, "MotionSeqCurrentStep", 1 }
    };

    std::set<int> displayIndices;
    for (const auto& d : displays)
    {
        // getEntry reaches display entries as well, although getParameter returns null for them,
        // as checked below.
        const auto& entry = list.getEntry (d.index);
        EXPECT_EQ (entry.id, d.id);
        EXPECT_EQ (entry.outputSize, d.outputSize);
        // Display entries must be ParameterUI objects; a plain entry at one of these slots fails
        // here.
        EXPECT_NE (dynamic_cast<const ParameterUI*> (&entry), nullptr);
        EXPECT_EQ (list.getParameter (d.index), nullptr);
        displayIndices.insert (d.index);
    }

    // Walks every slot: none may be null, each entry's index must match its slot, and every slot
    // that is not a display entry must yield a Parameter.
    for (int i = 0; i < list.size(); ++i)
    {
        ASSERT_NE (list.getEntries()[static_cast<size_t> (i)], nullptr) << i;
        EXPECT_EQ (list.getEntry (i).index, i);
        if (displayIndices.count (i) == 0)
        {
            EXPECT_NE (list.getParameter (i), nullptr) << i;
        }
    }
}

// Rebuilds the expected host order by hand and compares it position by position with
// getHostParameters().
TEST_F (ParameterTable, HostOrderIsTheDeclarationOrder)
{
    // The first 45 positions, given one by one because they jump around the index space; for
    // example, indices 149 to 154 sit between MasterDetune (8) and Retrigger (5).
    std::vector<int> declared = { 0,  2,  4,  3,  8,  9,  10, 149, 150, 153, 154, 151, 152, 5,  6,
                                  7,  11, 15, 12, 14, 13, 16, 17,  18,  19,  20,  21,  22,  23, 24,
                                  25, 26, 27, 28, 29, 30, 35, 36,  37,  31,  33,  32,  34,  38, 39 };
    // Positions 45 to 99: indices 40 to 96 in order, skipping the display entries 69 and 79, which
    // adds 55 entries.
    for (int i = 40; i <= 96; ++i)
        if (i != 69 && i != 79)
            declared.push_back (i);
    // The drive and delay entries, whose declaration order differs from their index order (for
    // example, DriveMix 99 comes before DriveLowTone 97), add 13 more.
    for (int i : { 99, 97, 98, 100, 101, 102, 106, 107, 108, 109, 103, 104, 105 })
        declared.push_back (i);
    // Indices 110 to 121 in order add 12, bringing the count to 125.
    for (int i = 110; i <= 121; ++i)
        declared.push_back (i);
    // MotionSeqRandomness (124) is declared before StepsPerBeat (122) and TrigForSteps (123).
    for (int i : { 124, 122, 123 })
        declared.push_back (i);
    // Indices 125 to 148 without the display entry 141 add the last 23, for 151 in all.
    for (int i = 125; i <= 148; ++i)
        if (i != 141)
            declared.push_back (i);

    // Confirms that the hand-built list above adds up before it is compared with the real one.
    ASSERT_EQ (declared.size(), 151u);
    const auto& host = list.getHostParameters();
    ASSERT_EQ (host.size(), declared.size());
    // The message names the failing host position, which is the number that a host-side mapping
    // would use.
    for (size_t i = 0; i < host.size(); ++i)
        EXPECT_EQ (host[i]->index, declared[i]) << "host position " << i;

    // Spot checks by ID, so that a consistent shift of both indices and IDs would still be caught.
    EXPECT_EQ (host[0]->id, "Volume");
    EXPECT_EQ (host[1]->id, "PolyMode");
    EXPECT_EQ (host[2]->id, "PitchBend");
    EXPECT_EQ (host[3]->id, "Glide");
    EXPECT_EQ (host[7]->id, "ModWheelDestination");
    // The last host position, 150, must be VelocityModEnvLevel.
    EXPECT_EQ (host[150]->id, "VelocityModEnvLevel");
}

// Checks every host entry's range and default.
TEST_F (ParameterTable, EveryDefaultLiesInItsRange)
{
    for (const Parameter* p : list.getHostParameters())
    {
        EXPECT_LE (p->minimum, p->defaultValue) << p->id;
        EXPECT_GE (p->maximum, p->defaultValue) << p->id;
        // Requires a strict minimum below maximum, so an empty or inverted range fails even when
        // the default sits on its bound.
        EXPECT_LT (p->minimum, p->maximum) << p->id;
    }
}

// The skip list is compared as a whole vector, so its order counts as well as its members.
TEST_F (ParameterTable, RandomiseSkipListIsExact)
{
    // Volume, PitchBend, the three controller destination/amount pairs (amount before destination)
    // and MasterDetune.
    const std::vector<int64_t> expected = { 0, 4, 150, 149, 152, 151, 154, 153, 8 };
    EXPECT_EQ (list.randomiseSkipList(), expected);
}

// Every entry, display ones included, must be found by its own ID and map back to its own index.
TEST_F (ParameterTable, IdLookupFindsEveryEntryAndNothingElse)
{
    for (const auto& entry : list.getEntries())
        EXPECT_EQ (list.indexOfId (entry->id), entry->index) << entry->id;

    EXPECT_EQ (list.indexOfId ("Filter1Res"), -1); // an older ID survives only as a destination name
    // Lookup is case-sensitive: "volume" does not find "Volume".
    EXPECT_EQ (list.indexOfId ("volume"), -1);
    // An empty ID matches no entry.
    EXPECT_EQ (list.indexOfId (""), -1);
    // findParameter returns only Parameters, so a display ID such as Peak yields null even though
    // indexOfId finds it.
    EXPECT_EQ (list.findParameter ("Peak"), nullptr);
    // For a host ID, findParameter and getParameter must return the same object.
    EXPECT_EQ (list.findParameter ("Osc1Tune"), list.getParameter (ParameterIndex::Osc1Tune));
}

// The two accessors handle a bad index differently: getEntry throws, while getParameter returns
// null.
TEST_F (ParameterTable, IndexOutsideTheTableIsAnError)
{
    // 155 is one past the last slot.
    EXPECT_THROW (list.getEntry (155), std::out_of_range);
    EXPECT_THROW (list.getEntry (-1), std::out_of_range);
    EXPECT_EQ (list.getParameter (155), nullptr);
    EXPECT_EQ (list.getParameter (-1), nullptr);
}

// Checks what a freshly built entry shows for its own default value.
TEST_F (ParameterTable, FreshEntriesReadTheirDefaultTexts)
{
    // Sync-rate texts depend on each list's order; Lfo1SyncRate's default 3 reads "1/2" because
    // its list runs 4bars, 2bars, 1bar, 1/2, while the arpeggiator's default 3 reads "1/16" in a
    // list that runs shortest first.
    const std::pair<int, const char*> cases[] = {
        { ParameterIndex::Lfo1SyncRate, "1/2" },
        { ParameterIndex::Lfo2SyncRate, "1/2" },
        { ParameterIndex::DelaySyncTime, "3/16" },
        { ParameterIndex::ArpeggiatorSyncRate, "1/16" },
        { ParameterIndex::MotionSeqStepsPerBeat, "16th" },
        { ParameterIndex::ModWheelDestination, "VibratoAmount" },
        { ParameterIndex::TimbreDestination, "None" },
        { ParameterIndex::PressureDestination, "None" },
        { ParameterIndex::ArpeggiatorRepeat, "1" },
        { ParameterIndex::ReverbPreDelay, "10ms" },
        { ParameterIndex::Volume, "-3dB" },
        { ParameterIndex::Filter1Cutoff, "3500Hz" },
        { ParameterIndex::Filter1State, "On" },
        { ParameterIndex::Filter2State, "Off" },
        { ParameterIndex::ReverbLength, "2.3s" },
        { ParameterIndex::VibratoSpeed, "125ms" },
        { ParameterIndex::Lfo1FreeRate, "1.0s" },
        { ParameterIndex::Osc1SquareDuty, ".50" },
        { ParameterIndex::DelayStereo, "100%" },
        { ParameterIndex::Osc1StereoPhase, "0\xC2\xB0" },
    };
    for (const auto& [index, text] : cases)
    {
        const Parameter* p = list.getParameter (index);
        // Every index in the cases is a host entry, so p is dereferenced without a null check.
        EXPECT_EQ (p->valueToText (p->defaultValue), text) << p->id;
    }
}

// Lists the texts of every whole value of each sync-rate entry, to pin each fraction list's order.
TEST_F (ParameterTable, FractionListsInFinalOrder)
{
    // The lambda collects the texts for values 0 up to the entry's maximum; a
    // non-SyncRateParameter gives an empty vector, which fails the comparison instead of crashing.
    auto texts = [this] (int index)
    {
        const auto* p = dynamic_cast<const SyncRateParameter*> (list.getParameter (index));
        std::vector<std::string> result;
        if (p != nullptr)
            for (int i = 0; i <= static_cast<int> (p->maximum); ++i)
                result.push_back (p->valueToText (static_cast<float> (i)));
        return result;
    };

    // The arpeggiator's 16 fractions run shortest first, from 1/64 up to 4bars.
    EXPECT_EQ (texts (ParameterIndex::ArpeggiatorSyncRate),
               (std::vector<std::string> { "1/64", "1/32", "1/24", "1/16", "1/12", "1/8", "1/6", "3/16", "1/4", "5/16",
                                           "1/3", "3/8", "1/2", "1bar", "2bars", "4bars" }));
    // Delay times also run shortest first, but stop at 1bar, for 13 entries that match the maximum
    // of 12.
    EXPECT_EQ (texts (ParameterIndex::DelaySyncTime),
               (std::vector<std::string> { "1/32", "1/24", "1/16", "1/12", "1/8", "1/6", "3/16", "1/4", "5/16", "1/3",
                                           "3/8", "1/2", "1bar" }));
    // The LFO lists run the other way, longest first, and have 15 entries to match a maximum of
    // 14.
    const std::vector<std::string> lfo = { "4bars", "2bars", "1bar", "1/2",  "3/8",  "1/3",  "5/16", "1/4",
                                           "3/16",  "1/6",   "1/8",  "1/12", "1/16", "1/24", "1/32" };
    EXPECT_EQ (texts (ParameterIndex::Lfo1SyncRate), lfo);
    EXPECT_EQ (texts (ParameterIndex::Lfo2SyncRate), lfo);
}

// Checks how each sync-rate entry smooths its value, and the discrete values that smoothing runs
// through.
TEST_F (ParameterTable, SyncModesDecideSmoothingAndDiscreteValues)
{
    // Arpeggiator rate: smoothed through the fractions' values, shortest note first.
    const Parameter* arp = list.getParameter (ParameterIndex::ArpeggiatorSyncRate);
    // One discrete value per fraction, given in bars: 1/64 becomes 0.015625 and 4bars becomes 4.
    ASSERT_EQ (arp->discreteValues.size(), 16u);
    EXPECT_FLOAT_EQ (arp->discreteValues.front(), 1.0f / 64.0f);
    EXPECT_FLOAT_EQ (arp->discreteValues[3], 1.0f / 16.0f);
    EXPECT_FLOAT_EQ (arp->discreteValues.back(), 4.0f);
    // The arpeggiator rate is not Immediate, so it has a smoother and glides through these
    // discrete values instead of rounding to whole indices.
    EXPECT_NE (arp->smoothedValue.smoother, nullptr);
    EXPECT_FALSE (arp->smoothedValue.roundToInteger);

    // Delay time and LFO rates switch at once and carry no discrete values.
    for (int index : { ParameterIndex::DelaySyncTime, ParameterIndex::Lfo1SyncRate, ParameterIndex::Lfo2SyncRate })
    {
        const Parameter* p = list.getParameter (index);
        EXPECT_TRUE (p->discreteValues.empty()) << p->id;
        EXPECT_EQ (p->smoothedValue.smoother, nullptr) << p->id;
        EXPECT_TRUE (p->smoothedValue.roundToInteger) << p->id;
    }

    // Steps per beat has discrete values 2, 3, 4, 6 and 8 behind its texts 8th to 32nd, and,
    // because it has such values, it is not rounded to integers.
    const Parameter* steps = list.getParameter (ParameterIndex::MotionSeqStepsPerBeat);
    EXPECT_EQ (steps->discreteValues, (std::vector<float> { 2, 3, 4, 6, 8 }));
    EXPECT_FALSE (steps->smoothedValue.roundToInteger);
}

// For every host entry, checks that the presence of a smoother follows isImmediate() and that the
// starting values are zero.
TEST_F (ParameterTable, SmoothingRecordsFollowTheImmediateFlag)
{
    for (const Parameter* p : list.getHostParameters())
    {
        SCOPED_TRACE (p->id);
        const auto& record = p->smoothedValue;
        // A smoother exists exactly when the entry is not immediate; an entry that has both, or
        // neither, fails.
        EXPECT_EQ (record.smoother == nullptr, p->isImmediate());
        // The record starts at 0 rather than at the entry's default, and so does the smoother's
        // target.
        EXPECT_EQ (record.value, 0.0f);
        if (record.smoother != nullptr)
        {
            EXPECT_EQ (record.smoother->getTarget(), 0.0f);
        }
    }
    // Integer entries without discrete values ramp to whole numbers only.
    EXPECT_TRUE (list.getParameter (ParameterIndex::Osc1Tune)->smoothedValue.roundToInteger);
    // Osc1Fine is a Percent entry rather than an Integer, so its ramp keeps fractions.
    EXPECT_FALSE (list.getParameter (ParameterIndex::Osc1Fine)->smoothedValue.roundToInteger);
}

// Checks which entries share which of the five destination table variants, numbered 0 to 4.
TEST_F (ParameterTable, DestinationChoicesUseTheSharedTables)
{
    const std::pair<int, int> uses[] = {
        { ParameterIndex::Lfo2Destination1, 0 },      { ParameterIndex::Lfo2Destination2, 0 },
        { ParameterIndex::Lfo1Destination1, 1 },      { ParameterIndex::Lfo1Destination2, 1 },
        { ParameterIndex::EnvDestination1, 2 },       { ParameterIndex::EnvDestination2, 2 },
        { ParameterIndex::MotionSeqDestination1, 3 }, { ParameterIndex::MotionSeqDestination2, 3 },
        { ParameterIndex::ModWheelDestination, 4 },   { ParameterIndex::TimbreDestination, 4 },
        { ParameterIndex::PressureDestination, 4 },
    };
    // Counts the host entries that carry any destination table; 11 matches the rows in uses, so no
    // other entry may carry one.
    int choices = 0;
    for (const Parameter* p : list.getHostParameters())
        if (p->destinationTable != nullptr)
            ++choices;
    EXPECT_EQ (choices, 11);

    for (const auto& [index, variant] : uses)
    {
        const Parameter* p = list.getParameter (index);
        const auto& table = getModulationDestinationTable (variant);
        // Pointer identity: entries using the same variant share one table object rather than
        // holding copies.
        EXPECT_EQ (p->destinationTable, &table) << p->id;
        // The entry's labels must be the table's own names, and its maximum the last name's
        // position, for example 22 for the Lfo1 variant.
        EXPECT_EQ (p->labels, table.names()) << p->id;
        EXPECT_FLOAT_EQ (p->maximum, static_cast<float> (table.size() - 1)) << p->id;
    }

    // The last name of each variant, spot-checked through valueToText.
    EXPECT_EQ (list.getParameter (ParameterIndex::Lfo1Destination1)->valueToText (22), "Lfo2Rate");
    EXPECT_EQ (list.getParameter (ParameterIndex::EnvDestination1)->valueToText (16), "Lfo2Amount1");
    EXPECT_EQ (list.getParameter (ParameterIndex::MotionSeqDestination1)->valueToText (25), "Lfo1Rate");
}

// Checks that all 16 step IDs use two-digit step numbers.
TEST_F (ParameterTable, StepEntriesAreNamedWithTwoDigits)
{
    for (int s = 1; s <= 16; ++s)
    {
        // Index 125 holds step 01, so step s is at 124 + s.
        const Parameter* p = list.getParameter (124 + s);
        char expected[32];
        // The %02d format zero-pads single digits, so step 1 gives "MotionSeqStep01".
        std::snprintf (expected, sizeof (expected), "MotionSeqStep%02d", s);
        EXPECT_EQ (p->id, expected);
    }
}

// Two separately built lists must not share entries but must point at the same destination tables.
TEST (ParameterTableInstances, TwoTablesOwnTheirEntriesButShareDestinationTables)
{
    VornakAnalogParameterList a;
    VornakAnalogParameterList b;
    // Different objects at index 0 show that each list owns its own entries.
    EXPECT_NE (a.getParameter (0), b.getParameter (0));
    EXPECT_EQ (a.getParameter (ParameterIndex::Lfo1Destination1)->destinationTable,
               b.getParameter (ParameterIndex::Lfo1Destination1)->destinationTable);
}
