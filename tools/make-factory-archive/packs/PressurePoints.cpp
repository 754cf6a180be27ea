#include "packs/FactoryPacks.h"

namespace
{
using S = FactorySetting;
using FactoryParts::reverb;

// Every sound here plays one voice per note, so a member channel's pressure, slide and bend
// reach that note alone. "Volume" (whole dB) sets its level on a held chord played without
// pressure; the pressure amounts are chosen so a full press stays well under full scale.
FactorySound expressive (const char* name, std::vector<std::string> categories, int volume, std::vector<S> own)
{
    own.insert (own.begin(), { S ("PolyMode", 1), S ("Volume", volume) });
    return { name, std::move (categories), std::move (own) };
}

// A 30 Hz high-pass on filter 2: takes the offset that pulses, ring and drive leave.
const std::vector<S> noOffset { S ("Filter2State", 1), S ("Filter2Type", 1), S ("Filter2Cutoff", 30) };

// Pressure moves one thing and slide another.
std::vector<S> pressure (const char* destination, double amount)
{
    return { S ("PressureDestination", destination), S ("PressureAmount", amount) };
}

std::vector<S> slide (const char* destination, double amount)
{
    return { S ("TimbreDestination", destination), S ("TimbreAmount", amount) };
}
} // namespace

FactoryPack makePressurePointsPack()
{
    FactoryPack pack { "Pressure Points", "Pressure Points",
                       "Bowed, blown and plucked-then-pressed sounds, leads, basses and pads that come alive under "
                       "pressure, slide and per-note bend.",
                       PackMark::none };

    pack.sounds = {
        // Bowed strings: a filter that pressure opens brings level and brightness up together,
        // as bow weight does; slide adds the player's vibrato.
        // A cello through a band-pass body with a touch of vibrato at rest.
        expressive ("Bowed Cello Line", { "mpe", "bass" }, -4,
                    join ({ { S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 0.666667), S ("Osc2Fine", 6),
                              S ("Filter1Type", 2), S ("Filter1Cutoff", 500), S ("Filter1Resonance", 4),
                              S ("AmpAttack", 180), S ("AmpSustain", 1), S ("AmpRelease", 400), S ("VibratoSpeed", 5.2),
                              S ("VibratoAmount", 0.08) },
                            pressure ("Filter1Cutoff", 12),
                            slide ("VibratoAmount", 30) })),

        expressive ("Pressed Viola", { "mpe", "lead" }, -3,
                    join ({ { S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 1), S ("Osc2SquareDuty", 0.35),
                              S ("OscMix", 35), S ("Filter1Cutoff", 700), S ("Filter1Resonance", 4),
                              S ("AmpAttack", 90), S ("AmpSustain", 1), S ("AmpRelease", 350), S ("VibratoSpeed", 5.6) },
                            noOffset,
                            pressure ("Filter1Cutoff", 10),
                            slide ("VibratoAmount", 35) })),

        // A thin, high violin through a band-pass body with a little rosin noise.
        expressive ("Rosin Violin", { "mpe", "lead" }, -1,
                    join ({ { S ("Osc1Waveform", 0.666667), S ("Osc1Octave", 1), S ("OscMix", 0), S ("NoiseLevel", 5),
                              S ("Filter1Type", 2), S ("Filter1Cutoff", 1400), S ("Filter1Resonance", 3),
                              S ("AmpAttack", 70), S ("AmpSustain", 1), S ("AmpRelease", 300), S ("VibratoSpeed", 6) },
                            pressure ("Filter1Cutoff", 5),
                            slide ("VibratoAmount", 40) })),

        expressive ("Bowed Double Bass", { "mpe", "bass" }, -9,
                    join ({ { S ("Osc1Waveform", 0.666667), S ("Osc1Octave", -1), S ("OscMix", 0),
                              S ("Filter1Cutoff", 220), S ("Filter1Resonance", 4), S ("NoiseLevel", 6),
                              S ("AmpAttack", 150), S ("AmpSustain", 1), S ("AmpRelease", 300), S ("VibratoSpeed", 4.5) },
                            pressure ("Filter1Cutoff", 14),
                            slide ("VibratoAmount", 20) })),

        // Pressure digs the bow in: scrape noise rises over the section; slide opens it.
        expressive ("Scraped Strings", { "mpe", "pads" }, -8,
                    join ({ { S ("UnisonVoiceCount", 3), S ("UnisonDetune", 25), S ("Osc1Waveform", 0.666667),
                              S ("Osc2Waveform", 0.666667), S ("Osc2Fine", -8), S ("Filter1Cutoff", 1500),
                              S ("Filter1Resonance", 1), S ("AmpAttack", 200), S ("AmpRelease", 800) },
                            pressure ("NoiseLevel", 8),
                            slide ("Filter1Cutoff", 8) })),

        // Pressure deepens a fast bowed tremolo; slide brightens the section.
        expressive ("Tremolo Bow Section", { "mpe", "pads" }, -5,
                    join ({ { S ("UnisonVoiceCount", 4), S ("UnisonDetune", 30), S ("Osc1Waveform", 0.666667),
                              S ("OscMix", 0), S ("Filter1Cutoff", 1100), S ("AmpAttack", 150), S ("AmpRelease", 700),
                              S ("Lfo1FreeRate", 9), S ("Lfo1Destination1", "Volume"), S ("Lfo1Amount1", 0) },
                            pressure ("Lfo1Amount1", 25),
                            slide ("Filter1Cutoff", 6) })),

        // A slow bow through a band-pass body, a thin pulse an octave up: it speaks fully once pressed.
        expressive ("Slow Bow Swell", { "mpe", "pads" }, 1,
                    join ({ { S ("UnisonVoiceCount", 3), S ("UnisonDetune", 18), S ("Osc1Waveform", 0.75),
                              S ("Osc2Waveform", 1), S ("Osc2SquareDuty", 0.25), S ("Osc2Octave", 1), S ("OscMix", 35),
                              S ("Filter1Type", 2), S ("Filter1Cutoff", 800), S ("Filter1Resonance", 3),
                              S ("AmpAttack", 700), S ("AmpRelease", 1500) },
                            noOffset,
                            pressure ("Filter1Cutoff", 14),
                            slide ("VibratoAmount", 20),
                            reverb (30, 4) })),

        // Low bowed drone under a pressed resonant peak.
        expressive ("Bowed Low Drone", { "mpe", "pads" }, -9,
                    join ({ { S ("Osc1Waveform", 0.666667), S ("Osc1Octave", -1), S ("Osc2Waveform", 0.666667),
                              S ("Osc2Octave", -2), S ("Osc2Fine", 8), S ("Filter1Cutoff", 300),
                              S ("Filter1Resonance", 8), S ("AmpAttack", 400), S ("AmpRelease", 1500) },
                            pressure ("Filter1Cutoff", 12),
                            slide ("Filter1Res", 10) })),

        // Blown: pressure is the breath, so it sets the level; slide blows noise into the tone.
        expressive ("Breath Flute", { "mpe", "lead" }, -9,
                    join ({ { S ("Osc1Waveform", 0), S ("Osc2Waveform", 0.333333), S ("Osc2Octave", 1),
                              S ("OscMix", 20), S ("NoiseLevel", 4), S ("Filter1Cutoff", 3000),
                              S ("Filter1Resonance", -3), S ("AmpAttack", 60), S ("AmpSustain", 1),
                              S ("AmpRelease", 250), S ("VibratoSpeed", 5), S ("VibratoAmount", 0.1) },
                            pressure ("Volume", 8),
                            slide ("NoiseLevel", 10) })),

        // Breath noise through a narrow band; pressure blows harder, slide tunes the pipe's edge.
        expressive ("Reed Pipe Breath", { "mpe", "lead" }, 5,
                    join ({ { S ("Osc1Waveform", 0.333333), S ("OscMix", 0), S ("NoiseLevel", 30), S ("Filter1Type", 2),
                              S ("Filter1Cutoff", 1800), S ("Filter1Resonance", 5), S ("AmpAttack", 40),
                              S ("AmpSustain", 1), S ("AmpRelease", 200) },
                            pressure ("NoiseLevel", 6),
                            slide ("Filter1Cutoff", 6) })),

        // A low wooden flute: triangle an octave down, breath rising with pressure.
        expressive ("Low Wood Flute", { "mpe", "keys" }, -6,
                    join ({ { S ("Osc1Waveform", 0.333333), S ("Osc1Octave", -1), S ("OscMix", 0), S ("NoiseLevel", 3),
                              S ("Filter1Cutoff", 1200), S ("Filter1Resonance", 1), S ("AmpAttack", 80),
                              S ("AmpRelease", 300), S ("VibratoSpeed", 4.5) },
                            pressure ("NoiseLevel", 10),
                            slide ("VibratoAmount", 30),
                            reverb (20, 2) })),

        // A square is the clarinet's hollow: pressure opens it, slide adds vibrato.
        expressive ("Hollow Reed Clarinet", { "mpe", "lead" }, -11,
                    join ({ { S ("Osc1Waveform", 1), S ("OscMix", 0), S ("Filter1Cutoff", 900), S ("Filter1Resonance", 2),
                              S ("AmpAttack", 40), S ("AmpSustain", 1), S ("AmpRelease", 180), S ("VibratoSpeed", 5.5) },
                            noOffset,
                            pressure ("Filter1Cutoff", 12),
                            slide ("VibratoAmount", 25) })),

        // A narrow pulse through a nasal band: an oboe's reed; pressure is its breath.
        expressive ("Nasal Double Reed", { "mpe", "lead" }, 1,
                    join ({ { S ("Osc1Waveform", 1), S ("Osc1SquareDuty", 0.18), S ("OscMix", 0), S ("Filter1Type", 2),
                              S ("Filter1Cutoff", 1300), S ("Filter1Resonance", 6), S ("AmpAttack", 35),
                              S ("AmpSustain", 1), S ("AmpRelease", 160), S ("VibratoSpeed", 5.8) },
                            noOffset,
                            pressure ("Volume", 4),
                            slide ("Filter1Cutoff", 6) })),

        expressive ("Bassoon Breath", { "mpe", "bass" }, -1,
                    join ({ { S ("Osc1Waveform", 1), S ("Osc1SquareDuty", 0.3), S ("Osc2Waveform", 0.666667),
                              S ("Osc2Octave", -1), S ("OscMix", 30), S ("Filter1Type", 2), S ("Filter1Cutoff", 700),
                              S ("Filter1Resonance", 5), S ("AmpAttack", 50), S ("AmpSustain", 1), S ("AmpRelease", 200) },
                            noOffset,
                            pressure ("Filter1Cutoff", 10),
                            slide ("NoiseLevel", 8) })),

        // A tenor reed driven into a band-pass: pressure cross-modulates it into a growl.
        expressive ("Tenor Reed Growl", { "mpe", "lead" }, -6,
                    join ({ { S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 1), S ("Osc2SquareDuty", 0.3),
                              S ("Osc2Octave", 1), S ("OscMix", 35), S ("Filter1Type", 2), S ("Filter1Cutoff", 1200),
                              S ("Filter1Resonance", 3), S ("PreFilter1Drive", 14), S ("AmpAttack", 25),
                              S ("AmpSustain", 1), S ("AmpRelease", 200) },
                            noOffset,
                            pressure ("OscXMod", 15),
                            slide ("Filter1Cutoff", 8) })),

        // Mostly breath, a little sine: a bamboo flute that pressure blows noisier.
        expressive ("Bamboo Breath", { "mpe", "lead" }, 2,
                    join ({ { S ("Osc1Waveform", 0), S ("Osc1Octave", 1), S ("OscMix", 0), S ("NoiseLevel", 25),
                              S ("Filter1Type", 2), S ("Filter1Cutoff", 2500), S ("Filter1Resonance", 2),
                              S ("AmpAttack", 90), S ("AmpSustain", 1), S ("AmpRelease", 300), S ("VibratoSpeed", 4.8) },
                            pressure ("NoiseLevel", 3),
                            slide ("VibratoAmount", 40),
                            reverb (25, 2.5) })),

        // Bellows: pressure pumps the level; slide leans from the reed to the octave reed.
        expressive ("Bellows Harmonium", { "mpe", "keys" }, -8,
                    join ({ { S ("Osc1Waveform", 1), S ("Osc1SquareDuty", 0.4), S ("Osc2Waveform", 0.666667),
                              S ("Osc2Octave", 1), S ("OscMix", 30), S ("Filter1Cutoff", 2200), S ("AmpAttack", 60),
                              S ("AmpSustain", 1), S ("AmpRelease", 250) },
                            noOffset,
                            pressure ("Volume", 7),
                            slide ("OscMix", 15) })),

        // Blowing across a bottle: a sine in a breathy band; pressure is the breath.
        expressive ("Blown Bottle Neck", { "mpe", "keys" }, 5,
                    join ({ { S ("Osc1Waveform", 0), S ("OscMix", 0), S ("NoiseLevel", 12), S ("Filter1Type", 2),
                              S ("Filter1Cutoff", 900), S ("Filter1Resonance", 4), S ("AmpAttack", 120),
                              S ("AmpRelease", 400) },
                            pressure ("NoiseLevel", 4),
                            slide ("Filter1Cutoff", 5),
                            reverb (30, 2) })),

        // A round, high triangle with a vessel's soft hoot; slide adds vibrato.
        expressive ("Clay Vessel Flute", { "mpe", "lead" }, -6,
                    join ({ { S ("Osc1Waveform", 0.333333), S ("Osc1Octave", 1), S ("OscMix", 0),
                              S ("Filter1Cutoff", 2500), S ("AmpAttack", 50), S ("AmpSustain", 1),
                              S ("AmpRelease", 220), S ("VibratoSpeed", 5.2) },
                            pressure ("Volume", 8),
                            slide ("VibratoAmount", 35) })),

        // Two pulses a few cents apart: a wet musette; pressure opens the filter.
        expressive ("Musette Bellows", { "mpe", "keys" }, -10,
                    join ({ { S ("Osc1Waveform", 1), S ("Osc1SquareDuty", 0.3), S ("Osc2Waveform", 1),
                              S ("Osc2SquareDuty", 0.3), S ("Osc2Fine", 14), S ("Filter1Cutoff", 3500),
                              S ("Filter1Resonance", 5), S ("AmpAttack", 40), S ("AmpSustain", 1), S ("AmpRelease", 200) },
                            noOffset,
                            pressure ("Filter1Cutoff", 8),
                            slide ("VibratoAmount", 15) })),

        // A muted horn through a band-pass; pressure opens the mute.
        expressive ("Muted Horn Press", { "mpe", "lead" }, -4,
                    join ({ { S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 0.666667), S ("Osc2Fine", -5),
                              S ("Filter1Type", 2), S ("Filter1Cutoff", 600), S ("Filter1Resonance", 4),
                              S ("AmpAttack", 50), S ("AmpSustain", 1), S ("AmpRelease", 200) },
                            pressure ("Filter1Cutoff", 10),
                            slide ("Filter1Res", 10) })),

        // Plucked, then pressed: the pluck decays as usual, and pressure swells the held note back.
        expressive ("Pluck and Bloom", { "mpe", "keys" }, -10,
                    join ({ { S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 0.666667), S ("Osc2Fine", 7),
                              S ("Filter1Cutoff", 500), S ("Filter1Resonance", 3), S ("Filter1Envelope", 25),
                              S ("FilterDecay", 250), S ("FilterSustain", 0), S ("AmpAttack", 3), S ("AmpDecay", 600),
                              S ("AmpSustain", 0.8), S ("AmpRelease", 400) },
                            pressure ("Filter1Cutoff", 10),
                            slide ("Filter1Res", 8) })),

        // A harp string whose ring pressure keeps alive with vibrato.
        expressive ("Pressed Harp String", { "mpe", "keys" }, -5,
                    join ({ { S ("Osc1Waveform", 0.333333), S ("Osc2Waveform", 0), S ("Osc2Octave", 1),
                              S ("OscMix", 30), S ("Filter1Cutoff", 2500), S ("Filter1Envelope", 20),
                              S ("FilterDecay", 200), S ("FilterSustain", 0.2), S ("AmpAttack", 2), S ("AmpDecay", 900),
                              S ("AmpSustain", 0.6), S ("AmpRelease", 700), S ("VibratoSpeed", 5.5) },
                            pressure ("VibratoAmount", 35),
                            slide ("Filter1Cutoff", 6),
                            reverb (25, 2.5) })),

        // A stiff plucked string: pressure sharpens its resonance like a pressed bridge.
        expressive ("Bridge Press Pluck", { "mpe", "keys" }, -7,
                    join ({ { S ("Osc1Waveform", 1), S ("Osc1SquareDuty", 0.25), S ("OscMix", 0),
                              S ("Filter1Cutoff", 900), S ("Filter1Resonance", 5), S ("Filter1Envelope", 20),
                              S ("FilterDecay", 180), S ("FilterSustain", 0.1), S ("AmpAttack", 3), S ("AmpDecay", 500),
                              S ("AmpSustain", 0.75), S ("AmpRelease", 400) },
                            noOffset,
                            pressure ("Filter1Res", 14),
                            slide ("Filter1Cutoff", 6) })),

        // A plucked bass that pressure swells back open under the held note.
        expressive ("Plucked Swell Bass", { "mpe", "bass" }, -3,
                    join ({ { S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 1), S ("Osc2Octave", -1),
                              S ("OscMix", 40), S ("Filter1Cutoff", 200), S ("Filter1Resonance", 4),
                              S ("Filter1Envelope", 45), S ("FilterDecay", 200), S ("FilterSustain", 0),
                              S ("AmpAttack", 1), S ("AmpDecay", 500), S ("AmpSustain", 0.6), S ("AmpRelease", 200) },
                            noOffset,
                            pressure ("Filter1Cutoff", 12),
                            slide ("Filter1Res", 8) })),

        // A picked steel string through hard sync: pressure pulls the synced partials up.
        expressive ("Picked Sync Swell", { "mpe", "keys" }, -1,
                    join ({ { S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 0.666667), S ("OscHardSync", 1),
                              S ("Osc2Tune", 7), S ("OscMix", 100), S ("Filter1Cutoff", 1200),
                              S ("Filter1Envelope", 30), S ("FilterDecay", 300), S ("FilterSustain", 0.2),
                              S ("AmpAttack", 3), S ("AmpDecay", 600), S ("AmpSustain", 0.8), S ("AmpRelease", 400) },
                            noOffset,
                            pressure ("Osc2Pitch", 20),
                            slide ("Filter1Cutoff", 6) })),

        // A driven pluck where pressure brings up a high partial, as a guitar held to its amp.
        expressive ("Feedback Swell Pluck", { "mpe", "lead" }, -1,
                    join ({ { S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 0), S ("Osc2Octave", 2), S ("OscMix", 0),
                              S ("Filter1Cutoff", 1500), S ("Filter1Envelope", 25), S ("FilterDecay", 300),
                              S ("FilterSustain", 0.3), S ("DriveState", 1), S ("DriveGain", 14), S ("DriveMix", 70),
                              S ("AmpAttack", 1), S ("AmpDecay", 900), S ("AmpSustain", 0.6), S ("AmpRelease", 350) },
                            noOffset,
                            pressure ("OscMix", 25),
                            slide ("Filter1Cutoff", 6) })),

        // A picked note an octave up that pressure turns into a fast tremolo, as a mandolin's pick.
        expressive ("Tremolo Pick Press", { "mpe", "keys" }, 0,
                    join ({ { S ("Osc1Waveform", 0.666667), S ("Osc1Octave", 1), S ("Osc2Waveform", 1),
                              S ("Osc2Octave", 1), S ("OscMix", 25), S ("Filter1Cutoff", 2000), S ("Filter1Resonance", 2),
                              S ("AmpAttack", 1), S ("AmpDecay", 300), S ("AmpSustain", 0.8), S ("AmpRelease", 250),
                              S ("Lfo1FreeRate", 12), S ("Lfo1Destination1", "Volume"), S ("Lfo1Amount1", 0) },
                            noOffset,
                            pressure ("Lfo1Amount1", 50),
                            slide ("Filter1Cutoff", 5) })),

        // A struck tine with a ring partial that pressure brings forward.
        expressive ("Thumb Tine Press", { "mpe", "keys" }, -6,
                    join ({ { S ("Osc1Waveform", 0), S ("Osc1Octave", 1), S ("Osc2Waveform", 0), S ("Osc2Octave", 2),
                              S ("Osc2Tune", 5), S ("OscMix", 15), S ("Filter1Cutoff", 6000), S ("AmpAttack", 1),
                              S ("AmpDecay", 700), S ("AmpSustain", 0.7), S ("AmpRelease", 600) },
                            pressure ("RingLevel", 20),
                            slide ("VibratoAmount", 20),
                            reverb (25, 2) })),

        // A clavinet-like snap through a band-pass; pressure sweeps the band up like a wah.
        expressive ("Pressed Clav Wah", { "mpe", "keys" }, 2,
                    join ({ { S ("Osc1Waveform", 1), S ("Osc1SquareDuty", 0.2), S ("Osc2Waveform", 0.666667),
                              S ("OscMix", 30), S ("Filter1Type", 2), S ("Filter1Cutoff", 600), S ("Filter1Resonance", 5),
                              S ("AmpAttack", 1), S ("AmpDecay", 500), S ("AmpSustain", 0.8), S ("AmpRelease", 150) },
                            noOffset,
                            pressure ("Filter1Cutoff", 12),
                            slide ("Filter1Res", 6) })),

        // A hammered string pair that blooms when pressed; slide detunes it wider.
        expressive ("Hammered Bloom", { "mpe", "keys" }, -6,
                    join ({ { S ("Osc1Waveform", 0.5), S ("Osc2Waveform", 0.5), S ("Osc2Fine", 10),
                              S ("Filter1Cutoff", 1800), S ("Filter1Envelope", 25), S ("FilterDecay", 120),
                              S ("FilterSustain", 0.3), S ("AmpAttack", 1), S ("AmpDecay", 1500), S ("AmpSustain", 0.5),
                              S ("AmpRelease", 800) },
                            pressure ("Filter1Cutoff", 8),
                            slide ("Osc2Pitch", 2),
                            reverb (30, 3) })),

        // Expressive leads.
        // Hard sync torn open by pressure; slide opens the filter.
        expressive ("Sync Pressure Tear", { "mpe", "lead" }, -6,
                    join ({ { S ("Osc1Waveform", 1), S ("Osc2Waveform", 0.666667), S ("OscHardSync", 1),
                              S ("OscMix", 100), S ("Osc2Tune", 5), S ("Filter1Cutoff", 2500), S ("Filter1Resonance", 2),
                              S ("AmpAttack", 5), S ("AmpSustain", 1), S ("AmpRelease", 250) },
                            noOffset,
                            pressure ("Osc2Pitch", 25),
                            slide ("Filter1Cutoff", 6) })),

        // A sine played in the air: slide is the vibrato hand, pressure the volume hand.
        expressive ("Air Hand Sine", { "mpe", "lead" }, -9,
                    join ({ { S ("Osc1Waveform", 0.1), S ("OscMix", 0), S ("Filter1State", 0), S ("AmpAttack", 80),
                              S ("AmpSustain", 1), S ("AmpRelease", 500), S ("VibratoSpeed", 6.5) },
                            pressure ("Volume", 8),
                            slide ("VibratoAmount", 50),
                            reverb (30, 3) })),

        // A plain square lead that pressure opens.
        expressive ("Hollow Square Press", { "mpe", "lead" }, -11,
                    join ({ { S ("Osc1Waveform", 1), S ("Osc2Waveform", 1), S ("Osc2Octave", -1), S ("OscMix", 25),
                              S ("Filter1Cutoff", 1300), S ("Filter1Resonance", 5), S ("AmpAttack", 4),
                              S ("AmpSustain", 1), S ("AmpRelease", 200) },
                            noOffset,
                            pressure ("Filter1Cutoff", 9),
                            slide ("VibratoAmount", 25) })),

        // Four detuned saws per note: pressure opens them, slide adds resonance.
        expressive ("Unison Pressure Lead", { "mpe", "lead" }, -10,
                    join ({ { S ("UnisonVoiceCount", 4), S ("UnisonDetune", 35), S ("Osc1Waveform", 0.666667),
                              S ("OscMix", 0), S ("Osc1Octave", -1), S ("Filter1Cutoff", 700), S ("Filter1Resonance", 8),
                              S ("AmpAttack", 5), S ("AmpSustain", 1), S ("AmpRelease", 300) },
                            pressure ("Filter1Cutoff", 10),
                            slide ("Filter1Res", 10) })),

        // Pressure rings the two oscillators against each other: oscillator 2's path carries
        // the ring product alone, and pressure mixes it in; slide opens the filter.
        expressive ("Ring Press Lead", { "mpe", "lead" }, -7,
                    join ({ { S ("Osc1Waveform", 0.333333), S ("Osc2Waveform", 0.333333), S ("Osc2Tune", 3),
                              S ("OscMix", 0), S ("RingLevel", 100), S ("Filter1Cutoff", 2000), S ("AmpAttack", 5),
                              S ("AmpSustain", 1), S ("AmpRelease", 250) },
                            noOffset,
                            pressure ("OscMix", 45),
                            slide ("Filter1Cutoff", 6) })),

        // Cross-modulation whine that pressure raises; slide tunes the modulator.
        expressive ("Cross Mod Whine", { "mpe", "lead" }, -9,
                    join ({ { S ("Osc1Waveform", 0), S ("Osc2Waveform", 0.666667), S ("Osc2Octave", 1),
                              S ("OscMix", 10), S ("Filter1Cutoff", 3500), S ("Filter1Resonance", 0),
                              S ("AmpAttack", 5), S ("AmpSustain", 1), S ("AmpRelease", 250) },
                            noOffset,
                            pressure ("OscXMod", 20),
                            slide ("Osc2Pitch", 10) })),

        // Pressure narrows the pulse to a nasal edge; slide opens the filter.
        expressive ("Pulse Squeeze Lead", { "mpe", "lead" }, -10,
                    join ({ { S ("Osc1Waveform", 1), S ("Osc1SquareDuty", 0.3), S ("Osc1Octave", 1), S ("OscMix", 0),
                              S ("Filter1Cutoff", 4500), S ("Filter1Resonance", 1), S ("AmpAttack", 5),
                              S ("AmpSustain", 1), S ("AmpRelease", 220) },
                            noOffset,
                            pressure ("Osc1PW", -15),
                            slide ("Filter1Cutoff", 6) })),

        // Slide lifts the second oscillator an octave; pressure swells the level.
        expressive ("Octave Slide Lead", { "mpe", "lead" }, -11,
                    join ({ { S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 0.333333), S ("OscMix", 40),
                              S ("Filter1Cutoff", 1800), S ("Filter1Resonance", 2), S ("AmpAttack", 5),
                              S ("AmpSustain", 1), S ("AmpRelease", 250) },
                            pressure ("Volume", 7),
                            slide ("Osc2Pitch", 25) })),

        // A driven lead whose filter pressure opens into the drive, so it both brightens and grits.
        expressive ("Overdriven Press Lead", { "mpe", "lead" }, -6,
                    join ({ { S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 1), S ("Osc2Fine", -7), S ("OscMix", 40),
                              S ("PreFilter1Drive", 10), S ("Filter1Cutoff", 800), S ("Filter1Resonance", 3),
                              S ("DriveState", 1), S ("DriveGain", 16), S ("DriveMix", 70), S ("AmpAttack", 5),
                              S ("AmpSustain", 1), S ("AmpRelease", 250) },
                            noOffset,
                            pressure ("Filter1Cutoff", 12),
                            slide ("VibratoAmount", 25) })),

        // A fifth stacked over the root that pressure brings in.
        expressive ("Fifth Stack Press", { "mpe", "lead" }, -9,
                    join ({ { S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 0.666667), S ("Osc2Tune", 7),
                              S ("OscMix", 10), S ("Filter1Cutoff", 1600), S ("Filter1Resonance", 3),
                              S ("AmpAttack", 5), S ("AmpSustain", 1), S ("AmpRelease", 250) },
                            pressure ("OscMix", 18),
                            slide ("Filter1Cutoff", 6) })),

        // Vibrato from slide: pressure opens the filter, slide adds the vibrato a singer would.
        expressive ("Vibrato Slide Lead", { "mpe", "lead" }, -9,
                    join ({ { S ("Osc1Waveform", 0.5), S ("Osc2Waveform", 0.5), S ("Osc2Octave", 1), S ("Osc2Fine", 4),
                              S ("OscMix", 30), S ("Filter1Cutoff", 1000), S ("Filter1Resonance", 5),
                              S ("AmpAttack", 8), S ("AmpSustain", 1), S ("AmpRelease", 300), S ("VibratoSpeed", 6) },
                            pressure ("Filter1Cutoff", 10),
                            slide ("VibratoAmount", 45) })),

        // A vocal wah: a sharp band-pass that pressure sweeps up.
        expressive ("Wah Pressure Lead", { "mpe", "lead" }, 2,
                    join ({ { S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 1), S ("Osc2Octave", -1), S ("OscMix", 30),
                              S ("Filter1Type", 2), S ("Filter1Cutoff", 400), S ("Filter1Resonance", 10),
                              S ("AmpAttack", 5), S ("AmpSustain", 1), S ("AmpRelease", 250) },
                            noOffset,
                            pressure ("Filter1Cutoff", 14),
                            slide ("VibratoAmount", 20) })),

        // A notch carved through a bright saw; pressure sweeps it.
        expressive ("Pressed Notch Lead", { "mpe", "lead" }, -7,
                    join ({ { S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 0.666667), S ("Osc2Fine", 9),
                              S ("Filter1Type", 3), S ("Filter1Cutoff", 700), S ("Filter1Resonance", -6),
                              S ("AmpAttack", 5), S ("AmpSustain", 1), S ("AmpRelease", 250) },
                            pressure ("Filter1Cutoff", 14),
                            slide ("VibratoAmount", 25) })),

        // Noise rides on a soft saw and pressure brings it up into a rasp.
        expressive ("Rasp Press Lead", { "mpe", "lead" }, -9,
                    join ({ { S ("Osc1Waveform", 0.666667), S ("OscMix", 0), S ("NoiseLevel", 2),
                              S ("Filter1Cutoff", 1400), S ("Filter1Resonance", 6), S ("AmpAttack", 5),
                              S ("AmpSustain", 1), S ("AmpRelease", 250) },
                            pressure ("NoiseLevel", 12),
                            slide ("Filter1Cutoff", 6) })),

        // Slide morphs from a triangle to a saw on a lead an octave up; pressure deepens vibrato.
        expressive ("High Morph Lead", { "mpe", "lead" }, -8,
                    join ({ { S ("Osc1Waveform", 0.333333), S ("Osc1Octave", 1), S ("OscMix", 0),
                              S ("Filter1Cutoff", 5000), S ("AmpAttack", 5), S ("AmpSustain", 1), S ("AmpRelease", 250),
                              S ("VibratoSpeed", 5.5) },
                            pressure ("VibratoAmount", 40),
                            slide ("Osc1Wave", 15) })),

        // Expressive basses.
        // A sine sub with a saw that pressure fades in on top.
        expressive ("Press Sub Bass", { "mpe", "bass" }, -10,
                    join ({ { S ("Osc1Waveform", 0), S ("Osc2Waveform", 0.666667), S ("OscMix", 5),
                              S ("Filter1Cutoff", 1200), S ("AmpAttack", 3), S ("AmpSustain", 1), S ("AmpRelease", 150) },
                            pressure ("OscMix", 18),
                            slide ("Filter1Cutoff", 6) })),

        // A pulse bass that pressure narrows and slide darkens.
        expressive ("Pressure Pulse Bass", { "mpe", "bass" }, -10,
                    join ({ { S ("Osc1Waveform", 1), S ("Osc1SquareDuty", 0.5), S ("Osc2Waveform", 0),
                              S ("Osc2Octave", -1), S ("OscMix", 30), S ("Filter1Cutoff", 900),
                              S ("Filter1Resonance", 2), S ("AmpAttack", 3), S ("AmpSustain", 1), S ("AmpRelease", 150) },
                            noOffset,
                            pressure ("Osc1PW", -15),
                            slide ("Filter1Cutoff", -6) })),

        // A narrow pulse bass under a high resonant peak that pressure raises; slide moves it.
        expressive ("Resonant Press Bass", { "mpe", "bass" }, -11,
                    join ({ { S ("Osc1Waveform", 1), S ("Osc1SquareDuty", 0.2), S ("Osc2Waveform", 0.666667),
                              S ("Osc2Octave", -1), S ("Osc2Fine", 5), S ("Filter1Cutoff", 650),
                              S ("Filter1Resonance", 10), S ("AmpAttack", 3), S ("AmpSustain", 1), S ("AmpRelease", 180) },
                            noOffset,
                            pressure ("Filter1Res", 8),
                            slide ("Filter1Cutoff", 8) })),

        // A bass with a ring partial that pressure rings out.
        expressive ("Ring Press Bass", { "mpe", "bass" }, -8,
                    join ({ { S ("Osc1Waveform", 0.333333), S ("Osc2Waveform", 0), S ("Osc2Octave", 1),
                              S ("Osc2Tune", 7), S ("OscMix", 10), S ("Filter1Cutoff", 1500), S ("AmpAttack", 3),
                              S ("AmpSustain", 1), S ("AmpRelease", 180) },
                            noOffset,
                            pressure ("RingLevel", 25),
                            slide ("Filter1Cutoff", 6) })),

        // A synced bass that pressure tears upward.
        expressive ("Sync Press Bass", { "mpe", "bass" }, -8,
                    join ({ { S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 0.666667), S ("OscHardSync", 1),
                              S ("OscMix", 100), S ("Osc3Waveform", 0), S ("Osc3Octave", -1), S ("Osc3Level", 60),
                              S ("Osc2Tune", 9), S ("Filter1Cutoff", 2500), S ("Filter1Resonance", 4),
                              S ("AmpAttack", 3), S ("AmpSustain", 1), S ("AmpRelease", 180) },
                            noOffset,
                            pressure ("Osc2Pitch", 20),
                            slide ("Filter1Cutoff", 5) })),

        // A vowel bass: a band-pass that slide moves from "oo" to "ah"; pressure swells it.
        expressive ("Vowel Press Bass", { "mpe", "bass" }, 3,
                    join ({ { S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 1), S ("OscMix", 40),
                              S ("Filter1Type", 2), S ("Filter1Cutoff", 350), S ("Filter1Resonance", 6),
                              S ("AmpAttack", 3), S ("AmpSustain", 1), S ("AmpRelease", 180) },
                            noOffset,
                            pressure ("Volume", 6),
                            slide ("Filter1Cutoff", 10) })),

        // A hollow triangle bass plucked through a resonant filter that closes after the strike;
        // pressure bends it into a fifth partial.
        expressive ("Hollow Fifth Bass", { "mpe", "bass" }, -8,
                    join ({ { S ("Osc1Waveform", 0.333333), S ("Osc2Waveform", 1), S ("Osc2Tune", 7),
                              S ("Osc2SquareDuty", 0.3), S ("OscMix", 0), S ("Filter1Cutoff", 350),
                              S ("Filter1Resonance", 6), S ("Filter1Envelope", 35), S ("FilterDecay", 250),
                              S ("FilterSustain", 0.25), S ("AmpAttack", 3), S ("AmpSustain", 1), S ("AmpRelease", 180) },
                            noOffset,
                            pressure ("OscMix", 15),
                            slide ("Filter1Cutoff", 6) })),

        // A bass with a slow cutoff sweep that pressure speeds up.
        expressive ("Pressure Rate Bass", { "mpe", "bass" }, -7,
                    join ({ { S ("Osc1Waveform", 1), S ("Osc1SquareDuty", 0.35), S ("Osc2Waveform", 0.666667),
                              S ("OscMix", 50), S ("Filter1Cutoff", 400), S ("Filter1Resonance", 5),
                              S ("Lfo1FreeRate", 1.5), S ("Lfo1Destination1", "Filter1Cutoff"), S ("Lfo1Amount1", 25),
                              S ("AmpAttack", 3), S ("AmpSustain", 1), S ("AmpRelease", 180) },
                            noOffset,
                            pressure ("Lfo1Rate", 30),
                            slide ("Filter1Cutoff", 6) })),

        // Pads that bloom under pressure.
        expressive ("Pressure Bloom Pad", { "mpe", "pads" }, -8,
                    join ({ { S ("UnisonVoiceCount", 3), S ("UnisonDetune", 22), S ("Osc1Waveform", 0.666667),
                              S ("Osc2Waveform", 0.666667), S ("Osc2Octave", 1), S ("Osc2Fine", 6), S ("OscMix", 30),
                              S ("Filter1Cutoff", 400), S ("Filter1Resonance", 3), S ("AmpAttack", 500),
                              S ("AmpRelease", 1800) },
                            pressure ("Filter1Cutoff", 14),
                            slide ("Filter1Res", 8),
                            reverb (35, 4) })),

        // Pressure raises a resonant peak through a soft pad: it sings as it is pressed.
        expressive ("Singing Bloom Pad", { "mpe", "pads" }, -9,
                    join ({ { S ("UnisonVoiceCount", 2), S ("UnisonDetune", 15), S ("Osc1Waveform", 0.5),
                              S ("Osc2Waveform", 0.333333), S ("Osc2Octave", -1), S ("Filter1Cutoff", 1300),
                              S ("Filter1Resonance", 2), S ("AmpAttack", 600), S ("AmpRelease", 1800) },
                            pressure ("Filter1Res", 15),
                            slide ("Filter1Cutoff", 6),
                            reverb (35, 4) })),

        // A glassy sine pad that pressure rings into a bell-like shimmer.
        expressive ("Glass Bloom", { "mpe", "pads" }, -6,
                    join ({ { S ("Osc1Waveform", 0), S ("Osc2Waveform", 0), S ("Osc2Octave", 1), S ("Osc2Tune", 7),
                              S ("OscMix", 20), S ("Filter1Cutoff", 5000), S ("AmpAttack", 500), S ("AmpRelease", 2000) },
                            noOffset,
                            pressure ("RingLevel", 18),
                            slide ("VibratoAmount", 20),
                            reverb (40, 5) })),

        // Airy noise over a soft pad that pressure blows open.
        expressive ("Breathing Bloom Pad", { "mpe", "pads" }, -9,
                    join ({ { S ("UnisonVoiceCount", 2), S ("UnisonDetune", 20), S ("Osc1Waveform", 0.333333),
                              S ("Osc2Waveform", 0.666667), S ("OscMix", 30), S ("NoiseLevel", 3),
                              S ("Filter1Cutoff", 2000), S ("AmpAttack", 600), S ("AmpRelease", 1800) },
                            pressure ("NoiseLevel", 12),
                            slide ("Filter1Cutoff", 6),
                            reverb (35, 4) })),

        // A thin high-passed pad that pressure fills out from below.
        expressive ("Filling Bloom Pad", { "mpe", "pads" }, -8,
                    join ({ { S ("UnisonVoiceCount", 3), S ("UnisonDetune", 25), S ("Osc1Waveform", 0.666667),
                              S ("Osc2Waveform", 0.666667), S ("Osc2Octave", -1), S ("Filter1Type", 1),
                              S ("Filter1Cutoff", 600), S ("Filter1Resonance", 2), S ("AmpAttack", 500),
                              S ("AmpRelease", 1800) },
                            pressure ("Filter1Cutoff", -5),
                            slide ("VibratoAmount", 15),
                            reverb (30, 4) })),

        // A pad whose sub octave pressure brings up.
        expressive ("Deep Bloom Pad", { "mpe", "pads" }, -7,
                    join ({ { S ("UnisonVoiceCount", 2), S ("UnisonDetune", 18), S ("Osc1Waveform", 1),
                              S ("Osc1SquareDuty", 0.4), S ("Osc2Waveform", 0.666667), S ("Osc2Fine", 8),
                              S ("Osc3Waveform", 0), S ("Osc3Octave", -1), S ("Osc3Level", 0), S ("Filter1Cutoff", 900),
                              S ("Filter1Resonance", 2), S ("AmpAttack", 500), S ("AmpRelease", 1800) },
                            noOffset,
                            pressure ("Osc3Level", 25),
                            slide ("Filter1Cutoff", 6),
                            reverb (30, 4) })),

        // A pulse pad whose width sweep pressure speeds up.
        expressive ("Shimmer Rate Pad", { "mpe", "pads" }, -8,
                    join ({ { S ("UnisonVoiceCount", 2), S ("UnisonDetune", 15), S ("Osc1Waveform", 1),
                              S ("Osc2Waveform", 1), S ("Osc2Octave", 1), S ("OscMix", 30), S ("Filter1Cutoff", 2500),
                              S ("Lfo1FreeRate", 0.5), S ("Lfo1Destination1", "Osc1PW"), S ("Lfo1Amount1", 30),
                              S ("AmpAttack", 400), S ("AmpRelease", 1600) },
                            noOffset,
                            pressure ("Lfo1Rate", 35),
                            slide ("Filter1Cutoff", 6),
                            reverb (35, 4) })),

        // A dark drone pad that pressure opens through a band-pass.
        expressive ("Dark Bloom Drone", { "mpe", "pads" }, -4,
                    join ({ { S ("Osc1Waveform", 0.666667), S ("Osc1Octave", -1), S ("Osc2Waveform", 1),
                              S ("Osc2Fine", 10), S ("Filter1Type", 2), S ("Filter1Cutoff", 300),
                              S ("Filter1Resonance", 5), S ("AmpAttack", 800), S ("AmpRelease", 2500) },
                            noOffset,
                            pressure ("Filter1Cutoff", 12),
                            slide ("Filter1Res", 8),
                            reverb (40, 6) })),

        // A warm string pad that pressure brightens; slide adds vibrato.
        expressive ("Warm Bloom Strings", { "mpe", "pads" }, -7,
                    join ({ { S ("UnisonVoiceCount", 4), S ("UnisonDetune", 30), S ("Osc1Waveform", 0.666667),
                              S ("Osc2Waveform", 1), S ("Osc2Octave", -1), S ("OscMix", 40), S ("Filter1Cutoff", 800),
                              S ("Filter1Resonance", 4), S ("AmpAttack", 350), S ("AmpRelease", 1400),
                              S ("VibratoSpeed", 5) },
                            noOffset,
                            pressure ("Filter1Cutoff", 10),
                            slide ("VibratoAmount", 25),
                            reverb (30, 3) })),

        // A notched choir: pressure sweeps the notch to change the vowel.
        expressive ("Notched Choir Press", { "mpe", "pads" }, -6,
                    join ({ { S ("UnisonVoiceCount", 3), S ("UnisonDetune", 20), S ("Osc1Waveform", 0.666667),
                              S ("Osc2Waveform", 0.333333), S ("Osc2Octave", 1), S ("Filter1Type", 3),
                              S ("Filter1Cutoff", 900), S ("Filter1Resonance", -3), S ("Filter2State", 1),
                              S ("Filter2Type", 0), S ("Filter2Cutoff", 3000), S ("AmpAttack", 400),
                              S ("AmpRelease", 1600), S ("VibratoSpeed", 5), S ("VibratoAmount", 0.08) },
                            pressure ("Filter1Cutoff", 10),
                            slide ("VibratoAmount", 15),
                            reverb (35, 4) })),

        // A pad whose cross-modulated edge pressure brings in.
        expressive ("Edge Bloom Pad", { "mpe", "pads" }, -7,
                    join ({ { S ("UnisonVoiceCount", 2), S ("UnisonDetune", 20), S ("Osc1Waveform", 0.333333),
                              S ("Osc2Waveform", 0.333333), S ("Osc2Tune", 12), S ("Osc2Fine", 5),
                              S ("Filter1Cutoff", 2500), S ("AmpAttack", 500), S ("AmpRelease", 1800) },
                            noOffset,
                            pressure ("OscXMod", 15),
                            slide ("Filter1Cutoff", 5),
                            reverb (35, 4) })),

        // Metallic and ring tones, each note bent on its own.
        // A struck ring bell: pressure rings it harder, per-note bend warps it.
        expressive ("Bent Ring Bell", { "mpe", "keys" }, -5,
                    join ({ { S ("Osc1Waveform", 0), S ("Osc2Waveform", 0), S ("Osc2Tune", 7), S ("Osc2Fine", 30),
                              S ("Osc2Octave", 1), S ("OscMix", 40), S ("RingLevel", 50), S ("Filter1Cutoff", 8000),
                              S ("AmpAttack", 1), S ("AmpDecay", 1500), S ("AmpSustain", 0.55), S ("AmpRelease", 1200) },
                            noOffset,
                            pressure ("RingLevel", 20),
                            slide ("Filter1Cutoff", -5),
                            reverb (30, 3) })),

        // A metal bar: ring and cross-modulation, pressure deepens the clang.
        expressive ("Metal Bar Bend", { "mpe", "keys" }, -4,
                    join ({ { S ("Osc1Waveform", 0.333333), S ("Osc2Waveform", 0), S ("Osc2Tune", 11),
                              S ("Osc2Octave", 1), S ("OscMix", 20), S ("RingLevel", 30), S ("Filter1Cutoff", 4000),
                              S ("AmpAttack", 1), S ("AmpDecay", 400), S ("AmpSustain", 0.8), S ("AmpRelease", 800) },
                            noOffset,
                            pressure ("OscXMod", 18),
                            slide ("Filter1Cutoff", 6) })),

        // A low gong: ring partials over a slow swell of noise that pressure opens.
        expressive ("Pressed Gong", { "mpe", "pads" }, -6,
                    join ({ { S ("Osc1Waveform", 0), S ("Osc1Octave", -1), S ("Osc2Waveform", 0), S ("Osc2Tune", 6),
                              S ("Osc2Fine", 20), S ("OscMix", 40), S ("RingLevel", 60), S ("NoiseLevel", 4),
                              S ("Filter1Cutoff", 900), S ("Filter1Resonance", 4), S ("AmpAttack", 2),
                              S ("AmpDecay", 3000), S ("AmpSustain", 0.4), S ("AmpRelease", 2500) },
                            noOffset,
                            pressure ("Filter1Cutoff", 8),
                            slide ("RingLevel", 10),
                            reverb (40, 5) })),

        // A tuned steel tongue: sine with its octave-and-fifth partial, bent per note.
        expressive ("Steel Tongue Bend", { "mpe", "keys" }, -5,
                    join ({ { S ("Osc1Waveform", 0), S ("Osc2Waveform", 0.333333), S ("Osc2Octave", 1),
                              S ("Osc2Tune", 7), S ("OscMix", 20), S ("Filter1Cutoff", 3500), S ("AmpAttack", 1),
                              S ("AmpDecay", 1200), S ("AmpSustain", 0.4), S ("AmpRelease", 1200) },
                            pressure ("VibratoAmount", 30),
                            slide ("OscMix", 12),
                            reverb (30, 3) })),

        // A bronze gamelan-like key: detuned pairs beat while pressure rings them.
        expressive ("Beating Bronze Keys", { "mpe", "keys" }, -5,
                    join ({ { S ("Osc1Waveform", 0.2), S ("Osc2Waveform", 0.2), S ("Osc2Fine", 18), S ("Osc2Octave", 1),
                              S ("OscMix", 40), S ("Filter1Cutoff", 3000), S ("Filter1Envelope", 20),
                              S ("FilterDecay", 300), S ("FilterSustain", 0.3), S ("AmpAttack", 1),
                              S ("AmpDecay", 1400), S ("AmpSustain", 0.55), S ("AmpRelease", 1000) },
                            noOffset,
                            pressure ("RingLevel", 25),
                            slide ("Filter1Cutoff", 5),
                            reverb (30, 3) })),

        // A bowed saw blade: a pure ringing tone with a wide slide vibrato; pressure is the bow.
        expressive ("Bowed Saw Blade", { "mpe", "lead" }, -9,
                    join ({ { S ("Osc1Waveform", 0), S ("Osc1Octave", 1), S ("Osc2Waveform", 0), S ("Osc2Octave", 2),
                              S ("OscMix", 10), S ("RingLevel", 10), S ("Filter1State", 0), S ("AmpAttack", 250),
                              S ("AmpSustain", 1), S ("AmpRelease", 700), S ("VibratoSpeed", 5.5) },
                            noOffset,
                            pressure ("Volume", 5),
                            slide ("VibratoAmount", 55),
                            reverb (35, 3) })),

        // An inharmonic chime: tritone ring partials that pressure brightens.
        expressive ("Tritone Chime Press", { "mpe", "keys" }, -5,
                    join ({ { S ("Osc1Waveform", 0), S ("Osc1Octave", 1), S ("Osc2Waveform", 0.333333), S ("Osc2Tune", 6),
                              S ("Osc2Octave", 1), S ("OscMix", 40), S ("RingLevel", 40), S ("Filter1Cutoff", 2000),
                              S ("AmpAttack", 1), S ("AmpDecay", 1800), S ("AmpSustain", 0.45), S ("AmpRelease", 1400) },
                            noOffset,
                            pressure ("Filter1Cutoff", 10),
                            slide ("RingLevel", 12),
                            reverb (35, 4) })),

        // A tuned pipe struck with a mallet: a resonant ring that pressure sharpens.
        expressive ("Struck Pipe Ring", { "mpe", "keys" }, -5,
                    join (
                        { { S ("Osc1Waveform", 0.333333), S ("Osc2Waveform", 0), S ("Osc2Tune", 9), S ("Osc2Octave", 1),
                            S ("OscMix", 35), S ("RingLevel", 35), S ("Filter1Cutoff", 3000), S ("Filter1Resonance", 4),
                            S ("AmpAttack", 1), S ("AmpDecay", 1000), S ("AmpSustain", 0.55), S ("AmpRelease", 900) },
                          noOffset,
                          pressure ("Filter1Res", 8),
                          slide ("Filter1Cutoff", 6),
                          reverb (30, 3) })),

        // A synced metallic lead that slide drags through its partials.
        expressive ("Metallic Sync Bend", { "mpe", "lead" }, -10,
                    join ({ { S ("Osc1Waveform", 0.333333), S ("Osc2Waveform", 1), S ("Osc2SquareDuty", 0.3),
                              S ("OscHardSync", 1), S ("Osc2Tune", 10), S ("OscMix", 80), S ("RingLevel", 25),
                              S ("Filter1Cutoff", 3000), S ("AmpAttack", 5), S ("AmpSustain", 1), S ("AmpRelease", 300) },
                            noOffset,
                            pressure ("Filter1Cutoff", 8),
                            slide ("Osc2Pitch", 20) })),

        // A bell pad: struck, then held open by pressure.
        expressive ("Held Bell Pad", { "mpe", "pads" }, -6,
                    join ({ { S ("UnisonVoiceCount", 2), S ("UnisonDetune", 12), S ("Osc1Waveform", 0),
                              S ("Osc2Waveform", 0), S ("Osc2Octave", 2), S ("Osc2Tune", 4), S ("OscMix", 35),
                              S ("RingLevel", 35), S ("Filter1Cutoff", 3000), S ("AmpAttack", 3), S ("AmpDecay", 2000),
                              S ("AmpSustain", 0.5), S ("AmpRelease", 2000) },
                            noOffset,
                            pressure ("Volume", 4),
                            slide ("Filter1Cutoff", -5),
                            reverb (40, 5) })),
    };

    return pack;
}
