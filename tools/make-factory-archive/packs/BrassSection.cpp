#include "packs/FactoryPacks.h"

namespace
{
using S = FactorySetting;

// A brass section played in chords: every voice's filter opens a little after the note starts
// and settles half-way, as players' lips do; the amp comes in a touch softly and lets go slowly.
std::vector<S> section (std::initializer_list<S> changes)
{
    return over (
        {
            S ("PolyMode", 1),
            S ("OscMix", 0),
            S ("FilterAttack", 60),
            S ("FilterDecay", 500),
            S ("FilterSustain", 0.5),
            S ("AmpAttack", 15),
            S ("AmpDecay", 400),
            S ("AmpSustain", 0.9),
            S ("AmpRelease", 300),
            S ("VelocityFiltersLevel", 40),
        },
        changes);
}

// One player: a single voice with a short glide, the same lip-like filter swell and the mod
// wheel's vibrato at a horn player's rate.
std::vector<S> solo (std::initializer_list<S> changes)
{
    return over (
        {
            S ("PolyMode", 0),
            S ("Glide", 50),
            S ("OscMix", 0),
            S ("FilterAttack", 50),
            S ("FilterDecay", 450),
            S ("FilterSustain", 0.55),
            S ("AmpAttack", 12),
            S ("AmpDecay", 400),
            S ("AmpSustain", 0.9),
            S ("AmpRelease", 200),
            S ("VelocityFiltersLevel", 40),
            S ("VibratoSpeed", 5),
        },
        changes);
}

constexpr double sine = 0.0, triangle = 0.333333, saw = 0.666667, pulse = 1.0;
} // namespace

// The browser's categories have no brass of their own, so each sound is filed by the part it
// plays in an arrangement: a section holding chords under "pads", a stab, a fanfare or a solo
// horn carrying the line under "lead". None is "keys": a player filtering for keys wants pianos,
// organs and mallets.

