#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

// Benchmarks run with JUCE started, this thread being the message thread, as in the plug-in.
int main(int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce_runtime;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
