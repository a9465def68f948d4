/*
 * Turns a style name into a new instance of the matching slider style. A table built at compile
 * time pairs each style class's static word with a function that makes that class, and create
 * walks it in order, returning an empty pointer when nothing matches.
 */
#include "widgets/DialStyles.h"
#include "widgets/FigureStyles.h"
#include "widgets/FlatBarSliderStyle.h"
#include "widgets/ISliderStyle.h"
#include "widgets/ImageBarStyles.h"
#include "widgets/PatternStyles.h"

#include <array>

namespace vlmr
{
namespace slider_style_factory_cpp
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

template <class... Styles>
constexpr std::array<StyleWord, sizeof...(Styles)> words_of()
{
    // Each class in the pack becomes one word and maker pair; the outer braces fill the array's
    // inner C array.
    return { { { Styles::word, make<Styles> }... } };
}

// Compared in this order, first match wins.
const auto style_words = words_of<FlatBarSliderStyle, DialSliderStyle, FullDialStyle, PlexaSliderStyle, OctopusStyle,
                                  ColourDotStyle, MoireLinesStyle, SpiralStyle, StarStyle, SpreadStyle, RoseStyle,
                                  IrisPosStyle, TiltStyle, PanStyle, GainStyle>();
} // namespace slider_style_factory_cpp

std::shared_ptr<ISliderStyle> ISliderStyle::create(const juce::String& name)
{
    for (const auto& [word, maker] : slider_style_factory_cpp::style_words)
        if (name == word) // juce::String == compares code points: case-sensitive
            return maker();
    return {};
}
} // namespace vlmr
