#include "identifiers/StateIds.h"
#include "state/PluginParam.h"
#include "uikit/ColourRegistry.h"
#include "widgets/FlatBarSliderStyle.h"
#include "widgets/SliderWidget.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace vlmr::widget_paint_benchmark_cpp
{
// A slider cell of the editor at scale 1.
constexpr int slider_width = 60;
constexpr int slider_height = 200;

void register_slider_colours()
{
    auto& registry = vlmr::ColourRegistry::shared();
    registry.set("bar_slider_back", 0xff202020);
    registry.set("bar_slider_val", 0xff3080f0);
    registry.set("bar_slider_grab", 0xfff0f0f0);
    registry.set("slider_selected", 0xfff0a020);
    registry.set("slider_selected_text", 0xff10c0c0);
    registry.set("shade4", 0xff535353);
    registry.set("invisible", 0x00000000);
}

std::shared_ptr<vlmr::PluginParam> make_setting()
{
    juce::ValueTree node(vlmr::StateIds::DYN_PARAM);
    node.setProperty(vlmr::StateIds::type_id, "S", nullptr);
    auto param = std::make_shared<vlmr::PluginParam>(node, nullptr, 15);
    param->value->set_value01(0.6f);
    return param;
}

// What one poll-triggered repaint of a bound bar costs: background, filled part, inset outline
// and grab marker into an image of the slider's size. The target is under 50 microseconds, so
// forty sliders repainting at 33 ms stay well under one percent of a core.
void BM_BoundBarSliderPaint(benchmark::State& state)
{
    register_slider_colours();
    vlmr::SliderWidget widget(std::make_shared<vlmr::FlatBarSliderStyle>());
    widget.setBounds(0, 0, slider_width, slider_height);
    widget.with_frame = static_cast<float>(state.range(0));
    widget.bind(make_setting(), nullptr);
    juce::Image image(juce::Image::ARGB, slider_width, slider_height, true);
    for (auto _ : state)
    {
        juce::Graphics g(image);
        widget.paintEntireComponent(g, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BoundBarSliderPaint)->Arg(0)->Arg(1)->ArgName("with_frame")->Unit(benchmark::kMicrosecond);
} // namespace vlmr::widget_paint_benchmark_cpp
