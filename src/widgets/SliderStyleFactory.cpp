#include "widgets/FlatBarSliderStyle.h"
#include "widgets/ISliderStyle.h"
#include "widgets/PendingSliderStyle.h"

#include <array>

namespace vlmr
{
namespace
{
using Maker = std::shared_ptr<ISliderStyle> (*)(const juce::String& word);

template <class Style>
std::shared_ptr<ISliderStyle> make(const juce::String&)
{
    return std::make_shared<Style>();
}

std::shared_ptr<ISliderStyle> make_pending(const juce::String& word)
{
    return std::make_shared<PendingSliderStyle>(word);
}

struct StyleWord
{
    const char* word;
    Maker maker;
};

// Compared in this order, first match wins. A style that is drawn for real replaces its
// make_pending with make<ItsClass>.
const std::array<StyleWord, 15> style_words { {
    { "bar", make<FlatBarSliderStyle> },
    { "dial", make_pending },
    { "full_dial", make_pending },
    { "plexa", make_pending },
    { "octopus", make_pending },
    { "clr_dot", make_pending },
    { "moire_lines", make_pending },
    { "spiral", make_pending },
    { "star", make_pending },
    { "spread", make_pending },
    { "rose", make_pending },
    { "irispos", make_pending },
    { "tilt", make_pending },
    { "pan", make_pending },
    { "gain", make_pending },
} };
} // namespace

std::shared_ptr<ISliderStyle> ISliderStyle::create(const juce::String& name)
{
    for (const auto& [word, maker] : style_words)
        if (name == word) // juce::String == compares code points: case-sensitive
            return maker(name);
    return {};
}
} // namespace vlmr
