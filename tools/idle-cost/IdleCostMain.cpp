// pexis_idle_cost: what a built VST3 module costs a host while nothing moves.
//
// It loads the module as a host does (the framework's VST3 hosting), opens its editor in a window
// of the host's under the X server, or leaves it closed, waits for everything to settle and then
// measures a stretch with nothing changing: the process's CPU time (user and system) as a share
// of one core, and the wake-ups per second of each thread (a voluntary context switch is a thread
// that slept and was woken). The threads the module started (its timer thread, a message thread
// of its own while no editor ties it to the host's) are told apart from the host's by starting
// the host's own timer thread before the module is loaded.
//
// Run bare, it measures every case in a process of its own for each of the two modules (the
// product's and the empty baseline plug-in built beside this tool on the same framework) and
// prints one table; --check runs the short form CI runs and fails when the product's module
// wakes its timer thread far more than the baseline's does (editor open: a timer of its own at
// 60 a second adds some 200 wake-ups a second; the count swings by 100 with the machine's load)
// or wakes it for any timer at all with the editor closed. Once a module has started any timer
// (the framework's tree state starts one as it is made, and the product stops it at once), the
// framework's timer thread wakes every 100 ms for the rest of the module's life, timers or not:
// ten wake-ups a second are that thread's floor, and each timer callback adds one or two. With
// no editor, the module's message thread of its own (the framework's, polling every millisecond
// while no host loop is attached) wakes alike for both modules and is only reported.
//
// Needs an X display: xvfb-run -a --server-args="-screen 0 1920x1080x24" pexis_idle_cost

#include "tools/snapshot/XScreen.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <thread>

namespace
{
struct Failure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

struct Case
{
    juce::String plugin;
    int instances = 1;
    bool editorOpen = true;
    bool audio = false;       // a host's audio thread running blocks with no notes, as a stopped transport does
    double seconds = 20.0;    // measured
    double settleSeconds = 3.0;
};

    //==============================================================================================
    // The threads of this process.
struct ThreadSample
{
    juce::String name;
    long long wakeUps = 0; // voluntary context switches
    double cpuSeconds = 0.0; // user and system time
};

std::map<int, ThreadSample> sampleThreads()
{
    std::map<int, ThreadSample> threads;
    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
    {
        const int tid = task.getFileName().getIntValue();
        ThreadSample s;
        s.name = task.getChildFile ("comm").loadFileAsString().trim();
        for (const auto& line : juce::StringArray::fromLines (task.getChildFile ("status").loadFileAsString()))
            if (line.startsWith ("voluntary_ctxt_switches:"))
                s.wakeUps = line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();
            // Fields 14 and 15 of stat, counted after the name's closing parenthesis (a name may
            // hold blanks), in clock ticks.
        const auto fields =
            juce::StringArray::fromTokens (task.getChildFile ("stat").loadFileAsString().fromLastOccurrenceOf (")", false,
                                                                                                               false),
                                           true);
        if (fields.size() > 13)
            s.cpuSeconds = (double) (fields[11].getLargeIntValue() + fields[12].getLargeIntValue())
                           / (double) sysconf (_SC_CLK_TCK);
        threads[tid] = s;
    }
    return threads;
}

double processCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    const auto seconds = [] (const timeval& t) { return (double) t.tv_sec + (double) t.tv_usec / 1.0e6; };
    return seconds (usage.ru_utime) + seconds (usage.ru_stime);
}

void pump (double seconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil ((int) (seconds * 1000.0)); }

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (juce::VST3PluginFormat& format, const juce::String& bundle)
{
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundle);
    if (types.isEmpty())
        throw Failure (("no VST3 plug-in found in " + bundle).toStdString());

    juce::String error;
    auto plugin = format.createInstanceFromDescription (*types.getFirst(), 48000.0, 512, error);
    if (plugin == nullptr)
        throw Failure (("cannot instantiate " + bundle + ": " + error).toStdString());
    return plugin;
}

    // A host's audio thread with the transport stopped: blocks of 512 frames at 48 kHz, in real
    // time, no MIDI.
