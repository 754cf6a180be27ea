#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// One setting of a factory sound: a plain value, or a text for the choices that preset files
// store by name (modulation destinations, note lengths).
struct FactorySetting
{
    FactorySetting (const char* idIn, double valueIn) : id (idIn), value (valueIn) {}
    FactorySetting (const char* idIn, int valueIn) : id (idIn), value (valueIn) {} // a literal 0 is no text
    FactorySetting (const char* idIn, const char* textIn) : id (idIn), text (textIn) {}

    std::string id;
    double value = 0.0;
    std::string text; // not empty: a destination name or a note-length label
};

// A factory sound: every parameter it does not set keeps its default.
struct FactorySound
{
    std::string name; // the file name; the browser shows it upper-cased
    std::vector<std::string> categories;
    std::vector<FactorySetting> settings;
};

// Whether the browser lists a pack among the maker's own, ahead of the others.
enum class PackMark
{
    none,
    maker
};

// A pack folder of the archive with what its "packInfo.plist" says of it.
struct FactoryPack
{
    FactoryPack (std::string folderIn, std::string titleIn, std::string descriptionIn, PackMark markIn,
                 std::string webUrlIn = {})
        : folder (std::move (folderIn)), title (std::move (titleIn)), description (std::move (descriptionIn)),
          mark (markIn), webUrl (std::move (webUrlIn))
    {}

    std::string folder;      // the folder name; the browser lists the pack under it upper-cased
    std::string title;       // "PackName"
    std::string description; // "PackDescription": what the pack's sounds are for
    PackMark mark = PackMark::none;
    std::string webUrl; // "WebURL", left out of the file when empty
    std::vector<FactorySound> sounds;
};

const std::vector<FactoryPack>& getFactoryPacks();

// The settings of several parts of a sound (a family's base, an effect, the sound's own), in order.
std::vector<FactorySetting> join (std::initializer_list<std::vector<FactorySetting>> parts);
std::vector<FactorySetting> join (std::vector<FactorySetting> settings, const std::vector<FactorySetting>& more);

// `base` with each of `changes` put in place of the setting of its ID, or added: a family's base
// with a sound's own settings laid over it, each ID once.
std::vector<FactorySetting> over (std::vector<FactorySetting> base, const std::vector<FactorySetting>& changes);

// The sixteen steps of the motion sequencer, from the first, appended to `settings`.
std::vector<FactorySetting> withSteps (std::vector<FactorySetting> settings, const std::vector<double>& steps);

// The parts many packs build their sounds from, each setting its stage's usual knobs. A pack
// takes the ones it uses with using-declarations; a pack with its own idea of a part keeps it.
namespace FactoryParts
{
using Settings = std::vector<FactorySetting>;

    // Waveform positions: 0 sine, 0.333333 triangle, 0.666667 saw, 1 pulse.
Settings oscs (double wave1, double wave2, double mix);
Settings filter (double cutoff, double resonance, double envelope);
Settings filterEnv (double attack, double decay, double sustain, double release);
Settings ampEnv (double attack, double decay, double sustain, double release);
    // A tempo-locked echo: `time` a note length ("1/8D"), feedback and mix in percent.
Settings delay (const char* time, double feedback, double mix);
    // A reverb of `length` seconds at `mix` percent.
Settings reverb (double mix, double length);
Settings unison (int voices, double detune);
    // The arpeggiator on the host's grid. Play modes: 0 the order the keys went down, 1 up, 2 down,
    // 3 up and down, 4 random; octaves are added above the held notes.
Settings arp (int mode, int octaves, const char* rate, double gate);
    // "Volume" in whole decibels sets the sound's level in the library; -3 is the default.
FactorySound sound (const char* name, std::vector<std::string> categories, int volume, Settings settings);
}
