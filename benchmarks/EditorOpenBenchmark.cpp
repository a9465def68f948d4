#include "editor/VoskUi.h"
#include "engine/VoskProcessor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace vlmr
{
namespace editor_open_benchmark_cpp
{
// The editors' instance keeps its log and settings in a temporary folder, not in the user's home.
// Each benchmark makes its own and drops it while the framework still runs: left to the static
// destructors, it would outlive the framework, and its destructor's message-thread lock, finding
// no message manager, would spin for ever instead of letting the process exit.
std::unique_ptr<VoskProcessor> make_instance()
{
    static const auto folder = [] {
        auto made = juce::File::createTempFile("brimvale-editor-bench");
        made.createDirectory();
        setenv("XDG_CONFIG_HOME", made.getChildFile("config").getFullPathName().toRawUTF8(), 1);
        setenv("XDG_DATA_HOME", made.getChildFile("data").getFullPathName().toRawUTF8(), 1);
        return made;
    }();
    return std::make_unique<VoskProcessor>();
}

// From the constructor to an editor whose kit is built, sized, bound and wired, as
// the host sees it when it asks for the editor; closing it is not timed.
void BM_EditorOpen(benchmark::State& state)
{
    const auto processor = make_instance();
    for (auto _ : state)
    {
        auto editor = std::make_unique<VoskUi>(EngineSurface(*processor));
        benchmark::DoNotOptimize(editor.get());
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EditorOpen)->Unit(benchmark::kMillisecond);

// One full software paint of the whole editor at its first size.
void BM_EditorFullPaint(benchmark::State& state)
{
    const auto processor = make_instance();
    VoskUi editor { EngineSurface(*processor) };
    juce::Image canvas(juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g(canvas);
        editor.paintEntireComponent(g, true);
        benchmark::DoNotOptimize(canvas.getPixelAt(1, 1));
    }
    state.counters["width"] = editor.getWidth();
    state.counters["height"] = editor.getHeight();
}
BENCHMARK(BM_EditorFullPaint)->Unit(benchmark::kMillisecond);
} // namespace editor_open_benchmark_cpp
} // namespace vlmr