class AudioThread
{
public:
    explicit AudioThread (std::vector<juce::AudioPluginInstance*> p) : plugins (std::move (p))
    {
        thread = std::thread ([this] { run(); });
    }

    ~AudioThread()
    {
        stopping.store (true);
        thread.join();
    }

    std::atomic<int> threadId { 0 };

private:
    void run()
    {
        threadId = (int) syscall (SYS_gettid);
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        auto next = juce::Time::getMillisecondCounterHiRes();
        while (! stopping.load())
        {
            for (auto* plugin : plugins)
            {
                buffer.clear();
                plugin->processBlock (buffer, midi);
            }
            next += 512.0 * 1000.0 / 48000.0;
            const auto wait = next - juce::Time::getMillisecondCounterHiRes();
            if (wait > 0.0)
                std::this_thread::sleep_for (std::chrono::microseconds ((long long) (wait * 1000.0)));
        }
    }

    std::vector<juce::AudioPluginInstance*> plugins;
    std::atomic<bool> stopping { false };
    std::thread thread;
};

    //==============================================================================================
    // One case, in this process: prints key=value lines.
int measure (const Case& c)
{
        // The host's own timer thread, started before the module comes, so that a timer thread
        // started later is the module's.
    struct Nothing : juce::Timer
    {
        void timerCallback() override {}
    } nothing;
    nothing.startTimer (1);
    pump (0.05);
    nothing.stopTimer();

    const auto hostThreads = sampleThreads();

    juce::VST3PluginFormat format;
    std::vector<std::unique_ptr<juce::AudioPluginInstance>> plugins;
    std::vector<std::unique_ptr<juce::AudioProcessorEditor>> editors;
    for (int i = 0; i < c.instances; ++i)
    {
        plugins.push_back (loadPlugin (format, c.plugin));
        plugins.back()->prepareToPlay (48000.0, 512);
    }

    if (c.editorOpen)
        for (size_t i = 0; i < plugins.size(); ++i)
        {
            auto* editor = plugins[i]->createEditorIfNeeded();
            if (editor == nullptr)
                throw Failure ("the module makes no editor");
            editors.emplace_back (editor);
                // Cascaded over the screen, every window at least partly in view.
            editor->setTopLeftPosition ((int) (i % 10) * 40, (int) (i / 10) * 300 + (int) (i % 10) * 20);
            editor->addToDesktop (0);
            editor->setVisible (true);
        }

    std::unique_ptr<AudioThread> audio;
    if (c.audio)
    {
        std::vector<juce::AudioPluginInstance*> raw;
        for (auto& p : plugins)
            raw.push_back (p.get());
        audio = std::make_unique<AudioThread> (raw);
    }

        // The host's message loop as a host runs it, asleep until an event comes (the framework's
        // run-until loop polls every millisecond instead, which would swamp what is measured). A
        // thread of the tool's own takes the samples and ends the loop; it sleeps in between.
    std::map<int, ThreadSample> before, after;
    double cpu = 0.0, elapsed = 0.0;
    std::atomic<int> samplerThread { 0 };
    std::thread sampler (
        [&]
        {
            samplerThread = (int) syscall (SYS_gettid);
            std::this_thread::sleep_for (std::chrono::milliseconds ((long long) (c.settleSeconds * 1000.0)));
            before = sampleThreads();
            const auto cpuBefore = processCpuSeconds();
            const auto start = juce::Time::getMillisecondCounterHiRes();
            std::this_thread::sleep_for (std::chrono::milliseconds ((long long) (c.seconds * 1000.0)));
            elapsed = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
            cpu = processCpuSeconds() - cpuBefore;
            after = sampleThreads();
            juce::MessageManager::getInstance()->stopDispatchLoop();
        });
    juce::MessageManager::getInstance()->runDispatchLoop();
    sampler.join();

    double moduleTimer = 0.0, moduleOther = 0.0, hostTimer = 0.0, message = 0.0, hostOther = 0.0;
    double messageCpu = 0.0, moduleCpu = 0.0;
    juce::StringArray perThread;
    const int mainThread = (int) getpid();
    for (const auto& [tid, now] : after)
    {
        const auto was = before.find (tid);
        const auto wakes = (double) (now.wakeUps - (was != before.end() ? was->second.wakeUps : 0)) / elapsed;
        const auto cpuShare = 100.0 * (now.cpuSeconds - (was != before.end() ? was->second.cpuSeconds : 0.0)) / elapsed;
            // The host's audio thread came after the module, but is the host's.
        const bool module =
            hostThreads.find (tid) == hostThreads.end() && (audio == nullptr || tid != audio->threadId.load());
        if (tid == samplerThread.load())
            continue;
        if (tid == mainThread)
        {
            message += wakes;
            messageCpu += cpuShare;
        }
        else if (module && now.name == "JUCE Timer")
            moduleTimer += wakes;
        else if (module)
            moduleOther += wakes;
        else if (now.name == "JUCE Timer")
            hostTimer += wakes;
        else
            hostOther += wakes;
        if (module)
            moduleCpu += cpuShare;
        if (wakes >= 0.05)
            perThread.add ((module ? "module:" : "host:") + now.name.replaceCharacter (' ', '_') + "="
                           + juce::String (wakes, 1) + "/s," + juce::String (cpuShare, 2) + "%");
    }

        // The loop has ended: what is left goes without it, editors first, as a host closes.
    editors.clear();
    audio.reset();
    plugins.clear();

    std::cout << "cpu_percent=" << juce::String (100.0 * cpu / elapsed, 3) << "\n"
              << "message_thread_cpu_percent=" << juce::String (messageCpu, 3) << "\n"
              << "module_threads_cpu_percent=" << juce::String (moduleCpu, 3) << "\n"
              << "module_timer_wakeups=" << juce::String (moduleTimer, 1) << "\n"
              << "module_other_wakeups=" << juce::String (moduleOther, 1) << "\n"
              << "message_thread_wakeups=" << juce::String (message, 1) << "\n"
              << "host_timer_wakeups=" << juce::String (hostTimer, 1) << "\n"
              << "host_other_wakeups=" << juce::String (hostOther, 1) << "\n"
              << "threads=" << perThread.joinIntoString (" ") << "\n";
    return 0;
}

    //==============================================================================================
    // Every case in a process of its own, as a table.
