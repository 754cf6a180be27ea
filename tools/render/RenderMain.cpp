// pexis_render: an offline host for the built VST3 module.
//
// It loads the module through JUCE's VST3 hosting (the road a DAW takes), optionally sets
// parameters or restores a saved state, plays a standard MIDI file or a short built-in phrase
// with a running transport, renders to a WAV file and prints the level and the speed. The blocks
// go to the module as a DAW sends them (DawHost): every note, controller, pressure and bend at
// its own frame, so the same MIDI renders the same samples at every block size.

#include "tools/host/DawHost.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <chrono>
#include <cmath>
#include <iostream>

namespace
{
// The settings for one render. parseArguments fills them from the command line, and run reads
// them; each default stays in place when its flag is not given.
struct Options
{
    // Resolved against the working directory in run, so a relative path names a bundle under the
    // directory the tool is started from.
    juce::String plugin = PEXIS_VST3_BUNDLE;
    juce::String out = "out/render.wav";
    juce::String midiFile;
    juce::String stateFile;
    juce::String compareFile;
    // Both map a parameter ID to its value text. A repeated ID keeps only its last value.
    // applyParameters applies every plain value before any normalised one.
    juce::StringPairArray plainSets, normalisedSets;
    double sampleRate = 48000.0;
    int blockSize = 512;
    int channels = 2;
    double seconds = -1.0; // < 0: the phrase or file length plus the tail
    // Read only when seconds is negative, that is, when no --seconds was given.
    double tailSeconds = 2.0;
    // Spaces the built-in phrase and also drives DawHost's transport. It does not move the events
    // of a MIDI file, whose seconds come from the file's own tempo map.
    double tempo = 120.0;
    int bitDepth = 24;
};

void printHelp()
{
    std::cout << "pexis_render: render the built VST3 module offline to a WAV file\n"
                 "\n"
                 "  --plugin <bundle>        the .vst3 bundle to load (default: this build's)\n"
                 "  --out <file.wav>         output file (default out/render.wav)\n"
                 "  --midi <file.mid>        play a standard MIDI file (default: a built-in bass phrase)\n"
                 "  --state <file>           restore a state block saved by a host before playing\n"
                 "  --set <Id>=<value>       set a parameter to a plain value, e.g. --set Filter1Cutoff=800\n"
                 "  --set-normalised <Id>=<0..1>  set a parameter by its normalised host value\n"
                 "  --rate <Hz>              sample rate (default 48000)\n"
                 "  --block <frames>         host block size (default 512)\n"
                 "  --channels <1|2>         output channels (default 2)\n"
                 "  --seconds <s>            length to render (default: the music plus the tail)\n"
                 "  --tail <s>               silence rendered after the music (default 2)\n"
                 "  --tempo <bpm>            transport tempo (default 120; a MIDI file's own tempo map\n"
                 "                           still decides where its notes fall)\n"
                 "  --bits <16|24|32>        WAV sample format (32 = float; default 24)\n"
                 "  --compare <file.wav>     also report how far this render lies from an earlier one:\n"
                 "                           the difference signal's peak and RMS in dBFS\n"
                 "  --help                   this text\n";
}

// Returns false only for --help, so main exits 0 without rendering. Any bad argument throws, and
// main turns that into one stderr line and exit code 1. Numbers that fail to parse come back as 0,
// which the range checks then reject for rate, block, channels, bits and tempo.
bool parseArguments (const juce::StringArray& args, Options& o)
{
    for (int i = 1; i < args.size(); ++i)
    {
        const auto& a = args[i];
        // Moves i past the value it returns, so the loop never reads a value as an option.
        auto next = [&]() -> juce::String
        {
            if (i + 1 >= args.size())
                throw std::runtime_error (("missing value after " + a).toStdString());
            return args[++i];
        };
        // Splits at the first '=', so a value may itself contain '=': "A=b=c" sets A to "b=c".
        auto addPair = [&] (juce::StringPairArray& into)
        {
            const auto kv = next();
            if (! kv.containsChar ('='))
                throw std::runtime_error (("expected Id=value, got " + kv).toStdString());
            into.set (kv.upToFirstOccurrenceOf ("=", false, false).trim(),
                      kv.fromFirstOccurrenceOf ("=", false, false).trim());
        };

        if (a == "--help" || a == "-h")
        {
            printHelp();
            return false;
        }
        else if (a == "--plugin")
            o.plugin = next();
        else if (a == "--out")
            o.out = next();
        else if (a == "--midi")
            o.midiFile = next();
        else if (a == "--state")
            o.stateFile = next();
        else if (a == "--set")
            addPair (o.plainSets);
        else if (a == "--set-normalised")
            addPair (o.normalisedSets);
        else if (a == "--rate")
            o.sampleRate = next().getDoubleValue();
        else if (a == "--block")
            o.blockSize = next().getIntValue();
        else if (a == "--channels")
            o.channels = next().getIntValue();
        else if (a == "--seconds")
            o.seconds = next().getDoubleValue();
        else if (a == "--tail")
            o.tailSeconds = next().getDoubleValue();
        else if (a == "--tempo")
            o.tempo = next().getDoubleValue();
        else if (a == "--bits")
            o.bitDepth = next().getIntValue();
        else if (a == "--compare")
            o.compareFile = next();
        else
            throw std::runtime_error (("unknown option " + a + " (see --help)").toStdString());
    }

    // Checked after the loop, so the flags may come in any order and the last one given wins.
    if (o.sampleRate < 8000.0 || o.sampleRate > 384000.0)
        throw std::runtime_error ("--rate must lie in 8000..384000");
    if (o.blockSize < 1 || o.blockSize > 65536)
        throw std::runtime_error ("--block must lie in 1..65536");
    if (o.channels != 1 && o.channels != 2)
        throw std::runtime_error ("--channels must be 1 or 2");
    if (o.bitDepth != 16 && o.bitDepth != 24 && o.bitDepth != 32)
        throw std::runtime_error ("--bits must be 16, 24 or 32");
    if (o.tempo <= 0.0)
        throw std::runtime_error ("--tempo must be above 0");
    return true;
}

