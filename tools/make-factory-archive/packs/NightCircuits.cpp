#include "packs/FactoryPacks.h"

#include <algorithm>

namespace
{
using S = FactorySetting;

// A one-shot drum: one voice per hit, struck at once with no sustain, released as it decays (so
// a short note does not cut it), and its pitch falling by `pitchDrop` percent of the modulation
// envelope's two octaves over `dropMs` (none when 0). A sound's own settings win.
std::vector<S> hit (std::vector<S> own, double pitchDrop, double dropMs)
{
    const auto has = [&own] (const char* id)
    { return std::any_of (own.begin(), own.end(), [id] (const S& s) { return s.id == id; }); };
    const auto valueOf = [&own] (const char* id)
    { return std::find_if (own.begin(), own.end(), [id] (const S& s) { return s.id == id; })->value; };

    std::vector<S> shared { S ("PolyMode", 1), S ("OscMix", 0), S ("AmpAttack", 0), S ("AmpSustain", 0) };
    if (has ("AmpDecay"))
        shared.emplace_back ("AmpRelease", valueOf ("AmpDecay"));
    if (pitchDrop != 0.0)
    {
        shared.emplace_back ("EnvDestination1", "Pitch");
        shared.emplace_back ("EnvAmount1", pitchDrop);
        shared.emplace_back ("EnvAttack", 0);
        shared.emplace_back ("EnvDecay", dropMs);
        shared.emplace_back ("EnvSustain", 0);
        shared.emplace_back ("EnvRelease", dropMs);
    }
    for (const auto& s : shared)
        if (! has (s.id.c_str()))
            own.push_back (s);
    return own;
}
} // namespace

