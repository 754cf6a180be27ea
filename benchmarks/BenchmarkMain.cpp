#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    // Timers, the tree state and the preset manager expect the framework's message manager. It
    // lives in main's scope: started from a static, the framework shut down after the statics
    // it had come to use were destroyed, and the program crashed on its way out.
    juce::ScopedJuceInitialiser_GUI framework;

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
