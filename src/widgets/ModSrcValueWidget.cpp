/*
 * Polls a modulation source on the shared ticker and caches its value and polarity, repainting
 * when the value differs from the one last painted. paint works only from the cached fields, so
 * painting never calls the source.
 */
#include "widgets/ModSrcValueWidget.h"

#include "state/ModValueSource.h"

namespace vlmr
{
ModSrcValueWidget::ModSrcValueWidget(std::shared_ptr<ModValueSource> mod_source)
    : Layoutable(this),
      source(std::move(mod_source))
{
    start_polling();
}

ModSrcValueWidget::~ModSrcValueWidget()
{
    stop_polling();
}

void ModSrcValueWidget::poll()
{
    if (source == nullptr)
        return;
    value = source->get_value();
    bipolar = source->is_bipolar();
    if (value != last_painted)
        repaint();
}

void ModSrcValueWidget::paint(juce::Graphics& g)
{
    const int width = getWidth();
    const int height = getHeight();
    const auto w = static_cast<float>(width);
    g.setColour(bar_clr.colour());
    if (bipolar)
    {
        // -1..1 maps to 0..1 and the bar spans from the centre to p: a value of -0.5 gives p =
        // 0.25, so the bar fills from 0.25 w to 0.5 w.
        const float p = juce::jlimit(0.0f, 1.0f, (value + 1.0f) / 2.0f);
        const int x = static_cast<int>(juce::jmin(p, 0.5f) * w);
        g.fillRect(x, 0, static_cast<int>(juce::jmax(p, 0.5f) * w) - x, height);
    }
    else
    {
        // The width is derived from the unfilled part: value 0.3 at width 100 fills 100 - 70 = 30
        // px.
        const float f = juce::jlimit(0.0f, 1.0f, 1.0f - value);
        g.fillRect(0, 0, juce::jmax(width - static_cast<int>(w * f), 0), height);
    }
    last_painted = value;
}
} // namespace vlmr