using Result = std::map<juce::String, juce::String>;

Result runCase (const Case& c)
{
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    juce::StringArray args { self,          "--measure",
                             "--plugin",    c.plugin,
                             "--instances", juce::String (c.instances),
                             "--editor",    c.editorOpen ? "open" : "closed",
                             "--seconds",   juce::String (c.seconds),
                             "--settle",    juce::String (c.settleSeconds) };
    if (c.audio)
        args.add ("--audio");

    juce::ChildProcess child;
    if (! child.start (args, juce::ChildProcess::wantStdOut))
        throw Failure ("cannot start a measuring process");
    const auto output = child.readAllProcessOutput();
    child.waitForProcessToFinish ((int) ((c.seconds + c.settleSeconds) * 1000.0) + 60000);
    if (child.getExitCode() != 0 || ! output.contains ("cpu_percent="))
        throw Failure (("a measuring process failed:\n" + output).toStdString());

    Result r;
    for (const auto& line : juce::StringArray::fromLines (output))
        if (line.contains ("="))
            r[line.upToFirstOccurrenceOf ("=", false, false)] = line.fromFirstOccurrenceOf ("=", false, false);
    return r;
}

struct Options
{
    juce::String pexis = PEXIS_VST3_BUNDLE;
    juce::String empty = PEXIS_IDLE_BASELINE_BUNDLE;
    double seconds = 20.0;
    double settle = 3.0;
    int many = 20;
    bool check = false;
    bool audio = false;
};

