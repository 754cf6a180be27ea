#include "packs/FactoryPacks.h"
#include <utility>

namespace
{
using S = FactorySetting;
using Settings = std::vector<FactorySetting>;
using FactoryParts::ampEnv;
using FactoryParts::delay;
using FactoryParts::filterEnv;
using FactoryParts::oscs;
using FactoryParts::reverb;
using FactoryParts::unison;
using Steps = std::vector<double>;

// Waveform positions: 0 sine, 0.333333 triangle, 0.666667 saw, 1 pulse.
constexpr double sine = 0.0, tri = 0.333333, saw = 0.666667, pulse = 1.0;

// Filter types: 0 low-pass, 1 high-pass, 2 band-pass, 3 notch.
constexpr int lowPass = 0, highPass = 1, bandPass = 2, notch = 3;

// LFO shapes: 0 sine, 1 triangle, 2 saw, 3 falling saw, 4 square, 5 random steps.
constexpr int lfoSine = 0, lfoTriangle = 1, lfoSaw = 2, lfoSquare = 4, lfoRandom = 5;

// Oscillator 2's interval from oscillator 1: octaves, semitones and cents.
Settings osc2At (int octave, int semitones, double cents)
{
    return { S ("Osc2Octave", octave), S ("Osc2Tune", semitones), S ("Osc2Fine", cents) };
}

Settings filter1 (int type, double cutoff, double resonance, double envelope = 0)
{
    return { S ("Filter1Type", type), S ("Filter1Cutoff", cutoff), S ("Filter1Resonance", resonance),
             S ("Filter1Envelope", envelope) };
}

// Noise and the ring product carry an offset, and so does a pulse off half: the second filter, a
// high-pass at 30 Hz, keeps it off the output. Sounds that use the second filter otherwise set it
// after this.
Settings dcBlock() { return { S ("Filter2State", 1), S ("Filter2Type", highPass), S ("Filter2Cutoff", 30) }; }

Settings filter2 (int type, double cutoff, double resonance)
{
    return { S ("Filter2State", 1), S ("Filter2Type", type), S ("Filter2Cutoff", cutoff),
             S ("Filter2Resonance", resonance) };
}

// The modulation envelope on one destination; on "Pitch" an amount of 50 is an octave.
Settings modEnv (const char* destination, double amount, double attack, double decay, double sustain, double release)
{
    return {
        S ("EnvDestination1", destination), S ("EnvAmount1", amount), S ("EnvAttack", attack), S ("EnvDecay", decay),
        S ("EnvSustain", sustain),          S ("EnvRelease", release)
    };
}

// Free-running LFOs. On a cutoff an amount of 50 swings 30 semitones each way; on "Pitch" 12
// semitones at 100; on "Volume" 50 swings the level half its way to silence.
Settings lfo1 (const char* destination, double amount, double rate, int shape)
{
    return { S ("Lfo1Destination1", destination), S ("Lfo1Amount1", amount), S ("Lfo1FreeRate", rate),
             S ("Lfo1Waveform", shape) };
}

Settings lfo1Also (const char* destination, double amount)
{
    return { S ("Lfo1Destination2", destination), S ("Lfo1Amount2", amount) };
}

Settings lfo2 (const char* destination, double amount, double rate, int shape)
{
    return { S ("Lfo2Destination1", destination), S ("Lfo2Amount1", amount), S ("Lfo2FreeRate", rate),
             S ("Lfo2Waveform", shape) };
}

Settings crusher (double bits, double rate)
{
    return { S ("BitCrusherState", 1), S ("BitCrusherBitDepth", bits), S ("BitCrusherRate", rate) };
}

// The motion sequencer on the host's grid: steps per beat 0 eighths ... 4 thirty-seconds. A step
// of 1 at amount 50 moves a cutoff 60 semitones, "Pitch" 12 semitones, "Volume" its whole range.
Settings sequence (int stepsPerBeat, const char* destination1, double amount1, const char* destination2, double amount2,
                   const Steps& steps)
{
    Settings settings {
        S ("MotionSeqState", 1),
        S ("MotionSeqMode", 1),
        S ("MotionSeqLength", (int) steps.size()),
        S ("MotionSeqStepsPerBeat", stepsPerBeat),
        S ("MotionSeqDestination1", destination1),
        S ("MotionSeqAmount1", amount1),
    };
    if (amount2 != 0)
    {
        settings.emplace_back ("MotionSeqDestination2", destination2);
        settings.emplace_back ("MotionSeqAmount2", amount2);
    }
    return withSteps (settings, steps);
}

// A semitone as a "Pitch" step at amount 50 (half a step at amount 100).
constexpr double semi = 1.0 / 12.0;

// Every sound here is played polyphonically unless it says otherwise, and blocks its offset.
// "Volume" in whole decibels puts it at the library's loudness. A later setting of an ID replaces
// an earlier one.
FactorySound sound (const char* name, std::vector<std::string> categories, int volume, Settings settings)
{
    Settings all { S ("Volume", volume), S ("PolyMode", 1) };
    all = join (all, dcBlock());
    all = join (all, settings);

    return { name, std::move (categories), over ({}, all) };
}

// One part of a sound: a family's settings or a single setting of its own.
struct Part
{
    Part (Settings partSettings) : settings (std::move (partSettings)) {}
    Part (S setting) : settings { std::move (setting) } {}
    Settings settings;
};

Settings parts (std::initializer_list<Part> list)
{
    Settings all;
    for (const auto& part : list)
        all = join (all, part.settings);
    return all;
}

// Pure noise (the noise mix at 100 leaves the oscillators out), shaped by the first filter.
Settings noiseBed (int type, double cutoff, double resonance)
{
    return join ({ S ("NoiseLevel", 100) }, filter1 (type, cutoff, resonance));
}

// A one-shot: no sustain, released as it decays so a short note does not cut it.
Settings oneShot (double attack, double decay) { return ampEnv (attack, decay, 0, decay); }
} // namespace

