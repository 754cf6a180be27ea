/*
 * Assembles the "Arp Machines" factory pack: a header followed by a list of sounds, each built
 * from a name, a tag list, a signed number and one flat settings list. Each settings list is built
 * by passing `join` an arpeggiator block from `arp` (on the host grid) or `clockedArp` (on its own
 * clock), the shared parts from `FactoryParts` (oscillators, filter, envelopes, delay, reverb)
 * and, where needed, a brace list of extra settings. The helpers write a setting only when its
 * value differs from the one they treat as the baseline, so a plain Normal arpeggio carries fewer
 * settings than an Up & Down one. `dcBlock` adds the second filter as a 30 Hz high-pass to sounds
 * built on off-centre pulses. Nothing here keeps state between calls; each call to
 * `makeArpMachinesPack` builds a fresh pack.
 */
#include "packs/FactoryPacks.h"

namespace
{
using S = FactorySetting;
using Settings = std::vector<FactorySetting>;
using FactoryParts::ampEnv;
using FactoryParts::delay;
using FactoryParts::filter;
using FactoryParts::filterEnv;
using FactoryParts::oscs;
using FactoryParts::reverb;
using FactoryParts::sound;

// The arpeggiator locked to the host's grid. Play modes: 0 "Normal" (the order the keys went
// down), 1 "Up", 2 "Down", 3 "Up & Down", 4 "Random"; octaves are added above the held notes;
// each step sounds `repeat` times before the next.
Settings arp (int mode, int octaves, const char* rate, double gate, int repeat = 1)
{
    // These five settings are always written, in this order, and any optional ones are appended
    // after them. PolyMode 1, the arpeggiator switched on and sync mode 2 (the host grid) are
    // fixed. `rate` is passed through as a note-length string such as "1/16", "1/12" or "3/16",
    // and `gate` is passed through as a number; the sounds below pass 30 to 100.
    Settings settings { S ("PolyMode", 1), S ("ArpeggiatorState", 1), S ("ArpeggiatorSyncMode", 2),
                        S ("ArpeggiatorSyncRate", rate), S ("ArpeggiatorGate", gate) };
    // Mode 0 (Normal) writes no play-mode setting. For example, `arp (0, 0, "1/16", 30)` for "Key
    // Order Pulse" yields exactly the five leading settings, so Normal depends on
    // ArpeggiatorPlayMode being absent. Every other mode, 1 to 4, is appended as given.
    if (mode != 0)
        settings.emplace_back ("ArpeggiatorPlayMode", mode);
    // Zero octaves writes no octave-range setting, as in "Triple Stutter" and "Broken Chord
    // Piano". The sounds pass values from 0 to 5, and each value is appended unchanged.
    if (octaves != 0)
        settings.emplace_back ("ArpeggiatorOctaveRange", octaves);
    // `repeat` defaults to 1, and 1 is never written. Only four sounds pass a repeat count:
    // "Double Tap" (2), "Triple Stutter" (3), "Console Roll" (4) and "Eight Repeat Roll" (8). For
    // example, `arp (2, 0, "1/24", 40, 3)` gives six settings: the five fixed ones plus play mode
    // 2 and repeat 3, with no octave range.
    if (repeat != 1)
        settings.emplace_back ("ArpeggiatorRepeat", repeat);
    // The vector is returned by value, and `join` merges it with the other parts of the sound.
    return settings;
}

// The same arpeggiator on its own clock: "Sync" (1) runs at the note length from the first key,
// "Free" (0) at a step time in milliseconds.
Settings clockedArp (int mode, int octaves, int syncMode, double freeMs, const char* rate, double gate)
{
    // Only three settings are fixed here, with the gate third. Unlike `arp`, this helper takes no
    // repeat count and writes no ArpeggiatorRepeat setting, so each step of a self-clocked
    // arpeggio sounds once.
    Settings settings { S ("PolyMode", 1), S ("ArpeggiatorState", 1), S ("ArpeggiatorGate", gate) };
    // Sync mode 0 (Free) writes only the step time in milliseconds. It writes no
    // ArpeggiatorSyncMode setting, and the `rate` string is ignored. For example, `clockedArp (4,
    // 2, 0, 90, "1/16", 40)` for "Free Running Spark" writes ArpeggiatorFreeRate 90, and "1/16"
    // appears nowhere. All three callers in this pack pass 0, so the else branch is not reached by
    // the sounds below.
    if (syncMode == 0)
        settings.emplace_back ("ArpeggiatorFreeRate", freeMs);
    else
    {
        // Any nonzero sync mode is written as given, and `freeMs` is then ignored. Passing 2 here
        // would give the host-grid mode, the same one `arp` fixes, just in a different position in
        // the list.
        settings.emplace_back ("ArpeggiatorSyncMode", syncMode);
        // The rate string is only written in the synced branch. A Free arpeggio therefore never
        // carries ArpeggiatorSyncRate, even though every caller still passes a string.
        settings.emplace_back ("ArpeggiatorSyncRate", rate);
    }
    // As in `arp`, Normal (0) is left out, and modes 1 to 4 are appended after the clock settings.
    if (mode != 0)
        settings.emplace_back ("ArpeggiatorPlayMode", mode);
    // Zero octaves is omitted here as well, as in "Quick Free Trill", which therefore stays within
    // the held notes.
    if (octaves != 0)
        settings.emplace_back ("ArpeggiatorOctaveRange", octaves);
    // The order differs from `arp`: the gate comes before the clock settings, and play mode and
    // octaves come last. Code that reads these lists should therefore look settings up by name,
    // not by position.
    return settings;
}

// A pulse narrower or wider than half carries an offset; the second filter, a high-pass at 30 Hz,
// keeps it off the output.
Settings dcBlock() { return { S ("Filter2State", 1), S ("Filter2Cutoff", 30) }; }

} // namespace

