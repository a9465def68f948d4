#include "widgets/DialStyles.h"
#include "widgets/FigureStyles.h"
#include "widgets/FlatBarSliderStyle.h"
#include "widgets/ISliderStyle.h"
#include "widgets/PatternStyles.h"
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
    { "dial", make<DialSliderStyle> },
    { "full_dial", make<FullDialStyle> },
    { "plexa", make_pending },
    { "octopus", make_pending },
    { "clr_dot", make<ColourDotStyle> },
    { "moire_lines", make<MoireLinesStyle> },
    { "spiral", make<SpiralStyle> },
    { "star", make<StarStyle> },
    { "spread", make<SpreadStyle> },
    { "rose", make<RoseStyle> },
    { "irispos", make<IrisPosStyle> },
    { "tilt", make<TiltStyle> },
    { "pan", make<PanStyle> },
    { "gain", make<GainStyle> },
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