FactoryPack makeTextureLabPack()
{
    FactoryPack pack { "Texture Lab", "Texture Lab",
                       "Drones, risers, noise beds, zaps and slowly moving atmospheres for scoring, transitions and "
                       "sound design.",
                       PackMark::none };

    pack.sounds = {
        // ---- Drones: held tones that live on their beating, ring and slow movement.

        // Two saws an octave apart under a closed low-pass that breathes once every eight seconds.
        sound ("Cellar Drone", { "pads", "experimental" }, -10,
               parts ({ oscs (saw, saw, 50), osc2At (-1, 0, 6), filter1 (lowPass, 260, 6), ampEnv (1200, 500, 1, 5000),
                        lfo1 ("Filter1Cutoff", 12, 0.125, lfoSine), reverb (30, 4) })),

        // Triangles a fifth apart, a few cents off so the fifth beats slowly.
        sound ("Beating Fifths", { "pads", "experimental" }, -9,
               parts ({ oscs (tri, tri, 50), osc2At (0, 7, 9), filter1 (lowPass, 1400, -3), ampEnv (900, 500, 1, 4000),
                        reverb (35, 5) })),

        // The ring product of a tritone: a bell-like, unresolved hum.
        sound ("Tritone Ring Drone", { "experimental" }, -7,
               parts ({ oscs (sine, tri, 100), osc2At (0, 6, 13), S ("RingLevel", 100), filter1 (lowPass, 3000, 0),
                        ampEnv (1500, 500, 1, 5000), lfo1 ("Osc2Pitch", 4, 0.09, lfoTriangle), reverb (40, 6) })),

        // Bright saws through a resonant high-pass: the top of a drone, with no floor.
        sound ("Thin Air Drone", { "pads", "experimental" }, -9,
               parts ({ oscs (saw, pulse, 40), osc2At (1, 0, 8), filter1 (highPass, 1400, 9),
                        ampEnv (1500, 500, 1, 5000), lfo1 ("Osc2PW", 20, 0.2, lfoTriangle), reverb (45, 6) })),

        // Sine and a sine two octaves and a fifth up, ring-modulated a little: glass harmonics.
        sound ("Glass Harmonics Drone", { "pads", "experimental" }, -10,
               parts ({ oscs (sine, sine, 45), osc2At (2, 7, 0), S ("RingLevel", 30), filter1 (lowPass, 8000, -3),
                        ampEnv (2000, 500, 1, 5000), lfo1 ("OscMix", 20, 0.07, lfoSine), reverb (50, 7) })),

        // A square with a sub square: a steady organ-pipe drone.
        sound ("Pipe Drone", { "pads", "experimental" }, -10,
               parts ({ oscs (pulse, pulse, 30), osc2At (1, 0, -4), S ("Osc3Level", 50), S ("Osc3Octave", -1),
                        filter1 (lowPass, 900, 0), ampEnv (700, 500, 1, 4000), reverb (30, 4) })),

        // Saws through a notch that an LFO sweeps up and down every ten seconds.
        sound ("Notch Drift Drone", { "pads", "experimental" }, -9,
               parts ({ oscs (saw, saw, 50), osc2At (0, 0, 12), filter1 (notch, 900, 12), ampEnv (800, 500, 1, 4000),
                        lfo1 ("Filter1Cutoff", 40, 0.1, lfoTriangle), reverb (30, 4) })),

        // Noise and saws through a resonant band: an airy, vowel-like hum.
        sound ("Hollow Vowel Drone", { "pads", "experimental" }, 0,
               parts ({ oscs (saw, saw, 50), osc2At (0, 0, -10), S ("NoiseLevel", 30), filter1 (bandPass, 800, 12),
                        ampEnv (1000, 500, 1, 4000), lfo1 ("Filter1Cutoff", 8, 0.15, lfoSine), reverb (40, 5) })),

        // Cross-modulation grinds the second oscillator into a rough, inharmonic low drone.
        sound ("Grinding Drone", { "experimental" }, -9,
               parts ({ oscs (tri, saw, 50), osc2At (-1, 5, 0), S ("OscXMod", 45), filter1 (lowPass, 700, 6),
                        ampEnv (1200, 500, 1, 4000), lfo1 ("OscXMod", 15, 0.11, lfoSine), reverb (25, 3) })),

        // A synced oscillator whose pitch an LFO drags slowly: a drone that talks.
        sound ("Sync Drone", { "experimental" }, -6,
               parts ({ oscs (saw, saw, 100), osc2At (0, 7, 0), S ("OscHardSync", 1), filter1 (lowPass, 2500, 3),
                        ampEnv (900, 500, 1, 4000), lfo1 ("Osc2Pitch", 30, 0.13, lfoTriangle), reverb (30, 4) })),

        // Two sines 20 cents apart: slow phasing only.
        sound ("Phasing Sines", { "pads", "experimental" }, -12,
               parts ({ oscs (sine, sine, 50), osc2At (0, 0, 20), S ("Osc3Level", 30), S ("Osc3Waveform", tri),
                        S ("Osc3Octave", 1), filter1 (lowPass, 5000, -3), ampEnv (1500, 500, 1, 5000), reverb (40, 6) })),

        // A saw drone crushed to five bits at a low rate: a broken machine's hum.
        sound ("Crushed Drone", { "experimental" }, -8,
               parts ({ oscs (saw, tri, 40), osc2At (-1, 0, 0), filter1 (lowPass, 1800, 3), ampEnv (800, 500, 1, 4000),
                        crusher (5, 40) })),

        // A pulse drone whose width a slow LFO turns, held in tremolo.
        sound ("Pulsing Drone", { "experimental" }, -10,
               parts ({ oscs (pulse, pulse, 50), osc2At (0, 0, 5), filter1 (lowPass, 1600, 3),
                        ampEnv (900, 500, 1, 4000), lfo1 ("Osc1PW", 30, 0.3, lfoSine), S ("TremoloState", 1),
                        S ("TremoloRate", 3), S ("TremoloAmount", 60) })),

        // Six detuned saws in unison, dark: a wide low wall.
        sound ("Wall Drone", { "pads", "experimental" }, -10,
               parts ({ oscs (saw, saw, 50), osc2At (-1, 0, 0), unison (6, 35), filter1 (lowPass, 500, 3),
                        ampEnv (1500, 500, 1, 5000), reverb (30, 5) })),

        // A saw driven hard before the filter: a growling engine room.
        sound ("Engine Room Drone", { "experimental" }, -13,
               parts ({ oscs (saw, pulse, 50), osc2At (-1, 0, 7), S ("PreFilter1Drive", 24), filter1 (lowPass, 420, 9),
                        ampEnv (600, 500, 1, 4000), lfo1 ("Filter1Cutoff", 10, 0.25, lfoRandom) })),

        // Ring modulation a minor ninth apart under a slow wave-shape sweep: a choir of metal.
        sound ("Metal Choir Drone", { "pads", "experimental" }, 0,
               parts ({ oscs (saw, tri, 70), osc2At (1, 1, 0), S ("RingLevel", 60), filter1 (bandPass, 1500, 3),
                        ampEnv (1500, 500, 1, 5000), lfo1 ("Osc1Wave", 25, 0.08, lfoTriangle), reverb (45, 6) })),

        // ---- Risers and falls: sweeps over seconds.

        // Noise through a band-pass that opens over four seconds.
        sound ("Noise Riser", { "fxs" }, 3,
               parts ({ noiseBed (bandPass, 250, 6), S ("Filter1Envelope", 75), filterEnv (4000, 200, 1, 1000),
                        ampEnv (800, 500, 1, 1200), reverb (30, 3) })),

        // Saws climbing an octave in three seconds while the filter opens.
        sound ("Pitch Riser", { "fxs" }, -9,
               parts ({ oscs (saw, saw, 50), osc2At (0, 0, 15), filter1 (lowPass, 400, 6, 60),
                        filterEnv (3000, 200, 1, 800), modEnv ("Pitch", 50, 3000, 200, 1, 800),
                        ampEnv (800, 500, 1, 1000), reverb (25, 3) })),

        // A siren-like climb of two octaves with a pulse, widening as it rises.
        sound ("Siren Climb", { "fxs" }, -8,
               parts ({ oscs (pulse, tri, 30), S ("Osc1SquareDuty", 0.3), filter1 (lowPass, 2500, 3),
                        modEnv ("Pitch", 100, 3500, 200, 1, 600), ampEnv (200, 500, 1, 800),
                        lfo1 ("Osc1PW", 25, 0.5, lfoSine) })),

        // A high resonant filter that closes over three seconds on noise and saw: a downlifter.
        sound ("Downlifter", { "fxs" }, -9,
               parts ({ oscs (saw, saw, 50), S ("NoiseLevel", 30), filter1 (lowPass, 200, 3, 80),
                        filterEnv (0, 3000, 0, 1500), ampEnv (5, 3000, 0.25, 1500), reverb (35, 3) })),

        // Starts two octaves up and falls to the note over two and a half seconds.
        sound ("Pitch Fall", { "fxs" }, 2,
               parts ({ S ("PolyMode", 0), oscs (tri, saw, 40), osc2At (0, 0, 8), filter1 (lowPass, 3000, 0),
                        modEnv ("Pitch", 100, 0, 2500, 0, 2500), ampEnv (5, 2800, 0, 1500), reverb (30, 3) })),

        // Ring-modulated swell climbing as the noise fades in: tension before a drop.
        sound ("Tension Builder", { "fxs" }, -9,
               parts ({ oscs (saw, sine, 100), osc2At (1, 3, 0), S ("RingLevel", 60), S ("NoiseLevel", 25),
                        filter1 (lowPass, 500, 6, 60), filterEnv (3500, 200, 1, 800),
                        modEnv ("Pitch", 30, 3500, 200, 1, 800), ampEnv (1200, 500, 1, 1000),
                        lfo2 ("Volume", 30, 6, lfoSquare) })),

        // White noise through a high-pass that falls away: a whoosh past the listener.
        sound ("Whoosh By", { "fxs" }, -4,
               parts ({ noiseBed (highPass, 6000, 6), S ("Filter1Envelope", -70), filterEnv (600, 1500, 0, 1200),
                        ampEnv (600, 1500, 0, 1200), S ("Lfo1Destination1", "Pan"), S ("Lfo1Amount1", 60),
                        S ("Lfo1FreeRate", 0.4), reverb (30, 2.5) })),

        // A resonant band sweeping down through noise and a sub sine: a slow airlock exhale.
        sound ("Airlock Release", { "fxs" }, -1,
               parts ({ S ("NoiseLevel", 80), oscs (sine, sine, 0), S ("Osc1Octave", -1),
                        filter1 (bandPass, 300, 0, 70), filterEnv (0, 2500, 0.1, 1500), ampEnv (10, 2500, 0.7, 1500) })),

        // Sync sweeping up over two seconds: a rising engine.
        sound ("Sync Sweep Up", { "fxs" }, -7,
               parts ({ oscs (saw, saw, 100), S ("OscHardSync", 1), S ("RingLevel", 35), filter1 (highPass, 400, 3),
                        S ("EnvDestination1", "Osc2Pitch"), S ("EnvAmount1", 80), S ("EnvAttack", 2500),
                        S ("EnvDecay", 200), S ("EnvSustain", 1), S ("EnvRelease", 600), ampEnv (20, 500, 1, 700) })),

        // A sine dropping three octaves: a bomb's fall, then silence.
        sound ("Bomb Drop", { "fxs" }, 3,
               parts ({ S ("PolyMode", 0), oscs (sine, tri, 20), osc2At (1, 0, 0), filter1 (lowPass, 4000, 0),
                        modEnv ("Pitch", 100, 0, 2000, 0, 2000), S ("EnvDestination2", "Pitch"), S ("EnvAmount2", 50),
                        ampEnv (5, 2300, 0, 900) })),

        // Unison saws rising with an opening filter and quickening tremolo: a build for the drop.
        sound ("Build Up Saws", { "fxs" }, -12,
               parts ({ oscs (saw, saw, 50), unison (4, 30), filter1 (lowPass, 300, 3, 70),
                        filterEnv (4000, 200, 1, 600), modEnv ("Pitch", 25, 4000, 200, 1, 600), ampEnv (500, 500, 1, 800),
                        lfo1 ("Volume", 40, 4, lfoSquare), S ("EnvDestination2", "Lfo1Rate"), S ("EnvAmount2", 60) })),

        // A bright band falling through ring noise: a spacecraft powering down.
        sound ("Power Down", { "fxs" }, 2,
               parts ({ S ("PolyMode", 0), oscs (pulse, saw, 50), osc2At (0, 0, 25), filter1 (lowPass, 500, 3, 60),
                        filterEnv (0, 2000, 0, 1000), modEnv ("Pitch", 80, 0, 2200, 0, 1000), ampEnv (5, 2400, 0, 1000),
                        S ("Osc1SquareDuty", 0.25) })),

        // ---- Noise beds: wind, surf, rain and radio.

        // Noise through a resonant band wandered by two slow LFOs: wind across an opening.
        sound ("Wind Gusts", { "fxs" }, 5,
               parts ({ noiseBed (bandPass, 700, 12), ampEnv (1500, 500, 1, 2500),
                        lfo1 ("Filter1Cutoff", 30, 0.17, lfoSine), lfo2 ("Volume", 40, 0.11, lfoTriangle),
                        reverb (30, 3) })),

        // Low-passed noise swelling and falling every seven seconds: surf on a beach.
        sound ("Slow Surf", { "fxs" }, -7,
               parts ({ noiseBed (lowPass, 900, 0), ampEnv (300, 500, 1, 3000),
                        lfo1 ("Filter1Cutoff", 45, 0.14, lfoSine), lfo1Also ("Volume", 30), reverb (35, 3.5) })),

        // High-passed noise chopped by fast random steps in level: rain on a roof.
        sound ("Rain On Tin", { "fxs" }, -11,
               parts ({ noiseBed (highPass, 2500, 3), ampEnv (500, 500, 1, 2000), lfo1 ("Volume", 60, 25, lfoRandom),
                        lfo2 ("Filter1Cutoff", 20, 13, lfoRandom), reverb (30, 2) })),

        // A narrow band of crushed noise and a wandering whistle: a radio between stations.
        sound ("Between Stations", { "fxs", "experimental" }, -1,
               parts ({ S ("NoiseLevel", 55), oscs (sine, sine, 0), S ("Osc1Octave", 1), filter1 (bandPass, 1000, 6),
                        lfo1 ("Osc1Pitch", 50, 0.7, lfoRandom), crusher (6, 55), ampEnv (50, 500, 1, 500) })),

        // A high whistle of resonant noise: wind through wires.
        sound ("Wire Whistle", { "fxs" }, 4,
               parts ({ noiseBed (bandPass, 2800, 18), ampEnv (1000, 500, 1, 2500),
                        lfo1 ("Filter1Cutoff", 6, 0.23, lfoSine), lfo2 ("Volume", 30, 0.19, lfoTriangle),
                        reverb (40, 4) })),

        // Noise through a notch swept slowly: a hiss that turns like a jet far above.
        sound ("Jet Overhead", { "fxs" }, -5,
               parts ({ noiseBed (notch, 1200, 12), filter2 (lowPass, 6000, 0), ampEnv (2000, 500, 1, 3000),
                        lfo1 ("Filter1Cutoff", 35, 0.08, lfoTriangle), reverb (25, 3) })),

        // Crackling, crushed noise at a low rate: an old record's run-out groove.
        sound ("Vinyl Crackle Bed", { "fxs" }, -10,
               parts ({ noiseBed (highPass, 1200, 0), crusher (3, 20), ampEnv (100, 500, 1, 1000),
                        lfo1 ("Volume", 70, 15, lfoRandom) })),

        // Filtered noise and a low hum: a ventilation shaft.
        sound ("Air Vent", { "fxs" }, -7,
               parts ({ S ("NoiseLevel", 70), oscs (tri, sine, 50), osc2At (0, 0, 30), filter1 (lowPass, 600, 3),
                        ampEnv (600, 500, 1, 1500), lfo1 ("Filter1Cutoff", 8, 2.5, lfoSine) })),

        // Noise gated by a fast square in a low band: a helicopter's blades.
        sound ("Rotor Blades", { "fxs" }, -13,
               parts ({ noiseBed (lowPass, 500, 6), ampEnv (300, 500, 1, 800), lfo1 ("Volume", 80, 9, lfoSquare),
                        lfo1Also ("Filter1Cutoff", 20), S ("PreFilter1Drive", 10) })),

        // Steam hissing from a valve, bright and narrowing.
        sound ("Steam Valve", { "fxs" }, -8,
               parts ({ noiseBed (highPass, 4000, 9), filter2 (lowPass, 12000, 0), S ("Filter1Envelope", 20),
                        filterEnv (0, 1500, 0.4, 600), ampEnv (30, 1500, 0.6, 600) })),

        // ---- Zaps, lasers and sci-fi effects.

        // A square that drops two octaves in a tenth of a second: a laser shot.
        sound ("Laser Shot", { "fxs" }, 2,
               parts ({ S ("PolyMode", 0), oscs (pulse, pulse, 50), osc2At (0, 0, 30), filter1 (lowPass, 6000, 0),
                        modEnv ("Pitch", 100, 0, 120, 0, 120), oneShot (0, 250), S ("Osc1SquareDuty", 0.15) })),

        // Sine zap with ring modulation: a short electric spark.
        sound ("Spark Zap", { "fxs" }, 6,
               parts ({ S ("PolyMode", 0), oscs (sine, saw, 100), osc2At (1, 5, 0), S ("RingLevel", 100),
                        filter1 (highPass, 300, 3), modEnv ("Pitch", 80, 0, 60, 0, 60), oneShot (0, 160) })),

        // A rising chirp, quick and bright: a pickup in a game.
        sound ("Power Up Chirp", { "fxs" }, 12,
               parts ({ S ("PolyMode", 0), oscs (tri, tri, 30), osc2At (1, 7, 0), filter1 (bandPass, 2000, 3),
                        modEnv ("Pitch", 60, 150, 10, 1, 100), oneShot (1, 350) })),

        // Random steps on pitch: a computer thinking aloud.
        sound ("Computer Bleeps", { "fxs", "experimental" }, -8,
               parts ({ oscs (sine, pulse, 20), osc2At (1, 0, 0), filter1 (lowPass, 5000, 0), ampEnv (5, 500, 1, 300),
                        lfo1 ("Pitch", 100, 8, lfoRandom) })),

        // A sine that pings and echoes away: sonar under water.
        sound ("Sonar Ping", { "fxs" }, 0,
               parts ({ S ("PolyMode", 0), oscs (sine, sine, 0), S ("Osc1Octave", 1), filter1 (lowPass, 3000, 0),
                        oneShot (2, 900), reverb (40, 4) })),

        // A square wobbling between two pitches: an alarm aboard ship.
        sound ("Red Alert", { "fxs" }, -11,
               parts ({ oscs (pulse, saw, 50), osc2At (0, 0, 10), filter1 (lowPass, 2200, 6), ampEnv (10, 500, 1, 300),
                        lfo1 ("Pitch", 60, 2, lfoTriangle) })),

        // A pitch-falling ring of metal and noise: a ray gun.
        sound ("Ray Gun", { "fxs" }, 9,
               parts ({ S ("PolyMode", 0), oscs (saw, sine, 100), osc2At (0, 7, 0), S ("RingLevel", 70),
                        filter1 (bandPass, 2000, 3), modEnv ("Pitch", 70, 0, 300, 0, 300),
                        lfo1 ("Pitch", 30, 30, lfoSquare), oneShot (0, 450) })),

        // A ring-modulated warble falling away: a transporter shimmering out.
        sound ("Teleport Shimmer", { "fxs" }, -8,
               parts ({ oscs (tri, sine, 100), osc2At (2, 0, 0), S ("RingLevel", 50), filter1 (highPass, 600, 6),
                        lfo1 ("Osc2Pitch", 40, 14, lfoSine), modEnv ("Pitch", 50, 1200, 400, 0.5, 600),
                        ampEnv (300, 1500, 0.4, 1500), reverb (45, 3) })),

        // A downward whip of noise and square: a space blaster with an echo.
        sound ("Blaster Echo", { "fxs" }, 2,
               parts ({ S ("PolyMode", 0), oscs (pulse, pulse, 50), osc2At (0, 0, -40), S ("NoiseLevel", 25),
                        filter1 (lowPass, 4000, 6), modEnv ("Pitch", 100, 0, 200, 0, 200), oneShot (0, 300),
                        delay ("3/16", 20, 25) })),

        // A descending cascade of pulse blips: a landing craft's beacon.
        sound ("Beacon Fall", { "fxs" }, -11,
               parts ({ oscs (pulse, sine, 30), osc2At (1, 0, 0), filter1 (lowPass, 5000, 0), ampEnv (5, 500, 1, 500),
                        lfo1 ("Pitch", 80, 5, lfoSaw), lfo2 ("Volume", 60, 10, lfoSquare) })),

        // ---- Metallic and glassy hits.

        // Ring-modulated sines at an inharmonic ratio, decaying over two seconds: a struck bell plate.
        sound ("Bell Plate Hit", { "fxs", "experimental" }, -4,
               parts ({ oscs (sine, sine, 100), osc2At (1, 3, 40), S ("RingLevel", 70), filter1 (lowPass, 9000, 0),
                        oneShot (0, 2000), reverb (30, 3) })),

        // A sharp glassy strike: a sine two octaves up with a ring shimmer, fast and bright.
        sound ("Glass Strike", { "fxs" }, -3,
               parts ({ oscs (sine, tri, 40), osc2At (2, 7, 0), S ("RingLevel", 35), filter1 (highPass, 800, 3),
                        oneShot (0, 1200), reverb (40, 3) })),

        // A low gong with a slow ring: a struck sheet of steel.
        sound ("Steel Sheet Gong", { "fxs", "experimental" }, 7,
               parts ({ S ("PolyMode", 0), oscs (tri, sine, 100), osc2At (-1, 10, 30), S ("RingLevel", 90),
                        filter1 (lowPass, 2500, 3, 40), filterEnv (0, 600, 0, 600), oneShot (0, 3500) })),

        // Sines an octave and a tritone apart, crushed slightly: a cracked wine glass.
        sound ("Cracked Glass", { "fxs" }, 2,
               parts ({ S ("PolyMode", 0), oscs (sine, sine, 50), osc2At (1, 6, 15), S ("RingLevel", 40),
                        filter1 (highPass, 600, 6), crusher (7, 70), oneShot (0, 900) })),

        // A synced bright clank that rises in pitch: a spring pinged hard.
        sound ("Spring Ping", { "fxs", "experimental" }, 6,
               parts ({ S ("PolyMode", 0), oscs (saw, saw, 100), S ("OscHardSync", 1), osc2At (1, 0, 0),
                        filter1 (lowPass, 6000, 3), S ("EnvDestination1", "Osc2Pitch"), S ("EnvAmount1", 70),
                        S ("EnvAttack", 0), S ("EnvDecay", 250), S ("EnvSustain", 0), S ("EnvRelease", 250),
                        oneShot (0, 600) })),

        // A short ring-modulated tick with long reverb: a chime in a cave.
        sound ("Cave Chime", { "fxs", "experimental" }, 2,
               parts ({ S ("PolyMode", 0), oscs (tri, sine, 100), osc2At (2, 2, 0), S ("RingLevel", 60),
                        filter1 (lowPass, 7000, 0), oneShot (0, 700), reverb (35, 6) })),

        // ---- Atmospheres and evolving soundscapes: slow LFOs on the waveforms, filter and mix.

        // Saw and triangle crossfading slowly under a breathing band: a dark evolving pad.
        sound ("Tidal Atmosphere", { "pads", "experimental" }, -9,
               parts ({ oscs (saw, tri, 50), osc2At (1, 0, 7), filter1 (lowPass, 900, 6), ampEnv (2000, 500, 1, 3500),
                        lfo1 ("OscMix", 40, 0.09, lfoSine), lfo2 ("Filter1Cutoff", 20, 0.065, lfoTriangle),
                        reverb (50, 6) })),

        // Pulses whose widths wander at different rates: a shimmering, never-settling field.
        sound ("Shifting Sands", { "pads", "experimental" }, -10,
               parts ({ oscs (pulse, pulse, 50), osc2At (0, 0, 9), filter1 (lowPass, 2500, 0),
                        ampEnv (1500, 500, 1, 3500), lfo1 ("Osc1PW", 35, 0.21, lfoTriangle),
                        lfo2 ("Osc2PW", 35, 0.13, lfoSine), reverb (45, 5) })),

        // A high band of noise and sines that random steps move slowly: stars in a cold sky.
        sound ("Frozen Stars", { "pads", "experimental" }, -7,
               parts ({ oscs (sine, sine, 50), osc2At (2, 0, 0), S ("NoiseLevel", 20), filter1 (highPass, 700, 6),
                        ampEnv (2000, 500, 1, 4000), lfo1 ("Filter1Cutoff", 25, 0.5, lfoRandom),
                        lfo2 ("Pan", 60, 0.3, lfoSine), reverb (60, 8) })),

        // Ring drones under a slow resonant sweep and delay: an abandoned station.
        sound ("Derelict Station", { "experimental" }, -11,
               parts ({ oscs (saw, tri, 70), osc2At (0, 1, 0), S ("RingLevel", 45), filter1 (lowPass, 700, 12),
                        ampEnv (1500, 500, 1, 3500), lfo1 ("Filter1Cutoff", 30, 0.07, lfoTriangle),
                        delay ("3/8", 50, 30), reverb (40, 5) })),

        // Triangles through a band that slowly rises and falls, with tremolo: a dream sequence.
        sound ("Dream Haze", { "pads", "experimental" }, -9,
               parts ({ oscs (tri, tri, 50), osc2At (1, 0, 12), filter1 (lowPass, 1500, 9), ampEnv (1800, 500, 1, 3500),
                        lfo1 ("Filter1Cutoff", 30, 0.12, lfoSine), S ("TremoloState", 1), S ("TremoloRate", 5),
                        S ("TremoloAmount", 15), reverb (55, 6) })),

        // Cross-modulated pads with wandering pitch: alien wildlife in the distance.
        sound ("Alien Marsh", { "experimental" }, -11,
               parts ({ oscs (tri, sine, 50), osc2At (0, 5, 0), S ("OscXMod", 35), filter1 (lowPass, 1600, 6),
                        ampEnv (800, 500, 1, 3000), lfo1 ("Osc2Pitch", 30, 0.6, lfoRandom),
                        lfo2 ("OscXMod", 30, 0.2, lfoSine), reverb (45, 5) })),

        // A wide unison of pulses under a notch that drifts: an underwater cathedral.
        sound ("Sunken Cathedral", { "pads", "experimental" }, -8,
               parts ({ oscs (pulse, saw, 40), osc2At (-1, 0, 0), unison (4, 20), filter1 (notch, 600, 9),
                        filter2 (lowPass, 2400, 0), ampEnv (2000, 500, 1, 4000),
                        lfo1 ("Filter1Cutoff", 40, 0.0625, lfoSine), reverb (60, 8) })),

        // Noise and a high sine breathing together: breath on a cold window.
        sound ("Breath On Glass", { "pads", "experimental" }, 0,
               parts ({ S ("NoiseLevel", 45), oscs (sine, tri, 30), osc2At (1, 0, 0), filter1 (bandPass, 2200, 3),
                        ampEnv (1500, 500, 1, 3000), lfo1 ("Volume", 15, 0.2, lfoSine), lfo1Also ("Filter1Cutoff", 15),
                        reverb (45, 4) })),

        // Saws drifting apart and back, an octave below, behind a long echo: a lost transmission.
        sound ("Lost Transmission", { "experimental" }, -3,
               parts ({ oscs (saw, saw, 50), osc2At (0, 0, 0), filter1 (bandPass, 900, 3), crusher (8, 60),
                        ampEnv (500, 500, 1, 2500), lfo1 ("Osc2Pitch", 8, 0.3, lfoSine), delay ("1/4", 55, 35) })),

        // A slowly waving wave shape through resonance: a glowing sky at dusk.
        sound ("Aurora Veil", { "pads", "experimental" }, -9,
               parts ({ oscs (tri, saw, 50), osc2At (1, 7, 5), filter1 (lowPass, 2000, 12), ampEnv (2500, 500, 1, 4000),
                        lfo1 ("Osc1Wave", 30, 0.1, lfoSine), lfo2 ("Filter1Cutoff", 25, 0.0625, lfoTriangle),
                        reverb (55, 7) })),

        // Drifting fifths in the dark, swept through a low band: a nebula slowly turning.
        sound ("Nebula Drift", { "pads", "experimental" }, -10,
               parts ({ oscs (saw, saw, 50), osc2At (0, 7, 10), unison (3, 25), filter1 (lowPass, 600, 9),
                        ampEnv (2500, 500, 1, 4000), lfo1 ("Filter1Cutoff", 35, 0.065, lfoSine),
                        lfo2 ("Pan", 50, 0.1, lfoTriangle), reverb (50, 7) })),

        // ---- Sweeps: a filter or a waveform turning over and over.

        // A resonant low-pass swept up and down every four seconds.
        sound ("Resonant Sweep", { "fxs" }, -11,
               parts ({ oscs (saw, saw, 50), osc2At (0, 0, 10), filter1 (lowPass, 800, 15), ampEnv (30, 500, 1, 1000),
                        lfo1 ("Filter1Cutoff", 50, 0.25, lfoTriangle) })),

        // A band-pass swept over a bright pulse: a slow phaser-like swirl.
        sound ("Band Sweep", { "fxs" }, 0,
               parts ({ oscs (pulse, saw, 50), osc2At (1, 0, 0), filter1 (bandPass, 1200, 9), ampEnv (30, 500, 1, 1000),
                        lfo1 ("Filter1Cutoff", 45, 0.35, lfoSine) })),

        // A high-pass sweeping on noise and saw, ping-ponged: a tide of air.
        sound ("Tide Sweep", { "fxs" }, -9,
               parts ({ oscs (saw, saw, 50), S ("NoiseLevel", 40), filter1 (highPass, 1500, 9),
                        ampEnv (30, 500, 1, 1200), lfo1 ("Filter1Cutoff", 40, 0.2, lfoSine), delay ("1/4", 35, 25) })),

        // A notch sweeping fast over unison saws: a jet flanging through.
        sound ("Jet Flange Sweep", { "fxs" }, -10,
               parts ({ oscs (saw, saw, 50), S ("NoiseLevel", 45), unison (3, 15), filter1 (notch, 1500, 12),
                        filter2 (highPass, 400, 0), ampEnv (30, 500, 1, 1000),
                        lfo1 ("Filter1Cutoff", 50, 0.8, lfoTriangle) })),

        // The filter swept by a saw LFO, rising then snapping down: a repeating lift.
        sound ("Sawtooth Lift", { "fxs" }, -11,
               parts ({ oscs (pulse, pulse, 50), osc2At (0, 0, 7), filter1 (lowPass, 500, 12), ampEnv (20, 500, 1, 800),
                        lfo1 ("Filter1Cutoff", 45, 0.5, lfoSaw) })),

        // Ring-modulated tone swept by random steps in the band: a scanner searching.
        sound ("Scanner Sweep", { "fxs", "experimental" }, -3,
               parts ({ oscs (saw, sine, 100), osc2At (0, 4, 0), S ("RingLevel", 50), filter1 (bandPass, 1500, 0),
                        ampEnv (20, 500, 1, 800), lfo1 ("Filter1Cutoff", 40, 6, lfoRandom) })),

        // ---- Glitchy stepped textures: the motion sequencer on the host's grid.

        // Thirty-second gates with pitch jumps: a stuttering, broken signal.
        sound ("Stutter Signal", { "sequence", "experimental" }, -10,
               parts ({ oscs (pulse, saw, 50), osc2At (0, 0, 12), filter1 (lowPass, 3500, 3), ampEnv (2, 100, 1, 120),
                        sequence (4, "Volume", 50, "Pitch", 50,
                                  { 0, -1, 0, 0, -1, 0, -1, -1, 0, 0, 0, -1, 0, -1, 0, -1 }) })),

        // Cutoff jumping by random steps each sixteenth on a ring tone: a data stream.
        sound ("Data Stream", { "sequence", "experimental" }, -12,
               parts ({ oscs (saw, sine, 100), osc2At (1, 5, 0), S ("RingLevel", 60), filter1 (lowPass, 800, 9),
                        ampEnv (2, 100, 1, 150), S ("MotionSeqRandomness", 40),
                        sequence (2, "Filter1Cutoff", 45, "Volume", 40,
                                  { 0.8, -1, 0.2, 0.6, -1, 0.9, 0.1, -1, 0.5, 0.3, -1, 0.7, 0, -1, 1, 0.4 }) })),

        // Noise bursts gated into a skittering pattern: a circuit shorting.
        sound ("Short Circuit", { "sequence", "experimental" }, -7,
               parts ({ noiseBed (bandPass, 2000, 3), ampEnv (2, 100, 1, 100),
                        sequence (4, "Volume", 50, "Filter1Cutoff", 30,
                                  { 0, -1, -1, 0.5, -1, 0, -1, -1, 1, -1, 0, 0, -1, -1, -0.5, -1 }) })),

        // Resonant filter stepping on eighths through noise and saw: a machine's servo whining.
        sound ("Servo Steps", { "sequence", "fxs" }, -13,
               parts ({ oscs (saw, saw, 50), S ("NoiseLevel", 30), filter1 (lowPass, 400, 15), ampEnv (5, 100, 1, 200),
                        sequence (0, "Filter1Cutoff", 40, "None", 0, { 0, 0.6, 0.2, 0.9, 0.4, 1, 0.1, 0.7 }) })),

        // Pan and level jumping on thirty-seconds over a ring drone: sparks flying around the room.
        sound ("Scatter Sparks", { "sequence", "experimental" }, -6,
               parts ({ oscs (tri, sine, 100), osc2At (2, 1, 0), S ("RingLevel", 80), filter1 (highPass, 500, 3),
                        ampEnv (2, 100, 1, 150), S ("MotionSeqRandomness", 30),
                        sequence (4, "Volume", 50, "Pan", 80,
                                  { 0, -1, -1, -0.2, -1, 0, -1, -1, -1, 0, -1, -0.4, 0, -1, -1, -1 }) })),

        // Stepped pitch and a slow filter: a tape stuck and skipping.
        sound ("Skipping Tape", { "sequence", "experimental" }, -8,
               parts ({ oscs (saw, tri, 40), osc2At (0, 0, 15), filter1 (lowPass, 1500, 3), crusher (9, 70),
                        ampEnv (2, 100, 1, 150),
                        sequence (2, "Pitch", 50, "Volume", 50, { 0, 0, -1, -0.5 * semi, 0, -1, 0, -12 * semi }) })),

        // Cut-up noise and sine hits at random: a broken typewriter in a tin room.
        sound ("Tin Typewriter", { "sequence", "fxs" }, -11,
               parts (
                   { S ("NoiseLevel", 55), oscs (sine, sine, 0), S ("Osc1Octave", 2), filter1 (highPass, 2000, 3),
                     ampEnv (1, 100, 1, 60), S ("MotionSeqRandomness", 50),
                     sequence (2, "Volume", 50, "None", 0, { 0, -1, 0, -1, -1, 0, -1, 0, 0, -1, -1, 0, -1, 0, -1, -1 }),
                     reverb (20, 1.2) })),

        // ---- More of each kind.

        // A very low sine with a band of saw above it: the hum of a deep mine shaft.
        sound ("Mine Shaft Drone", { "pads", "experimental" }, 2,
               parts ({ oscs (sine, saw, 35), S ("Osc1Octave", -2), osc2At (0, 0, 4), filter1 (bandPass, 350, 6),
                        ampEnv (1500, 500, 1, 5000), lfo1 ("Filter1Cutoff", 15, 0.09, lfoTriangle), reverb (35, 5) })),

        // A narrow pulse high-passed and ring-modulated: a high whining drone.
        sound ("High Wire Drone", { "experimental" }, -5,
               parts ({ oscs (pulse, tri, 60), S ("Osc1SquareDuty", 0.25), osc2At (1, 2, 0), S ("RingLevel", 40),
                        filter1 (highPass, 1200, 6), ampEnv (1500, 500, 1, 4000), lfo1 ("Osc1PW", 8, 0.25, lfoSine),
                        reverb (35, 4) })),

        // The ring product of two saws whose second climbs two octaves over three seconds.
        sound ("Ring Riser", { "fxs" }, -3,
               parts ({ oscs (saw, saw, 100), osc2At (0, 0, 0), S ("RingLevel", 100), filter1 (lowPass, 5000, 0),
                        S ("EnvDestination1", "Osc2Pitch"), S ("EnvAmount1", 100), S ("EnvAttack", 3000),
                        S ("EnvDecay", 200), S ("EnvSustain", 1), S ("EnvRelease", 800), ampEnv (600, 500, 1, 900) })),

        // A resonant band-pass opening over three seconds on a pulse: a vowel that rises.
        sound ("Vowel Riser", { "fxs" }, -10,
               parts ({ oscs (pulse, saw, 50), osc2At (0, 0, 12), filter1 (lowPass, 300, 6, 60),
                        filterEnv (3000, 200, 1, 800), ampEnv (1200, 500, 1, 900) })),

        // Noise that swells in and stops dead: a cymbal played backwards.
        sound ("Backward Hiss", { "fxs" }, 9,
               parts ({ noiseBed (bandPass, 3000, 9), ampEnv (2200, 30, 0, 60), S ("Filter1Envelope", -25),
                        filterEnv (2200, 30, 0, 60) })),

        // A chord slowing to a stop: its pitch sinks an octave and a half in under a second.
        sound ("Tape Stop", { "fxs" }, -6,
               parts ({ oscs (saw, tri, 40), osc2At (0, 0, 6), filter1 (lowPass, 2800, 0, -40),
                        filterEnv (900, 200, 1, 200), modEnv ("Pitch", -75, 900, 200, 1, 200),
                        ampEnv (5, 1000, 0, 150) })),

        // Noise and saws crushed ever coarser in tone as the filter opens: a digital riser.
        sound ("Bitcrush Riser", { "fxs" }, -5,
               parts ({ oscs (saw, pulse, 50), S ("NoiseLevel", 40), filter1 (lowPass, 300, 6, 70),
                        filterEnv (3500, 200, 1, 700), modEnv ("Pitch", 50, 3500, 200, 1, 700), crusher (5, 35),
                        ampEnv (1500, 500, 1, 900) })),

        // Crackles of high noise at random: a fire of dry wood.
        sound ("Campfire", { "fxs" }, -8,
               parts ({ S ("NoiseLevel", 85), oscs (sine, sine, 0), S ("Osc1Octave", -2), filter1 (lowPass, 2500, 3),
                        ampEnv (300, 500, 1, 1500), lfo1 ("Volume", 35, 30, lfoRandom),
                        lfo2 ("Filter1Cutoff", 40, 20, lfoRandom) })),

        // Sparse clicks of very bright noise: a counter ticking near something hot.
        sound ("Geiger Counter", { "fxs", "experimental" }, -12,
               parts ({ noiseBed (highPass, 6000, 0), ampEnv (5, 500, 1, 300), lfo1 ("Volume", 100, 35, lfoRandom),
                        crusher (6, 80) })),

        // Noise crushed to four bits: a wall of broken static.
        sound ("Static Wall", { "fxs", "experimental" }, -2,
               parts ({ noiseBed (lowPass, 3000, 0), crusher (4, 30), ampEnv (20, 500, 1, 800) })),

        // A sine under a quick vibrato and a ring: a saucer hovering.
        sound ("Saucer Hover", { "fxs" }, -9,
               parts ({ oscs (sine, tri, 70), osc2At (1, 0, 0), S ("RingLevel", 40), filter1 (lowPass, 4000, 0),
                        ampEnv (400, 500, 1, 1000), lfo1 ("Pitch", 35, 7, lfoSine),
                        lfo2 ("Pitch", 40, 0.3, lfoTriangle) })),

        // A square whose pitch and band jump at random many times a second: a droid talking.
        sound ("Droid Chatter", { "fxs", "experimental" }, 4,
               parts ({ S ("PolyMode", 0), oscs (pulse, pulse, 50), osc2At (0, 7, 0), filter1 (bandPass, 1500, 9),
                        ampEnv (5, 500, 1, 200), lfo1 ("Pitch", 70, 14, lfoRandom),
                        lfo2 ("Filter1Cutoff", 35, 9, lfoRandom) })),

        // A low saw in fast tremolo through a band: a force field humming.
        sound ("Force Field", { "fxs" }, -6,
               parts ({ oscs (saw, saw, 50), osc2At (-1, 0, 15), filter1 (bandPass, 600, 9), ampEnv (300, 500, 1, 1000),
                        S ("TremoloState", 1), S ("TremoloRate", 18), S ("TremoloAmount", 45),
                        S ("PreFilter1Drive", 12) })),

        // A pitch that climbs two octaves with rushing noise: a jump to light speed.
        sound ("Light Speed Jump", { "fxs" }, -12,
               parts ({ oscs (saw, saw, 50), unison (4, 25), S ("NoiseLevel", 35), filter1 (lowPass, 1200, 3, 50),
                        filterEnv (1500, 200, 1, 500), modEnv ("Pitch", 100, 1500, 200, 1, 500),
                        ampEnv (300, 500, 1, 700), reverb (30, 2.5) })),

        // An inharmonic ring of pulses and a noise tick: a hammer on an anvil.
        sound ("Anvil Strike", { "fxs" }, 2,
               parts ({ S ("PolyMode", 0), oscs (pulse, pulse, 100), osc2At (1, 4, 30), S ("RingLevel", 85),
                        S ("NoiseLevel", 15), filter1 (highPass, 700, 6), oneShot (0, 700) })),

        // A triangle ring two octaves up, long and dry: a rod chime.
        sound ("Rod Chime", { "fxs" }, 5,
               parts ({ S ("PolyMode", 0), oscs (tri, tri, 100), osc2At (2, 2, 20), S ("RingLevel", 55),
                        filter1 (lowPass, 9000, 0), oneShot (0, 2500) })),

        // A ring tone swelling in over a second and a half then gone: a gong played backwards.
        sound ("Backward Gong", { "fxs", "experimental" }, -2,
               parts ({ oscs (tri, sine, 100), osc2At (0, 9, 35), S ("RingLevel", 80), filter1 (lowPass, 3000, 3),
                        ampEnv (1500, 40, 0, 80) })),

        // Octave leaps of a crushed sine on thirty-seconds: a bitstream.
        sound ("Bitstream", { "sequence", "experimental" }, -6,
               parts ({ oscs (sine, sine, 0), filter1 (lowPass, 8000, 0), crusher (3, 60), ampEnv (2, 100, 1, 80),
                        sequence (4, "Pitch", 50, "None", 0,
                                  { 1, 0, -1, 0, 0.5, 0, 1, -0.5, 0, 1, -1, 0.5, 0, 0, 1, -1 }) })),

        // A high sine keyed on and off in short and long beeps: code in the air.
        sound ("Morse Beeps", { "sequence", "fxs" }, -9,
               parts ({ oscs (sine, sine, 0), S ("Osc1Octave", 2), filter1 (lowPass, 6000, 0), ampEnv (2, 100, 1, 30),
                        sequence (2, "Volume", 50, "None", 0,
                                  { 0, -1, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, -1, -1, -1 }) })),

        // Noise and saw chopped on sixteenth triplets as a band jumps: a grain cloud.
        sound ("Grain Stutter", { "sequence", "experimental" }, -6,
               parts ({ oscs (saw, saw, 50), S ("NoiseLevel", 50), filter1 (bandPass, 1200, 3), ampEnv (2, 100, 1, 80),
                        sequence (3, "Volume", 50, "Filter1Cutoff", 35,
                                  { 0, -1, 0.6, -1, -0.4, 0, -1, 1, -1, 0.3, -1, -0.8 }) })),

        // A pad held through a pattern of cutoffs on sixteenths: a breathing, stepped wash.
        sound ("Stepped Haze", { "sequence", "pads" }, -10,
               parts ({ oscs (saw, tri, 40), osc2At (1, 0, 8), filter1 (lowPass, 500, 9), ampEnv (300, 500, 1, 1500),
                        sequence (2, "Filter1Cutoff", 40, "None", 0, { 0, 0.8, 0.3, 0, 1, 0.5, 0.1, 0.7 }),
                        reverb (40, 4) })),

        // Formant-like bands on saws with a slow vibrato: a choir of ghosts.
        sound ("Ghost Choir", { "pads", "experimental" }, 4,
               parts ({ oscs (saw, saw, 50), osc2At (0, 0, -9), filter1 (bandPass, 650, 9), filter2 (bandPass, 1100, 6),
                        ampEnv (1500, 500, 1, 3500), lfo1 ("Pitch", 3, 5, lfoSine),
                        lfo2 ("Filter1Cutoff", 12, 0.15, lfoSine), reverb (60, 6) })),

        // High saws and noise panning slowly: a wind from the sun.
        sound ("Solar Gale", { "pads", "experimental" }, -8,
               parts ({ oscs (saw, saw, 50), osc2At (1, 7, 0), S ("NoiseLevel", 35), filter1 (highPass, 2000, 3),
                        ampEnv (2000, 500, 1, 4000), lfo1 ("Pan", 70, 0.15, lfoSine),
                        lfo2 ("Filter1Cutoff", 20, 0.1, lfoTriangle), reverb (50, 6) })),

        // Sines two octaves apart, crushed lightly and trembling: an ice field.
        sound ("Ice Field", { "pads", "experimental" }, -11,
               parts ({ oscs (sine, sine, 50), osc2At (2, 0, 6), filter1 (lowPass, 9000, 0), crusher (10, 85),
                        ampEnv (1500, 500, 1, 3500), S ("TremoloState", 1), S ("TremoloRate", 7),
                        S ("TremoloAmount", 30), reverb (55, 7) })),

        // Low triangles in unison with a tiny pitch wander: the dark between galaxies. The wander
        // now and then lands a low note on one of the long reverb's modes, which swells it by up
        // to 4 dB over a typical play, so the level leaves room for that.
        sound ("Deep Space", { "pads", "experimental" }, -11,
               parts ({ oscs (tri, tri, 50), osc2At (-1, 0, 0), unison (5, 30), filter1 (lowPass, 450, 3),
                        ampEnv (2500, 500, 1, 4500), lfo1 ("Pitch", 4, 0.2, lfoRandom), reverb (50, 8) })),

        // Pulses whose widths sweep nearly closed and open again: a deep width sweep.
        sound ("Width Sweep", { "fxs" }, -12,
               parts ({ oscs (pulse, pulse, 50), osc2At (1, 0, 0), filter1 (highPass, 500, 6),
                        ampEnv (30, 500, 1, 1000), lfo1 ("Osc1PW", 45, 1.2, lfoTriangle), lfo1Also ("Osc2PW", -45) })),
    };
    return pack;
}
