/*
 * Builds the "Plucks and Mallets" factory pack as plain data: a list of named sounds, each one an
 * ordered list of name/value settings. The small helpers in the anonymous namespace each turn one
 * musical idea (octave stacking, a filter bite, a struck modulation envelope, tremolo, drive, a
 * DC-blocking high-pass, an even velocity touch) into a short list of settings. For each sound,
 * these pieces and the FactoryParts helpers are handed to join, and its Settings result goes to
 * poly or mono. Those two add the voice-mode and level entries and wrap everything in a
 * FactorySound. makePlucksAndMalletsPack holds no state between calls and builds a fresh pack with
 * every call, so sounds can be added, removed or reordered in its list without touching anything
 * else.
 */
#include "packs/FactoryPacks.h"

namespace
{
using S = FactorySetting;
using Settings = std::vector<FactorySetting>;
using FactoryParts::ampEnv;
using FactoryParts::arp;
using FactoryParts::delay;
using FactoryParts::filter;
using FactoryParts::oscs;
using FactoryParts::reverb;
using FactoryParts::unison;

// Octaves of the two oscillators from the played note; mallets and bells stack partials this way.
Settings octaves (int osc1, int osc2) { return { S ("Osc1Octave", osc1), S ("Osc2Octave", osc2) }; }

// A filter envelope that falls from its peak to `sustain` in `decay` ms: the pluck's bite.
Settings filterEnv (double decay, double sustain = 0.0)
{
    // Attack is pinned to 0, so the filter opens at once on each note, and release is given the
    // same time as decay. A note let go mid-fall therefore closes at the same pace as the bite
    // itself. Worked example: filterEnv (600, 0.2) in Buzz Bridge Sitar yields FilterAttack 0,
    // FilterDecay 600, FilterSustain 0.2, FilterRelease 600, so the filter holds a little open
    // while the key is down. With the default sustain of 0.0, as in Muted Pluck's filterEnv (90),
    // the bite is gone after 90 ms.
    return { S ("FilterAttack", 0), S ("FilterDecay", decay), S ("FilterSustain", sustain), S ("FilterRelease", decay) };
}

// The modulation envelope striking `destination` and falling away in `decay` ms; on "Pitch" an
// amount of 10 starts the note about 2.4 semitones off.
Settings strike (const char* destination, double amount, double decay)
{
    // Only the first envelope slot is written: EnvDestination1 and EnvAmount1, beside timing keys
    // that carry no slot number. A preset that also wants EnvDestination2 and EnvAmount2 adds them
    // itself, as Noise Thump Bass does. Attack and sustain are both 0, so the effect is a pure
    // transient: it jumps to `amount` at the note's start and falls to nothing within `decay` ms.
    // Negative amounts are used here too, for example strike ("Pitch", -12, 80) in Drop Lead
    // Pluck. Release mirrors decay as in filterEnv.
    return { S ("EnvDestination1", destination),
             S ("EnvAmount1", amount),
             S ("EnvAttack", 0),
             S ("EnvDecay", decay),
             S ("EnvSustain", 0),
             S ("EnvRelease", decay) };
}

// The motor of a vibraphone-like bar: a tremolo in Hz and percent.
Settings tremolo (double rate, double amount)
{
    // TremoloState 1 switches the tremolo on, so a single call is enough, and a preset without it
    // never writes any tremolo key. Example: tremolo (5.5, 45) in Motor Vibes gives TremoloState
    // 1, TremoloRate 5.5, TremoloAmount 45. Slow Motor Vibes uses tremolo (2.5, 60) for a slower,
    // deeper swell.
    return { S ("TremoloState", 1), S ("TremoloRate", rate), S ("TremoloAmount", amount) };
}

// An even touch: level and brightness barely follow velocity, so an accented note's strike does
// not stand far above the rest.
Settings evenTouch() { return { S ("VelocityAmpLevel", 5), S ("VelocityFiltersLevel", 5) }; }

// Enables the drive stage and sets its gain and wet/dry mix in one list, so a preset never sets a
// gain while leaving the stage off. Examples from the pack: drive (8, 60) is the light, common
// setting, while Driven Pluck pushes drive (18, 70) and Buzz Bridge Sitar uses drive (16, 45) for
// its bridge buzz.
Settings drive (double gain, double mix) { return { S ("DriveState", 1), S ("DriveGain", gain), S ("DriveMix", mix) }; }

// The second filter as a high-pass at 30 Hz keeps the offset of a narrow pulse, a ring product,
// a synced wave or the drive off the output.
Settings dcBlock() { return { S ("Filter2State", 1), S ("Filter2Cutoff", 30) }; }

// "Volume" in whole decibels sets the sound's level in the library; -3 is the default. Every
// sound here is polyphonic unless it is a bass, and a pluck starts within a millisecond.
FactorySound poly (const char* name, std::vector<std::string> categories, int volume, Settings settings)
{
    // PolyMode goes in at the front, so the sound's own settings follow it in the list. `settings`
    // is a by-value parameter, so this insert changes only the local copy, which is then moved
    // into the result.
    settings.insert (settings.begin(), S ("PolyMode", 1));
    // A sound left at the default level of -3 carries no Volume entry at all. Example: Cross Mod
    // Pluck passes -3, so its list begins with PolyMode 1, while Snap Pluck passes 3. That second
    // insert also goes at the front, so Snap Pluck's list begins Volume 3, PolyMode 1, followed by
    // the joined settings.
    if (volume != -3)
        settings.insert (settings.begin(), S ("Volume", volume));
    // Name, categories and settings are packed into the FactorySound in that order. The categories
    // vector and the settings list are moved rather than copied, since neither is used again here.
    return { name, std::move (categories), std::move (settings) };
}

// A monophonic bass: one voice, each note restarting its envelopes.
FactorySound mono (const char* name, int volume, Settings settings)
{
    // Writes Retrigger 1 and no PolyMode entry, so a bass built here never carries the polyphonic
    // flag that poly adds. Retrigger is placed at the front, just as poly places its mode entry.
    settings.insert (settings.begin(), S ("Retrigger", 1));
    // Same level rule as poly: Volume is written only when it differs from -3 and ends up first in
    // the list. Example: Chirp Bass passes -2, so its list starts Volume -2, Retrigger 1. Wooden
    // Upright's 1 likewise becomes Volume 1.
    if (volume != -3)
        settings.insert (settings.begin(), S ("Volume", volume));
    // Every sound built by mono is filed under the single category "bass", with no way to add
    // another. That is why mono takes no category parameter, unlike poly.
    return { name, { "bass" }, std::move (settings) };
}
} // namespace