// A new pack is built and returned by value on each call. Nothing is cached, so calling it twice
// produces two independent but equal packs.
FactoryPack makeArpMachinesPack()
{
    // The two name strings are identical here, while "BANK A" uses different spellings for them.
    // The third string is the pack description. `PackMark::none` marks this pack differently from
    // `makeBankAPack`, which uses `PackMark::maker`.
    FactoryPack pack { "Arp Machines", "Arp Machines",
                       "Arpeggios in every play mode, octave range and rate, ready to run under a held chord.",
                       PackMark::none };

    // The sounds keep the order written here, grouped by the play mode passed to `arp`. Every "Up"
    // sound passes 1, every "Down" sound 2, "Up & Down" 3, "Random" 4 and "Normal" 0. The clocked
    // group uses modes 4 and 3, and "Colours" mixes all of them. The position of `dcBlock()`
    // inside `join` varies: "Highpass Tick" and "Metal Arp" place it after the amp envelope.
    // Sounds that set Filter2Cutoff to 500 themselves ("Falling Glass", "Band Stepper") do not
    // call it. "Highpass Tick", "Sparkle Dust", "Metal Arp" and "Notch Swing" skip the `filter`
    // part and set Filter1Type and cutoff directly in their extra settings.
    pack.sounds = {
        // ---- Up ----
        sound ("Square Stairs", { "arpeggiator" }, -3,
               join ({ arp (1, 1, "1/16", 50), oscs (1, 1, 0), filter (2200, 0, 20), filterEnv (0, 220, 0.3, 200),
                       ampEnv (1, 300, 0.4, 150) })),

        sound ("Five Octave Flight", { "arpeggiator" }, 1,
               join ({ arp (1, 5, "1/32", 35), oscs (0.333333, 0.333333, 0), filter (5000, -3, 0),
                       ampEnv (1, 180, 0.3, 120) })),

        // Oscillator 2 is hard-synced an octave and a fifth up; the modulation envelope sweeps it down each step.
        sound ("Sync Ladder", { "arpeggiator", "lead" }, 0,
               join ({ arp (1, 2, "1/16", 55),
                       oscs (0.666667, 0.666667, 75),
                       filter (6000, 0, 0),
                       ampEnv (1, 250, 0.5, 120),
                       { S ("OscHardSync", 1), S ("Osc2Octave", 1), S ("Osc2Tune", 7),
                         S ("EnvDestination1", "Osc2Pitch"), S ("EnvAmount1", 45), S ("EnvAttack", 0),
                         S ("EnvDecay", 160), S ("EnvSustain", 0), S ("EnvRelease", 100) } })),

        sound ("Triplet Runner", { "arpeggiator" }, -2,
               join ({ arp (1, 1, "1/12", 55),
                       oscs (0.666667, 1, 30),
                       filter (600, 12, 45),
                       filterEnv (0, 160, 0, 120),
                       ampEnv (1, 300, 0.3, 120),
                       { S ("PreFilter1Drive", 8) } })),

        sound ("Unison Rise", { "arpeggiator" }, -3,
               join ({ arp (1, 1, "1/16", 65),
                       oscs (0.666667, 0.666667, 0),
                       filter (5500, 2, 15),
                       filterEnv (0, 300, 0.4, 200),
                       ampEnv (2, 500, 0.6, 200),
                       { S ("UnisonVoiceCount", 4), S ("UnisonDetune", 10) } })),

        // Pulse width swept by a slow sine, so the stairs breathe over a bar.
        sound ("Breathing Pulse Arp", { "arpeggiator" }, -1,
               join ({ dcBlock(),
                       arp (1, 2, "1/12", 60),
                       oscs (1, 0, 0),
                       filter (1500, 3, 10),
                       ampEnv (1, 350, 0.5, 150),
                       { S ("Osc1SquareDuty", 0.3), S ("Lfo1FreeRate", 0.4), S ("Lfo1Destination1", "Osc1PW"),
                         S ("Lfo1Amount1", 35) } })),

        sound ("Sixty-Fourth Buzz", { "arpeggiator", "experimental" }, 4,
               join ({ dcBlock(),
                       arp (1, 1, "1/64", 35),
                       oscs (1, 0.666667, 40),
                       filter (1800, 4, 0),
                       ampEnv (1, 40, 0.3, 30),
                       { S ("Osc1SquareDuty", 0.2) } })),

        // ---- Down ----
        sound ("Falling Glass", { "arpeggiator", "keys" }, 0,
               join ({ arp (2, 3, "1/32", 35),
                       oscs (0, 0.333333, 40),
                       filter (12000, -6, 0),
                       ampEnv (1, 350, 0, 250),
                       reverb (25, 2.5),
                       { S ("Osc2Octave", 1), S ("Filter2State", 1), S ("Filter2Cutoff", 500) } })),

        sound ("Highpass Tick", { "arpeggiator" }, 4,
               join ({ arp (2, 2, "1/16", 45),
                       oscs (1, 1, 0),
                       ampEnv (1, 300, 0.3, 80),
                       dcBlock(),
                       { S ("Osc1SquareDuty", 0.1), S ("Filter1Type", 1), S ("Filter1Cutoff", 1400),
                         S ("Filter1Resonance", 3) } })),

        sound ("Deep Descent", { "arpeggiator", "bass" }, 1,
               join ({ dcBlock(),
                       arp (2, 1, "1/16", 60),
                       oscs (0.666667, 1, 50),
                       filter (500, 6, 30),
                       filterEnv (0, 180, 0.1, 120),
                       ampEnv (1, 300, 0.6, 100),
                       { S ("Osc1Octave", -1), S ("Osc2Octave", -1), S ("Osc2SquareDuty", 0.4) } })),

        sound ("Celesta Fall", { "arpeggiator", "keys" }, -4,
               join ({ arp (2, 2, "1/16", 45),
                       oscs (0, 0, 35),
                       filter (9000, -3, 0),
                       ampEnv (1, 700, 0, 500),
                       reverb (22, 2.0),
                       { S ("Osc2Octave", 2), S ("VelocityAmpLevel", 40) } })),

        // A resonant low-pass and a high-pass in series leave only the middle of the saws, like a muted horn.
        sound ("Band Stepper", { "arpeggiator" }, -1,
               join ({ arp (2, 1, "1/16", 50),
                       oscs (0.666667, 0.666667, 50),
                       filter (1400, 10, 25),
                       filterEnv (0, 180, 0.3, 150),
                       ampEnv (1, 300, 0.5, 120),
                       { S ("Osc2Octave", -1), S ("Filter2State", 1), S ("Filter2Cutoff", 500),
                         S ("Filter2Resonance", 3) } })),

        sound ("Dotted Rainfall", { "arpeggiator" }, 0,
               join ({ arp (2, 2, "3/16", 40),
                       oscs (0.333333, 0, 50),
                       filter (4000, 0, 15),
                       ampEnv (1, 500, 0, 400),
                       delay ("3/16", 45, 30),
                       { S ("Osc2Octave", 1), S ("Osc2Tune", 7) } })),

        sound ("Triple Stutter", { "arpeggiator" }, 1,
               join ({ arp (2, 0, "1/24", 40, 3),
                       oscs (0.666667, 0, 40),
                       filter (1200, 10, 40),
                       filterEnv (0, 90, 0, 60),
                       ampEnv (1, 120, 0.2, 80),
                       { S ("Osc2Octave", -1) } })),

        sound ("Downward Drive", { "arpeggiator" }, -5,
               join ({ dcBlock(),
                       arp (2, 1, "1/16", 55),
                       oscs (0.666667, 0.666667, 0),
                       filter (700, 14, 35),
                       filterEnv (0, 150, 0.1, 100),
                       ampEnv (1, 250, 0.5, 100),
                       { S ("PreFilter1Drive", 20) } })),

        // ---- Up & Down ----
        sound ("Pendulum Keys", { "arpeggiator", "keys" }, 0,
               join ({ dcBlock(),
                       arp (3, 1, "1/8", 70),
                       oscs (0.333333, 1, 30),
                       filter (3000, -3, 10),
                       ampEnv (2, 900, 0.2, 400),
                       { S ("Osc2Octave", 1), S ("Osc2SquareDuty", 0.3), S ("VelocityAmpLevel", 40) } })),

        sound ("Octave Bouncer", { "arpeggiator" }, -2,
               join ({ arp (3, 4, "1/16", 45),
                       oscs (1, 1, 0),
                       filter (2500, 0, 20),
                       filterEnv (0, 150, 0.2, 100),
                       ampEnv (1, 220, 0.3, 120),
                       { S ("Osc3Level", 60), S ("Osc3Octave", -1) } })),

        // Four hits of every step on a narrow square, like an old game console.
        sound ("Console Roll", { "arpeggiator" }, 0,
               join ({ dcBlock(),
                       arp (3, 2, "1/16", 50, 4),
                       oscs (1, 1, 0),
                       filter (12000, -3, 0),
                       ampEnv (1, 60, 0.2, 40),
                       { S ("Osc1SquareDuty", 0.25) } })),

        sound ("Broken Chord Piano", { "arpeggiator", "keys" }, -5,
               join ({ arp (3, 0, "1/12", 85), oscs (0.333333, 0.666667, 25), filter (1800, -3, 30),
                       filterEnv (0, 600, 0.2, 400), ampEnv (2, 1200, 0.15, 500), reverb (20, 1.8) })),

        sound ("Notch Swing", { "arpeggiator" }, 2,
               join ({ arp (3, 1, "1/16", 55),
                       oscs (0.666667, 1, 50),
                       ampEnv (1, 300, 0.5, 150),
                       { S ("Filter1Type", 3), S ("Filter1Cutoff", 900), S ("Filter1Resonance", 6), S ("Lfo1SyncMode", 1),
                         S ("Lfo1SyncRate", "1/2"), S ("Lfo1Destination1", "Filter1Cutoff"), S ("Lfo1Amount1", 50) } })),

        sound ("Hollow Seesaw", { "arpeggiator" }, -3,
               join ({ arp (3, 2, "1/16", 50),
                       oscs (1, 0.333333, 40),
                       filter (1500, 3, 15),
                       ampEnv (1, 260, 0.4, 150),
                       { S ("Osc1SquareDuty", 0.5), S ("Osc2Octave", -1) } })),

        sound ("Ring Seesaw", { "arpeggiator", "experimental" }, 1,
               join ({ dcBlock(),
                       arp (3, 1, "1/12", 45),
                       oscs (0.333333, 0.333333, 50),
                       filter (7000, -3, 0),
                       ampEnv (1, 400, 0, 300),
                       { S ("Osc2Tune", 5), S ("RingLevel", 80) } })),

        sound ("Five Octave Wave", { "arpeggiator" }, -2,
               join ({ arp (3, 5, "1/32", 50), oscs (0.666667, 0, 20), filter (2500, 3, 25),
                       filterEnv (0, 120, 0.2, 80), ampEnv (1, 150, 0.3, 100) })),

        // ---- Random ----
        sound ("Dice Bells", { "arpeggiator", "keys" }, -4,
               join ({ dcBlock(),
                       arp (4, 2, "1/16", 40),
                       oscs (0, 0, 50),
                       filter (9000, -3, 0),
                       ampEnv (1, 800, 0, 600),
                       reverb (25, 2.5),
                       { S ("Osc2Octave", 1), S ("Osc2Tune", 4), S ("RingLevel", 65) } })),

        sound ("Scatter Rain", { "arpeggiator" }, 5,
               join ({ arp (4, 3, "1/32", 45), oscs (1, 0.333333, 60), filter (2500, 0, 0), ampEnv (1, 350, 0, 150),
                       delay ("1/8", 35, 18) })),

        sound ("Random Squelch", { "arpeggiator", "bass" }, -6,
               join ({ arp (4, 1, "1/16", 55),
                       oscs (0.666667, 0, 0),
                       filter (650, 16, 50),
                       filterEnv (0, 140, 0, 100),
                       ampEnv (1, 250, 0.4, 100),
                       { S ("PreFilter1Drive", 10) } })),

        sound ("Sparkle Dust", { "arpeggiator", "fxs" }, -2,
               join ({ arp (4, 4, "1/32", 30),
                       oscs (0, 0.333333, 30),
                       ampEnv (1, 250, 0, 300),
                       reverb (35, 3.0),
                       { S ("Osc1Octave", 1), S ("Filter1Type", 1), S ("Filter1Cutoff", 800) } })),

        sound ("Noise Chance", { "arpeggiator", "experimental" }, 1,
               join ({ dcBlock(),
                       arp (4, 2, "1/16", 35),
                       oscs (1, 1, 0),
                       filter (3000, 3, 30),
                       filterEnv (0, 90, 0, 60),
                       ampEnv (1, 300, 0.2, 80),
                       { S ("NoiseLevel", 45), S ("Osc1SquareDuty", 0.15) } })),

        sound ("Wandering Flute", { "arpeggiator", "lead" }, -4,
               join ({ arp (4, 1, "1/8", 55),
                       oscs (0.333333, 0, 30),
                       filter (2400, -3, 0),
                       ampEnv (25, 200, 0.5, 150),
                       { S ("NoiseLevel", 10), S ("Lfo1FreeRate", 5), S ("Lfo1Destination1", "Pitch"),
                         S ("Lfo1Amount1", 1.2) } })),

        // Cross modulation roughens the pair into a metallic clang that changes with the interval.
        sound ("Clang Lottery", { "arpeggiator", "experimental" }, -2,
               join ({ arp (4, 1, "1/16", 40),
                       oscs (0.333333, 0, 50),
                       filter (5000, 0, 0),
                       ampEnv (1, 300, 0, 200),
                       { S ("Osc2Tune", 7), S ("Osc2Octave", 1), S ("OscXMod", 45) } })),

        sound ("Random Pan Blips", { "arpeggiator" }, 3,
               join ({ dcBlock(),
                       arp (4, 2, "1/16", 30),
                       oscs (1, 0, 0),
                       filter (3500, 0, 0),
                       ampEnv (1, 120, 0, 80),
                       { S ("Osc1SquareDuty", 0.35), S ("Lfo1SyncMode", 1), S ("Lfo1SyncRate", "1/16"),
                         S ("Lfo1Waveform", 5), S ("Lfo1Destination1", "Pan"), S ("Lfo1Amount1", 70) } })),

        // ---- Normal: the order the keys went down ----
        sound ("Key Order Pulse", { "arpeggiator" }, 0,
               join ({ dcBlock(),
                       arp (0, 0, "1/16", 30),
                       oscs (1, 1, 50),
                       filter (5000, -3, 0),
                       ampEnv (1, 150, 0, 100),
                       { S ("Osc1SquareDuty", 0.25), S ("Osc2SquareDuty", 0.5), S ("Osc2Octave", 1) } })),

        sound ("Double Tap", { "arpeggiator" }, -1,
               join ({ arp (0, 1, "1/32", 45, 2),
                       oscs (0.333333, 0, 50),
                       filter (6000, -3, 0),
                       ampEnv (1, 110, 0.2, 70),
                       { S ("Osc2Octave", 2), S ("Osc2Tune", 7) } })),

        sound ("Quarter Organ", { "arpeggiator", "keys" }, -5,
               join ({ arp (0, 1, "1/4", 60),
                       oscs (0, 1, 40),
                       filter (4500, -6, 0),
                       ampEnv (3, 100, 1, 60),
                       { S ("Osc2Octave", 1), S ("Osc3Level", 50), S ("Osc3Octave", -1) } })),

        sound ("Sixths Hopper", { "arpeggiator" }, -1,
               join ({ arp (0, 2, "1/6", 50), oscs (0.333333, 0.666667, 45), filter (2000, 0, 20),
                       filterEnv (0, 200, 0.3, 150), ampEnv (1, 300, 0.3, 200) })),

        sound ("Sub Thump Arp", { "arpeggiator", "bass" }, 0,
               join ({ arp (0, 1, "1/16", 50),
                       oscs (0, 0, 0),
                       filter (600, -3, 0),
                       ampEnv (1, 250, 0.4, 90),
                       { S ("Osc1Octave", -1), S ("EnvDestination1", "Pitch"), S ("EnvAmount1", 30), S ("EnvAttack", 0),
                         S ("EnvDecay", 30), S ("EnvSustain", 0), S ("EnvRelease", 30) } })),

        sound ("Cross Mod Steps", { "arpeggiator" }, -2,
               join ({ arp (0, 2, "1/16", 50),
                       oscs (0.666667, 0.333333, 50),
                       filter (2500, 6, 20),
                       filterEnv (0, 200, 0.3, 150),
                       ampEnv (1, 250, 0.5, 120),
                       { S ("Osc2Tune", 12), S ("OscXMod", 60) } })),

        // ---- Clocks of their own ----
        sound ("Free Running Spark", { "arpeggiator" }, 2,
               join ({ dcBlock(),
                       clockedArp (4, 2, 0, 90, "1/16", 40),
                       oscs (0, 1, 40),
                       filter (6000, 0, 0),
                       ampEnv (1, 150, 0, 100),
                       { S ("Osc2SquareDuty", 0.12), S ("Osc2Octave", 1) } })),

        sound ("Slow Free Harp", { "arpeggiator", "keys" }, -3,
               join ({ clockedArp (3, 1, 0, 320, "1/16", 60), oscs (0.333333, 0.666667, 20), filter (2200, -3, 25),
                       filterEnv (0, 400, 0.1, 300), ampEnv (1, 600, 0, 300), reverb (30, 2.8) })),

        sound ("Quick Free Trill", { "arpeggiator", "lead" }, -1,
               join ({ clockedArp (3, 0, 0, 55, "1/16", 50),
                       oscs (0.666667, 1, 50),
                       filter (3800, 0, 0),
                       ampEnv (1, 200, 0.7, 100),
                       { S ("Osc2Fine", 6), S ("Lfo1FreeRate", 5.5), S ("Lfo1Destination1", "Pitch"),
                         S ("Lfo1Amount1", 1) } })),

        // ---- Colours ----
        sound ("Harp Glissando", { "arpeggiator", "keys" }, -2,
               join ({ arp (1, 3, "1/24", 85), oscs (0.333333, 0.666667, 15), filter (3000, -3, 20),
                       filterEnv (0, 300, 0.1, 300), ampEnv (1, 250, 0, 200), reverb (30, 2.5) })),

        sound ("Mallet Run", { "arpeggiator", "keys" }, 1,
               join ({ arp (1, 2, "1/8", 40),
                       oscs (0.333333, 0, 40),
                       filter (3500, -3, 0),
                       ampEnv (1, 450, 0, 300),
                       { S ("Osc2Octave", 2), S ("Osc2Tune", 4) } })),

        sound ("Acid Climb", { "arpeggiator" }, -2,
               join ({ arp (1, 1, "1/16", 65),
                       oscs (0.666667, 0, 0),
                       filter (350, 18, 55),
                       filterEnv (0, 180, 0, 100),
                       ampEnv (1, 280, 0.6, 90),
                       { S ("DriveState", 1), S ("DriveGain", 12), S ("DriveMix", 40) } })),

        sound ("Swelling Arp", { "arpeggiator", "pads" }, -3,
               join ({ arp (1, 1, "1/8", 100),
                       oscs (0.666667, 0.333333, 50),
                       filter (1800, -3, 0),
                       ampEnv (180, 200, 0.9, 300),
                       reverb (35, 3.0),
                       { S ("Osc2Octave", 1) } })),

        sound ("Rubber Arp", { "arpeggiator" }, -2,
               join ({ arp (2, 1, "1/16", 70), oscs (0.666667, 1, 50), filter (500, 12, 45),
                       filterEnv (0, 260, 0.1, 150), ampEnv (1, 300, 0.7, 150) })),

        sound ("Vowel Arp", { "arpeggiator" }, 10,
               join ({ arp (3, 1, "1/16", 60),
                       oscs (0.666667, 1, 40),
                       filter (800, 9, 0),
                       ampEnv (1, 300, 0.6, 150),
                       { S ("Filter1Type", 2), S ("Filter2State", 1), S ("Filter2Type", 0), S ("Filter2Cutoff", 2400),
                         S ("Filter2Resonance", 9), S ("Lfo1FreeRate", 0.3), S ("Lfo1Destination1", "Filter1Cutoff"),
                         S ("Lfo1Amount1", 20) } })),

        sound ("Fifth Chimes", { "arpeggiator", "keys" }, -4,
               join ({ arp (1, 2, "1/8", 60),
                       oscs (0, 0.333333, 50),
                       filter (8000, -3, 0),
                       ampEnv (1, 800, 0.1, 500),
                       { S ("Osc2Octave", 1), S ("Osc2Tune", 7) } })),

        sound ("Noise Gate Arp", { "arpeggiator", "experimental" }, 4,
               join ({ arp (1, 0, "1/32", 65),
                       oscs (0, 0, 0),
                       filter (2500, 4, 20),
                       filterEnv (0, 60, 0, 40),
                       ampEnv (1, 200, 0, 40),
                       { S ("NoiseLevel", 80) } })),

        sound ("Metal Arp", { "arpeggiator", "experimental" }, 4,
               join ({ arp (2, 2, "1/16", 40),
                       oscs (1, 0.666667, 50),
                       ampEnv (1, 350, 0.2, 150),
                       dcBlock(),
                       { S ("OscHardSync", 1), S ("Osc2Tune", 11), S ("RingLevel", 50), S ("Filter1Type", 1),
                         S ("Filter1Cutoff", 1000) } })),

        sound ("Soft Sine Waterfall", { "arpeggiator", "keys" }, -2,
               join ({ arp (2, 4, "1/16", 70), oscs (0, 0, 0), filter (3500, -3, 0), ampEnv (2, 500, 0.2, 400),
                       delay ("1/4", 35, 25) })),

        sound ("Wave Morph Arp", { "arpeggiator" }, 2,
               join ({ arp (1, 2, "1/16", 55),
                       oscs (0, 1, 0),
                       filter (4000, 0, 0),
                       ampEnv (1, 250, 0.4, 150),
                       { S ("EnvDestination1", "Osc1Wave"), S ("EnvAmount1", 80), S ("EnvAttack", 0),
                         S ("EnvDecay", 180), S ("EnvSustain", 0), S ("EnvRelease", 100) } })),

        sound ("Pitch Drop Arp", { "arpeggiator", "experimental" }, 9,
               join ({ arp (4, 1, "1/8", 50),
                       oscs (0.333333, 1, 30),
                       filter (3000, 0, 0),
                       ampEnv (1, 250, 0, 150),
                       { S ("EnvDestination1", "Pitch"), S ("EnvAmount1", 40), S ("EnvAttack", 0), S ("EnvDecay", 60),
                         S ("EnvSustain", 0), S ("EnvRelease", 60) } })),

        // Each step struck eight times: noise and a triangle, like a snare roll that climbs.
        sound ("Eight Repeat Roll", { "arpeggiator", "experimental" }, 3,
               join ({ arp (1, 1, "1/16", 50, 8),
                       oscs (0.333333, 0, 0),
                       filter (4000, 4, 20),
                       filterEnv (0, 50, 0, 40),
                       ampEnv (1, 60, 0, 40),
                       { S ("NoiseLevel", 35) } })),
    };

    // The filled pack is returned by value, with its header and the full sound list in the order
    // written above.
    return pack;
}