    // Sixteenth notes of a two-bar bass line at the given tempo, times in seconds.
juce::MidiMessageSequence builtInPhrase (double tempo)
{
    // Thirty-two sixteenths, that is, two bars of 4/4, given as MIDI note numbers on channel 1.
    const int notes[] = { 36, 36, 48, 36, 39, 36, 46, 36, 36, 43, 36, 48, 41, 36, 39, 34,
                          36, 36, 48, 36, 39, 36, 46, 36, 36, 43, 36, 48, 41, 43, 46, 48 };
    // At 120 bpm this is 60 / 120 / 4 = 0.125 s, so the phrase spans 4 s.
    const double sixteenth = 60.0 / tempo / 4.0;
    juce::MidiMessageSequence seq;
    double t = 0.0;
    for (int i = 0; i < (int) std::size (notes); ++i, t += sixteenth)
    {
        // Every fourth note, the first of each beat, is accented.
        const auto velocity = (juce::uint8) (i % 4 == 0 ? 110 : 84);
        seq.addEvent (juce::MidiMessage::noteOn (1, notes[i], velocity), t);
        // Each note sounds for 60% of a sixteenth (0.075 s at 120 bpm), so the last note-off falls
        // at 31 × 0.125 + 0.075 = 3.95 s.
        seq.addEvent (juce::MidiMessage::noteOff (1, notes[i]), t + sixteenth * 0.6);
    }
    seq.updateMatchedPairs();
    return seq;
}

// Merges every track of a standard MIDI file into one sequence timed in seconds.
juce::MidiMessageSequence readMidiFile (const juce::File& file)
{
    juce::FileInputStream in (file);
    juce::MidiFile midi;
    if (! in.openedOk() || ! midi.readFrom (in))
        throw std::runtime_error (("cannot read MIDI file " + file.getFullPathName()).toStdString());

    // Converts tick times to seconds with the file's own tempo changes. After this, --tempo no
    // longer decides where these events fall.
    midi.convertTimestampTicksToSeconds();
    juce::MidiMessageSequence all;
    for (int t = 0; t < midi.getNumTracks(); ++t)
        all.addSequence (*midi.getTrack (t), 0.0);
    // Tracks are appended one after another, so sorting is needed: run walks the events with a
    // single forward index and stops at the first one beyond the block.
    all.sort();
    return all;
}

// Sets each --set and --set-normalised the way a host would, printing every parameter's resulting
// value as the module shows it.
void applyParameters (juce::AudioPluginInstance& plugin, const Options& o)
{
    auto find = [&] (const juce::String& id) -> juce::AudioProcessorParameter*
    {
            // A VST3 host sees numeric parameter IDs; the module names each parameter by its ID.
        for (auto* p : plugin.getParameters())
            if (p->getName (1024) == id)
                return p;
        // An unknown ID stops the whole render before any audio is made.
        throw std::runtime_error (("no parameter with the ID " + id).toStdString());
    };

    // Each value is its own begin/end gesture. It is clamped to 0..1 first, so an out-of-range
    // normalised value lands on the nearest end.
    auto set = [] (juce::AudioProcessorParameter* p, float normalised)
    {
        p->beginChangeGesture();
        p->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, normalised));
        p->endChangeGesture();
        std::cout << "  " << p->getName (64) << " = " << p->getCurrentValueAsText() << "\n";
    };

    for (const auto& id : o.plainSets.getAllKeys())
    {
        auto* p = find (id);
        set (p, p->getValueForText (o.plainSets[id])); // the module converts its own text
    }
    for (const auto& id : o.normalisedSets.getAllKeys())
        set (find (id), o.normalisedSets[id].getFloatValue());
}

