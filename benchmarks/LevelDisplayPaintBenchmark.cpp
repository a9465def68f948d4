#include "widgets/LevelDisplay.h"

#include <benchmark/benchmark.h>

namespace vlmr::level_display_paint_benchmark_cpp
{
// One paint of the output meter into an offscreen image, as its 33 ms timer asks
// for while the kick plays: 50 LEDs, some lit, some hot. Arguments are the
// display's width and height: its place in the editor, and the whole editor.
void BM_LevelDisplayPaint(benchmark::State& state)
{
    const auto width = static_cast<int>(state.range(0));
    const auto height = static_cast<int>(state.range(1));
    auto meter = std::make_shared<vlmr::PeakMeter>(1.0f);
    meter->level = 1.0f;
    vlmr::LevelDisplay display(meter);
    display.setBounds(0, 0, width, height);
    juce::Image image(juce::Image::ARGB, width, height, true);
    juce::Graphics g(image);
    for (auto _ : state)
    {
        display.paint(g);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LevelDisplayPaint)->Args({ 160, 12 })->Args({ 1100, 700 })->Unit(benchmark::kMicrosecond);
} // namespace vlmr::level_display_paint_benchmark_cpp
