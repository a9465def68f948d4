#include "widgets/DialStyles.h"
#include "widgets/FigureStyles.h"
#include "widgets/FlatBarSliderStyle.h"
#include "widgets/ISliderStyle.h"
#include "widgets/ImageBarStyles.h"
#include "widgets/PatternStyles.h"

#include <array>

namespace vlmr
{
namespace
{
using Maker = std::shared_ptr<ISliderStyle> (*)();

template <class Style>
std::shared_ptr<ISliderStyle> make()
{
    return std::make_shared<Style>();
}

struct StyleWord
{
    const char* word;
    Maker maker;
};

// Compared in this order, first match wins.
const std::array<StyleWord, 15> style_words { {
    { "bar", make<FlatBarSliderStyle> },
    { "dial", make<DialSliderStyle> },
    { "full_dial", make<FullDialStyle> },
    { "plexa", make<PlexaSliderStyle> },
    { "octopus", make<OctopusStyle> },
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
            return maker();
    return {};
}
} // namespace vlmr
