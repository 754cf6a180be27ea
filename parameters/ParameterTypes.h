#pragma once

#include <string>

// The vocabulary every subsystem reads off a parameter entry: its type decides the value text
// and how the host sees it; its flags decide smoothing, preset storage and publishing.

enum class ParameterType : int
{
    Plain = 0,        // one decimal, no unit
    Integer = 1,      // no decimals, no unit
    Switch = 2,       // "On" / "Off"
    Percent = 3,      // no decimals, "%"
    Seconds = 4,      // one decimal, "s"
    Milliseconds = 5, // "ms" below 1000, seconds with one decimal from 1000 up
    Degrees = 6,      // no decimals, degree sign
    Rate = 7,         // Hz shown as its period (ms / s), or Hz with RateInHertz
    Frequency = 8,    // "Hz", one decimal only between -10 and 10
    Decibels = 10     // no decimals, "dB"
};

// Flag bits of Parameter::flags.
namespace ParameterFlag
{
enum : int
{
    Immediate = 0x2,         // no smoother: every change reaches the engine at once
    LinearFrequency = 0x4,   // a Frequency entry smoothed and modulated in Hz, not on the note scale
    DestinationChoice = 0x8, // a modulation-destination choice (always with Immediate)
    RateInHertz = 0x10,      // a Rate entry shown in Hz instead of its period
    SyncList = 0x20,         // a note-length choice; preset files store its text
    PublishPlain = 0x80,     // the engine publishes the plain value instead of 0..1
    AlwaysModulated = 0x100  // the engine marks the entry modulated at every publish
};
}

// Rewrites `count` values in place between the plain range minimum..maximum and 0..1.
// Runs on the audio thread over whole blocks: implementations never allocate.
using MappingFunction = void (*) (float minimum, float maximum, float* values, unsigned int count);

// Custom text of a rounded plain value.
using TextFunction = std::string (*) (int roundedValue);

class ModulationDestinationTable;