FactoryPack makeBrassSectionPack()
{
    FactoryPack pack { "Brass Section", "Brass Section",
                       "Brass for arrangements: sections and stabs, swells and sweeps, and solo horns and reeds.",
                       PackMark::none };

    pack.sounds = {
        { "Synth Brass",
          { "pads" },
          section ({ S ("Volume", -8), S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc2Fine", 8),
                     S ("OscMix", 50), S ("Filter1Cutoff", 600), S ("Filter1Envelope", 45) }) },

        // A gentle section: one saw, a slow onset and a filter that opens only a little.
        { "Soft Brass",
          { "pads" },
          section ({ S ("Volume", -5), S ("Osc1Waveform", saw), S ("Filter1Cutoff", 380), S ("Filter1Envelope", 28),
                     S ("AmpAttack", 60), S ("FilterAttack", 140) }) },

        { "Bright Brass",
          { "pads" },
          section ({ S ("Volume", -9), S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc2Fine", -7),
                     S ("OscMix", 50), S ("Filter1Cutoff", 1600), S ("Filter1Resonance", 4),
                     S ("Filter1Envelope", 50) }) },

        { "Dark Brass",
          { "pads" },
          section ({ S ("Volume", -7), S ("Osc1Waveform", saw), S ("Osc1Octave", -1), S ("Filter1Cutoff", 260),
                     S ("Filter1Resonance", 2), S ("Filter1Envelope", 25) }) },

        // The section fades in over most of a second while its filter opens.
        { "Brass Swell",
          { "pads" },
          section ({ S ("Volume", -8), S ("Osc1Waveform", saw), S ("Osc2Waveform", pulse), S ("Osc2Fine", 6),
                     S ("OscMix", 40), S ("Filter1Cutoff", 450), S ("Filter1Envelope", 40), S ("AmpAttack", 700),
                     S ("FilterAttack", 900), S ("FilterSustain", 0.8), S ("AmpRelease", 800) }) },

        // A short hit with no sustain, for off-beat stabs.
        { "Brass Stab",
          { "lead" },
          section ({ S ("Volume", -6), S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc2Fine", 10),
                     S ("OscMix", 50), S ("Filter1Cutoff", 700), S ("Filter1Envelope", 50), S ("FilterAttack", 10),
                     S ("FilterDecay", 200), S ("FilterSustain", 0.1), S ("AmpAttack", 4), S ("AmpDecay", 380),
                     S ("AmpSustain", 0), S ("AmpRelease", 180) }) },

        { "Horn Section",
          { "pads" },
          section ({ S ("Volume", -3), S ("Osc1Waveform", saw), S ("Osc2Waveform", pulse), S ("Osc2SquareDuty", 0.4),
                     S ("OscMix", 45), S ("Filter1Cutoff", 800), S ("Filter1Resonance", 2), S ("Filter1Envelope", 32),
                     S ("Filter2State", 1), S ("Filter2Cutoff", 40) }) },

        // Saws an octave apart, struck hard and let go.
        { "Big Band Stab",
          { "lead" },
          section ({ S ("Volume", -5), S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc2Octave", 1),
                     S ("OscMix", 40), S ("Filter1Cutoff", 1100), S ("Filter1Envelope", 40), S ("FilterDecay", 260),
                     S ("FilterSustain", 0.2), S ("AmpAttack", 3), S ("AmpDecay", 500), S ("AmpSustain", 0.1),
                     S ("AmpRelease", 200) }) },

        // Oscillator 2 a fifth up: every chord rings like a fanfare.
        { "Fanfare Brass",
          { "lead" },
          section ({ S ("Volume", -9), S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc2Tune", 7),
                     S ("OscMix", 40), S ("Filter1Cutoff", 1300), S ("Filter1Envelope", 35), S ("ReverbState", 1),
                     S ("ReverbMix", 25) }) },

        { "Octave Brass",
          { "pads" },
          section ({ S ("Volume", -10), S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc2Octave", -1),
                     S ("Osc2Fine", 5), S ("OscMix", 50), S ("Filter1Cutoff", 520), S ("Filter1Resonance", 5),
                     S ("Filter1Envelope", 42) }) },

        // Four detuned copies of a saw and its octave: a big, bright section.
        { "Unison Brass",
          { "pads" },
          section ({ S ("Volume", -7), S ("UnisonVoiceCount", 4), S ("UnisonDetune", 35), S ("Osc1Waveform", saw),
                     S ("Osc2Waveform", saw), S ("Osc2Octave", 1), S ("OscMix", 30), S ("Filter1Cutoff", 1400),
                     S ("Filter1Envelope", 30), S ("Osc1StereoPhase", 90) }) },

        // A resonant peak rides the filter sweep of each chord.
        { "Resonant Brass",
          { "pads" },
          section ({ S ("Volume", -13), S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc2Fine", 9),
                     S ("OscMix", 50), S ("Filter1Cutoff", 420), S ("Filter1Resonance", 10), S ("Filter1Envelope", 40),
                     S ("FilterDecay", 700), S ("FilterSustain", 0.3) }) },

        // Oscillator 2 synced and swept down a fifth on each chord: a brass with a metallic blare.
        { "Sync Brass",
          { "pads" },
          section ({ S ("Volume", -6), S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("OscHardSync", 1),
                     S ("Osc2Tune", 7), S ("OscMix", 70), S ("Filter1Cutoff", 1200), S ("Filter1Envelope", 25),
                     S ("EnvAttack", 0), S ("EnvDecay", 400), S ("EnvSustain", 0), S ("EnvDestination1", "Osc2Pitch"),
                     S ("EnvAmount1", 30), S ("Filter2State", 1), S ("Filter2Cutoff", 40) }) },

        { "Ring Brass",
          { "pads", "experimental" },
          section ({ S ("Volume", -8), S ("Osc1Waveform", saw), S ("Osc2Waveform", sine), S ("Osc2Octave", 1),
                     S ("Osc2Tune", 4), S ("RingLevel", 45), S ("OscMix", 45), S ("Filter1Cutoff", 900),
                     S ("Filter1Envelope", 35), S ("Filter2State", 1), S ("Filter2Cutoff", 40) }) },

        { "Square Brass",
          { "pads" },
          section ({ S ("Volume", -11), S ("Osc1Waveform", pulse), S ("Osc2Waveform", pulse), S ("Osc2Fine", 8),
                     S ("OscMix", 50), S ("Filter1Cutoff", 650), S ("Filter1Resonance", 3), S ("Filter1Envelope", 40) }) },

        { "Driven Brass",
          { "pads" },
          section ({ S ("Volume", -10), S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc2Fine", -9),
                     S ("OscMix", 50), S ("PreFilter1Drive", 16), S ("Filter1Cutoff", 700), S ("Filter1Envelope", 35),
                     S ("DriveState", 1), S ("DriveGain", 14), S ("DriveMix", 50) }) },

        // Brass held as a pad: slow onset, open sustain and a long hall.
        { "Brass Pad",
          { "pads" },
          section ({ S ("Volume", -9), S ("Osc1Waveform", saw), S ("Osc2Waveform", triangle), S ("Osc2Octave", 1),
                     S ("OscMix", 35), S ("Filter1Cutoff", 1000), S ("Filter1Envelope", 20), S ("FilterAttack", 600),
                     S ("FilterSustain", 0.9), S ("AmpAttack", 400), S ("AmpRelease", 1500), S ("ReverbState", 1),
                     S ("ReverbLength", 4.5), S ("ReverbMix", 35) }) },

        { "Orchestral Brass",
          { "pads" },
          section ({ S ("Volume", -8), S ("Osc1Waveform", 0.55), S ("Osc2Waveform", saw), S ("Osc2Fine", 4),
                     S ("OscMix", 40), S ("Filter1Cutoff", 850), S ("Filter1Envelope", 30), S ("FilterAttack", 90),
                     S ("AmpAttack", 45), S ("ReverbState", 1), S ("ReverbMix", 30) }) },

        // Each chord scoops up from below into pitch, as players lipping into a note.
        { "Brass Rise",
          { "pads" },
          section ({ S ("Volume", 0), S ("Osc1Waveform", saw), S ("Osc2Waveform", pulse), S ("OscMix", 35),
                     S ("Filter1Cutoff", 750), S ("Filter1Envelope", 35), S ("EnvAttack", 0), S ("EnvDecay", 180),
                     S ("EnvSustain", 0), S ("EnvDestination1", "Pitch"), S ("EnvAmount1", -12) }) },

        // The filter takes a second and a half to open.
        { "Slow Sweep Brass",
          { "pads" },
          section ({ S ("Volume", -10), S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc2Fine", 7),
                     S ("OscMix", 50), S ("Filter1Cutoff", 200), S ("Filter1Resonance", 6), S ("Filter1Envelope", 60),
                     S ("FilterAttack", 1500), S ("FilterDecay", 1500), S ("FilterSustain", 0.6), S ("AmpAttack", 30) }) },

        // A fast, resonant filter spike at each chord's start.
        { "Bite Brass",
          { "pads" },
          section ({ S ("Volume", -6), S ("Osc1Waveform", pulse), S ("Osc1SquareDuty", 0.45), S ("Osc2Waveform", saw),
                     S ("OscMix", 50), S ("Filter1Cutoff", 500), S ("Filter1Resonance", 9), S ("Filter1Envelope", 55),
                     S ("FilterAttack", 0), S ("FilterDecay", 160), S ("FilterSustain", 0.35), S ("AmpAttack", 3),
                     S ("Filter2State", 1), S ("Filter2Cutoff", 40) }) },

        // Breath noise over the section, as air through the horns.
        { "Breath Section",
          { "pads" },
          section ({ S ("Volume", -6), S ("Osc1Waveform", saw), S ("NoiseLevel", 30), S ("Filter1Cutoff", 700),
                     S ("Filter1Envelope", 35), S ("AmpAttack", 35) }) },

        { "Wide Brass",
          { "pads" },
          section ({ S ("Volume", -7), S ("UnisonVoiceCount", 2), S ("UnisonDetune", 30), S ("Osc1Waveform", saw),
                     S ("Osc2Waveform", saw), S ("Osc2Octave", 1), S ("OscMix", 25), S ("Osc1StereoPhase", 150),
                     S ("Osc2StereoPhase", -150), S ("Filter1Cutoff", 1000), S ("Filter1Envelope", 30) }) },

        // A notch carves the middle out of the section.
        { "Hollow Brass",
          { "pads" },
          section ({ S ("Volume", -7), S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc2Fine", 6),
                     S ("OscMix", 50), S ("Filter1Type", 3), S ("Filter1Cutoff", 900), S ("Filter1Resonance", 4),
                     S ("Filter2State", 1), S ("Filter2Type", 0), S ("Filter2Cutoff", 3000) }) },

        // A band-pass section, thin and honking.
        { "Nasal Brass",
          { "pads" },
          section ({ S ("Volume", -1), S ("Osc1Waveform", saw), S ("Osc2Waveform", pulse), S ("OscMix", 40),
                     S ("PreFilter1Drive", 8), S ("Filter1Type", 2), S ("Filter1Cutoff", 700),
                     S ("Filter1Resonance", 6), S ("Filter1Envelope", 30) }) },

        // Saw, a pulse an octave down and a sine sub: brass with a heavy floor.
        { "Brass Stack",
          { "pads" },
          section ({ S ("Volume", -7), S ("Osc1Waveform", saw), S ("Osc2Waveform", pulse), S ("Osc2Octave", -1),
                     S ("OscMix", 40), S ("Osc3Waveform", sine), S ("Osc3Octave", -2), S ("Osc3Level", 50),
                     S ("Filter1Cutoff", 600), S ("Filter1Envelope", 40) }) },

        { "Velvet Brass",
          { "pads" },
          section ({ S ("Volume", -9), S ("Osc1Waveform", triangle), S ("Osc2Waveform", saw), S ("OscMix", 35),
                     S ("Filter1Cutoff", 500), S ("Filter1Resonance", -6), S ("Filter1Envelope", 25),
                     S ("AmpAttack", 50) }) },

        { "Stab Fifths",
          { "lead" },
          section ({ S ("Volume", -4), S ("Osc1Waveform", pulse), S ("Osc2Waveform", saw), S ("Osc2Tune", 7),
                     S ("OscMix", 50), S ("Filter1Cutoff", 1500), S ("Filter1Resonance", 5), S ("Filter1Envelope", 35),
                     S ("FilterDecay", 180), S ("FilterSustain", 0), S ("AmpAttack", 2), S ("AmpDecay", 300),
                     S ("AmpSustain", 0), S ("AmpRelease", 150), S ("Filter2State", 1), S ("Filter2Cutoff", 40) }) },

        // Two saws a few cents apart with a long filter decay, as the classic polysynths played brass.
        { "Eighties Brass",
          { "pads" },
          section ({ S ("Volume", -9), S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc1Fine", -10),
                     S ("Osc2Fine", 10), S ("OscMix", 50), S ("Filter1Cutoff", 900), S ("Filter1Resonance", 7),
                     S ("Filter1Envelope", 40), S ("FilterAttack", 30), S ("FilterDecay", 900), S ("FilterSustain", 0.35),
                     S ("DelayState", 1), S ("DelaySyncTime", "1/8"), S ("DelayFeedback", 25), S ("DelayMix", 15) }) },

        // Pulse widths swept slowly: the section shimmers as it holds.
        { "Pulse Width Brass",
          { "pads" },
          section ({ S ("Volume", -13), S ("Osc1Waveform", pulse), S ("Osc2Waveform", pulse), S ("OscMix", 50),
                     S ("Filter1Cutoff", 1000), S ("Filter1Envelope", 30), S ("Lfo1Waveform", 1),
                     S ("Lfo1FreeRate", 0.6), S ("Lfo1Destination1", "Osc1PW"), S ("Lfo1Amount1", 30),
                     S ("Lfo1Destination2", "Osc2PW"), S ("Lfo1Amount2", -30) }) },

        { "Brass Choir",
          { "pads" },
          section ({ S ("Volume", -11), S ("UnisonVoiceCount", 2), S ("UnisonDetune", 15), S ("Osc1Waveform", triangle),
                     S ("Osc2Waveform", saw), S ("Osc2Octave", -1), S ("OscMix", 45), S ("Filter1Cutoff", 1400),
                     S ("Filter1Resonance", 2), S ("AmpAttack", 250), S ("AmpRelease", 1200), S ("ReverbState", 1),
                     S ("ReverbMix", 30) }) },

        // Overdriven before the filter and doubled an octave up: brass for rock.
        { "Power Brass",
          { "pads" },
          section ({ S ("Volume", -11), S ("Osc1Waveform", saw), S ("Osc2Waveform", pulse), S ("Osc2Octave", 1),
                     S ("OscMix", 35), S ("PreFilter1Drive", 24), S ("Filter1Cutoff", 1800), S ("Filter1Resonance", 3),
                     S ("Filter1Envelope", 25), S ("Filter2State", 1), S ("Filter2Cutoff", 40) }) },

        // The ring product of a sine two octaves up fades out over the held section: a bell at the front of every
        // chord.
        { "Bell Brass",
          { "pads" },
          section ({ S ("Volume", -10), S ("Osc1Waveform", saw), S ("Osc2Waveform", sine), S ("Osc2Octave", 2),
                     S ("OscMix", 50), S ("Filter1Cutoff", 1400), S ("Filter1Envelope", 30), S ("EnvAttack", 0),
                     S ("EnvDecay", 500), S ("EnvSustain", 0), S ("EnvDestination1", "RingLevel"),
                     S ("EnvAmount1", 90) }) },

        // A slow sine LFO opens and closes the section's filter.
        { "Wah Section",
          { "pads" },
          section ({ S ("Volume", -12), S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc2Fine", 6),
                     S ("OscMix", 50), S ("Filter1Cutoff", 600), S ("Filter1Resonance", 10), S ("Filter1Envelope", 20),
                     S ("Lfo1FreeRate", 1.5), S ("Lfo1Destination1", "Filter1Cutoff"), S ("Lfo1Amount1", 35) }) },

        // A bright, edgy solo horn with a vibrato that comes in as the note holds.
        { "Trumpet Solo",
          { "lead" },
          solo ({ S ("Volume", 5), S ("Osc1Waveform", saw), S ("Osc2Waveform", pulse), S ("Osc2SquareDuty", 0.35),
                  S ("OscMix", 35), S ("Filter1Cutoff", 1400), S ("Filter1Resonance", 3), S ("Filter1Envelope", 35),
                  S ("EnvAttack", 700), S ("EnvSustain", 1), S ("EnvDestination1", "VibratoAmount"),
                  S ("EnvAmount1", 35), S ("Filter2State", 1), S ("Filter2Cutoff", 40) }) },

        // A cup mute: a narrow band with the body taken away.
        { "Muted Trumpet",
          { "lead" },
          solo ({ S ("Volume", 6), S ("Osc1Waveform", saw), S ("PreFilter1Drive", 16), S ("Filter1Type", 2),
                  S ("Filter1Cutoff", 1300), S ("Filter1Resonance", 7), S ("Filter1Envelope", 20) }) },

        { "Flugelhorn",
          { "lead" },
          solo ({ S ("Volume", 1), S ("Osc1Waveform", 0.5), S ("Filter1Cutoff", 700), S ("Filter1Resonance", -3),
                  S ("Filter1Envelope", 22), S ("AmpAttack", 40), S ("VibratoAmount", 8) }) },

        // A slide between notes and a saw an octave down.
        { "Trombone Solo",
          { "lead" },
          solo ({ S ("Volume", 0), S ("Glide", 140), S ("Osc1Waveform", saw), S ("Osc1Octave", -1),
                  S ("Filter1Cutoff", 500), S ("Filter1Resonance", 2), S ("Filter1Envelope", 40),
                  S ("FilterAttack", 60) }) },

        // A round, covered horn: triangle and saw with a low, soft filter.
        { "French Horn",
          { "lead" },
          solo ({ S ("Volume", -3), S ("Osc1Waveform", triangle), S ("Osc2Waveform", saw), S ("Osc2Octave", -1),
                  S ("OscMix", 40), S ("Filter1Cutoff", 420), S ("Filter1Envelope", 25), S ("FilterAttack", 120),
                  S ("AmpAttack", 70), S ("ReverbState", 1), S ("ReverbMix", 25) }) },

        { "Euphonium",
          { "lead" },
          solo ({ S ("Volume", -3), S ("Osc1Waveform", 0.45), S ("Osc1Octave", -1), S ("Osc2Waveform", saw),
                  S ("Osc2Octave", -1), S ("OscMix", 30), S ("Filter1Cutoff", 800), S ("Filter1Envelope", 20),
                  S ("AmpAttack", 45), S ("VibratoAmount", 10) }) },

        // A reedy pulse with breath, a growl of cross modulation and a nasal band.
        { "Tenor Sax",
          { "lead" },
          solo ({ S ("Volume", -3), S ("Osc1Waveform", pulse), S ("Osc1SquareDuty", 0.35), S ("Osc2Waveform", saw),
                  S ("OscMix", 30), S ("OscXMod", 12), S ("NoiseLevel", 14), S ("Filter1Cutoff", 1700),
                  S ("Filter1Resonance", 6), S ("Filter1Envelope", 25), S ("Filter2State", 1), S ("Filter2Cutoff", 40),
                  S ("VibratoAmount", 10) }) },

        { "Alto Sax",
          { "lead" },
          solo ({ S ("Volume", -2), S ("Osc1Waveform", pulse), S ("Osc1SquareDuty", 0.25), S ("NoiseLevel", 10),
                  S ("Filter1Cutoff", 2600), S ("Filter1Resonance", 8), S ("Filter1Envelope", 18),
                  S ("Filter2State", 1), S ("Filter2Cutoff", 40), S ("VibratoSpeed", 5.5), S ("VibratoAmount", 14) }) },

        { "Soprano Sax",
          { "lead" },
          solo ({ S ("Volume", 6), S ("Osc1Waveform", pulse), S ("Osc1SquareDuty", 0.4), S ("Osc2Waveform", triangle),
                  S ("Osc2Octave", 1), S ("OscMix", 30), S ("PreFilter1Drive", 6), S ("Filter1Type", 2),
                  S ("Filter1Cutoff", 2000), S ("Filter1Resonance", 3), S ("Filter2State", 1), S ("Filter2Type", 0),
                  S ("Filter2Cutoff", 5000), S ("VibratoAmount", 16) }) },

        { "Cornet",
          { "lead" },
          solo ({ S ("Volume", 1), S ("Osc1Waveform", saw), S ("Osc2Waveform", pulse), S ("Osc2Octave", 1),
                  S ("OscMix", 25), S ("Filter1Cutoff", 1000), S ("Filter1Envelope", 30), S ("FilterAttack", 40),
                  S ("AmpAttack", 15), S ("VibratoAmount", 6) }) },

        { "Piccolo Trumpet",
          { "lead" },
          solo ({ S ("Volume", 5), S ("Osc1Waveform", saw), S ("Osc1Octave", 1), S ("Osc2Waveform", pulse),
                  S ("Osc2Octave", 1), S ("Osc2SquareDuty", 0.2), S ("OscMix", 30), S ("Filter1Cutoff", 3500),
                  S ("Filter1Envelope", 20), S ("Filter2State", 1), S ("Filter2Cutoff", 40) }) },

        // A plunger mute opened and closed by a sine on the host's quarter notes.
        { "Wah Trumpet",
          { "lead" },
          solo ({ S ("Volume", -3), S ("Osc1Waveform", saw), S ("Filter1Cutoff", 700), S ("Filter1Resonance", 12),
                  S ("Lfo1SyncMode", 1), S ("Lfo1SyncRate", "1/4"), S ("Lfo1Destination1", "Filter1Cutoff"),
                  S ("Lfo1Amount1", 40) }) },

        // A fast, shallow pitch flutter and cross modulation: a trombone growling into its mute.
        { "Growl Trombone",
          { "lead" },
          solo ({ S ("Volume", -2), S ("Glide", 100), S ("Osc1Waveform", saw), S ("Osc1Octave", -1),
                  S ("Osc2Waveform", saw), S ("Osc2Octave", -1), S ("OscMix", 40), S ("OscXMod", 30),
                  S ("Filter1Cutoff", 650), S ("Filter1Resonance", 6), S ("Filter1Envelope", 30), S ("Lfo1Waveform", 5),
                  S ("Lfo1FreeRate", 28), S ("Lfo1Destination1", "Pitch"), S ("Lfo1Amount1", 3) }) },

        // A brass lead with a synced oscillator that blares with each note's filter swell.
        { "Sync Horn Lead",
          { "lead" },
          solo ({ S ("Volume", 0), S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("OscHardSync", 1),
                  S ("Osc2Tune", 5), S ("OscMix", 60), S ("Filter1Cutoff", 500), S ("Filter1Envelope", 50),
                  S ("FilterAttack", 80), S ("FilterDecay", 600), S ("Filter2State", 1), S ("Filter2Cutoff", 40) }) },

        // A hand-stopped horn: driven into a tight, buzzing resonance.
        { "Stopped Horn",
          { "lead" },
          solo ({ S ("Volume", -4), S ("Osc1Waveform", saw), S ("Osc2Waveform", pulse), S ("OscMix", 30),
                  S ("PreFilter1Drive", 14), S ("Filter1Cutoff", 1100), S ("Filter1Resonance", 10),
                  S ("Filter1Envelope", 20), S ("Filter2State", 1), S ("Filter2Cutoff", 40) }) },

        // Sine and saw with a high resonant peak: half horn, half whistle.
        { "Brass Whistle Lead",
          { "lead" },
          solo ({ S ("Volume", -4), S ("Osc1Waveform", sine), S ("Osc2Waveform", saw), S ("OscMix", 25),
                  S ("Filter1Cutoff", 1800), S ("Filter1Resonance", 14), S ("Filter1Envelope", 15) }) },
    };

    return pack;
}