void printRow (const juce::String& label, const Result& r)
{
    std::cout << label.paddedRight (' ', 34) << r.at ("cpu_percent").paddedLeft (' ', 8) << " %"
              << r.at ("message_thread_cpu_percent").paddedLeft (' ', 8) << " %"
              << r.at ("module_threads_cpu_percent").paddedLeft (' ', 8) << " %"
              << r.at ("module_timer_wakeups").paddedLeft (' ', 10) << r.at ("module_other_wakeups").paddedLeft (' ', 10)
              << r.at ("message_thread_wakeups").paddedLeft (' ', 10)
              << r.at ("host_timer_wakeups").paddedLeft (' ', 10) << "\n";
    std::cout.flush();
}

double number (const Result& r, const char* key) { return r.at (key).getDoubleValue(); }

int table (const Options& o)
{
    std::cout << "CPU as a share of one core: the whole process, the host's message thread (where the\n"
              << "module's editor works) and the module's threads\n";
    std::cout
        << "Idle cost over " << o.seconds << " s after " << o.settle << " s to settle"
        << (o.audio ? ", the host's audio thread running blocks with no notes" : ", no audio") << "\n"
        << "wake-ups per second: the module's timer thread, the module's other threads, the host's message\n"
        << "thread (which also runs the module's messages while an editor is open) and the host's timer thread\n\n";
    std::cout << juce::String ("case").paddedRight (' ', 34) << "     CPU     msg.CPU  mod.CPU  "
              << "  mod.timer mod.other   message host.timer\n";

    const auto run = [&] (const juce::String& label, const juce::String& plugin, int instances, bool open)
    {
        Case c;
        c.plugin = plugin;
        c.instances = instances;
        c.editorOpen = open;
        c.audio = o.audio;
        c.seconds = o.seconds;
        c.settleSeconds = o.settle;
        const auto r = runCase (c);
        printRow (label, r);
        return r;
    };

    const auto pexisOpen = run ("Pexis, editor open", o.pexis, 1, true);
    const auto emptyOpen = run ("empty plug-in, editor open", o.empty, 1, true);
    const auto pexisClosed = run ("Pexis, editor closed", o.pexis, 1, false);
    const auto emptyClosed = run ("empty plug-in, editor closed", o.empty, 1, false);

    if (o.check)
    {
            // Wake-ups, not CPU: counts do not swing with the machine's load as a short CPU
            // figure does.
        bool ok = true;
        const auto openExtra = number (pexisOpen, "module_timer_wakeups") - number (emptyOpen, "module_timer_wakeups");
        if (openExtra > 130.0)
        {
            std::cout << "FAIL: with the editor open the module's timer thread wakes " << openExtra
                      << " times a second more than the empty plug-in's\n";
            ok = false;
        }
            // Ten a second are the framework's timer thread waiting out its 100 ms with no timer
            // set; a timer still running, even one backed off to two calls a second, adds four
            // or more.
        if (number (pexisClosed, "module_timer_wakeups") > 12.0)
        {
            std::cout << "FAIL: with the editor closed the module's timer thread wakes "
                      << pexisClosed.at ("module_timer_wakeups") << " times a second\n";
            ok = false;
        }
        std::cout << (ok ? "idle cost within bounds\n" : "");
        return ok ? 0 : 1;
    }

    if (o.many > 1)
    {
        run (juce::String (o.many) + " x Pexis, editors open", o.pexis, o.many, true);
        run (juce::String (o.many) + " x empty plug-in, editors open", o.empty, o.many, true);
    }

    std::cout << "\nPexis open above the empty plug-in: "
              << juce::String (number (pexisOpen, "cpu_percent") - number (emptyOpen, "cpu_percent"), 2)
              << " % of a core; closed: " << pexisClosed.at ("cpu_percent")
              << " % (empty plug-in closed: " << emptyClosed.at ("cpu_percent") << " %)\n";
    return 0;
}