FactoryPack makeNightCircuitsPack()
{
    FactoryPack pack { "Night Circuits", "Night Circuits", "Dark drums, noise hits and effects for late sessions.",
                       PackMark::none };

    pack.sounds = {
        // Noise through a band made of both filters, with a short pitch drop on the body.
        { "Noise Snare",
          { "drum" },
          {
              S ("PolyMode", 1),
              S ("Volume", 0),
              S ("Osc1Waveform", 0.333333),
              S ("Osc1Octave", 1),
              S ("OscMix", 0),
              S ("NoiseLevel", 65),
              S ("Filter1Cutoff", 6000),
              S ("Filter2State", 1),
              S ("Filter2Type", 1),
              S ("Filter2Cutoff", 180),
              S ("Filter2Resonance", -3),
              S ("AmpAttack", 0),
              S ("AmpDecay", 170),
              S ("AmpSustain", 0),
              S ("AmpRelease", 150),
              S ("EnvDestination1", "Pitch"),
              S ("EnvAmount1", 40),
              S ("EnvAttack", 0),
              S ("EnvDecay", 40),
              S ("EnvSustain", 0),
              S ("EnvRelease", 40),
              S ("VelocityAmpLevel", 70),
              S ("ReverbState", 1),
              S ("ReverbMix", 15),
              S ("ReverbLength", 1.2),
          } },

        // A sine that falls two octaves in about 70 ms, lightly driven.
        { "Deep Kick",
          { "drum" },
          {
              S ("PolyMode", 1),
              S ("Volume", 0),
              S ("Osc1Waveform", 0),
              S ("Osc1Octave", -1),
              S ("OscMix", 0),
              S ("Filter1Cutoff", 2500),
              S ("AmpAttack", 0),
              S ("AmpDecay", 380),
              S ("AmpSustain", 0),
              S ("AmpRelease", 250),
              S ("EnvDestination1", "Pitch"),
              S ("EnvAmount1", 100),
              S ("EnvAttack", 0),
              S ("EnvDecay", 70),
              S ("EnvSustain", 0),
              S ("EnvRelease", 70),
              S ("DriveState", 1),
              S ("DriveGain", 9),
              S ("DriveMix", 35),
          } },

        // The random steps on oscillator 2's pitch move the ring product's peaks from one play to
        // the next, by 4 dB on its phrase; a flat filter at 3 kHz trims the hottest of them more
        // than it trims the sound's loudness, which as a sparse one-shot has little to spare.
        { "Metal Rain",
          { "fxs", "experimental" },
          {
              S ("PolyMode", 1),          S ("Volume", -8.4),        S ("Osc1Waveform", 0.333333),
              S ("Osc2Waveform", 0),      S ("Osc2Octave", 1),       S ("Osc2Tune", 11),
              S ("RingLevel", 80),        S ("OscXMod", 35),         S ("OscMix", 60),
              S ("Lfo1Waveform", 5),      S ("Lfo1FreeRate", 6),     S ("Lfo1Destination1", "Osc2Pitch"),
              S ("Lfo1Amount1", 40),      S ("Filter1Cutoff", 3000), S ("Filter1Resonance", 0),
              S ("AmpAttack", 5),         S ("AmpDecay", 1500),      S ("AmpSustain", 0),
              S ("AmpRelease", 1500),     S ("DelayState", 1),       S ("DelayPingPong", 1),
              S ("DelaySyncTime", "1/8"), S ("DelayFeedback", 50),   S ("DelayMix", 35),
              S ("ReverbState", 1),       S ("ReverbMix", 40),       S ("ReverbLength", 8),
          } },

        { "Hi Hat",
          { "drum" },
          {
              S ("PolyMode", 1),
              S ("Volume", 4),
              S ("OscMix", 0),
              S ("NoiseLevel", 100),
              S ("Filter1Cutoff", 16000),
              S ("Filter2State", 1),
              S ("Filter2Type", 1),
              S ("Filter2Cutoff", 7000),
              S ("AmpAttack", 0),
              S ("AmpDecay", 60),
              S ("AmpSustain", 0),
              S ("AmpRelease", 60),
              S ("VelocityAmpLevel", 60),
          } },

        // The pitch starts two octaves up and falls to the played note as the modulation envelope decays.
        { "Laser Zap",
          { "fxs" },
          {
              S ("PolyMode", 1),
              S ("Volume", -5),
              S ("Osc1Waveform", 0.666667),
              S ("OscMix", 0),
              S ("Filter1Cutoff", 3000),
              S ("Filter1Resonance", 8),
              S ("Filter1Envelope", 40),
              S ("FilterDecay", 250),
              S ("FilterSustain", 0),
              S ("EnvDestination1", "Pitch"),
              S ("EnvAmount1", 100),
              S ("EnvAttack", 0),
              S ("EnvDecay", 250),
              S ("EnvSustain", 0),
              S ("AmpAttack", 0),
              S ("AmpDecay", 550),
              S ("AmpSustain", 0),
              S ("AmpRelease", 200),
              S ("DelayState", 1),
              S ("DelayPingPong", 1),
              S ("DelaySyncTime", "1/8"),
              S ("DelayFeedback", 45),
              S ("DelayMix", 30),
          } },

        // Two very slow LFOs: one breathes the filter, the other wanders across the stereo field.
        { "Dark Drone",
          { "experimental", "pads" },
          {
              S ("PolyMode", 1),
              S ("Volume", -16),
              S ("Osc1Waveform", 0.666667),
              S ("Osc1Octave", -2),
              S ("Osc2Waveform", 1),
              S ("Osc2Octave", -1),
              S ("Osc2Tune", 7),
              S ("OscXMod", 20),
              S ("OscMix", 50),
              S ("Filter1Cutoff", 400),
              S ("Filter1Resonance", 10),
              S ("Lfo1Waveform", 1),
              S ("Lfo1FreeRate", 0.0625),
              S ("Lfo1Destination1", "Filter1Cutoff"),
              S ("Lfo1Amount1", 25),
              S ("Lfo2FreeRate", 0.11),
              S ("Lfo2Destination1", "Pan"),
              S ("Lfo2Amount1", 40),
              S ("AmpAttack", 2000),
              S ("AmpSustain", 1),
              S ("AmpRelease", 4000),
              S ("ReverbState", 1),
              S ("ReverbMix", 45),
              S ("ReverbLength", 10),
          } },

        { "Radio Static",
          { "fxs", "experimental" },
          {
              S ("PolyMode", 1),
              S ("Volume", -11),
              S ("Osc2Tune", 5),
              S ("RingLevel", 50),
              S ("NoiseLevel", 60),
              S ("Filter1Cutoff", 1800),
              S ("Filter1Resonance", 10),
              S ("Filter2State", 1),
              S ("Filter2Type", 1),
              S ("Filter2Cutoff", 30),
              S ("Lfo1Waveform", 5),
              S ("Lfo1FreeRate", 12),
              S ("Lfo1Destination1", "Filter1Cutoff"),
              S ("Lfo1Amount1", 35),
              S ("BitCrusherState", 1),
              S ("BitCrusherBitDepth", 6),
              S ("BitCrusherRate", 40),
              S ("AmpAttack", 50),
              S ("AmpSustain", 1),
              S ("AmpRelease", 800),
          } },

        // Kicks: a falling sine or triangle; the pitch drop, its length and what rides on it tell them apart.
        { "Punch Kick",
          { "drum" },
          hit (
              {
                  S ("Volume", 2),
                  S ("Osc1Waveform", 0.333333),
                  S ("Osc1Octave", -1),
                  S ("Filter1Cutoff", 4000),
                  S ("AmpDecay", 220),
                  S ("NoiseLevel", 18),
                  S ("DriveState", 1),
                  S ("DriveGain", 14),
                  S ("DriveMix", 60),
              },
              100, 35) },

        // A long, tuned sine boom that holds its note: plays basslines from the kick.
        { "Boom Kick",
          { "drum", "bass" },
          hit (
              {
                  S ("Volume", -4),
                  S ("Osc1Octave", -1),
                  S ("Filter1Cutoff", 900),
                  S ("AmpDecay", 1400),
                  S ("AmpRelease", 600),
              },
              60, 45) },

        // A click of noise through a high band on top of a short sine body.
        { "Click Kick",
          { "drum" },
          hit (
              {
                  S ("Volume", -4),
                  S ("Osc1Octave", -1),
                  S ("NoiseLevel", 35),
                  S ("Filter1Cutoff", 9000),
                  S ("AmpDecay", 260),
                  S ("EnvDestination2", "NoiseLevel"),
                  S ("EnvAmount2", -60),
              },
              90, 20) },

        { "Distorted Kick",
          { "drum" },
          hit (
              {
                  S ("Volume", 0),
                  S ("Osc1Octave", -1),
                  S ("Filter1Cutoff", 3000),
                  S ("AmpDecay", 420),
                  S ("DriveState", 1),
                  S ("DriveShape", 1),
                  S ("DriveGain", 30),
                  S ("DriveMix", 100),
                  S ("DriveHighTone", -6),
              },
              100, 60) },

        // A triangle with a shallow drop under a low cutoff: a felt beater.
        { "Soft Kick",
          { "drum" },
          hit (
              {
                  S ("Volume", -2),
                  S ("Osc1Waveform", 0.333333),
                  S ("Osc1Octave", -1),
                  S ("Filter1Cutoff", 220),
                  S ("Filter1Resonance", 0),
                  S ("AmpDecay", 300),
              },
              40, 40) },

        // A saw swept down through a resonant low-pass: the hard, buzzing kick of fast dance music.
        { "Buzz Kick",
          { "drum" },
          hit (
              {
                  S ("Volume", -1),
                  S ("Osc1Waveform", 0.666667),
                  S ("Osc1Octave", -1),
                  S ("Filter1Cutoff", 200),
                  S ("Filter1Resonance", 10),
                  S ("Filter1Envelope", 60),
                  S ("FilterDecay", 120),
                  S ("FilterSustain", 0),
                  S ("AmpDecay", 330),
                  S ("DriveState", 1),
                  S ("DriveGain", 12),
                  S ("DriveMix", 45),
              },
              100, 40) },

        { "Crushed Kick",
          { "drum" },
          hit (
              {
                  S ("Volume", -3),
                  S ("Osc1Octave", -1),
                  S ("AmpDecay", 350),
                  S ("BitCrusherState", 1),
                  S ("BitCrusherBitDepth", 5),
                  S ("BitCrusherRate", 35),
              },
              90, 55) },

        // A short, dry kick with the square of oscillator 3 an octave down for weight.
        { "Tight Kick",
          { "drum" },
          hit (
              {
                  S ("Volume", -2),
                  S ("Osc1Octave", 0),
                  S ("Osc3Waveform", 1),
                  S ("Osc3Octave", -1),
                  S ("Osc3Level", 30),
                  S ("Filter1Cutoff", 600),
                  S ("AmpDecay", 140),
              },
              80, 25) },

        { "Room Kick",
          { "drum" },
          hit (
              {
                  S ("Volume", -4),
                  S ("Osc1Octave", -1),
                  S ("Filter1Cutoff", 1400),
                  S ("AmpDecay", 300),
                  S ("ReverbState", 1),
                  S ("ReverbMix", 50),
                  S ("ReverbLength", 2.2),
                  S ("ReverbLowCut", 120),
                  S ("ReverbColor", 1500),
              },
              100, 50) },

        // Snares: a tuned body under noise; the balance, the band and the length make each one.
        { "Tight Snare",
          { "drum" },
          hit (
              {
                  S ("Volume", -1),
                  S ("Osc1Waveform", 0.333333),
                  S ("Osc1Octave", 1),
                  S ("OscMix", 0),
                  S ("NoiseLevel", 80),
                  S ("Filter1Cutoff", 9000),
                  S ("Filter2State", 1),
                  S ("Filter2Cutoff", 400),
                  S ("AmpDecay", 110),
              },
              30, 25) },

        { "Fat Snare",
          { "drum" },
          hit (
              {
                  S ("Volume", -2),
                  S ("Osc1Waveform", 0.333333),
                  S ("Osc2Waveform", 0),
                  S ("Osc2Tune", 7),
                  S ("OscMix", 45),
                  S ("NoiseLevel", 55),
                  S ("Filter1Cutoff", 4500),
                  S ("Filter1Resonance", 2),
                  S ("AmpDecay", 300),
                  S ("DriveState", 1),
                  S ("DriveGain", 10),
                  S ("DriveMix", 50),
              },
              45, 60) },

        // A hard, short knock high in the band: the stick hitting the rim.
        { "Rim Shot",
          { "drum" },
          hit (
              {
                  S ("Volume", 0),
                  S ("Osc1Waveform", 0.333333),
                  S ("Osc1Octave", 2),
                  S ("Osc2Waveform", 1),
                  S ("Osc2Octave", 2),
                  S ("Osc2Tune", 5),
                  S ("OscMix", 50),
                  S ("RingLevel", 40),
                  S ("Filter1Type", 2),
                  S ("Filter1Cutoff", 1700),
                  S ("Filter1Resonance", 6),
                  S ("AmpDecay", 45),
              },
              20, 10) },

        // Noise swept softly by a slow attack: brushes on the head.
        { "Brush Snare",
          { "drum" },
          hit (
              {
                  S ("Volume", 4),
                  S ("OscMix", 0),
                  S ("Osc1Waveform", 0),
                  S ("NoiseLevel", 100),
                  S ("Filter1Type", 2),
                  S ("Filter1Cutoff", 3500),
                  S ("Filter1Resonance", -6),
                  S ("AmpAttack", 12),
                  S ("AmpDecay", 380),
                  S ("DriveState", 1),
                  S ("DriveGain", 6),
                  S ("DriveMix", 100),
                  S ("VelocityAmpLevel", 60),
              },
              0, 10) },

        // Noise driven hard through a high-pass: a dry, cracking snare.
        { "Crack Snare",
          { "drum" },
          hit (
              {
                  S ("Volume", 0),
                  S ("Osc1Waveform", 1),
                  S ("Osc1Octave", 1),
                  S ("NoiseLevel", 90),
                  S ("Filter1Type", 1),
                  S ("Filter1Cutoff", 1200),
                  S ("AmpDecay", 150),
                  S ("DriveState", 1),
                  S ("DriveGain", 24),
                  S ("DriveMix", 80),
              },
              40, 15) },

        // Crushed to six bits: fewer, and the snare's quiet tail falls under the last step at
        // once, leaving only the first few milliseconds of the hit, a click.
        { "Lo-Fi Snare",
          { "drum" },
          hit (
              {
                  S ("Volume", -1),
                  S ("Osc1Waveform", 0.333333),
                  S ("Osc1Octave", 1),
                  S ("NoiseLevel", 70),
                  S ("Filter1Cutoff", 5000),
                  S ("AmpDecay", 200),
                  S ("BitCrusherState", 1),
                  S ("BitCrusherBitDepth", 6),
                  S ("BitCrusherRate", 25),
              },
              35, 40) },

        // A snare in a big room whose tail is cut short by the amp's hold and quick release.
        { "Gated Snare",
          { "drum" },
          hit (
              {
                  S ("Volume", 3),
                  S ("Osc1Waveform", 0.333333),
                  S ("Osc1Octave", 0),
                  S ("NoiseLevel", 75),
                  S ("Filter1Cutoff", 3000),
                  S ("DriveState", 1),
                  S ("DriveGain", 15),
                  S ("DriveMix", 100),
                  S ("AmpDecay", 260),
                  S ("AmpSustain", 0.25),
                  S ("AmpRelease", 40),
                  S ("ReverbState", 1),
                  S ("ReverbMix", 45),
                  S ("ReverbLength", 0.6),
                  S ("ReverbPreDelay", 10),
              },
              35, 40) },

        // A high, ringing body with little noise: a small marching snare.
        { "Piccolo Snare",
          { "drum" },
          hit (
              {
                  S ("Volume", 5),
                  S ("Osc1Waveform", 0.333333),
                  S ("Osc1Octave", 2),
                  S ("NoiseLevel", 45),
                  S ("Filter1Type", 2),
                  S ("Filter1Cutoff", 2600),
                  S ("Filter1Resonance", 4),
                  S ("AmpDecay", 240),
                  S ("DriveState", 1),
                  S ("DriveGain", 6),
                  S ("DriveMix", 100),
              },
              25, 20) },

        // Claps: band-passed noise chopped by a fast square LFO restarted on every hit, so it flams.
        { "Hand Clap",
          { "drum" },
          hit (
              {
                  S ("Volume", 0),
                  S ("NoiseLevel", 100),
                  S ("Filter1Type", 2),
                  S ("Filter1Cutoff", 1300),
                  S ("Filter1Resonance", 3),
                  S ("AmpDecay", 220),
                  S ("Lfo1SyncMode", 1),
                  S ("Lfo1Waveform", 4),
                  S ("Lfo1FreeRate", 38),
                  S ("Lfo1Destination1", "Volume"),
                  S ("Lfo1Amount1", 100),
              },
              0, 10) },

        { "Big Clap",
          { "drum" },
          hit (
              {
                  S ("Volume", 3),
                  S ("NoiseLevel", 100),
                  S ("Filter1Type", 2),
                  S ("Filter1Cutoff", 1000),
                  S ("Filter1Resonance", 0),
                  S ("AmpDecay", 300),
                  S ("DriveState", 1),
                  S ("DriveGain", 6),
                  S ("DriveMix", 100),
                  S ("Lfo1SyncMode", 1),
                  S ("Lfo1Waveform", 4),
                  S ("Lfo1FreeRate", 28),
                  S ("Lfo1Destination1", "Volume"),
                  S ("Lfo1Amount1", 100),
                  S ("ReverbState", 1),
                  S ("ReverbMix", 50),
                  S ("ReverbLength", 2.5),
              },
              0, 10) },

        // One short, bright burst: fingers snapping.
        { "Finger Snap",
          { "drum" },
          hit (
              {
                  S ("Volume", 6),
                  S ("Osc1Octave", 2),
                  S ("OscMix", 0),
                  S ("NoiseLevel", 70),
                  S ("Filter1Type", 2),
                  S ("Filter1Cutoff", 4200),
                  S ("Filter1Resonance", 9),
                  S ("AmpDecay", 70),
                  S ("DriveState", 1),
                  S ("DriveGain", 4),
                  S ("DriveMix", 100),
              },
              30, 8) },

        // Short slap-back delays repeat the clap as if several hands played it.
        { "Crowd Clap",
          { "drum" },
          hit (
              {
                  S ("Volume", 3),
                  S ("NoiseLevel", 100),
                  S ("Filter1Type", 2),
                  S ("Filter1Cutoff", 1800),
                  S ("Filter1Resonance", -3),
                  S ("AmpDecay", 160),
                  S ("DriveState", 1),
                  S ("DriveGain", 6),
                  S ("DriveMix", 100),
                  S ("DelayState", 1),
                  S ("DelaySyncMode", 0),
                  S ("DelayFreeTime", 23),
                  S ("DelayFeedback", 45),
                  S ("DelayMix", 50),
                  S ("DelayPingPong", 1),
              },
              0, 10) },

        // Hats and shakers: noise, or detuned squares ringing against each other, through a high-pass.
        { "Open Hat",
          { "drum" },
          hit (
              {
                  S ("Volume", 2),
                  S ("NoiseLevel", 100),
                  S ("Filter1Cutoff", 11000),
                  S ("Filter2State", 1),
                  S ("Filter2Cutoff", 4500),
                  S ("AmpDecay", 450),
                  S ("VelocityAmpLevel", 50),
              },
              0, 10) },

        // A short, soft chick with the band lower down: the foot closing the hats.
        { "Pedal Hat",
          { "drum" },
          hit (
              {
                  S ("Volume", 2),
                  S ("NoiseLevel", 100),
                  S ("Filter1Type", 2),
                  S ("Filter1Cutoff", 5000),
                  S ("Filter1Resonance", 2),
                  S ("AmpAttack", 3),
                  S ("AmpDecay", 40),
              },
              0, 10) },

        // Two squares high and out of tune, ring-modulated: the metal of an analog drum machine's hats.
        { "Metal Hat",
          { "drum" },
          hit (
              {
                  S ("Volume", 8),
                  S ("Osc1Waveform", 1),
                  S ("Osc1Octave", 2),
                  S ("Osc2Waveform", 1),
                  S ("Osc2Octave", 2),
                  S ("Osc2Tune", 6),
                  S ("Osc2Fine", 23),
                  S ("OscMix", 50),
                  S ("RingLevel", 100),
                  S ("Filter1Cutoff", 12000),
                  S ("Filter2State", 1),
                  S ("Filter2Cutoff", 7000),
                  S ("AmpDecay", 150),
                  S ("DriveState", 1),
                  S ("DriveGain", 6),
                  S ("DriveMix", 100),
              },
              0, 10) },

        { "Shaker",
          { "drum" },
          hit (
              {
                  S ("Volume", 4),
                  S ("NoiseLevel", 100),
                  S ("Filter1Type", 2),
                  S ("Filter1Cutoff", 9500),
                  S ("Filter1Resonance", 3),
                  S ("AmpAttack", 40),
                  S ("AmpDecay", 110),
                  S ("DriveState", 1),
                  S ("DriveGain", 6),
                  S ("DriveMix", 100),
              },
              0, 10) },

        // Jingles: a high ring-modulated pair over noise, with a longer shimmer.
        { "Tambourine",
          { "drum" },
          hit (
              {
                  S ("Volume", 5),
                  S ("Osc1Waveform", 1),
                  S ("Osc1Octave", 2),
                  S ("Osc1Tune", 9),
                  S ("Osc2Waveform", 0.333333),
                  S ("Osc2Octave", 2),
                  S ("Osc2Tune", -2),
                  S ("OscMix", 50),
                  S ("RingLevel", 50),
                  S ("NoiseLevel", 50),
                  S ("Filter1Cutoff", 11000),
                  S ("Filter2State", 1),
                  S ("Filter2Cutoff", 3500),
                  S ("AmpAttack", 2),
                  S ("AmpDecay", 260),
                  S ("DriveState", 1),
                  S ("DriveGain", 6),
                  S ("DriveMix", 100),
                  S ("Lfo1SyncMode", 1),
                  S ("Lfo1Waveform", 1),
                  S ("Lfo1FreeRate", 22),
                  S ("Lfo1Destination1", "Volume"),
                  S ("Lfo1Amount1", 40),
              },
              0, 10) },

        // Cymbals: ring-modulated squares and noise, high-passed, with long decays.
        { "Crash Cymbal",
          { "drum" },
          hit (
              {
                  S ("Volume", 4),       S ("Osc1Waveform", 1),     S ("Osc1Octave", 1),    S ("Osc1Tune", 3),
                  S ("Osc2Waveform", 1), S ("Osc2Octave", 2),       S ("Osc2Tune", 1),      S ("Osc2Fine", 37),
                  S ("OscMix", 50),      S ("RingLevel", 70),       S ("NoiseLevel", 80),   S ("Filter1Cutoff", 13000),
                  S ("Filter2State", 1), S ("Filter2Cutoff", 4200), S ("AmpDecay", 1800),   S ("DriveState", 1),
                  S ("DriveGain", 6),    S ("DriveMix", 100),       S ("AmpRelease", 1500),
              },
              0, 10) },

        // The bell of the cymbal rings over a softer wash.
        { "Ride Cymbal",
          { "drum" },
          hit (
              {
                  S ("Volume", 4),
                  S ("Osc1Waveform", 1),
                  S ("Osc1Octave", 2),
                  S ("Osc2Waveform", 0),
                  S ("Osc2Octave", 2),
                  S ("Osc2Tune", 11),
                  S ("OscMix", 50),
                  S ("RingLevel", 60),
                  S ("NoiseLevel", 30),
                  S ("Filter1Type", 2),
                  S ("Filter1Cutoff", 5500),
                  S ("Filter1Resonance", 1),
                  S ("AmpDecay", 1300),
                  S ("DriveState", 1),
                  S ("DriveGain", 6),
                  S ("DriveMix", 100),
                  S ("AmpAttack", 3),
                  S ("AmpRelease", 1200),
              },
              0, 10) },

        // The crash played backwards: it swells up and stops.
        { "Reverse Cymbal",
          { "drum", "fxs" },
          hit (
              {
                  S ("Volume", -6),          S ("Osc1Waveform", 1),    S ("Osc1Octave", 1),
                  S ("Osc2Waveform", 1),     S ("Osc2Octave", 2),      S ("Osc2Tune", 1),
                  S ("Osc2Fine", 37),        S ("OscMix", 50),         S ("RingLevel", 70),
                  S ("NoiseLevel", 80),      S ("Filter1Type", 1),     S ("Filter1Cutoff", 3000),
                  S ("Filter1Envelope", 30), S ("FilterAttack", 1400), S ("FilterSustain", 1),
                  S ("AmpAttack", 1400),     S ("AmpDecay", 30),       S ("AmpSustain", 1),
                  S ("AmpRelease", 30),
              },
              0, 10) },

        // Driven hard, with a trashy, nasal band: a china.
        { "China Cymbal",
          { "drum" },
          hit (
              {
                  S ("Volume", 3),
                  S ("Osc1Waveform", 1),
                  S ("Osc1Octave", 1),
                  S ("Osc2Waveform", 0.666667),
                  S ("Osc2Octave", 2),
                  S ("Osc2Tune", 4),
                  S ("OscMix", 50),
                  S ("RingLevel", 100),
                  S ("NoiseLevel", 60),
                  S ("Filter1Type", 2),
                  S ("Filter1Cutoff", 3200),
                  S ("Filter1Resonance", 3),
                  S ("AmpDecay", 900),
                  S ("AmpRelease", 800),
                  S ("DriveState", 1),
                  S ("DriveGain", 20),
                  S ("DriveMix", 70),
              },
              0, 10) },

        { "Splash Cymbal",
          { "drum" },
          hit (
              {
                  S ("Volume", 5),
                  S ("Osc1Waveform", 1),
                  S ("Osc1Octave", 1),
                  S ("Osc1Tune", 5),
                  S ("Osc2Waveform", 1),
                  S ("Osc2Octave", 2),
                  S ("Osc2Fine", -29),
                  S ("OscMix", 50),
                  S ("RingLevel", 90),
                  S ("NoiseLevel", 35),
                  S ("Filter1Cutoff", 15000),
                  S ("Filter2State", 1),
                  S ("Filter2Cutoff", 2500),
                  S ("AmpDecay", 500),
                  S ("DriveState", 1),
                  S ("DriveGain", 6),
                  S ("DriveMix", 100),
                  S ("AmpRelease", 450),
              },
              0, 10) },

        // Toms: a falling sine body with a little noise on the stick; the register names each one.
        { "Low Tom",
          { "drum" },
          hit (
              {
                  S ("Volume", -4),
                  S ("Osc1Octave", 0),
                  S ("NoiseLevel", 10),
                  S ("Filter1Cutoff", 2000),
                  S ("AmpDecay", 520),
              },
              30, 120) },

        { "High Tom",
          { "drum" },
          hit (
              {
                  S ("Volume", -3),
                  S ("Osc1Waveform", 0.15),
                  S ("Osc1Octave", 1),
                  S ("NoiseLevel", 12),
                  S ("Filter1Cutoff", 3000),
                  S ("AmpDecay", 320),
              },
              25, 90) },

        // A deep triangle tom with a skin of noise and a long ring.
        { "Floor Tom",
          { "drum" },
          hit (
              {
                  S ("Volume", 1),
                  S ("Osc1Waveform", 0.333333),
                  S ("Osc1Octave", 0),
                  S ("NoiseLevel", 30),
                  S ("DriveState", 1),
                  S ("DriveGain", 12),
                  S ("DriveMix", 50),
                  S ("Filter1Cutoff", 1200),
                  S ("AmpDecay", 800),
              },
              35, 200) },

        // A resonant square swept down a long way: the synth tom of the disco era.
        { "Disco Tom",
          { "drum" },
          hit (
              {
                  S ("Volume", 3),
                  S ("Osc1Waveform", 1),
                  S ("Osc1Octave", 0),
                  S ("Filter1Cutoff", 800),
                  S ("Filter1Resonance", 11),
                  S ("NoiseLevel", 12),
                  S ("Filter1Envelope", 30),
                  S ("FilterDecay", 400),
                  S ("FilterSustain", 0),
                  S ("AmpDecay", 600),
                  S ("DriveState", 1),
                  S ("DriveGain", 4),
                  S ("DriveMix", 100),
              },
              60, 450) },

        // A pure sine that rises a little before it falls: a talking electronic tom.
        { "Electro Tom",
          { "drum" },
          hit (
              {
                  S ("Volume", -4),
                  S ("Osc1Octave", 1),
                  S ("OscMix", 0),
                  S ("Filter1Cutoff", 5000),
                  S ("AmpDecay", 400),
                  S ("EnvAttack", 25),
              },
              20, 300) },

        // Percussion.
        // Two squares a little under a fifth apart through a band-pass: the drum machine cowbell.
        { "Cowbell",
          { "drum" },
          hit (
              {
                  S ("Volume", 4),
                  S ("Osc1Waveform", 1),
                  S ("Osc1Octave", 1),
                  S ("Osc2Waveform", 1),
                  S ("Osc2Octave", 1),
                  S ("Osc2Tune", 7),
                  S ("Osc2Fine", -20),
                  S ("OscMix", 50),
                  S ("Filter1Type", 2),
                  S ("Filter1Cutoff", 900),
                  S ("Filter1Resonance", 3),
                  S ("AmpDecay", 300),
                  S ("DriveState", 1),
                  S ("DriveGain", 4),
                  S ("DriveMix", 100),
              },
              0, 10) },

        // A high, dry sine ping through a resonant band: two sticks struck.
        { "Claves",
          { "drum" },
          hit (
              {
                  S ("Volume", 6),
                  S ("Osc1Octave", 2),
                  S ("Osc1Tune", 7),
                  S ("Filter1Type", 2),
                  S ("Filter1Cutoff", 2500),
                  S ("Filter1Resonance", 10),
                  S ("AmpDecay", 60),
              },
              10, 5) },

        { "Woodblock",
          { "drum" },
          hit (
              {
                  S ("Volume", 2),
                  S ("Osc1Waveform", 0.333333),
                  S ("Osc1Octave", 2),
                  S ("Filter1Type", 2),
                  S ("Filter1Cutoff", 1100),
                  S ("Filter1Resonance", 8),
                  S ("AmpDecay", 90),
              },
              15, 6) },

        // A short sine pitched up a little at the slap: a hand drum.
        { "Conga",
          { "drum" },
          hit (
              {
                  S ("Volume", -4),
                  S ("Osc1Octave", 1),
                  S ("NoiseLevel", 6),
                  S ("Filter1Cutoff", 2200),
                  S ("AmpDecay", 260),
              },
              15, 40) },

        { "Bongo",
          { "drum" },
          hit (
              {
                  S ("Volume", -4),
                  S ("Osc1Waveform", 0.1),
                  S ("Osc1Octave", 2),
                  S ("NoiseLevel", 8),
                  S ("Filter1Cutoff", 4000),
                  S ("AmpDecay", 150),
              },
              20, 25) },

        // A metal shell: a triangle ringing against a detuned sine, bright and short.
        { "Timbale",
          { "drum" },
          hit (
              {
                  S ("Volume", 3),
                  S ("Osc1Waveform", 0.333333),
                  S ("Osc1Octave", 1),
                  S ("Osc2Octave", 1),
                  S ("Osc2Tune", 10),
                  S ("OscMix", 40),
                  S ("RingLevel", 55),
                  S ("NoiseLevel", 20),
                  S ("Filter1Cutoff", 6000),
                  S ("Filter2State", 1),
                  S ("Filter2Cutoff", 80),
                  S ("AmpDecay", 350),
                  S ("DriveState", 1),
                  S ("DriveGain", 4),
                  S ("DriveMix", 100),
              },
              10, 30) },

        // Two bells a fourth apart, struck together and ringing.
        { "Agogo",
          { "drum" },
          hit (
              {
                  S ("Volume", 3),
                  S ("Osc1Octave", 2),
                  S ("Osc2Octave", 2),
                  S ("Osc2Tune", 5),
                  S ("Osc2Fine", 12),
                  S ("OscMix", 50),
                  S ("RingLevel", 35),
                  S ("Filter1Cutoff", 8000),
                  S ("Filter2State", 1),
                  S ("Filter2Cutoff", 150),
                  S ("AmpDecay", 500),
                  S ("DriveState", 1),
                  S ("DriveGain", 4),
                  S ("DriveMix", 100),
              },
              0, 10) },

        // A high sine with a faint ring of inharmonic partials and a long decay.
        { "Triangle Bell",
          { "drum", "keys" },
          hit (
              {
                  S ("Volume", 0),
                  S ("Osc1Octave", 2),
                  S ("Osc2Waveform", 0.333333),
                  S ("Osc2Octave", 2),
                  S ("Osc2Tune", 9),
                  S ("Osc2Fine", 17),
                  S ("OscMix", 30),
                  S ("RingLevel", 45),
                  S ("Filter1Type", 1),
                  S ("Filter1Cutoff", 1500),
                  S ("AmpDecay", 1600),
                  S ("AmpRelease", 1200),
              },
              0, 10) },

        // Noise scraped by a fast saw LFO on the level: a gourd.
        { "Guiro",
          { "drum" },
          hit (
              {
                  S ("Volume", 10),
                  S ("NoiseLevel", 100),
                  S ("Filter1Type", 2),
                  S ("Filter1Cutoff", 3000),
                  S ("Filter1Resonance", 4),
                  S ("AmpAttack", 10),
                  S ("AmpDecay", 280),
                  S ("DriveState", 1),
                  S ("DriveGain", 6),
                  S ("DriveMix", 100),
                  S ("AmpSustain", 0.3),
                  S ("Lfo1SyncMode", 1),
                  S ("Lfo1Waveform", 2),
                  S ("Lfo1FreeRate", 30),
                  S ("Lfo1Destination1", "Volume"),
                  S ("Lfo1Amount1", 50),
              },
              0, 10) },

        // A resonant low-pass struck into ringing: a hollow wooden log.
        { "Log Drum",
          { "drum" },
          hit (
              {
                  S ("Volume", 3),
                  S ("Osc1Waveform", 0.333333),
                  S ("Osc1Octave", 0),
                  S ("Filter1Cutoff", 500),
                  S ("Filter1Resonance", 14),
                  S ("Filter1Envelope", 20),
                  S ("FilterDecay", 80),
                  S ("FilterSustain", 0),
                  S ("AmpDecay", 450),
                  S ("DriveState", 1),
                  S ("DriveGain", 4),
                  S ("DriveMix", 100),
              },
              8, 60) },

        // Sine and ring partials tuned a tenth apart: a pan of steel.
        { "Steel Drum",
          { "drum", "keys" },
          hit (
              {
                  S ("Volume", 3),
                  S ("Osc1Octave", 1),
                  S ("Osc2Octave", 2),
                  S ("Osc2Tune", 4),
                  S ("OscMix", 35),
                  S ("RingLevel", 30),
                  S ("Filter1Cutoff", 3000),
                  S ("Filter2State", 1),
                  S ("Filter2Cutoff", 80),
                  S ("Filter1Envelope", 25),
                  S ("FilterDecay", 200),
                  S ("FilterSustain", 0),
                  S ("AmpAttack", 2),
                  S ("AmpDecay", 700),
                  S ("DriveState", 1),
                  S ("DriveGain", 4),
                  S ("DriveMix", 100),
              },
              0, 10) },

        // Cross-modulated squares through a band-pass: a clank of sheet metal.
        { "Metal Clank",
          { "drum", "experimental" },
          hit (
              {
                  S ("Volume", 5),
                  S ("Osc1Waveform", 1),
                  S ("Osc1Octave", 1),
                  S ("Osc2Waveform", 0.666667),
                  S ("Osc2Tune", -5),
                  S ("Osc2Fine", 31),
                  S ("OscMix", 50),
                  S ("OscXMod", 70),
                  S ("RingLevel", 60),
                  S ("Filter1Type", 2),
                  S ("Filter1Cutoff", 1900),
                  S ("Filter1Resonance", 2),
                  S ("AmpDecay", 380),
                  S ("DriveState", 1),
                  S ("DriveGain", 6),
                  S ("DriveMix", 100),
              },
              30, 20) },

        // A crushed square blip: the percussion of an old game console.
        { "Bit Blip",
          { "drum" },
          hit (
              {
                  S ("Volume", -3),
                  S ("Osc1Waveform", 1),
                  S ("Osc1Octave", 2),
                  S ("Filter1Cutoff", 12000),
                  S ("Filter2State", 1),
                  S ("Filter2Cutoff", 30),
                  S ("AmpDecay", 70),
                  S ("BitCrusherState", 1),
                  S ("BitCrusherBitDepth", 4),
                  S ("BitCrusherRate", 60),
              },
              -30, 40) },

        // Random steps on oscillator 2's pitch under heavy cross-modulation: a different glitch each hit,
        // high-passed so that it stays out of the basses' register. The steps span a quarter of the
        // range: wider, one play could peak 3 dB above another.
        { "Glitch Hit",
          { "drum", "experimental" },
          hit (
              {
                  S ("Volume", -5.5),
                  S ("Osc1Waveform", 0.666667),
                  S ("Osc2Waveform", 1),
                  S ("Osc2Octave", 1),
                  S ("OscMix", 50),
                  S ("OscXMod", 80),
                  S ("Filter1Type", 1),
                  S ("Filter1Cutoff", 300),
                  S ("AmpDecay", 120),
                  S ("Lfo1Waveform", 5),
                  S ("Lfo1FreeRate", 30),
                  S ("Lfo1Destination1", "Osc2Pitch"),
                  S ("Lfo1Amount1", 25),
              },
              0, 10) },

        // Noise that swells in over 300 ms and stops dead: a snare played backwards.
        { "Reverse Snare",
          { "drum", "fxs" },
          hit (
              {
                  S ("Volume", -12),
                  S ("Osc1Waveform", 0.333333),
                  S ("Osc1Octave", 1),
                  S ("NoiseLevel", 80),
                  S ("Filter1Type", 1),
                  S ("Filter1Cutoff", 700),
                  S ("AmpAttack", 320),
                  S ("AmpDecay", 20),
                  S ("AmpSustain", 1),
                  S ("AmpRelease", 20),
                  S ("ReverbState", 1),
                  S ("ReverbMix", 50),
                  S ("ReverbLength", 1.5),
              },
              0, 10) },

        // A sine drop from two octaves up, long and tuned: the pitched electronic tom that slides down.
        { "Sub Drop",
          { "drum", "fxs" },
          hit (
              {
                  S ("Volume", -3),
                  S ("Osc1Octave", -1),
                  S ("Filter1Cutoff", 600),
                  S ("AmpDecay", 1500),
                  S ("AmpRelease", 1000),
              },
              100, 900) },

        // Filtered noise with a resonant peak falling: a short, wet splat.
        { "Noise Splat",
          { "drum" },
          hit (
              {
                  S ("Volume", 4),
                  S ("NoiseLevel", 100),
                  S ("Filter1Cutoff", 600),
                  S ("Filter1Resonance", 6),
                  S ("Filter1Envelope", 60),
                  S ("FilterDecay", 90),
                  S ("FilterSustain", 0),
                  S ("AmpDecay", 180),
                  S ("DriveState", 1),
                  S ("DriveGain", 6),
                  S ("DriveMix", 100),
              },
              0, 10) },
    };

    return pack;
}