// Builds the complete pack on each call and returns it by value. Nothing is cached, so each caller
// gets its own independent copy to read, serialise or change.
FactoryPack makePlucksAndMalletsPack()
{
    // Aggregate initialisation fills the pack's first four fields in order. The first two both
    // receive "Plucks and Mallets", the third is the one-line description, and the fourth is
    // PackMark::none. The sound list is not filled here; it is assigned just after.
    FactoryPack pack {
        "Plucks and Mallets", "Plucks and Mallets",
        "Plucks, mallets, bells and plucked strings in every register, from short keys and basses to arpeggios.",
        PackMark::none
    };

    // Sounds are listed in groups marked by the section comments: keys plucks, lead plucks,
    // mallets, bells, plucked strings, short keys, basses built with mono, and arpeggiated plucks.
    // A sound's position in this list is its position in the pack. Each entry joins helper results
    // with inline { S (...) } lists for keys that have no helper, such as Osc2Tune, Osc2Fine,
    // RingLevel or Filter1Type. Level offsets passed to poly and mono run from -11 (Squelch Pluck)
    // to 7 (Bandpass Pluck). An arpeggiated sound puts "arpeggiator" among its categories, and
    // when the arp settings are included they come first in its join list, after dcBlock where
    // that is used. Several entries share their tone recipe with an earlier preset and differ only
    // in arp, level and envelope times. For example, Muted Pluck Arp repeats Muted Pluck's oscs,
    // filter, filterEnv and ampEnv but adds arp (3, 2, "1/16", 40) and a level of 4 instead of 1.
    pack.sounds = {

        poly ("Dark Square Pluck", { "keys" }, -5,
              join ({ oscs (1, 1, 0), filter (220, 0, 38), filterEnv (180), ampEnv (1, 500, 0, 300) })),

        // Two saws a few cents apart with a wide open filter sweep.
        poly ("Bright Saw Pluck", { "keys" }, -5,
              join ({ oscs (0.666667, 0.666667, 50),
                      filter (1400, 0, 55),
                      filterEnv (380),
                      ampEnv (1, 900, 0, 450),
                      { S ("Osc2Fine", 12) } })),

        poly ("Snap Pluck", { "keys" }, 3,
              join ({ oscs (0.666667, 1, 30), filter (260, 2, 75), filterEnv (70), ampEnv (1, 280, 0, 200) })),

        poly ("Resonant Pluck", { "keys" }, -7,
              join ({ oscs (1, 1, 0), filter (600, 14, 50), filterEnv (220), ampEnv (1, 600, 0, 350) })),

        // The resonance near its edge and a quick sweep: a wet, vocal blip.
        poly ("Squelch Pluck", { "keys" }, -11,
              join ({ oscs (1, 1, 0), filter (300, 18, 60), filterEnv (120), ampEnv (1, 450, 0, 300), evenTouch() })),

        poly ("Felt Pluck", { "keys" }, -5,
              join ({ oscs (0.333333, 0.333333, 50),
                      filter (700, -3, 25),
                      filterEnv (300),
                      ampEnv (1, 800, 0, 500),
                      { S ("Osc2Octave", 1) } })),

        // Oscillator 2 hard-synced an octave and a fifth up, its pitch falling with the strike.
        poly ("Sync Pluck", { "keys" }, -2,
              join ({ dcBlock(),
                      oscs (0.666667, 0.666667, 70),
                      filter (2500, 0, 30),
                      filterEnv (250),
                      ampEnv (1, 600, 0, 350),
                      strike ("Osc2Pitch", 50, 180),
                      { S ("OscHardSync", 1), S ("Osc2Octave", 1), S ("Osc2Tune", 7) } })),

        poly ("Ring Pluck", { "keys" }, -2,
              join ({ dcBlock(),
                      oscs (0.333333, 0.666667, 20),
                      filter (900, 3, 45),
                      filterEnv (200),
                      ampEnv (1, 550, 0, 350),
                      { S ("Osc2Tune", 7), S ("RingLevel", 60) } })),

        poly ("Bandpass Pluck", { "keys" }, 7,
              join ({ oscs (0.666667, 1, 40),
                      filter (500, 14, 55),
                      filterEnv (200),
                      ampEnv (1, 550, 0, 350),
                      { S ("Filter1Type", 2), S ("PreFilter1Drive", 12) } })),

        poly ("Notch Pluck", { "keys" }, 0,
              join ({ oscs (0.666667, 1, 50),
                      filter (400, 6, 60),
                      filterEnv (350),
                      ampEnv (1, 650, 0, 350),
                      { S ("Filter1Type", 3) } })),

        poly ("Unison Pluck", { "keys" }, -6,
              join ({ oscs (0.666667, 0.666667, 0), filter (500, 6, 45), filterEnv (300), ampEnv (1, 800, 0, 400),
                      unison (4, 22) })),

        poly ("Octave Up Pluck", { "keys" }, -5,
              join ({ oscs (1, 0.666667, 50), octaves (1, 2), filter (1600, 0, 40), filterEnv (240),
                      ampEnv (1, 650, 0, 400) })),

        poly ("Driven Pluck", { "keys" }, 0,
              join ({ dcBlock(),
                      oscs (0.666667, 1, 30),
                      filter (500, 4, 50),
                      filterEnv (220),
                      ampEnv (1, 600, 0, 350),
                      drive (18, 70),
                      { S ("PreFilter1Drive", 10) } })),

        poly ("Cross Mod Pluck", { "keys" }, -3,
              join ({ dcBlock(),
                      oscs (0.333333, 0.666667, 40),
                      filter (1200, 2, 40),
                      filterEnv (220),
                      ampEnv (1, 600, 0, 350),
                      strike ("OscXMod", 60, 150),
                      { S ("Osc2Tune", 5) } })),

        // The pitch falls a whole tone into each note.
        poly ("Falling Pitch Pluck", { "keys" }, 4,
              join ({ oscs (0.666667, 1, 25), filter (700, 4, 45), filterEnv (200), ampEnv (1, 550, 0, 350),
                      strike ("Pitch", 10, 60), drive (8, 60) })),

        poly ("Sine Blip", { "keys" }, -5,
              join ({ oscs (0, 0.333333, 20), octaves (1, 1), filter (6000, -3, 0), ampEnv (1, 250, 0, 200),
                      strike ("Pitch", 45, 25) })),

        poly ("Muted Pluck", { "keys" }, 1,
              join ({ oscs (0.666667, 1, 50), filter (450, 0, 35), filterEnv (90), ampEnv (1, 150, 0, 90) })),

        // Little bite and a long fall: a plucked note that rings for seconds.
        poly ("Ringing Pluck", { "keys" }, 1,
              join ({ oscs (1, 0.333333, 35), filter (2500, 4, 20), filterEnv (900, 0.1), ampEnv (1, 2600, 0, 1800),
                      reverb (18, 2.0), drive (8, 60) })),

        poly ("Rubber Pluck", { "keys" }, -8,
              join ({ oscs (1, 1, 0), filter (180, 10, 50), filterEnv (420), ampEnv (1, 700, 0, 400),
                      strike ("Pitch", 5, 90) })),

        poly ("Glass Pluck", { "keys" }, -5,
              join ({ oscs (0.333333, 0, 40), octaves (1, 2), filter (4000, 2, 30), filterEnv (200),
                      ampEnv (1, 900, 0, 700), reverb (22, 2.2) })),

        poly ("Two Filter Pluck", { "keys" }, -1,
              join ({ oscs (0.666667, 0.666667, 50),
                      filter (700, 6, 45),
                      filterEnv (240),
                      ampEnv (1, 650, 0, 350),
                      { S ("Filter2State", 1), S ("Filter2Type", 0), S ("Filter2Cutoff", 900),
                        S ("Filter2Resonance", 9), S ("Filter2Envelope", 35), S ("Osc2Fine", -10) },
                      drive (8, 60) })),

        poly ("Chirp Pluck", { "keys" }, -1,
              join ({ oscs (1, 0.666667, 40), filter (1200, 14, 65), filterEnv (40), ampEnv (1, 300, 0, 200),
                      evenTouch(), drive (8, 35) })),

        poly ("Sub Weight Pluck", { "keys" }, -5,
              join ({ oscs (0.666667, 0.666667, 0),
                      filter (500, 2, 50),
                      filterEnv (220),
                      ampEnv (1, 650, 0, 400),
                      { S ("Osc3Waveform", 0), S ("Osc3Octave", -1), S ("Osc3Level", 70) } })),

        // A bronze keyed bar: a bright inharmonic strike that settles fast.
        poly ("Bronze Saron", { "keys" }, -4,
              join ({ dcBlock(),
                      oscs (0.333333, 0, 40),
                      octaves (1, 1),
                      filter (6000, 3, 15),
                      filterEnv (120),
                      ampEnv (1, 1200, 0, 1000),
                      strike ("RingLevel", 70, 150),
                      { S ("Osc2Tune", 9), S ("Osc2Fine", -30) } })),

        // A saw pluck with a sine two octaves up rung against it: a pluck with a bell in it.
        poly ("Bell Pluck Layer", { "keys" }, 0,
              join ({ dcBlock(),
                      oscs (0.666667, 0, 35),
                      octaves (0, 2),
                      filter (900, 3, 45),
                      filterEnv (220),
                      ampEnv (1, 900, 0, 700),
                      { S ("RingLevel", 25) },
                      drive (8, 60) })),

        poly ("Temple Zither", { "keys" }, 0,
              join ({ dcBlock(),
                      oscs (1, 1, 50),
                      octaves (1, 0),
                      filter (3500, 4, 20),
                      filterEnv (200),
                      ampEnv (1, 1300, 0, 900),
                      strike ("Pitch", -2, 120),
                      { S ("Osc1SquareDuty", 0.15), S ("Osc2SquareDuty", 0.4) },
                      drive (8, 60) })),

        // ---- Lead plucks ----
        poly ("Bright Lead Pluck", { "lead" }, -5,
              join ({ oscs (0.666667, 0.666667, 50),
                      filter (2000, 8, 45),
                      filterEnv (300),
                      ampEnv (1, 700, 0.15, 300),
                      { S ("Osc2Octave", 1), S ("Osc2Fine", 10) } })),

        poly ("Square Lead Pluck", { "lead" }, -7,
              join ({ oscs (1, 1, 60),
                      filter (1500, 6, 40),
                      filterEnv (250),
                      ampEnv (1, 600, 0.15, 300),
                      { S ("Osc2Octave", 1) } })),

        poly ("Chip Pluck", { "lead" }, -3,
              join ({ dcBlock(),
                      oscs (1, 1, 0),
                      filter (9000, -3, 0),
                      ampEnv (1, 220, 0, 120),
                      { S ("Osc1SquareDuty", 0.25) } })),

        poly ("Sync Lead Pluck", { "lead" }, 4,
              join ({ dcBlock(),
                      oscs (0.666667, 0.666667, 80),
                      filter (4000, 0, 20),
                      filterEnv (300),
                      ampEnv (1, 600, 0.2, 300),
                      strike ("Osc2Pitch", 70, 260),
                      { S ("OscHardSync", 1), S ("Osc2Octave", 1) },
                      drive (8, 60) })),

        poly ("Ring Lead Pluck", { "lead" }, -3,
              join ({ dcBlock(),
                      oscs (0.666667, 0, 30),
                      filter (2500, 2, 35),
                      filterEnv (250),
                      ampEnv (1, 650, 0.1, 300),
                      { S ("Osc2Octave", 1), S ("Osc2Tune", 3), S ("RingLevel", 55) } })),

        poly ("Whistle Pluck", { "lead" }, -6,
              join ({ oscs (0, 0.333333, 30),
                      octaves (1, 1),
                      filter (3000, 0, 0),
                      ampEnv (1, 450, 0.1, 250),
                      strike ("NoiseLevel", 25, 30),
                      { S ("VibratoAmount", 8), S ("VibratoSpeed", 5.5) } })),

        poly ("Resonant Lead Pluck", { "lead" }, 4,
              join ({ oscs (0.666667, 1, 30), filter (700, 15, 55), filterEnv (200), ampEnv (1, 550, 0.1, 300),
                      drive (8, 60) })),

        poly ("Unison Lead Pluck", { "lead" }, -5,
              join ({ oscs (0.666667, 0.666667, 0), filter (3500, 0, 25), filterEnv (300), ampEnv (1, 700, 0.15, 300),
                      unison (6, 35) })),

        poly ("Drop Lead Pluck", { "lead" }, -5,
              join ({ oscs (1, 1, 0), filter (900, 6, 40), filterEnv (200), ampEnv (1, 500, 0.1, 250),
                      strike ("Pitch", -12, 80) })),

        poly ("Echo Lead Pluck", { "lead" }, -4,
              join ({ oscs (0.666667, 0.333333, 40),
                      filter (1300, 6, 50),
                      filterEnv (180),
                      ampEnv (1, 400, 0, 250),
                      delay ("1/8", 50, 35),
                      { S ("Osc2Octave", 1) } })),

        poly ("Cross Mod Lead Pluck", { "lead" }, -4,
              join ({ dcBlock(),
                      oscs (0.333333, 1, 50),
                      filter (2200, 3, 30),
                      filterEnv (240),
                      ampEnv (1, 550, 0.1, 300),
                      { S ("OscXMod", 35), S ("Osc2Octave", 1), S ("Osc2Tune", -5) } })),

        poly ("Glass Lead Pluck", { "lead" }, -4,
              join ({ oscs (0, 0.333333, 40), octaves (1, 2), filter (7000, 0, 0), ampEnv (1, 600, 0.1, 300),
                      strike ("Osc2Pitch", 20, 30), reverb (18, 1.6) })),

        // ---- Mallets ----
        // A near-sine bar with its fourth harmonic struck bright and dying fast, as a tuned wooden bar sounds.
        poly ("Rosewood Marimba", { "keys" }, -3,
              join ({ oscs (0.2, 0, 0), octaves (0, 2), filter (1800, -3, 0), ampEnv (1, 550, 0, 550),
                      strike ("OscMix", 45, 60), reverb (15, 1.4) })),

        poly ("Soft Marimba", { "keys" }, -2,
              join ({ oscs (0.333333, 0, 0), octaves (0, 2), filter (1500, -3, 15), filterEnv (80),
                      ampEnv (2, 650, 0, 650), strike ("OscMix", 25, 50) })),

        poly ("Bass Marimba", { "keys" }, -4,
              join ({ oscs (0, 0, 0), octaves (-1, 1), filter (3000, -3, 0), ampEnv (1, 800, 0, 800),
                      strike ("OscMix", 40, 70), reverb (15, 1.5) })),

        // A buzzing gourd under each bar: noise and a little drive at the strike.
        poly ("Buzz Marimba", { "keys" }, 0,
              join ({ dcBlock(), oscs (0, 0.333333, 0), octaves (0, 2), filter (2500, 0, 20), filterEnv (120),
                      ampEnv (1, 500, 0, 500), strike ("NoiseLevel", 35, 90), drive (10, 40) })),

        // Fundamental and fourth harmonic held long under a motor's tremolo.
        poly ("Motor Vibes", { "keys" }, -7,
              join ({ oscs (0, 0, 22), octaves (0, 2), filter (8000, -3, 0), ampEnv (1, 2800, 0, 2200),
                      strike ("OscMix", 30, 120), tremolo (5.5, 45), reverb (20, 2.0) })),

        poly ("Still Vibes", { "keys" }, -4,
              join ({ oscs (0, 0.333333, 18), octaves (0, 2), filter (3500, -3, 0), ampEnv (2, 3200, 0, 2500),
                      strike ("RingLevel", 25, 200), reverb (22, 2.2) })),

        poly ("Slow Motor Vibes", { "keys" }, -6,
              join ({ oscs (0.333333, 0, 15), octaves (0, 1), filter (2200, -3, 0), ampEnv (2, 3000, 0, 2200),
                      tremolo (2.5, 60) })),

        // The third harmonic over the fundamental, short and hard: a rosewood xylophone an octave up.
        poly ("Xylophone", { "keys" }, -4,
              join ({ oscs (0, 0.333333, 30),
                      octaves (1, 2),
                      filter (8000, -3, 0),
                      ampEnv (1, 260, 0, 260),
                      strike ("OscMix", 40, 40),
                      { S ("Osc2Tune", -5) } })),

        poly ("Hard Mallet Xylo", { "keys" }, -4,
              join ({ oscs (0.333333, 0.333333, 40),
                      octaves (1, 2),
                      filter (6000, 3, 25),
                      filterEnv (50),
                      ampEnv (1, 200, 0, 200),
                      strike ("NoiseLevel", 30, 15),
                      { S ("Osc2Tune", -5) } })),

        poly ("Glockenspiel", { "keys" }, -5,
              join ({ oscs (0, 0, 20),
                      octaves (2, 2),
                      filter (12000, -3, 0),
                      ampEnv (1, 1800, 0, 1800),
                      strike ("RingLevel", 40, 250),
                      { S ("Osc2Tune", 7), S ("Osc2Fine", 3) } })),

        poly ("Toy Glockenspiel", { "keys" }, -2,
              join ({ dcBlock(),
                      oscs (0.333333, 0, 30),
                      octaves (1, 2),
                      filter (9000, -3, 0),
                      ampEnv (1, 900, 0, 900),
                      { S ("RingLevel", 35), S ("Osc2Tune", 4) } })),

        // A thumb on a metal tine: a sine with an inharmonic ring that dies first. Oscillator 2's
        // path carries the ring product alone, and the strike mixes it in.
        poly ("Thumb Kalimba", { "keys" }, -3,
              join ({ dcBlock(),
                      oscs (0, 0, 0),
                      octaves (0, 2),
                      filter (5000, -3, 0),
                      ampEnv (1, 900, 0, 900),
                      strike ("OscMix", 50, 80),
                      { S ("RingLevel", 100), S ("Osc2Tune", 5), S ("Osc2Fine", 15) },
                      reverb (15, 1.2) })),

        poly ("Buzzing Kalimba", { "keys" }, 0,
              join ({ dcBlock(),
                      oscs (0.333333, 0, 10),
                      octaves (0, 2),
                      filter (3500, 3, 15),
                      filterEnv (100),
                      ampEnv (1, 700, 0, 700),
                      strike ("NoiseLevel", 20, 150),
                      drive (14, 35),
                      { S ("Osc2Tune", 5) } })),

        poly ("Low Kalimba", { "keys" }, -4,
              join ({ oscs (0, 0, 0),
                      octaves (-1, 1),
                      filter (2500, -3, 0),
                      ampEnv (1, 1100, 0, 1100),
                      strike ("OscMix", 35, 50),
                      { S ("Osc2Tune", 5) },
                      reverb (15, 1.4) })),

        // The second an octave and a few cents up, rung: the round metal note of a tuned pan.
        poly ("Island Pan", { "keys" }, -3,
              join ({ dcBlock(),
                      oscs (0, 0, 30),
                      octaves (0, 1),
                      filter (3500, 4, 25),
                      filterEnv (150),
                      ampEnv (2, 900, 0, 700),
                      { S ("RingLevel", 30), S ("Osc2Fine", 4) } })),

        poly ("Bright Pan", { "keys" }, -2,
              join ({ dcBlock(), oscs (0.333333, 0, 40), octaves (0, 1), filter (5000, 6, 30), filterEnv (80),
                      ampEnv (2, 700, 0, 600), strike ("RingLevel", 60, 120), drive (8, 30) })),

        poly ("Bamboo Bars", { "keys" }, -2,
              join ({ oscs (0.333333, 0.333333, 20),
                      octaves (0, 1),
                      filter (1500, 10, 30),
                      filterEnv (90),
                      ampEnv (1, 350, 0, 350),
                      { S ("Osc2Tune", 7) } })),

        // ---- Bells ----
        poly ("Hand Bells", { "keys" }, -5,
              join ({ dcBlock(),
                      oscs (0, 0, 30),
                      octaves (1, 2),
                      filter (9000, -3, 0),
                      ampEnv (1, 2400, 0, 2400),
                      { S ("RingLevel", 45), S ("Osc2Tune", -3) },
                      reverb (25, 2.4) })),

        poly ("Chapel Bell", { "keys" }, -4,
              join ({ dcBlock(),
                      oscs (0.333333, 0, 40),
                      octaves (0, 1),
                      filter (4000, 2, 20),
                      filterEnv (400),
                      ampEnv (1, 2200, 0, 2200),
                      { S ("RingLevel", 55), S ("Osc2Tune", 2), S ("Osc2Fine", 20) },
                      reverb (30, 3.5),
                      evenTouch() })),

        poly ("Glass Bell", { "keys" }, -5,
              join ({ dcBlock(),
                      oscs (0, 0, 25),
                      octaves (2, 2),
                      filter (14000, -3, 0),
                      ampEnv (1, 2000, 0, 2000),
                      { S ("RingLevel", 40), S ("Osc2Tune", 10) },
                      reverb (30, 3.0) })),

        poly ("Ring Mod Bell", { "keys", "experimental" }, 2,
              join ({ dcBlock(),
                      oscs (0.666667, 0, 30),
                      octaves (0, 2),
                      filter (5000, 3, 20),
                      filterEnv (300),
                      ampEnv (1, 1800, 0, 1800),
                      { S ("RingLevel", 80), S ("Osc2Tune", 1) },
                      drive (8, 60) })),

        poly ("Tiny Bell", { "keys" }, -3,
              join ({ dcBlock(),
                      oscs (0, 0.333333, 20),
                      octaves (2, 2),
                      filter (12000, -3, 0),
                      ampEnv (1, 700, 0, 700),
                      { S ("RingLevel", 25), S ("Osc2Tune", 5) },
                      delay ("1/8", 30, 20) })),

        poly ("Cluster Bell", { "keys" }, -4,
              join ({ dcBlock(),
                      oscs (0, 0.333333, 45),
                      octaves (1, 1),
                      filter (7000, 0, 0),
                      ampEnv (1, 2200, 0, 2200),
                      { S ("OscXMod", 30), S ("Osc2Tune", 8), S ("Osc2Fine", -25) },
                      reverb (25, 2.8) })),

        poly ("Chime Bar", { "keys" }, -6,
              join ({ oscs (0, 0, 20),
                      octaves (1, 2),
                      filter (8000, -3, 0),
                      ampEnv (1, 2500, 0, 2500),
                      strike ("OscMix", 40, 400),
                      { S ("Osc2Tune", 4), S ("Osc2Fine", 14) },
                      reverb (20, 2.5) })),

        poly ("Dark Bronze Bell", { "keys" }, -4,
              join ({ dcBlock(),
                      oscs (0.333333, 0.333333, 35),
                      octaves (-1, 0),
                      filter (1800, 4, 20),
                      filterEnv (500),
                      ampEnv (1, 2500, 0, 2200),
                      { S ("RingLevel", 50), S ("Osc2Tune", 5), S ("Osc2Fine", -18) },
                      reverb (30, 3.2),
                      evenTouch() })),

        // ---- Plucked strings ----
        // A soft triangle string whose brightness falls slowly, with a long ring in a hall.
        poly ("Concert Harp", { "keys" }, -5,
              join ({ oscs (0.333333, 0, 30), octaves (0, 1), filter (1800, 0, 30), filterEnv (600),
                      ampEnv (1, 2200, 0, 1800), reverb (25, 2.6) })),

        poly ("Dark Harp", { "keys" }, -5,
              join ({ oscs (0.333333, 0.333333, 40), octaves (-1, 0), filter (600, -3, 30), filterEnv (500),
                      ampEnv (1, 2500, 0, 2000), reverb (22, 2.4) })),

        poly ("Bright Harp", { "keys" }, -6,
              join ({ oscs (0.666667, 0.666667, 50),
                      octaves (1, 1),
                      filter (5000, 2, 20),
                      filterEnv (350),
                      ampEnv (1, 1800, 0, 1500),
                      { S ("Osc2Fine", 5) },
                      reverb (22, 2.2) })),

        // A plucked zither: saw and pulse through a ringing resonance, with a bend up into the note.
        poly ("Silk Zither", { "keys" }, -5,
              join ({ dcBlock(),
                      oscs (0.666667, 1, 40),
                      octaves (0, 1),
                      filter (1200, 14, 35),
                      filterEnv (250),
                      ampEnv (1, 1400, 0, 900),
                      strike ("Pitch", -3, 90),
                      { S ("PreFilter1Drive", 8) } })),

        poly ("Bent Zither", { "keys" }, -1,
              join ({ dcBlock(),
                      oscs (1, 0.666667, 30),
                      octaves (1, 1),
                      filter (2500, 8, 25),
                      filterEnv (300),
                      ampEnv (1, 1500, 0, 900),
                      strike ("Pitch", 8, 250),
                      { S ("Osc1SquareDuty", 0.35), S ("VibratoAmount", 12), S ("VibratoSpeed", 5) },
                      drive (8, 35) })),

        poly ("Nylon Pluck", { "keys" }, -6,
              join ({ oscs (0.333333, 0.333333, 50),
                      filter (600, 0, 45),
                      filterEnv (200),
                      ampEnv (1, 1300, 0, 600),
                      { S ("Osc2Fine", 6) },
                      strike ("NoiseLevel", 15, 15) })),

        poly ("Dulcimer", { "keys" }, -5,
              join ({ oscs (0.666667, 0.666667, 50),
                      octaves (0, 1),
                      filter (4000, 6, 25),
                      filterEnv (300),
                      ampEnv (1, 1800, 0, 1200),
                      { S ("Osc2Fine", -14) },
                      strike ("NoiseLevel", 18, 10) })),

        // A buzzing bridge: drive and a notch riding the pluck.
        poly ("Buzz Bridge Sitar", { "keys" }, 2,
              join ({ dcBlock(),
                      oscs (0.666667, 1, 40),
                      filter (1200, 9, 35),
                      filterEnv (600, 0.2),
                      ampEnv (1, 1800, 0, 900),
                      drive (16, 45),
                      { S ("Filter1Type", 3), S ("Osc2Octave", 1) } })),

        poly ("Lute Pluck", { "keys" }, -3,
              join ({ oscs (0.333333, 1, 30),
                      filter (1000, 2, 35),
                      filterEnv (180),
                      ampEnv (1, 1100, 0, 600),
                      { S ("Osc2Octave", 1) } })),

        // ---- Short keys ----
        poly ("Staccato Poly", { "keys" }, -4,
              join ({ oscs (0.5, 0.5, 50),
                      filter (1200, 0, 20),
                      filterEnv (120),
                      ampEnv (1, 120, 0.3, 90),
                      { S ("Osc2Fine", 9) } })),

        poly ("Short Square Keys", { "keys" }, -6,
              join ({ oscs (1, 1, 50),
                      filter (2400, -3, 15),
                      filterEnv (90),
                      ampEnv (1, 180, 0.1, 80),
                      { S ("Osc2Octave", -1) } })),

        poly ("House Stab Keys", { "keys" }, 0,
              join ({ oscs (0.666667, 1, 50),
                      filter (1300, 6, 35),
                      filterEnv (150),
                      ampEnv (1, 260, 0.1, 150),
                      { S ("Osc2Octave", 1), S ("Filter2State", 1), S ("Filter2Cutoff", 180) } })),

        poly ("Hollow Short Keys", { "keys" }, -4,
              join ({ oscs (0.333333, 1, 50),
                      filter (1800, 3, 0),
                      ampEnv (1, 220, 0.1, 120),
                      { S ("Filter1Type", 3), S ("Osc2Octave", 1) } })),

        poly ("Tick Keys", { "keys" }, -5,
              join ({ oscs (0, 0.666667, 40), octaves (1, 0), filter (3000, 0, 30), filterEnv (40),
                      ampEnv (1, 200, 0.1, 100), strike ("NoiseLevel", 30, 8) })),

        mono ("Resonant Snap Bass", 1,
              join ({ oscs (0.666667, 0.666667, 0), octaves (-1, -1), filter (200, 14, 55), filterEnv (120),
                      ampEnv (1, 450, 0.15, 120) })),

        mono ("Wooden Upright", 1,
              join ({ oscs (0.333333, 0, 30), octaves (-1, -1), filter (500, 0, 25), filterEnv (100),
                      ampEnv (2, 700, 0.1, 200), strike ("NoiseLevel", 15, 20) })),

        mono ("Marimba Bass", 3,
              join ({ oscs (0, 0, 0), octaves (-1, 1), filter (2000, -3, 0), ampEnv (1, 700, 0, 500),
                      strike ("OscMix", 35, 50) })),

        mono ("Sub Pluck Bass", 5,
              join ({ oscs (0, 0.333333, 50), octaves (-1, 0), filter (2000, -3, 0), ampEnv (1, 500, 0.3, 150) })),

        mono ("Falling Pluck Bass", 4,
              join ({ oscs (1, 0, 30), filter (900, 6, 35), filterEnv (120), ampEnv (1, 500, 0.2, 150),
                      strike ("Pitch", 12, 50) })),

        mono ("Kalimba Bass", 3,
              join ({ dcBlock(),
                      oscs (0, 0, 0),
                      octaves (0, 1),
                      filter (3000, -3, 0),
                      ampEnv (1, 800, 0.1, 300),
                      strike ("OscMix", 60, 90),
                      { S ("RingLevel", 100), S ("Osc2Tune", 5), S ("Osc3Waveform", 0), S ("Osc3Octave", -1),
                        S ("Osc3Level", 50) } })),

        // A sine sub with a noisy knock and a quick pitch fall: felt more than heard.
        mono ("Noise Thump Bass", 4,
              join ({ oscs (0, 0.333333, 20),
                      octaves (-1, 0),
                      filter (1500, 0, 20),
                      filterEnv (60),
                      ampEnv (1, 450, 0.25, 150),
                      strike ("NoiseLevel", 60, 25),
                      { S ("EnvDestination2", "Pitch"), S ("EnvAmount2", 15) } })),

        mono ("Chirp Bass", -2,
              join ({ oscs (0.666667, 1, 30), octaves (0, -1), filter (250, 16, 70), filterEnv (60),
                      ampEnv (1, 400, 0.2, 120) })),

        // ---- Arpeggiated plucks ----
        poly ("Marimba Cascade", { "arpeggiator", "keys" }, -3,
              join ({ arp (1, 2, "1/16", 60), oscs (0, 0, 0), octaves (0, 2), filter (4000, -3, 0),
                      ampEnv (1, 450, 0, 450), strike ("OscMix", 45, 60), reverb (15, 1.4) })),

        poly ("Harp Arpeggio", { "arpeggiator", "keys" }, -8,
              join ({ arp (3, 2, "1/24", 50), oscs (0.333333, 0.666667, 25), filter (1500, 0, 30), filterEnv (500),
                      ampEnv (1, 900, 0, 900), reverb (25, 2.5) })),

        // Random strikes over two octaves of the held notes, each let go into a half-second ring: a
        // new bar stands clear of the ones before it even when the dice pick the same note twice.
        poly ("Random Glock Arp", { "arpeggiator", "keys" }, -4,
              join ({ arp (4, 2, "1/16", 40),
                      oscs (0, 0, 20),
                      octaves (2, 2),
                      filter (12000, -3, 0),
                      ampEnv (1, 1000, 0, 500),
                      strike ("RingLevel", 40, 200),
                      { S ("Osc2Tune", 7) },
                      delay ("3/16", 35, 20) })),

        poly ("Kalimba Ripple", { "arpeggiator", "keys" }, -2,
              join ({ dcBlock(),
                      arp (2, 1, "1/12", 60),
                      oscs (0, 0, 0),
                      octaves (0, 2),
                      filter (5000, -3, 0),
                      ampEnv (1, 700, 0, 700),
                      strike ("OscMix", 50, 80),
                      { S ("RingLevel", 100), S ("Osc2Tune", 5) } })),

        poly ("Falling Pluck Arp", { "arpeggiator" }, 0,
              join ({ arp (2, 2, "1/16", 45), oscs (0.666667, 0.666667, 0), filter (400, 8, 55), filterEnv (150),
                      ampEnv (1, 350, 0, 200) })),

        poly ("Sync Pluck Arp", { "arpeggiator", "lead" }, 2,
              join ({ dcBlock(),
                      arp (1, 1, "1/16", 50),
                      oscs (0.666667, 0.666667, 75),
                      filter (3500, 0, 15),
                      filterEnv (200),
                      ampEnv (1, 300, 0, 150),
                      strike ("Osc2Pitch", 55, 150),
                      { S ("OscHardSync", 1), S ("Osc2Octave", 1) } })),

        poly ("Zither Arp", { "arpeggiator", "keys" }, -6,
              join ({ dcBlock(),
                      arp (3, 1, "1/8", 70),
                      oscs (0.666667, 1, 40),
                      octaves (0, 1),
                      filter (1200, 14, 35),
                      filterEnv (250),
                      ampEnv (1, 1200, 0, 800),
                      strike ("Pitch", -3, 90),
                      { S ("PreFilter1Drive", 8) } })),

        poly ("Square Pluck Run", { "arpeggiator" }, -4,
              join ({ arp (1, 3, "1/32", 40), oscs (1, 1, 0), filter (500, 4, 45), filterEnv (100),
                      ampEnv (1, 200, 0, 120) })),

        poly ("Vibes Arpeggio", { "arpeggiator", "keys" }, -6,
              join ({ arp (3, 1, "1/12", 55), oscs (0, 0, 12), octaves (0, 2), filter (5000, -3, 0),
                      ampEnv (1, 1800, 0, 1500), strike ("OscMix", 30, 120), reverb (20, 2.0) })),

        poly ("Resonant Pluck Arp", { "arpeggiator" }, 2,
              join ({ arp (4, 2, "1/16", 45), oscs (0.666667, 1, 30), filter (350, 15, 60), filterEnv (140),
                      ampEnv (1, 300, 0, 200) })),

        poly ("Xylo Triplets", { "arpeggiator", "keys" }, -3,
              join ({ arp (1, 1, "1/24", 40),
                      oscs (0, 0.333333, 30),
                      octaves (1, 2),
                      filter (8000, -3, 0),
                      ampEnv (1, 240, 0, 240),
                      strike ("OscMix", 40, 40),
                      { S ("Osc2Tune", -5) } })),

        poly ("Island Pan Arp", { "arpeggiator", "keys" }, -3,
              join ({ dcBlock(),
                      arp (4, 2, "1/16", 50),
                      oscs (0, 0, 30),
                      octaves (0, 1),
                      filter (3500, 4, 25),
                      filterEnv (150),
                      ampEnv (1, 600, 0, 500),
                      { S ("RingLevel", 30), S ("Osc2Fine", 4) },
                      delay ("3/16", 30, 20) })),

        poly ("Glass Bell Cascade", { "arpeggiator", "keys" }, -6,
              join ({ dcBlock(),
                      arp (2, 3, "1/24", 40),
                      oscs (0, 0, 25),
                      octaves (1, 2),
                      filter (14000, -3, 0),
                      ampEnv (1, 900, 0, 900),
                      { S ("RingLevel", 40), S ("Osc2Tune", 10) },
                      reverb (30, 3.0) })),

        poly ("Muted Pluck Arp", { "arpeggiator" }, 4,
              join ({ arp (3, 2, "1/16", 40), oscs (0.666667, 1, 50), filter (450, 0, 35), filterEnv (90),
                      ampEnv (1, 150, 0, 90) })),

        poly ("Chip Pluck Arp", { "arpeggiator", "lead" }, 0,
              join ({ dcBlock(),
                      arp (1, 2, "1/32", 50),
                      oscs (1, 1, 0),
                      filter (9000, -3, 0),
                      ampEnv (1, 150, 0, 80),
                      { S ("Osc1SquareDuty", 0.25) } })),
    };

    // The pack is returned with its sound list in exactly the order written above. No sorting or
    // checking is done here, so a misspelled setting name or a repeated sound name passes straight
    // through to whatever reads the pack.
    return pack;
}
