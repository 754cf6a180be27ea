/*
 * Builds the "Tape Garden" factory pack: one function fills a FactoryPack with a name, a
 * description and a mark, then a list of sounds, each a name, a list of tags and a list of named
 * settings made with S. Three helpers in the anonymous namespace each return a short settings list
 * for one job: pitch wobble on LFO 1, the second filter at 30 Hz, and the bit crusher. Most sounds
 * pass these lists and the shared FactoryParts builders to join, some spell every setting out by
 * hand, and two pass their settings through withSteps with per-step values for the motion
 * sequencer. No state is kept between calls, so each call builds the pack afresh.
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
using FactoryParts::filterEnv;
using FactoryParts::oscs;
using FactoryParts::reverb;
using FactoryParts::sound;

// Tape wow: a slow sine on the pitch; an amount of 1 moves it by about a tenth of a semitone.
Settings wow (double rate, double amount)
{
    // Fills all three settings of LFO 1's first slot: rate goes to Lfo1FreeRate, amount goes to
    // Lfo1Amount1, and the destination is always "Pitch". For example, wow (0.5, 1.5) in "Cassette
    // Piano" yields Lfo1FreeRate 0.5, Lfo1Destination1 "Pitch" and Lfo1Amount1 1.5. That is the
    // same triple "Worn Keys" writes by hand at rate 0.6. A sound that calls wow and also sets any
    // of these three names itself would carry that name twice in its list.
    return { S ("Lfo1FreeRate", rate), S ("Lfo1Destination1", "Pitch"), S ("Lfo1Amount1", amount) };
}

// The second filter as a high-pass at 30 Hz keeps a pulse's or a ring product's offset off the output.
Settings dcBlock() { return { S ("Filter2State", 1), S ("Filter2Cutoff", 30) }; }

// Fewer bits and a lower sample rate: `bits` of depth, `rate` percent of the full rate.
Settings crush (double bits, double rate)
{
    // Turns the crusher on with BitCrusherState 1 and passes both arguments through unchanged. For
    // example, crush (6, 30) in "Cracked Keys" yields a depth of 6 and a rate of 30, the lowest
    // rate in the pack. The "Worn Keys" and "Dusty Pad" entries set the same three names by hand
    // instead of calling this.
    return { S ("BitCrusherState", 1), S ("BitCrusherBitDepth", bits), S ("BitCrusherRate", rate) };
}

} // namespace

// Takes no input and reads no shared state. It builds the pack as a local value, sets its sound
// list once, and returns it.
FactoryPack makeTapeGardenPack()
{
    // The first two fields get the same text, "Tape Garden". The description sits in the third,
    // and PackMark::none is the mark. The sound list is not part of this initialiser and is
    // assigned next.
    FactoryPack pack { "Tape Garden", "Tape Garden", "Soft arpeggios and worn keys with a little wow.", PackMark::none };

    // Entries are written in three forms: a braced {name, tags, settings} with every S listed by
    // hand; the same braced form with withSteps wrapping the settings and a list of step values;
    // and sound (name, tags, number, join ({...})) built from helper lists. In both withSteps
    // entries, the number of step values matches MotionSeqLength: seven for "Step Pluck" and
    // twelve for "Spliced Loop". Changing one without the other makes them differ. Where a helper
    // and a trailing literal list both set a name, as "Attic Harpsichord" adds Filter2Type to
    // dcBlock's two settings, the literal list covers only names the helpers leave out.
    pack.sounds = {
        // A slow sine wobbles the pitch by about a fifth of a semitone; fewer bits roughen the top.
        { "Worn Keys",
          { "keys" },
          {
              S ("PolyMode", 1),          S ("Osc1Waveform", 0.333333), S ("Osc2Waveform", 1),
              S ("Osc2SquareDuty", 0.35), S ("Osc2Octave", 1),          S ("OscMix", 25),
              S ("Filter1Cutoff", 3000),  S ("Filter1Resonance", -3),   S ("Filter1Envelope", 10),
              S ("Filter2State", 1),      S ("Filter2Type", 1),         S ("Filter2Cutoff", 30),
              S ("AmpAttack", 3),         S ("AmpDecay", 1400),         S ("AmpSustain", 0.3),
              S ("AmpRelease", 500),      S ("Lfo1FreeRate", 0.6),      S ("Lfo1Destination1", "Pitch"),
              S ("Lfo1Amount1", 1.5),     S ("BitCrusherState", 1),     S ("BitCrusherBitDepth", 11),
              S ("BitCrusherRate", 85),   S ("VelocityAmpLevel", 50),   S ("ReverbState", 1),
              S ("ReverbMix", 18),        S ("ReverbLength", 1.8),
          } },

        { "Music Box Arp",
          { "arpeggiator", "keys" },
          {
              S ("PolyMode", 1),
              S ("ArpeggiatorState", 1),
              S ("ArpeggiatorSyncMode", 2),
              S ("ArpeggiatorSyncRate", "1/8"),
              S ("ArpeggiatorOctaveRange", 2),
              S ("ArpeggiatorGate", 40),
              S ("Osc1Waveform", 0),
              S ("Osc2Waveform", 0.333333),
              S ("Osc2Octave", 1),
              S ("OscMix", 30),
              S ("Filter1Cutoff", 8000),
              S ("AmpAttack", 1),
              S ("AmpDecay", 600),
              S ("AmpSustain", 0),
              S ("AmpRelease", 400),
              S ("DelayState", 1),
              S ("DelaySyncTime", "1/4"),
              S ("DelayFeedback", 30),
              S ("DelayMix", 20),
              S ("ReverbState", 1),
              S ("ReverbMix", 25),
              S ("ReverbLength", 3),
          } },

        { "Lullaby Arp",
          { "arpeggiator" },
          {
              S ("PolyMode", 1),
              S ("Volume", -5),
              S ("ArpeggiatorState", 1),
              S ("ArpeggiatorSyncMode", 2),
              S ("ArpeggiatorSyncRate", "1/16"),
              S ("ArpeggiatorPlayMode", 1),
              S ("ArpeggiatorOctaveRange", 1),
              S ("ArpeggiatorGate", 70),
              S ("Osc1Waveform", 0.333333),
              S ("Osc2Waveform", 0),
              S ("Osc2Octave", 1),
              S ("OscMix", 40),
              S ("AmpDecay", 400),
              S ("AmpSustain", 0.2),
              S ("Lfo1FreeRate", 0.5),
              S ("Lfo1Destination1", "Pitch"),
              S ("Lfo1Amount1", 1),
              S ("DelayState", 1),
              S ("DelaySyncTime", "3/16"),
              S ("DelayFeedback", 40),
              S ("DelayMix", 25),
              S ("ReverbState", 1),
              S ("ReverbMix", 25),
          } },

        { "Dusty Pad",
          { "pads" },
          {
              S ("PolyMode", 1),
              S ("Volume", -8),
              S ("UnisonVoiceCount", 2),
              S ("UnisonDetune", 15),
              S ("Osc1Waveform", 0.333333),
              S ("Osc2Waveform", 0.666667),
              S ("OscMix", 50),
              S ("Filter1Cutoff", 1400),
              S ("AmpAttack", 500),
              S ("AmpSustain", 0.9),
              S ("AmpRelease", 1500),
              S ("Lfo1FreeRate", 0.5),
              S ("Lfo1Destination1", "Pitch"),
              S ("Lfo1Amount1", 1.5),
              S ("BitCrusherState", 1),
              S ("BitCrusherBitDepth", 10),
              S ("BitCrusherRate", 70),
              S ("ReverbState", 1),
              S ("ReverbMix", 35),
          } },

        { "Tape Flute",
          { "lead" },
          {
              S ("PolyMode", 0),
              S ("Volume", 2),
              S ("Glide", 30),
              S ("Osc1Waveform", 0.333333),
              S ("OscMix", 0),
              S ("NoiseLevel", 12),
              S ("Filter1Cutoff", 2500),
              S ("Filter1Resonance", -3),
              S ("AmpAttack", 60),
              S ("AmpDecay", 300),
              S ("AmpSustain", 0.8),
              S ("AmpRelease", 200),
              S ("Lfo1FreeRate", 5),
              S ("Lfo1Destination1", "Pitch"),
              S ("Lfo1Amount1", 1.2),
              S ("VelocityAmpLevel", 40),
          } },

        // A ring-modulated major third above the octave gives the bell its inharmonic shimmer.
        { "Toy Bell",
          { "keys" },
          {
              S ("PolyMode", 1),
              S ("Volume", -7),
              S ("Osc1Waveform", 0),
              S ("Osc2Waveform", 0),
              S ("Osc2Octave", 1),
              S ("Osc2Tune", 4),
              S ("RingLevel", 60),
              S ("OscMix", 50),
              S ("Filter1Cutoff", 9000),
              S ("Filter2State", 1),
              S ("Filter2Type", 1),
              S ("Filter2Cutoff", 30),
              S ("AmpAttack", 0),
              S ("AmpDecay", 900),
              S ("AmpSustain", 0),
              S ("AmpRelease", 700),
              S ("ReverbState", 1),
              S ("ReverbMix", 25),
          } },

        // The arpeggio's notes step through seven cutoff offsets, from the first whenever a chord starts from silence.
        { "Step Pluck",
          { "sequence", "arpeggiator" },
          withSteps (
              {
                  S ("PolyMode", 1),
                  S ("Volume", 4),
                  S ("ArpeggiatorState", 1),
                  S ("ArpeggiatorSyncMode", 2),
                  S ("ArpeggiatorSyncRate", "1/16"),
                  S ("ArpeggiatorGate", 45),
                  S ("Osc1Waveform", 0.85),
                  S ("OscMix", 0),
                  S ("Filter1Cutoff", 700),
                  S ("Filter1Resonance", 8),
                  S ("Filter1Envelope", 35),
                  S ("FilterDecay", 150),
                  S ("FilterSustain", 0),
                  S ("AmpAttack", 0),
                  S ("AmpDecay", 250),
                  S ("AmpSustain", 0),
                  S ("AmpRelease", 120),
                  S ("MotionSeqState", 1),
                  S ("MotionSeqMode", 0),
                  S ("MotionSeqArpReset", 1),
                  S ("MotionSeqLength", 7),
                  S ("MotionSeqDestination1", "Filter1Cutoff"),
                  S ("MotionSeqAmount1", 20),
              },
              { 0.5, -0.2, 0.9, 0.1, -0.4, 0.7, 0.2 }) },

        // ---- Worn keys ----
        sound ("Cassette Piano", { "keys" }, -4,
               join ({ oscs (0.333333, 0, 40),
                       filter (2500, -3, 25),
                       filterEnv (0, 900, 0.2, 500),
                       ampEnv (2, 1500, 0.45, 500),
                       wow (0.5, 1.5),
                       { S ("Osc2Octave", 1), S ("NoiseLevel", 6), S ("PolyMode", 1), S ("VelocityAmpLevel", 45) } })),

        sound ("Faded Tine Piano", { "keys" }, -5,
               join ({ oscs (0, 0.333333, 30),
                       filter (4000, -3, 0),
                       ampEnv (2, 1800, 0.5, 600),
                       wow (0.4, 1),
                       { S ("Osc2Octave", 1), S ("PolyMode", 1), S ("TremoloState", 1), S ("TremoloRate", 3),
                         S ("TremoloAmount", 25), S ("VelocityAmpLevel", 50) } })),

        // The pitch drifts by a third of a semitone, like an organ played from a stretched tape.
        sound ("Warped Organ", { "keys" }, -9,
               join ({ oscs (0, 1, 35),
                       filter (3000, -6, 0),
                       ampEnv (3, 100, 1, 80),
                       wow (0.3, 3),
                       dcBlock(),
                       { S ("Osc2Octave", 1), S ("Osc3Level", 45), S ("Osc3Octave", -1), S ("PolyMode", 1) } })),

        sound ("Dusty Celesta", { "keys" }, -5,
               join ({ oscs (0, 0, 35),
                       filter (6000, -3, 0),
                       ampEnv (1, 900, 0, 600),
                       wow (0.6, 1.2),
                       reverb (25, 2.2),
                       { S ("Osc2Octave", 2), S ("NoiseLevel", 3), S ("PolyMode", 1) } })),

        sound ("Lo-fi Clav", { "keys" }, -3,
               join ({ oscs (1, 0.666667, 30),
                       filter (2000, 0, 15),
                       filterEnv (0, 300, 0.1, 200),
                       ampEnv (1, 400, 0.5, 150),
                       dcBlock(),
                       { S ("Osc1SquareDuty", 0.35), S ("Osc2Octave", 1), S ("PolyMode", 1) } })),

        sound ("Sleepy Vibes", { "keys" }, -6,
               join ({ oscs (0, 0.333333, 25),
                       filter (5000, -3, 0),
                       ampEnv (1, 1800, 0.3, 900),
                       reverb (25, 2.5),
                       { S ("Osc2Octave", 2), S ("TremoloState", 1), S ("TremoloRate", 5), S ("TremoloAmount", 40),
                         S ("PolyMode", 1) } })),

        sound ("Attic Harpsichord", { "keys" }, 0,
               join ({ oscs (0.666667, 1, 40),
                       filter (5000, 0, 5),
                       filterEnv (0, 400, 0.2, 300),
                       ampEnv (1, 900, 0.4, 300),
                       wow (0.5, 1),
                       dcBlock(),
                       { S ("Osc2Octave", 1), S ("Osc2SquareDuty", 0.5), S ("Filter2Type", 1), S ("PolyMode", 1) } })),

        sound ("Broken Music Box", { "keys" }, -6,
               join ({ oscs (0, 0, 40),
                       filter (8000, -3, 0),
                       ampEnv (1, 700, 0, 500),
                       wow (0.8, 4),
                       reverb (30, 2.8),
                       { S ("Osc1Octave", 1), S ("Osc2Octave", 2), S ("Osc2Tune", 7), S ("PolyMode", 1) } })),

        sound ("Tape Marimba", { "keys" }, -2,
               join ({ oscs (0.333333, 0, 20),
                       filter (2200, 0, 30),
                       filterEnv (0, 150, 0, 100),
                       ampEnv (1, 320, 0, 200),
                       { S ("Osc2Octave", 2), S ("PolyMode", 1), S ("NoiseLevel", 3) } })),

        sound ("Worn Reed Piano", { "keys" }, -4,
               join ({ oscs (0.85, 0.333333, 40),
                       filter (1500, 3, 5),
                       filterEnv (0, 600, 0.3, 300),
                       ampEnv (2, 1200, 0.6, 400),
                       wow (0.5, 1.2),
                       { S ("PreFilter1Drive", 6), S ("PolyMode", 1), S ("VelocityFiltersLevel", 20) } })),

        // ---- Faded pads ----
        sound ("Warbly Strings", { "pads" }, -9,
               join ({ oscs (0.666667, 0.666667, 50),
                       filter (2000, -3, 0),
                       ampEnv (400, 300, 1, 1200),
                       wow (0.4, 2.5),
                       { S ("Osc2Fine", 8), S ("PolyMode", 1) } })),

        sound ("Hiss Pad", { "pads" }, -11,
               join ({ oscs (0.333333, 0.333333, 50),
                       filter (2500, -3, 0),
                       ampEnv (600, 300, 1, 1500),
                       reverb (35, 3.0),
                       { S ("Osc2Octave", 1), S ("NoiseLevel", 22), S ("PolyMode", 1) } })),

        sound ("Faded Choir", { "pads" }, 2,
               join ({ oscs (0.666667, 0.333333, 40),
                       filter (900, 8, 0),
                       ampEnv (500, 300, 1, 1200),
                       reverb (35, 3.0),
                       { S ("Filter1Type", 2), S ("NoiseLevel", 6), S ("VibratoAmount", 10), S ("VibratoSpeed", 4.5),
                         S ("PolyMode", 1) } })),

        sound ("Sunday Drone", { "pads" }, -11,
               join ({ oscs (0, 0.333333, 50),
                       filter (800, 0, 0),
                       ampEnv (1200, 300, 1, 2500),
                       wow (0.2, 2),
                       { S ("Osc2Octave", -1), S ("PolyMode", 1) } })),

        sound ("Half Speed Pad", { "pads" }, -10,
               join ({ oscs (0.666667, 0.666667, 50),
                       filter (500, 6, 35),
                       filterEnv (1500, 2000, 0.4, 1500),
                       ampEnv (300, 300, 1, 1500),
                       wow (0.25, 2),
                       { S ("Osc1Octave", -1), S ("Osc2Fine", -10), S ("PolyMode", 1) } })),

        // ---- Soft arpeggios ----
        sound ("Cassette Arp", { "arpeggiator", "keys" }, 1,
               join ({ arp (3, 1, "1/8", 50),
                       oscs (0.333333, 0, 30),
                       filter (2500, -3, 0),
                       ampEnv (1, 400, 0, 250),
                       { S ("Osc2Octave", 1), S ("PolyMode", 1) } })),

        sound ("Slow Sunrise Arp", { "arpeggiator" }, -1,
               join ({ arp (1, 2, "1/8", 60),
                       oscs (0, 0.333333, 40),
                       filter (3000, -3, 0),
                       ampEnv (15, 500, 0.2, 300),
                       delay ("3/16", 30, 20),
                       { S ("Osc2Octave", -1), S ("PolyMode", 1) } })),

        sound ("Rainy Window Arp", { "arpeggiator" }, 1,
               join ({ arp (4, 2, "1/16", 40),
                       oscs (0, 0, 0),
                       ampEnv (1, 250, 0, 200),
                       reverb (30, 2.5),
                       { S ("Filter1Type", 1), S ("Filter1Cutoff", 500), S ("Osc1Octave", 1), S ("PolyMode", 1) } })),

        sound ("Daydream Arp", { "arpeggiator" }, 1,
               join ({ arp (2, 1, "1/12", 50),
                       oscs (1, 0.333333, 30),
                       filter (1400, 0, 10),
                       ampEnv (2, 350, 0.3, 200),
                       dcBlock(),
                       { S ("PolyMode", 1) } })),

        sound ("Lo-fi Pluck Arp", { "arpeggiator" }, -2,
               join ({ arp (1, 1, "1/16", 45),
                       oscs (1, 0, 0),
                       filter (700, 8, 40),
                       filterEnv (0, 180, 0, 120),
                       ampEnv (1, 260, 0, 150),
                       { S ("NoiseLevel", 5), S ("PolyMode", 1) } })),

        sound ("Tape Echo Arp", { "arpeggiator" }, 8,
               join ({ arp (0, 0, "1/4", 40),
                       oscs (0.333333, 1, 25),
                       filter (2000, 0, 15),
                       ampEnv (2, 500, 0.5, 300),
                       delay ("3/16", 45, 30),
                       dcBlock(),
                       { S ("DelayLowPass", 2500), S ("PolyMode", 1) } })),

        // ---- Worn lines ----
        sound ("Worn Whistle", { "lead" }, -2,
               join ({ oscs (0, 0, 0),
                       filter (3000, -3, 0),
                       ampEnv (40, 300, 0.9, 200),
                       { S ("Glide", 40), S ("NoiseLevel", 6), S ("VibratoAmount", 25), S ("VibratoSpeed", 5.5) } })),

        sound ("Muffled Bass", { "bass" }, -1,
               join ({ oscs (0.333333, 0.666667, 30),
                       filter (500, 0, 10),
                       ampEnv (3, 300, 0.8, 120),
                       wow (0.5, 1),
                       { S ("Osc1Octave", -1), S ("Osc2Octave", -1) } })),

        sound ("Radio Memory", { "experimental" }, -13,
               join ({ oscs (0, 0.666667, 50),
                       filter (1500, 10, 0),
                       ampEnv (200, 300, 1, 800),
                       { S ("NoiseLevel", 25), S ("PolyMode", 1) } })),
        // ---- More soft arpeggios, each with its wow and its grit ----
        sound ("Snapshot Arp", { "arpeggiator" }, 1,
               join ({ arp (0, 1, "1/8", 50),
                       oscs (0.333333, 1, 30),
                       filter (2200, -3, 0),
                       ampEnv (2, 450, 0.2, 250),
                       wow (0.5, 1.5),
                       crush (9, 70),
                       dcBlock(),
                       { S ("Osc2Octave", 1), S ("PolyMode", 1) } })),

        sound ("Sun Faded Arp", { "arpeggiator" }, -2,
               join ({ arp (2, 1, "1/16", 55),
                       oscs (0, 0.333333, 45),
                       filter (1800, -3, 0),
                       ampEnv (1, 300, 0.1, 200),
                       wow (0.4, 2),
                       crush (8, 60),
                       { S ("Osc2Octave", 1), S ("PolyMode", 1) } })),

        // Triplet eighths of a thin pulse through a resonant, plucked filter.
        sound ("Backyard Arp", { "arpeggiator" }, 0,
               join ({ arp (3, 1, "1/12", 45),
                       oscs (1, 0, 0),
                       filter (600, 8, 40),
                       filterEnv (0, 220, 0, 150),
                       ampEnv (1, 350, 0, 200),
                       wow (0.6, 1.2),
                       dcBlock(),
                       { S ("Osc1SquareDuty", 0.3), S ("PolyMode", 1) } })),

        // Down over two octaves, a low saw plucked like a harp's lowest strings.
        sound ("Lo-fi Harp Arp", { "arpeggiator" }, -3,
               join ({ arp (1, 2, "1/16", 60),
                       oscs (0.666667, 0.333333, 30),
                       filter (900, 0, 35),
                       filterEnv (0, 300, 0.05, 200),
                       ampEnv (1, 500, 0, 300),
                       wow (0.45, 1.5),
                       crush (10, 75),
                       { S ("Osc1Octave", -1), S ("Osc2Octave", -1), S ("PolyMode", 1) } })),

        // Ringing sines a fifth and two octaves apart, crushed: a music box heard on an answering machine.
        sound ("Cassette Bells Arp", { "arpeggiator" }, 0,
               join ({ arp (0, 2, "1/8", 35),
                       oscs (0, 0, 50),
                       filter (7000, -3, 0),
                       ampEnv (1, 600, 0, 400),
                       wow (0.5, 1.5),
                       crush (7, 55),
                       dcBlock(),
                       { S ("Osc2Octave", 2), S ("Osc2Tune", 7), S ("RingLevel", 50), S ("PolyMode", 1) } })),

        // Random notes over two octaves, square and crushed to six bits.
        sound ("Memory Arp", { "arpeggiator" }, 5,
               join ({ arp (4, 2, "1/16", 40),
                       oscs (1, 0.333333, 35),
                       filter (3000, -3, 0),
                       ampEnv (1, 250, 0, 150),
                       wow (0.7, 1.2),
                       crush (6, 65),
                       dcBlock(),
                       { S ("PolyMode", 1) } })),

        // ---- More worn keys ----
        sound ("Cracked Keys", { "keys" }, -4,
               join ({ oscs (0.666667, 0, 40),
                       filter (2000, -3, 10),
                       filterEnv (0, 500, 0.2, 300),
                       ampEnv (2, 1200, 0.35, 400),
                       wow (0.5, 2),
                       crush (6, 30),
                       dcBlock(),
                       { S ("Osc2Octave", 1), S ("PolyMode", 1) } })),

        sound ("Warm Tape Piano", { "keys" }, -4,
               join ({ oscs (0.333333, 0, 35),
                       filter (1200, -3, 30),
                       filterEnv (0, 700, 0.15, 400),
                       ampEnv (2, 1600, 0.3, 500),
                       wow (0.35, 2.2),
                       { S ("Osc1Octave", -1), S ("PolyMode", 1), S ("VelocityAmpLevel", 40) } })),

        // A sine with a triangle two octaves up and a sine sub, the pitch sagging slowly.
        sound ("Basement Organ", { "keys" }, -12,
               join ({ oscs (0.333333, 0, 40),
                       filter (3500, -6, 0),
                       ampEnv (3, 100, 1, 100),
                       wow (0.3, 2.5),
                       crush (7, 40),
                       { S ("Osc2Octave", 1), S ("Osc2Tune", 7), S ("Osc3Waveform", 0), S ("Osc3Octave", -1),
                         S ("Osc3Level", 60), S ("PolyMode", 1) } })),

        // Square waves whose pitch dips fast, as from a player with flat batteries.
        sound ("Low Battery Keys", { "keys" }, -7,
               join ({ oscs (1, 0, 40),
                       filter (1400, 0, 15),
                       filterEnv (0, 400, 0.3, 300),
                       ampEnv (2, 600, 0.7, 300),
                       wow (1.3, 4),
                       crush (8, 80),
                       dcBlock(),
                       { S ("Osc2Octave", -1), S ("PolyMode", 1) } })),

        // Sines a fifth and two octaves apart, ring-modulated and crushed to five bits.
        sound ("Crushed Bells", { "keys" }, -4,
               join ({ oscs (0, 0, 50),
                       filter (9000, -3, 0),
                       ampEnv (1, 1100, 0, 700),
                       wow (0.5, 1),
                       crush (8, 70),
                       dcBlock(),
                       { S ("Osc2Octave", 2), S ("Osc2Tune", 7), S ("RingLevel", 70), S ("PolyMode", 1) } })),

        // A sine and a triangle two octaves up, struck short: a kalimba in a shoebox.
        sound ("Hazy Kalimba", { "keys" }, -4,
               join ({ oscs (0, 0.333333, 25),
                       filter (4000, -3, 0),
                       ampEnv (1, 450, 0, 300),
                       wow (0.55, 1.5),
                       crush (10, 60),
                       { S ("Osc2Octave", 2), S ("PolyMode", 1) } })),

        // A felt-damped triangle: soft attack of noise, a muffled body.
        sound ("Worn Felt Piano", { "keys" }, -5,
               join ({ oscs (0.333333, 0.333333, 50),
                       filter (800, -3, 20),
                       filterEnv (0, 600, 0.1, 300),
                       ampEnv (3, 1400, 0.25, 500),
                       wow (0.4, 1.5),
                       { S ("Osc2Fine", 8), S ("NoiseLevel", 5), S ("PolyMode", 1) } })),

        // A narrow pulse plucked bright: a nylon guitar on a worn tape.
        sound ("Porch Guitar", { "keys" }, -4,
               join ({ oscs (1, 0.666667, 25),
                       filter (900, 2, 45),
                       filterEnv (0, 250, 0.05, 200),
                       ampEnv (1, 1500, 0, 400),
                       wow (0.5, 1.2),
                       dcBlock(),
                       { S ("Osc1SquareDuty", 0.35), S ("PolyMode", 1) } })),

        // Sines an octave and two octaves up, struck short and crushed to nine bits.
        sound ("Dusty Glockenspiel", { "keys" }, -5,
               join ({ oscs (0, 0.333333, 40),
                       filter (9000, -3, 0),
                       ampEnv (1, 500, 0, 350),
                       wow (0.6, 1),
                       crush (9, 45),
                       { S ("Osc1Octave", 1), S ("Osc2Octave", 2), S ("PolyMode", 1) } })),

        // ---- More faded pads and lines ----
        sound ("Old Film Strings", { "pads" }, -10,
               join ({ oscs (0.666667, 0.666667, 50),
                       filter (2500, -3, 0),
                       ampEnv (350, 300, 1, 1200),
                       wow (0.6, 2),
                       crush (9, 55),
                       { S ("Osc2Fine", 9), S ("UnisonVoiceCount", 2), S ("UnisonDetune", 20), S ("PolyMode", 1) } })),

        sound ("Videotape Pad", { "pads" }, -8,
               join ({ oscs (0.666667, 1, 40),
                       filter (1200, 3, 0),
                       ampEnv (500, 300, 1, 1500),
                       wow (0.3, 3),
                       crush (10, 50),
                       dcBlock(),
                       { S ("NoiseLevel", 10), S ("Osc2Octave", -1), S ("PolyMode", 1) } })),

        sound ("Worn Choir", { "pads" }, -3,
               join ({ oscs (0.666667, 0.333333, 30),
                       filter (800, 6, 0),
                       ampEnv (600, 300, 1, 1200),
                       wow (0.45, 2),
                       crush (8, 60),
                       reverb (35, 3.0),
                       { S ("Filter1Type", 2), S ("VibratoAmount", 8), S ("VibratoSpeed", 5), S ("Osc2Octave", 1),
                         S ("PolyMode", 1) } })),

        // A pulse lead through fewer bits, gliding between notes.
        sound ("Thrift Store Lead", { "lead" }, 2,
               join ({ oscs (1, 0.666667, 30),
                       filter (2200, 2, 10),
                       ampEnv (5, 300, 0.8, 150),
                       wow (0.5, 1.5),
                       crush (7, 60),
                       dcBlock(),
                       { S ("Glide", 60), S ("Osc1SquareDuty", 0.35) } })),

        // A saw lead whose pitch melts: a deep, slow wow of half a semitone.
        sound ("Melted Lead", { "lead" }, -3,
               join ({ oscs (0.666667, 0.666667, 50),
                       filter (1500, 6, 0),
                       ampEnv (20, 300, 0.9, 250),
                       wow (0.25, 5),
                       { S ("Osc2Fine", 10), S ("Glide", 40) } })),

        // Chords the sequencer cuts into a lopsided loop, as if the tape were spliced.
        { "Spliced Loop",
          { "sequence", "keys" },
          withSteps (join ({ oscs (0.333333, 0.666667, 40),
                             filter (1800, -3, 0),
                             ampEnv (2, 300, 1, 200),
                             wow (0.4, 2),
                             crush (9, 60),
                             { S ("PolyMode", 1), S ("Volume", -15), S ("MotionSeqState", 1), S ("MotionSeqMode", 1),
                               S ("MotionSeqLength", 12), S ("MotionSeqStepsPerBeat", 2),
                               S ("MotionSeqDestination1", "Volume"), S ("MotionSeqAmount1", 50) } }),
                     { 0.5, -1, 0.5, 0.5, -1, -1, 0.5, -1, 0.5, -1, -1, -1 }) },

        // Noise and a sine through a narrow band, crushed: a far-off voice on a damaged cassette.
        sound ("Faded Postcard", { "experimental", "pads" }, -12,
               join ({ oscs (0, 0.666667, 40),
                       filter (1500, 3, 0),
                       ampEnv (400, 300, 1, 1200),
                       wow (0.35, 3),
                       crush (6, 40),
                       { S ("NoiseLevel", 15), S ("PolyMode", 1) } })),
    };

    // Returns the finished pack with all its sounds; nothing in this file keeps a copy or a
    // reference to it.
    return pack;
}