void printHelp()
{
    std::cout << "pexis_idle_cost: CPU and wake-ups of a hosted VST3 module while nothing moves\n"
                 "\n"
                 "  (no option)          measure the product's module and the empty baseline plug-in, editor open\n"
                 "                       and closed, and 20 instances with their editors open; print a table\n"
                 "  --seconds <s>        length of each measurement (default 20)\n"
                 "  --settle <s>         wait this long after opening before measuring (default 3)\n"
                 "  --instances <n>      how many instances the many-instance rows open (default 20; 1 skips them)\n"
                 "  --audio              the host's audio thread runs blocks with no notes (a stopped transport)\n"
                 "  --check              the short check: single instances only, fails (exit 1) when the product's\n"
                 "                       module wakes more than the baseline with the editor open or wakes on a\n"
                 "                       timer with it closed\n"
                 "  --pexis <bundle>     the product's .vst3 bundle (default: this build's)\n"
                 "  --empty <bundle>     the baseline's .vst3 bundle (default: this build's)\n"
                 "  --measure --plugin <bundle> [--instances n] [--editor open|closed]\n"
                 "                       one case in this process, printed as key=value lines\n"
                 "\n"
                 "Needs an X display, e.g. xvfb-run -a --server-args=\"-screen 0 1920x1080x24\" pexis_idle_cost\n";
}

double parseNumber (const juce::String& flag, const juce::String& text)
{
    const auto t = text.trim();
    if (t.isEmpty() || ! t.containsOnly ("0123456789.") || t.getDoubleValue() <= 0.0)
        throw Failure ((flag + " wants a positive number, not \"" + text + "\"").toStdString());
    return t.getDoubleValue();
}
}

int main (int argc, char** argv)
{
    try
    {
        const juce::StringArray args (argv, argc);
        Options o;
        Case single;
        bool measureOne = false;
        for (int i = 1; i < args.size(); ++i)
        {
            const auto& a = args[i];
            auto next = [&]() -> juce::String
            {
                if (i + 1 >= args.size())
                    throw Failure (("missing value after " + a).toStdString());
                return args[++i];
            };

            if (a == "--help" || a == "-h")
            {
                printHelp();
                return 0;
            }
            else if (a == "--measure")
                measureOne = true;
            else if (a == "--plugin")
                single.plugin = next();
            else if (a == "--editor")
            {
                const auto v = next();
                if (v != "open" && v != "closed")
                    throw Failure ("--editor wants open or closed");
                single.editorOpen = v == "open";
            }
            else if (a == "--instances")
                o.many = single.instances = (int) parseNumber (a, next());
            else if (a == "--seconds")
                o.seconds = single.seconds = parseNumber (a, next());
            else if (a == "--settle")
                o.settle = single.settleSeconds = parseNumber (a, next());
            else if (a == "--audio")
                o.audio = single.audio = true;
            else if (a == "--check")
                o.check = true;
            else if (a == "--pexis")
                o.pexis = next();
            else if (a == "--empty")
                o.empty = next();
            else
                throw Failure (("unknown option " + a + " (see --help)").toStdString());
        }

        const XScreen::ScopedWindowManagerAtoms windowManagerAtoms;
        if (! windowManagerAtoms.connected())
            throw Failure ("no X display; run under xvfb-run -a --server-args=\"-screen 0 1920x1080x24\"");

        if (measureOne)
        {
            if (single.plugin.isEmpty())
                throw Failure ("--measure needs --plugin <bundle>");
            juce::ScopedJuceInitialiser_GUI juceRuntime;
            return measure (single);
        }

        juce::ScopedJuceInitialiser_GUI juceRuntime;
        return table (o);
    }
    catch (const std::exception& e)
    {
        std::cerr << "pexis_idle_cost: " << e.what() << "\n";
        return 2;
    }
}
