#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <functional>
#include <vector>

/*
    Auditions a preset through the built module as a host would play it: the preset file is read
    by the product's own parser and handed to the module as a host restoring a project does, then
    a phrase is played in host blocks over a running 120 BPM transport (so sequencer and
    arpeggiator step) and both output channels are measured.
*/
namespace PresetAudition
{
struct Event
{
    int64_t frame;
    juce::MidiMessage message;
};

struct Phrase
{
    std::vector<Event> events;
    int64_t frames = 0; // the whole render, release tail included
};

    /** `notes` struck together at `velocity` and held for `holdSeconds`, then `tailSeconds`
        of release. */
Phrase heldChord (const std::vector<int>& notes, double holdSeconds, double tailSeconds, double sampleRate,
                  int velocity = 100);

    /** A one-note line on the 120 BPM grid: each note an eighth long, struck on the beat's
        half, held for most of it; every fourth note accented (velocity 127, else 96). */
Phrase line (const std::vector<int>& notes, double tailSeconds, double sampleRate);

    /** A preset as the module reads it: the file's plain values applied to the default state
        by the product's parser (plain values by ID); invalid when the file is unreadable. */
juce::ValueTree stateFor (const juce::File& presetFile);

    /** A plain value of a parameter state, and the module's own state block holding a state
        (what a host hands back when it restores a project). */
double valueOf (const juce::ValueTree& state, const juce::String& id);
juce::MemoryBlock stateBlockOf (const juce::ValueTree& state);

    /** The preset's categories, lower-cased (as its file lists them). */
std::vector<juce::String> categoriesOf (const juce::File& presetFile);

    /** True when the preset plays one note at a time. */
bool isMono (const juce::ValueTree& state);

    /** Both channels, interleaved, of the phrase played on `plugin` as it stands (prepared here,
        released at the end). With `enough`, asked after every block with the output so far, the
        render ends early, shorter than the phrase, once it answers true. */
std::vector<float> play (juce::AudioPluginInstance& plugin, const Phrase& phrase, double sampleRate, int blockSize,
                         const std::function<bool (const std::vector<float>&)>& enough = {});

struct Levels
{
    double peakDb = -200.0;     // the largest sample magnitude, dBFS
    double loudnessDb = -200.0; // RMS over the sounding part, dBFS
    int64_t clipped = 0;        // samples beyond full scale
    bool finite = true;
};

    /** Peak and loudness of an interleaved stereo render. The loudness is the RMS over the
        sounding part: the 20 ms windows whose mean square lies within 20 dB of the loudest
        window's, so silence before a slow attack and a fading tail do not water the figure
        down, and a short drum hit is judged on its hit. */
Levels measure (const std::vector<float>& interleaved, double sampleRate);

    /** The true peak of an interleaved stereo render, dBTP: the largest magnitude of each
        channel upsampled four times (a 48-tap windowed-sinc interpolator, as a loudness meter's
        true-peak reading does), so the peaks a converter or a lossy encoder makes between the
        samples count. */
double truePeakDb (const std::vector<float>& interleaved);

    /** Loudness as ITU-R BS.1770 measures it, of an interleaved stereo render: K-weighted
        (the head's high shelf and a high-pass at 38 Hz), in 400 ms blocks every 100 ms. */
struct Loudness
{
    double integratedLufs = -200.0; // gated: blocks above -70 LUFS, then within 10 LU of their mean
    double shortTermMaxLufs = -200.0; // the loudest 3 s window
};
Loudness loudness (const std::vector<float>& interleaved, double sampleRate);

    /** The playing range a phrase of this preset keeps to, from its categories. */
std::vector<int> ownLineNotes (const std::vector<juce::String>& categories);

    /** The preset's own phrase: its line (ownLineNotes), then, where it is polyphonic, a beat's
        rest and a chord in the same register held for two seconds, then a second of tail. An "mpe" preset plays
        it as an MPE controller does: every note on a member channel of its own (MIDI channels
        2..16; channel 1 is the zone's master), each with its own pressure swell, a CC74 slide
        and, on every other note, a bend of two semitones. */
Phrase ownPhrase (const std::vector<juce::String>& categories, bool mono, double sampleRate);