// Gain 1 gives 0 dB and gain 0.5 about −6.02 dB. Zero or a negative gain gives minus infinity,
// which the console prints as such.
double toDecibels (double gain) { return gain > 0.0 ? 20.0 * std::log10 (gain) : -INFINITY; }

    // The difference between this render and an earlier WAV of the same length and layout, as
    // the peak and RMS of (this − earlier) over every channel, in dBFS.
void compareWith (const juce::File& file, const juce::AudioBuffer<float>& result, juce::int64 frames, double rate)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
        throw std::runtime_error (("cannot read " + file.getFullPathName()).toStdString());
    // Any mismatch throws rather than comparing part of a file. The rate must match exactly.
    if ((int) reader->numChannels != result.getNumChannels() || reader->lengthInSamples != frames
        || reader->sampleRate != rate)
        throw std::runtime_error (("differs in channels, length or rate: " + file.getFullPathName()).toStdString());
    juce::AudioBuffer<float> earlier ((int) reader->numChannels, (int) frames);
    reader->read (&earlier, 0, (int) frames, 0, true, true);

    double peak = 0.0, sumSquares = 0.0;
    for (int c = 0; c < result.getNumChannels(); ++c)
        for (int i = 0; i < (int) frames; ++i)
        {
            const double d = (double) result.getSample (c, i) - (double) earlier.getSample (c, i);
            peak = std::max (peak, std::abs (d));
            sumSquares += d * d;
        }
    // The floor of 1 keeps a zero-frame render from dividing by zero.
    const double rms = std::sqrt (sumSquares / (double) std::max<juce::int64> (1, frames * result.getNumChannels()));
    std::cout << "Difference from " << file.getFullPathName() << ": peak " << toDecibels (peak) << " dBFS, RMS "
              << toDecibels (rms) << " dBFS\n";
}

