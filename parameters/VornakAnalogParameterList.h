#pragma once

#include "parameters/ParameterList.h"
#include "parameters/ParameterRange.h"
#include "parameters/SyncRateParameter.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Index of every entry of the product's parameter table. The index is how the engine, the
// editor's design and the presets' binary forms address an entry; it never changes.
namespace ParameterIndex
{
enum : int
{
    Volume = 0,
    Peak = 1,
    PolyMode = 2,
    Glide = 3,
    PitchBend = 4,
    Retrigger = 5,
    UnisonVoiceCount = 6,
    UnisonDetune = 7,
    MasterDetune = 8,
    VibratoSpeed = 9,
    VibratoAmount = 10,
    ArpeggiatorState = 11,
    ArpeggiatorSyncMode = 12,
    ArpeggiatorSyncRate = 13,
    ArpeggiatorFreeRate = 14,
    ArpeggiatorPlayMode = 15,
    ArpeggiatorOctaveRange = 16,
    ArpeggiatorGate = 17,
    ArpeggiatorRepeat = 18,
    Osc1Waveform = 19,
    Osc1Octave = 20,
    Osc1Tune = 21,
    Osc1Fine = 22,
    Osc1StereoPhase = 23,
    Osc1SquareDuty = 24,
    Osc2Waveform = 25,
    Osc2Octave = 26,
    Osc2Tune = 27,
    Osc2Fine = 28,
    Osc2StereoPhase = 29,
    Osc2SquareDuty = 30,
    Osc3Waveform = 31,
    Osc3Octave = 32,
    Osc3SquareDuty = 33,
    Osc3Level = 34,
    OscHardSync = 35,
    RingLevel = 36,
    OscXMod = 37,
    OscMix = 38,
    NoiseLevel = 39,
    PreFilter1Drive = 40,
    PreFilter2Drive = 41,
    Filter1State = 42,
    Filter1Type = 43,
    Filter1Cutoff = 44,
    Filter1Resonance = 45,
    Filter1Envelope = 46,
    Filter2State = 47,
    Filter2Type = 48,
    Filter2Cutoff = 49,
    Filter2Resonance = 50,
    Filter2Envelope = 51,
    FilterAttack = 52,
    FilterDecay = 53,
    FilterSustain = 54,
    FilterRelease = 55,
    AmpAttack = 56,
    AmpDecay = 57,
    AmpSustain = 58,
    AmpRelease = 59,
    Lfo1SyncMode = 60,
    Lfo1SyncRate = 61,
    Lfo1SyncOffset = 62,
    Lfo1FreeRate = 63,
    Lfo1Waveform = 64,
    Lfo1Amount1 = 65,
    Lfo1Destination1 = 66,
    Lfo1Amount2 = 67,
    Lfo1Destination2 = 68,
    Lfo1Oscillo = 69,
    Lfo2SyncMode = 70,
    Lfo2SyncRate = 71,
    Lfo2SyncOffset = 72,
    Lfo2FreeRate = 73,
    Lfo2Waveform = 74,
    Lfo2Amount1 = 75,
    Lfo2Destination1 = 76,
    Lfo2Amount2 = 77,
    Lfo2Destination2 = 78,
    Lfo2Oscillo = 79,
    EnvAttack = 80,
    EnvDecay = 81,
    EnvSustain = 82,
    EnvRelease = 83,
    EnvAmount1 = 84,
    EnvDestination1 = 85,
    EnvAmount2 = 86,
    EnvDestination2 = 87,
    BitCrusherState = 88,
    BitCrusherBitDepth = 89,
    BitCrusherRate = 90,
    TremoloState = 91,
    TremoloRate = 92,
    TremoloAmount = 93,
    DriveState = 94,
    DriveGain = 95,
    DriveShape = 96,
    DriveLowTone = 97,
    DriveHighTone = 98,
    DriveMix = 99,
    DelayState = 100,
    DelayPingPong = 101,
    DelaySyncMode = 102,
    DelayLowPass = 103,
    DelayHighPass = 104,
    DelayStereo = 105,
    DelayFreeTime = 106,
    DelaySyncTime = 107,
    DelayFeedback = 108,
    DelayMix = 109,
    ReverbState = 110,
    ReverbPreDelay = 111,
    ReverbLowCut = 112,
    ReverbLength = 113,
    ReverbColor = 114,
    ReverbMix = 115,
    MotionSeqState = 116,
    MotionSeqMode = 117,
    MotionSeqLength = 118,
    MotionSeqArpReset = 119,
    MotionSeqDispatch = 120,
    MotionSeqGridSnap = 121,
    MotionSeqStepsPerBeat = 122,
    MotionSeqTrigForSteps = 123,
    MotionSeqRandomness = 124,
    MotionSeqStep01 = 125,
    MotionSeqStep02 = 126,
    MotionSeqStep03 = 127,
    MotionSeqStep04 = 128,
    MotionSeqStep05 = 129,
    MotionSeqStep06 = 130,
    MotionSeqStep07 = 131,
    MotionSeqStep08 = 132,
    MotionSeqStep09 = 133,
    MotionSeqStep10 = 134,
    MotionSeqStep11 = 135,
    MotionSeqStep12 = 136,
    MotionSeqStep13 = 137,
    MotionSeqStep14 = 138,
    MotionSeqStep15 = 139,
    MotionSeqStep16 = 140,
    MotionSeqCurrentStep = 141,
    MotionSeqAmount1 = 142,
    MotionSeqDestination1 = 143,
    MotionSeqAmount2 = 144,
    MotionSeqDestination2 = 145,
    VelocityAmpLevel = 146,
    VelocityFiltersLevel = 147,
    VelocityModEnvLevel = 148,
    ModWheelDestination = 149,
    ModWheelAmount = 150,
    TimbreDestination = 151,
    TimbreAmount = 152,
    PressureDestination = 153,
    PressureAmount = 154,

    count = 155
};
}

// The product's parameter table: 155 entries by index, of which 151 are host parameters (in the
// order the host sees them, which is the declaration order in the constructor) and 4 are display
// values the engine publishes to the editor ("Peak", "Lfo1Oscillo", "Lfo2Oscillo",
// "MotionSeqCurrentStep"). Built once by the engine; read-only afterwards apart from the
// engine's run-time fields of each entry.
class VornakAnalogParameterList : public ParameterList
{
public:
    static constexpr int entryCount = ParameterIndex::count;
    static constexpr int hostParameterCount = 151;

    VornakAnalogParameterList();

    // Volume, PitchBend, the mod wheel, timbre and pressure routings, and MasterDetune: what a
    // random sound must not touch.
    std::vector<int64_t> randomiseSkipList() const override;

private:
    void addParameter (int index, std::string id, float minimum, float maximum, float defaultValue, ParameterType type,
                       std::initializer_list<int> flagList, float scale);
    void addRangedParameter (int index, std::string id, ParameterRange range, float defaultValue, int outputSize);
    void addSyncRateParameter (int index, std::string id, FractionRange range, Fraction defaultFraction);
    void addDisplayParameter (int index, std::string id, int outputSize);
};