    /** The DC of a render: the larger of the two channels' means over the sounding part (from
        the first window `measure` counts to the last, gaps included), dBFS. */
double dcDb (const std::vector<float>& interleaved, double sampleRate);

    /** A spectral fingerprint of a render: the mean over the sounding frames of each mel band's
        energy in dB (40 bands, 40 Hz..16 kHz, 2048-point Hann frames every 1024 samples, of the
        channels' sum), less the mean over the bands, so two renders that differ only in level
        have the same fingerprint. The mean is of the bands' energies (the loud part of each
        note weighs most), its logarithm taken after. */
std::vector<double> fingerprint (const std::vector<float>& interleaved, double sampleRate);

    /** Root mean square over the bands of two fingerprints' difference, dB. */
double distance (const std::vector<double>& a, const std::vector<double>& b);

    /** The line every preset plays alike, whatever its categories: the plain line of the middle
        register (ownLineNotes of no category), then a second of tail. Beside the held chord it is
        the material on which any two presets can be compared. */
Phrase commonLine (double sampleRate);

    /** A time-resolved fingerprint of a render: the channels' sum cut into frames of 2048 samples
        (43 ms at 48 kHz, Hann-windowed) every 40 ms, each frame's energy in 24 mel bands
        (40 Hz..16 kHz) in dB under the render's loudest frame (all bands together), floored at
        -100 dB. A level trim moves every frame alike and so leaves it as it was; an envelope, a
        filter sweep, a step of a sequence or a change of colour shows in the frames it touches. */
struct TimeFingerprint
{
    static constexpr int bands = 24;
    std::vector<float> levels; // frame after frame, `bands` values each
    std::size_t frames() const { return levels.size() / (std::size_t) bands; }
};
TimeFingerprint timeFingerprint (const std::vector<float>& interleaved, double sampleRate);

    /** How far apart two time-resolved fingerprints of the same material lie, dB: the root mean
        square over the frames where either sounds (a band within 60 dB of its render's loudest
        frame) and over the bands of the difference of their levels, each floored 60 dB under
        its loudest frame (what lies lower is masked by what sounds with it, or is silence).
        With `within`, the sum stops as soon as the distance cannot come out below it (and the
        figure returned is then only known to be at least `within`). */
double timeDistance (const TimeFingerprint& a, const TimeFingerprint& b, double within = 1.0e9);

    /** A part of a preset a sound designer set: one parameter, or the parameters that only act
        together (a modulation route's destination and amount; the motion sequencer's sixteen
        steps). */
struct SettingGroup
{
    juce::String name;
    std::vector<juce::String> ids;
};

    /** The preset's settings away from the default state, each group once, in the state's order. */
std::vector<SettingGroup> nonDefaultSettings (const juce::ValueTree& state);

    /** `state` with every parameter of `group` at its default. */
juce::ValueTree withDefaults (const juce::ValueTree& state, const SettingGroup& group);

    /** True when `state` routes the player's pressure or slide somewhere. */
bool routesExpression (const juce::ValueTree& state);

    /** Material that exercises everything a preset can set: its own phrase (ownPhrase), played
        with MPE expression when the preset is an "mpe" sound or routes pressure or slide; a
        plain phrase also bends its seventh note up two semitones and back, a one-voice sound
        ties the notes of its line's third quarter, and every phrase raises the mod wheel over the
        line's second half and lets it back down before the chord. */
Phrase exercisingPhrase (const std::vector<juce::String>& categories, const juce::ValueTree& state, double sampleRate);

    /** The energy of two renders' difference (both channels, the shorter's length) and of the
        reference over the same span. */
struct Difference
{
    double difference = 0.0, reference = 0.0;
};
Difference differenceOf (const std::vector<float>& render, const std::vector<float>& reference);

    /** How much a render steps between `fromSeconds` and `toSeconds`: the mean change from one
        32nd-note window (at 120 BPM) to the next of each channel's level (rises only, in dB,
        floored 40 dB under the loudest window) and of the spectral centroid (semitones). A held
        chord that beats, swells or fades moves a fraction of a decibel a window; an arpeggio or
        a gated, filter- or pitch-stepped sequence moves by several. */
double movement (const std::vector<float>& interleaved, double sampleRate, double fromSeconds, double toSeconds);
}
