/*
 * Builds the "Step Motion" factory pack: a list of sounds whose motion sequencer steps on the
 * host's beat, so a held chord moves through a pattern. Each sound joins several setting lists in
 * order. First comes the sequencer block made by sequence(). Then come blocks from FactoryParts
 * for oscillators, filter, envelopes and effects, and last a list of settings for that one sound.
 * sound() adds a level entry when the level is not -3 and passes the combined list to over() with
 * an empty list. The helpers in this file keep no state between calls, so each call to
 * makeStepMotionPack builds the whole pack again.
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
using Steps = std::vector<double>;

// The motion sequencer on the host's grid ("Beat" mode), so a held chord steps through the
// pattern. Steps per beat: 0 eighths, 1 eighth triplets, 2 sixteenths, 3 sixteenth triplets,
// 4 thirty-seconds. Scales of the amounts: a step of 1 at amount 50 moves a cutoff by 60
// semitones, "Pitch" by 12 semitones and "Volume" or "Pan" by the whole of their range.
Settings sequence (int stepsPerBeat, const char* destination1, double amount1, const char* destination2, double amount2,
                   const Steps& steps)
{
    // These six settings are written for every sequencer block. They make the sound polyphonic,
    // switch the sequencer on, set mode 1 (the "Beat" mode described above) and take the length
    // from the pattern itself. A sixteen-value pattern gives length 16, and Trill Stepper's two
    // values give 2. The cast turns the vector's size into an int. Sounds that play mono or need
    // another mode list PolyMode 0 or MotionSeqMode 0 in a block joined after this one, as Sub
    // Gate Bass and Note Counter Arp do. They rely on the rule, stated above sound(), that a later
    // setting of an ID replaces an earlier one.
    Settings settings {
        S ("PolyMode", 1),
        S ("MotionSeqState", 1),
        S ("MotionSeqMode", 1),
        S ("MotionSeqLength", (int) steps.size()),
        S ("MotionSeqDestination1", destination1),
        S ("MotionSeqAmount1", amount1),
    };
    // Steps per beat is written only when it differs from 2, the sixteenths choice, so most sounds
    // here carry no MotionSeqStepsPerBeat entry at all. Stutter Choir passes 4 and gets
    // thirty-seconds written, Triplet Gate Pad passes 1 for eighth triplets, and Half Gate Brass
    // passes 0 for eighths. A call with 2 leaves the list at its six fixed entries before the
    // second destination is considered. Any other int, including values outside 0 to 4, would be
    // written unchanged, since nothing here checks the range.
    if (stepsPerBeat != 2)
        settings.emplace_back ("MotionSeqStepsPerBeat", stepsPerBeat);
    // The second destination is added only when its amount is nonzero. Callers that want a single
    // pattern therefore pass "None" with 0, and that string is never stored. With a nonzero amount
    // both IDs are written: Pulse Gate Stabs, for example, adds Filter1Cutoff at 15 next to its
    // Volume pattern at 50. The test is a plain inequality, so a negative amount passes it and is
    // written as well.
    if (amount2 != 0)
    {
        // Destination and amount are appended as a pair, after any steps-per-beat entry. The
        // block's order is therefore the six fixed entries, then the optional rate, then the
        // optional second destination. withSteps receives the list in that order, and sounds that
        // override any of these IDs must appear after this block in their join list.
        settings.emplace_back ("MotionSeqDestination2", destination2);
        settings.emplace_back ("MotionSeqAmount2", amount2);
    }
    // withSteps produces the finished block from the same steps vector whose size already set
    // MotionSeqLength. The stored length and the step values therefore come from one source and
    // cannot disagree. Every pattern passed in this file stays between -1 and 1. The largest pitch
    // steps, 12 * semi and -12 * semi, are an octave up or down and equal plus or minus 1, apart
    // from rounding in the division that defines semi.
    return withSteps (settings, steps);
}

// A semitone as a "Pitch" step at amount 50.
constexpr double semi = 1.0 / 12.0;

// A pulse narrower or wider than half carries an offset; the second filter, a high-pass at 30 Hz,
// keeps it off the output.
Settings dcBlock() { return { S ("Filter2State", 1), S ("Filter2Cutoff", 30) }; }

// "Volume" in whole decibels sets the sound's level in the library; -3 is the default. A later
// setting of an ID replaces an earlier one, so a sound can turn the sequence's poly chords mono.
FactorySound sound (const char* name, std::vector<std::string> categories, int volume, Settings settings)
{
    // A level of -3, the default named in the comment above, adds nothing; any other level is
    // inserted as the very first entry. For example, Choppy Organ at -11 gets Volume -11 at the
    // front, and Eighth Note Wah at 3 gets Volume 3. Because the entry comes first, a Volume
    // setting inside the joined list would replace it under the later-wins rule. The sequencer's
    // "Volume" destination is a value of MotionSeqDestination, not a Volume setting, so it does
    // not conflict with this entry.
    if (volume != -3)
        settings.insert (settings.begin(), S ("Volume", volume));

    // The categories vector was taken by value, so it is moved into the result rather than copied
    // a second time. The settings, with any level entry at the front, go to over() together with
    // an empty list. The name, the categories and over()'s result then form the FactorySound by
    // brace initialisation.
    return { name, std::move (categories), over ({}, settings) };
}
} // namespace

// Builds the pack on every call and returns it by value; nothing is cached. A caller that needs it
// more than once should keep the result, or else pay for building every sound again. All sounds
// are made while pack.sounds is assigned below, each by calls to sequence(), the FactoryParts
// helpers, join() and sound(), in the order they are listed.
FactoryPack makeStepMotionPack()
{
    // The first two string fields both receive "Step Motion", followed by the description text and
    // PackMark::none. No sounds are passed here; they are assigned to pack.sounds in the next
    // statement, replacing whatever list the constructor left there.
    FactoryPack pack { "Step Motion", "Step Motion",
                       "Held chords set in motion by the step sequencer: gated rhythms, filter and pitch patterns and "
                       "stereo moves on the host's grid.",
                       PackMark::none };

    // The order of this list is the order of pack.sounds. Gate patterns use Volume at amount 50
    // with steps of 0 and -1; by the scale given above sequence(), a -1 step moves the level
    // through its whole range, while a 0 step leaves it unchanged. Every pattern built from semi
    // uses amount 50, the amount at which semi is one semitone, so 7 * semi is a fifth. Tremble
    // Steps sends Pitch at amount 10 instead, so its steps are not semitones. Highpass Chop, Notch
    // Shuffle and Metallic Sequence skip filter() and set Filter1Type and Filter1Cutoff directly.
    pack.sounds = {

        sound ("Choppy Organ", { "sequence", "keys" }, -11,
               join ({ sequence (2, "Volume", 50, "None", 0, { 0, -1, 0, -1, 0, 0, -1, 0 }),
                       oscs (0, 1, 35),
                       filter (5000, -6, 0),
                       ampEnv (2, 100, 1, 80),
                       { S ("Osc2Octave", 1), S ("Osc3Level", 45), S ("Osc3Octave", -1) } })),

        sound ("Dotted Gate Strings", { "sequence", "pads" }, -10,
               join ({ sequence (2, "Volume", 50, "None", 0, { 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, -1, 0, -1 }),
                       oscs (0.666667, 0.666667, 50),
                       filter (2200, -3, 0),
                       ampEnv (15, 200, 1, 300),
                       { S ("Osc2Fine", -6), S ("Lfo1FreeRate", 5), S ("Lfo1Destination1", "Pitch"),
                         S ("Lfo1Amount1", 0.4) } })),

        sound ("Triplet Gate Pad", { "sequence", "pads" }, -10,
               join ({ sequence (1, "Volume", 50, "None", 0, { 0, -1, 0, 0, -1, -1 }), oscs (0.333333, 0.666667, 40),
                       filter (1500, 3, 0), ampEnv (5, 200, 1, 300), reverb (30, 2.5) })),

        sound ("Pulse Gate Stabs", { "sequence" }, -10,
               join ({ dcBlock(),
                       sequence (2, "Volume", 50, "Filter1Cutoff", 15, { 0, -1, -1, 0, -1, 0, -1, -1 }),
                       oscs (1, 1, 50),
                       filter (1800, 6, 0),
                       ampEnv (1, 100, 1, 60),
                       { S ("Osc1SquareDuty", 0.3), S ("Osc2SquareDuty", 0.6), S ("Osc2Fine", 8) } })),

        sound ("Stutter Choir", { "sequence", "pads" }, -11,
               join ({ sequence (4, "Volume", 50, "None", 0, { 0, -1, 0, -1, 0, 0, 0, -1, 0, -1, 0, -1, 0, 0, -1, -1 }),
                       oscs (0.333333, 0.666667, 30),
                       filter (1400, 6, 0),
                       ampEnv (4, 200, 1, 200),
                       { S ("NoiseLevel", 8) } })),

        sound ("Sub Gate Bass", { "sequence", "bass" }, -4,
               join ({ sequence (2, "Volume", 50, "None", 0, { 0, -1, 0, 0, -1, 0, 0, -1 }),
                       oscs (0, 0.666667, 25),
                       filter (700, 0, 0),
                       ampEnv (2, 100, 1, 60),
                       { S ("PolyMode", 0), S ("Osc1Octave", -1) } })),

        sound ("Half Gate Brass", { "sequence" }, -10,
               join ({ sequence (0, "Volume", 50, "Filter1Cutoff", 12, { 0, -1, 0, 0, -1, 0, -1, 0 }),
                       oscs (0.666667, 0.666667, 50),
                       filter (1200, 0, 30),
                       filterEnv (40, 300, 0.6, 200),
                       ampEnv (20, 200, 1, 150),
                       { S ("Osc2Fine", 7) } })),

        sound ("Glitch Gate", { "sequence", "experimental" }, -5,
               join ({ sequence (4, "Volume", 50, "Pitch", 50, { 0, -1, 0, 0, -1, 0, -1, -1, 0, 0, -1, 0, -1, 0, -1, 0 }),
                       oscs (0.666667, 1, 50),
                       filter (4000, 0, 0),
                       ampEnv (1, 100, 1, 30),
                       { S ("MotionSeqRandomness", 40), S ("BitCrusherState", 1), S ("BitCrusherBitDepth", 8) } })),

        // ---- Filter patterns ----
        sound ("Filter Staircase", { "sequence" }, -15,
               join ({ sequence (2, "Filter1Cutoff", 30, "Volume", 20,
                                 { -0.8, -0.6, -0.4, -0.2, 0, 0.2, 0.4, 0.6, -0.8, -0.6, -0.4, -0.2, 0, 0.2, 0.4, 0.6 }),
                       oscs (1, 1, 50),
                       filter (1200, 10, 0),
                       ampEnv (3, 200, 1, 200),
                       { S ("Osc2Octave", -1) } })),

        sound ("Pluck Pattern Chords", { "sequence", "keys" }, -7,
               join ({ sequence (2, "Filter1Cutoff", 25, "Volume", 35, { 0.6, -0.5, 0.1, -0.2, 0.45, -0.6, 0.25, 0 }),
                       oscs (0.333333, 1, 50),
                       filter (1500, 4, 30),
                       filterEnv (0, 200, 0.3, 150),
                       ampEnv (2, 300, 0.8, 200),
                       dcBlock(),
                       { S ("Osc2Octave", 1) } })),

        sound ("Resonant Walk", { "sequence" }, -13,
               join ({ dcBlock(),
                       sequence (2, "Filter1Cutoff", 35, "None", 0,
                                 { 0, 0.3, -0.2, 0.5, 0.1, 0.7, -0.4, 0.2, 0.9, -0.1, 0.4, -0.6 }),
                       oscs (1, 0, 0),
                       filter (1000, 16, 0),
                       ampEnv (2, 200, 1, 150),
                       { S ("PreFilter1Drive", 6), S ("Osc1Octave", -1) } })),

        sound ("Eighth Note Wah", { "sequence" }, 3,
               join ({ sequence (0, "Filter1Cutoff", 30, "None", 0, { -0.6, 0.6, -0.3, 0.8 }),
                       oscs (1, 0.666667, 50),
                       filter (1000, 9, 0),
                       ampEnv (3, 200, 1, 150),
                       { S ("Filter1Type", 2) } })),

        sound ("Highpass Chop", { "sequence" }, -12,
               join ({ sequence (2, "Filter1Cutoff", 35, "None", 0, { 0.5, -0.5, 0, -0.5, 0.7, -0.5, 0.2, -0.5 }),
                       oscs (0.666667, 0.666667, 50),
                       ampEnv (2, 200, 1, 150),
                       { S ("Filter1Type", 1), S ("Filter1Cutoff", 600), S ("Filter1Resonance", 6),
                         S ("Osc2Octave", 1) } })),

        sound ("Notch Shuffle", { "sequence" }, -13,
               join ({ sequence (3, "Filter1Cutoff", 30, "Volume", 35, { -0.8, 0.3, 0.8, -0.8, 0.5, -0.5 }),
                       oscs (1, 1, 50),
                       ampEnv (2, 200, 1, 150),
                       { S ("Filter1Type", 3), S ("Filter1Cutoff", 1000), S ("Filter1Resonance", 3),
                         S ("Osc2Octave", -1) } })),

        sound ("Thirty-Second Sweep", { "sequence", "experimental" }, -11,
               join ({ sequence (4, "Filter1Cutoff", 30, "None", 0,
                                 { -0.9, -0.7, -0.5, -0.3, -0.1, 0.1, 0.3, 0.5, 0.7, 0.9, 0.7, 0.5, 0.3, 0.1, -0.1,
                                   -0.5 }),
                       oscs (1, 0.666667, 30), filter (1500, 12, 0), ampEnv (2, 200, 1, 150) })),

        sound ("Squelch Chord Steps", { "sequence" }, -4,
               join ({ sequence (2, "Filter1Cutoff", 25, "Filter1Res", 30, { 0.2, 0.9, -0.3, 0.5, -0.1, 0.7, 0.1, -0.5 }),
                       oscs (0.666667, 0, 0),
                       filter (500, 12, 40),
                       filterEnv (0, 150, 0.2, 100),
                       ampEnv (1, 200, 0.8, 100),
                       { S ("DriveState", 1), S ("DriveGain", 10), S ("DriveMix", 35), S ("Filter2State", 1),
                         S ("Filter2Cutoff", 40) } })),

        sound ("Dark Filter Pulse", { "sequence", "pads" }, -13,
               join ({ sequence (0, "Filter1Cutoff", 25, "Volume", 30, { 0.5, -0.8, 0, -0.8 }),
                       oscs (0.666667, 0.333333, 50),
                       filter (450, 4, 0),
                       ampEnv (40, 300, 1, 400),
                       reverb (30, 3.0),
                       { S ("Osc2Octave", -1) } })),

        sound ("Glassy Filter Sequence", { "sequence", "keys" }, -10,
               join ({ sequence (2, "Filter1Cutoff", 20, "None", 0, { 0.8, 0, 0.4, -0.4, 0.8, 0.2, -0.6, 0.4 }),
                       oscs (0.333333, 0, 50),
                       filter (2500, 14, 0),
                       ampEnv (2, 300, 0.9, 300),
                       { S ("Osc2Octave", 1), S ("Osc2Tune", 7) } })),

        sound ("Sync Filter Steps", { "sequence", "lead" }, -8,
               join ({ dcBlock(),
                       sequence (2, "Osc2Pitch", 30, "Filter1Cutoff", 15, { 0.8, 0.2, 0.5, -0.2, 0.9, 0.4, 0, 0.6 }),
                       oscs (0.666667, 0.666667, 80),
                       filter (4000, 3, 0),
                       ampEnv (2, 200, 1, 150),
                       { S ("OscHardSync", 1), S ("Osc2Octave", 1) } })),

        // ---- Pitch patterns (steps of a semitone at amount 50) ----
        sound ("Octave Hopper", { "sequence" }, -12,
               join ({ sequence (2, "Pitch", 50, "None", 0, { 0, 12 * semi, 0, 0, 12 * semi, 0, -12 * semi, 0 }),
                       oscs (1, 1, 50),
                       filter (2200, 3, 20),
                       filterEnv (0, 120, 0.5, 100),
                       ampEnv (1, 150, 0.9, 100),
                       { S ("Osc2Octave", -1) } })),

        sound ("Fifth Stepper", { "sequence" }, -8,
               join ({ sequence (2, "Pitch", 50, "None", 0,
                                 { 0, 7 * semi, 12 * semi, 7 * semi, 0, 7 * semi, 5 * semi, 7 * semi }),
                       oscs (0.666667, 0.333333, 40), filter (2600, 0, 15), ampEnv (1, 150, 0.8, 100) })),

        sound ("Minor Riff Machine", { "sequence", "lead" }, 0,
               join ({ sequence (2, "Pitch", 50, "None", 0,
                                 { 0, 0, 3 * semi, 0, 7 * semi, 0, 10 * semi, 7 * semi, 0, 12 * semi, 0, 10 * semi,
                                   7 * semi, 3 * semi, 5 * semi, 3 * semi }),
                       oscs (1, 0.666667, 45),
                       filter (1800, 8, 30),
                       filterEnv (0, 100, 0.3, 80),
                       ampEnv (1, 120, 0.8, 80),
                       { S ("PolyMode", 0), S ("Osc1SquareDuty", 0.5) } })),

        sound ("Bell Sequence", { "sequence", "keys" }, -7,
               join ({ dcBlock(),
                       sequence (2, "Pitch", 50, "None", 0, { 0, 7 * semi, 12 * semi, 7 * semi, 4 * semi, -5 * semi }),
                       oscs (0, 0, 50),
                       filter (10000, -3, 0),
                       ampEnv (3, 400, 0.8, 400),
                       reverb (25, 2.2),
                       { S ("Osc2Octave", 1), S ("Osc2Tune", 7), S ("RingLevel", 40) } })),

        sound ("Trill Stepper", { "sequence", "lead" }, -5,
               join ({ sequence (4, "Pitch", 50, "None", 0, { 0, 2 * semi }),
                       oscs (0.333333, 0.666667, 30),
                       filter (3000, 0, 0),
                       ampEnv (20, 200, 1, 200),
                       { S ("PolyMode", 0) } })),

        sound ("Falling Fourths", { "sequence" }, -4,
               join ({ sequence (1, "Pitch", 50, "None", 0,
                                 { 12 * semi, 7 * semi, 2 * semi, -3 * semi, -8 * semi, -1 * semi }),
                       oscs (0.333333, 1, 35), filter (3000, 2, 10), ampEnv (1, 200, 1, 150), delay ("1/8", 30, 20) })),

        sound ("Random Pitch Drops", { "sequence", "experimental" }, -4,
               join ({ sequence (2, "Pitch", 50, "None", 0, { 0, -12 * semi, 0, 7 * semi, 0, -5 * semi, 0, 12 * semi }),
                       oscs (0.333333, 0.333333, 50),
                       filter (5000, 0, 0),
                       ampEnv (1, 150, 0.6, 100),
                       { S ("MotionSeqRandomness", 30), S ("Osc2Octave", 1) } })),

        // ---- Stereo and level ----
        sound ("Ping Pong Chords", { "sequence", "keys" }, -1,
               join ({ sequence (2, "Pan", 50, "Filter1Cutoff", 10, { -0.8, 0.8, -0.8, 0.8, -0.4, 0.4, -0.8, 0.8 }),
                       oscs (0.333333, 1, 35), filter (2800, -3, 10), filterEnv (0, 150, 0.4, 150),
                       ampEnv (1, 300, 1, 200) })),

        sound ("Wide Wander", { "sequence", "pads" }, -9,
               join ({ sequence (0, "Pan", 50, "Filter1Cutoff", 15, { -0.7, 0.2, 0.7, -0.3, 0.5, -0.9, 0.1, 0.8 }),
                       oscs (0.333333, 0.333333, 50),
                       filter (1600, 3, 0),
                       ampEnv (200, 300, 1, 800),
                       reverb (35, 3.5),
                       { S ("Osc2Fine", 12), S ("Osc2Octave", 1) } })),

        sound ("Accent Pulse", { "sequence" }, -9,
               join ({ dcBlock(),
                       sequence (2, "Volume", 40, "Filter1Cutoff", 20, { 0, -0.6, -0.6, -0.3, 0, -0.6, -0.3, -0.6 }),
                       oscs (1, 1, 50),
                       filter (1300, 5, 0),
                       ampEnv (1, 150, 1, 100),
                       { S ("Osc1SquareDuty", 0.4), S ("Osc2Octave", -1) } })),

        sound ("Rising Pulses", { "sequence" }, -1,
               join ({ sequence (2, "Volume", 45, "Filter1Cutoff", 20, { -1, -0.66, -0.33, 0 }), oscs (0.666667, 1, 40),
                       filter (1800, 4, 0), ampEnv (5, 200, 1, 300), dcBlock() })),

        sound ("Left Right Chords", { "sequence", "keys" }, -3,
               join ({ sequence (2, "Pan", 50, "None", 0, { -1, 1, -1, 1, -0.5, 0.5, -1, 1 }),
                       oscs (0.666667, 1, 40),
                       filter (2600, 0, 0),
                       ampEnv (2, 200, 1, 150),
                       dcBlock(),
                       { S ("Osc2SquareDuty", 0.3) } })),

        sound ("Wave Shifter", { "sequence" }, -9,
               join ({ sequence (2, "Osc1Wave", 50, "Volume", 40,
                                 { 0, -1, 0.33, -1, 0.66, -1, 1, -1, 0.66, -1, 0.33, -1 }),
                       oscs (0, 0, 0), filter (5000, 0, 0), ampEnv (2, 200, 1, 150) })),

        sound ("Mix Flipper", { "sequence" }, -12,
               join ({ sequence (2, "OscMix", 50, "None", 0, { 0, 1, 0, 1, 0, 0, 1, 1 }),
                       oscs (1, 0.666667, 0),
                       filter (2000, 6, 0),
                       ampEnv (2, 200, 1, 150),
                       { S ("Osc2Octave", 1), S ("Osc2Tune", 7) } })),

        sound ("Noise Accents", { "sequence", "experimental" }, -13,
               join ({ sequence (2, "NoiseLevel", 50, "Volume", 45, { 1, -1, 0.2, 0.5, -1, 1, -0.5, 0.3 }),
                       oscs (0.333333, 0, 50), filter (3000, 4, 0), ampEnv (2, 200, 1, 150) })),

        sound ("Ring Steps", { "sequence", "experimental" }, -11,
               join ({ dcBlock(),
                       sequence (2, "RingLevel", 50, "Volume", 40, { 1, -1, 0.5, -1, 1, 0.25, -1, 0.75 }),
                       oscs (0.333333, 0.666667, 30),
                       filter (4500, 0, 0),
                       ampEnv (2, 200, 1, 150),
                       { S ("Osc2Tune", 6) } })),

        sound ("Pulse Width Steps", { "sequence" }, -10,
               join ({ dcBlock(),
                       sequence (2, "Osc1PW", 40, "None", 0, { -0.8, -0.4, 0, 0.4, 0.8, 0.4, 0, -0.4 }),
                       oscs (1, 0, 0),
                       filter (3000, 0, 0),
                       ampEnv (2, 200, 1, 150),
                       { S ("Osc1Octave", -1) } })),

        sound ("Cross Mod Pattern", { "sequence", "experimental" }, -11,
               join ({ sequence (3, "OscXMod", 50, "Volume", 30, { 0, 0.8, 0.3, 0, 1, 0.5 }),
                       oscs (0.333333, 0, 50),
                       filter (2500, 3, 0),
                       ampEnv (2, 200, 1, 150),
                       { S ("Osc2Tune", 5) } })),

        sound ("Vibrato Steps", { "sequence", "lead" }, -6,
               join ({ sequence (2, "VibratoAmount", 50, "Volume", 40, { -1, -1, 1, -1, 0, -1, 1, 1 }),
                       oscs (0.666667, 0.333333, 50),
                       filter (2200, 0, 0),
                       ampEnv (10, 200, 1, 200),
                       { S ("PolyMode", 0), S ("VibratoSpeed", 6) } })),

        sound ("Sub Level Steps", { "sequence", "bass" }, -4,
               join ({ sequence (2, "Osc3Level", 50, "Filter1Cutoff", 15, { 1, 0, 0.5, 0, 1, 0, 0.8, 0.2 }),
                       oscs (0.333333, 0.333333, 0),
                       filter (900, 10, 0),
                       ampEnv (1, 150, 1, 80),
                       { S ("PolyMode", 0), S ("Osc3Octave", -1) } })),

        sound ("Wobble Depth Steps", { "sequence" }, -8,
               join ({ sequence (2, "Lfo1Amount1", 50, "None", 0, { 0, 0.6, 0, 1, 0.3, 0, 0.8, 0 }),
                       oscs (0.666667, 1, 50),
                       filter (1100, 8, 0),
                       ampEnv (3, 200, 1, 200),
                       { S ("Lfo1SyncMode", 1), S ("Lfo1SyncRate", "1/32"), S ("Lfo1Destination1", "Filter1Cutoff") } })),

        sound ("Second Filter Steps", { "sequence" }, -9,
               join ({ sequence (2, "Filter2Cutoff", 40, "None", 0, { 0, 0.6, 0.2, 0.8, 0, 0.4, 1, 0.3 }),
                       oscs (1, 0.666667, 50),
                       filter (6000, 0, 0),
                       ampEnv (2, 200, 1, 150),
                       { S ("Filter2State", 1), S ("Filter2Cutoff", 150), S ("Filter2Resonance", 8),
                         S ("Osc2Octave", -1) } })),

        // ---- Two patterns at once ----
        sound ("Gate and Sweep", { "sequence", "pads" }, -14,
               join ({ sequence (2, "Volume", 50, "Filter1Cutoff", 20,
                                 { 0, -1, 0, -1, 0, 0, -1, 0, 0, -1, 0, -1, 0, 0, -1, -1 }),
                       oscs (0.666667, 0.666667, 50), filter (800, 8, 0), ampEnv (3, 200, 1, 200) })),

        sound ("Arp Step Pluck", { "sequence", "arpeggiator" }, 2,
               join ({ sequence (2, "Filter1Cutoff", 25, "Pan", 30, { 0.7, -0.3, 0.3, -0.7, 0.5, 0, -0.5, 0.9 }),
                       oscs (1, 0.333333, 50),
                       filter (1600, 8, 35),
                       filterEnv (0, 150, 0, 100),
                       ampEnv (1, 300, 0.3, 150),
                       { S ("ArpeggiatorState", 1), S ("ArpeggiatorSyncMode", 2), S ("ArpeggiatorSyncRate", "1/16"),
                         S ("ArpeggiatorPlayMode", 1), S ("ArpeggiatorOctaveRange", 1) } })),

        // "Trig" mode with the arpeggiator: each arpeggio note takes the next step, from the first at every new chord.
        sound ("Note Counter Arp", { "sequence", "arpeggiator" }, 3,
               join ({ sequence (2, "Pitch", 50, "Filter1Cutoff", 10, { 0, 12 * semi, 0, 7 * semi, 0 }),
                       oscs (1, 0.333333, 40),
                       filter (2000, 4, 20),
                       filterEnv (0, 120, 0.2, 80),
                       ampEnv (1, 200, 0, 120),
                       { S ("MotionSeqMode", 0), S ("MotionSeqArpReset", 1), S ("ArpeggiatorState", 1),
                         S ("ArpeggiatorSyncMode", 2), S ("ArpeggiatorSyncRate", "1/16"),
                         S ("ArpeggiatorPlayMode", 3) } })),

        sound ("Bounce and Pan", { "sequence" }, -11,
               join ({ sequence (2, "Pitch", 50, "Pan", 40, { 0, 12 * semi, 0, 12 * semi, -12 * semi, 0, 12 * semi, 0 }),
                       oscs (0.333333, 0, 50),
                       filter (3000, 0, 0),
                       ampEnv (1, 200, 1, 150),
                       delay ("3/16", 30, 20),
                       { S ("Osc2Octave", 1) } })),

        sound ("Dub Chord Echoes", { "sequence", "keys" }, -5,
               join ({ sequence (0, "Volume", 50, "Filter1Cutoff", 15, { -1, 0, 0, -1, -1, 0, -1, 0 }),
                       oscs (0.666667, 1, 50), filter (1200, 2, 0), ampEnv (2, 300, 1, 200), delay ("3/16", 35, 15) })),

        sound ("Tremble Steps", { "sequence", "pads" }, -9,
               join ({ sequence (3, "Volume", 35, "Pitch", 10, { 0, -1, -0.5, 0, -1, -0.3 }),
                       oscs (0.333333, 0.666667, 30), filter (2000, 0, 0), ampEnv (60, 300, 1, 600), reverb (35, 3.0) })),

        sound ("Wave and Width", { "sequence" }, -9,
               join ({ dcBlock(),
                       sequence (2, "Osc2Wave", 50, "Filter1Cutoff", 25, { -0.6, 1, 0.3, -0.6, 0.7, -0.6, 1, 0.2 }),
                       oscs (1, 0, 50),
                       filter (2500, 8, 0),
                       ampEnv (2, 200, 1, 150),
                       { S ("Osc1Octave", -1), S ("Osc2Octave", 1) } })),

        sound ("Metallic Sequence", { "sequence", "experimental" }, -11,
               join ({ sequence (2, "RingLevel", 50, "Volume", 30, { 1, -1, 0.5, 0.2, 1, -1, 0.25, 0.7 }),
                       oscs (0, 1, 50),
                       ampEnv (1, 150, 1, 100),
                       dcBlock(),
                       { S ("Osc2Tune", 11), S ("Filter1Type", 1), S ("Filter1Cutoff", 500), S ("Filter2Cutoff", 30) } })),

        sound ("Sixteenth Lattice", { "sequence", "keys" }, -10,
               join ({ sequence (2, "Filter1Cutoff", 20, "Volume", 40,
                                 { 0.6, -1, 0.2, -0.5, 0.8, -1, 0.4, -0.5, 0.6, -1, 0, -0.5, 1, -1, 0.3, -0.7 }),
                       oscs (0, 1, 60),
                       filter (4000, 0, 20),
                       filterEnv (0, 100, 0.5, 100),
                       ampEnv (1, 200, 1, 120),
                       dcBlock(),
                       { S ("Osc2Octave", 1) } })),

        sound ("Morphing Chords", { "sequence", "pads" }, -12,
               join ({ sequence (2, "Osc1Wave", 50, "Volume", 40, { 0.2, -0.6, 0.5, -0.6, 1, -0.6, 0.7, -0.2 }),
                       oscs (0, 0.333333, 50),
                       filter (1400, 6, 0),
                       ampEnv (80, 300, 1, 700),
                       reverb (30, 2.8),
                       { S ("Osc2Octave", -1) } })),

        sound ("Hollow Steps", { "sequence" }, 0,
               join ({ sequence (1, "Filter1Cutoff", 30, "OscMix", 40, { 0.5, -0.5, 0.2, 0.8, -0.2, 0 }),
                       oscs (1, 0.333333, 40),
                       filter (1400, 6, 0),
                       ampEnv (2, 200, 1, 150),
                       { S ("Filter1Type", 2), S ("Osc2Octave", 1) } })),

        sound ("Drive Steps", { "sequence" }, -14,
               join ({ sequence (2, "Filter1Cutoff", 25, "Volume", 40, { 0.8, -0.6, 0.4, -0.9, 0.6, -0.5, -0.2, -0.8 }),
                       oscs (0.666667, 1, 50),
                       filter (1000, 10, 20),
                       filterEnv (0, 150, 0.3, 100),
                       ampEnv (1, 200, 1, 100),
                       { S ("PreFilter1Drive", 18), S ("Filter2State", 1), S ("Filter2Cutoff", 40) } })),
    };

    // The pack is returned with every sound already built. Where a sound sets the second filter
    // itself, the last entry for each ID decides the result. Squelch Chord Steps and Drive Steps
    // switch it on at cutoff 40 instead of using dcBlock(), which sets 30. Second Filter Steps
    // sets a cutoff of 150 as the starting value its Filter2Cutoff pattern moves. Metallic
    // Sequence lists Filter2Cutoff 30 again after dcBlock(), which gives the same value.
    return pack;
}