// Loads the module, configures it, renders every block through DawHost into one buffer, writes the
// WAV, prints the level and speed, and optionally compares. Every failure throws and leaves main
// to report it.
int run (const Options& o)
{
    const juce::File bundle = juce::File::getCurrentWorkingDirectory().getChildFile (o.plugin);
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    // Instances are made from the file DawHost::moduleFileToLoad picks for the bundle, and only
    // the first description found is used.
    format.findAllTypesForFile (types, DawHost::moduleFileToLoad (bundle));
    if (types.isEmpty())
        throw std::runtime_error (("no VST3 plug-in found in " + bundle.getFullPathName()).toStdString());

    juce::String error;
    auto plugin = format.createInstanceFromDescription (*types.getFirst(), o.sampleRate, o.blockSize, error);
    if (plugin == nullptr)
        throw std::runtime_error (("cannot instantiate the plug-in: " + error).toStdString());

    std::cout << "Loaded " << plugin->getName() << " " << types.getFirst()->version << " by "
              << types.getFirst()->manufacturerName << " from " << bundle.getFullPathName() << "\n";

    juce::AudioProcessor::BusesLayout layout;
    // Only an output bus is requested; the layout names no input bus.
    layout.outputBuses.add (o.channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo());
    if (! plugin->setBusesLayout (layout))
        throw std::runtime_error ("the plug-in refused the output layout");

    // The state is restored before the --set values, so a parameter given on the command line
    // overrides the saved one.
    if (o.stateFile.isNotEmpty())
    {
        juce::MemoryBlock state;
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (o.stateFile);
        if (! file.loadFileAsData (state))
            throw std::runtime_error (("cannot read state file " + file.getFullPathName()).toStdString());
        plugin->setStateInformation (state.getData(), (int) state.getSize());
        std::cout << "Restored state from " << file.getFullPathName() << " (" << state.getSize() << " bytes)\n";
    }

    if (o.plainSets.size() + o.normalisedSets.size() > 0)
    {
        std::cout << "Parameters:\n";
        applyParameters (*plugin, o);
    }

    const auto music = o.midiFile.isNotEmpty()
                           ? readMidiFile (juce::File::getCurrentWorkingDirectory().getChildFile (o.midiFile))
                           : builtInPhrase (o.tempo);
    // An empty sequence counts as 0 s, so the render is then the tail alone.
    const double musicSeconds = music.getNumEvents() > 0 ? music.getEndTime() : 0.0;
    // For example, the built-in phrase at 120 bpm: 3.95 + 2 = 5.95 s, which is 285600 frames at 48
    // kHz.
    const double seconds = o.seconds >= 0.0 ? o.seconds : musicSeconds + o.tailSeconds;
    const auto totalFrames = (juce::int64) std::llround (seconds * o.sampleRate);

    std::cout << "Playing " << (o.midiFile.isNotEmpty() ? o.midiFile : juce::String ("the built-in phrase")) << " ("
              << music.getNumEvents() << " events), rendering " << seconds << " s at " << o.sampleRate
              << " Hz in blocks of " << o.blockSize << " frames\n";

    // Offline mode is set before prepareToPlay, so the module is told before it prepares.
    plugin->setNonRealtime (true);
    plugin->prepareToPlay (o.sampleRate, o.blockSize);
    DawHost host (*plugin, o.sampleRate, o.tempo);
    if (! host.isValid())
        throw std::runtime_error ("the plug-in offers no VST3 audio processor with MIDI-controller parameters");

    // The work block may have more channels than were asked for; only the first o.channels are
    // copied out.
    const int numChannels = std::max (plugin->getTotalNumOutputChannels(), o.channels);
    juce::AudioBuffer<float> block (numChannels, o.blockSize);
    // At least one frame long, so the buffer stays valid when totalFrames is 0 and the loop never
    // runs.
    juce::AudioBuffer<float> result (o.channels, (int) std::max<juce::int64> (totalFrames, 1));
    result.clear();
    juce::MidiBuffer midi;
    // Persists across blocks: each event is taken exactly once, in time order.
    int nextEvent = 0;

    const auto started = std::chrono::steady_clock::now();
    // The last block is shorter. For 285600 frames in blocks of 512, that is 557 full blocks
    // (285184 frames) and then 416 frames.
    for (juce::int64 pos = 0; pos < totalFrames; pos += o.blockSize)
    {
        const int n = (int) std::min<juce::int64> (o.blockSize, totalFrames - pos);
        midi.clear();
        for (; nextEvent < music.getNumEvents(); ++nextEvent)
        {
                // One frame number per event decides both the block and the place in it, so an
                // event lands on the same frame at every block size.
            const auto& m = music.getEventPointer (nextEvent)->message;
            // Flooring the timestamp gives the event a single frame. At 48 kHz, 0.125 s becomes
            // frame 6000: with 512-frame blocks it lands in the block at 5632, at offset 368, and
            // with 1024-frame blocks in the block at 5120, at offset 880.
            const auto at = (juce::int64) std::floor (m.getTimeStamp() * o.sampleRate);
            if (at >= pos + n)
                break;
            // Meta events such as tempo or track names are consumed but never sent to the module.
            if (m.isMetaEvent())
                continue;
            // The clamp keeps the offset inside the block; an event timed before this block's
            // start goes to its first frame.
            midi.addEvent (m, (int) juce::jlimit<juce::int64> (0, n - 1, at - pos));
        }

        // Resized to this block's length with its memory kept, so the short last block costs no
        // reallocation.
        block.setSize (numChannels, n, false, false, true);
        block.clear();
        // pos is the block's first frame from the start, which DawHost uses as the transport
        // position.
        host.process (block, midi, pos);
        for (int c = 0; c < o.channels; ++c)
            result.copyFrom (c, (int) pos, block, c, 0, n);
    }
    // The timing covers only the processing loop, not loading or writing.
    const double wallSeconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();
    plugin->releaseResources();

    const auto outFile = juce::File::getCurrentWorkingDirectory().getChildFile (o.out);
    outFile.getParentDirectory().createDirectory();
    // The old file is deleted so the new WAV does not go after its bytes.
    outFile.deleteFile();
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (outFile),
                                                                              o.sampleRate, (unsigned int) o.channels,
                                                                              o.bitDepth, {}, 0));
        if (writer == nullptr)
            throw std::runtime_error (("cannot write " + outFile.getFullPathName()).toStdString());
        // The writer's scope ends right after this, closing the file before the levels are
        // measured or compared.
        writer->writeFromAudioSampleBuffer (result, 0, (int) totalFrames);
    }

    double peak = 0.0, sumSquares = 0.0;
    for (int c = 0; c < o.channels; ++c)
    {
        const float* d = result.getReadPointer (c);
        for (juce::int64 i = 0; i < totalFrames; ++i)
        {
            peak = std::max (peak, (double) std::abs (d[i]));
            sumSquares += (double) d[i] * d[i];
        }
    }
    // RMS over every sample of every channel; an empty render reports 0 (−inf dB).
    const double rms = totalFrames > 0 ? std::sqrt (sumSquares / (double) (totalFrames * o.channels)) : 0.0;

    // Two fixed decimals from here on, which also shapes the figures compareWith prints.
    std::cout.setf (std::ios::fixed);
    std::cout.precision (2);
    std::cout << "Wrote " << outFile.getFullPathName() << "\n"
              << "Peak " << toDecibels (peak) << " dBFS (" << peak << "), RMS " << toDecibels (rms) << " dBFS\n"
              << "Rendered " << seconds << " s in " << wallSeconds
              << " s: " << (wallSeconds > 0.0 ? seconds / wallSeconds : 0.0) << "x real time\n";
    // Exact zero: even one nonzero sample suppresses this note.
    if (peak == 0.0)
        std::cout << "Note: the engine rendered silence (every sample is 0).\n";
    if (o.compareFile.isNotEmpty())
        compareWith (juce::File::getCurrentWorkingDirectory().getChildFile (o.compareFile), result, totalFrames,
                     o.sampleRate);
    return 0;
}
}

int main (int argc, char** argv)
{
    // Declared before the try block, so JUCE stays initialised while run creates and destroys the
    // plug-in, and even while an exception is reported.
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    Options options;
    try
    {
        if (! parseArguments (juce::StringArray (argv, argc), options))
            return 0;
        return run (options);
    }
    catch (const std::exception& e)
    {
        std::cerr << "pexis_render: " << e.what() << "\n";
        // Every failure exits with 1; success and --help exit with 0.
        return 1;
    }
}
