#pragma once

#include <juce_core/juce_core.h>

#include <type_traits>
#include <utility>

namespace vlmr
{
namespace value_text
{
template <typename T, typename = void>
struct has_to_string_member : std::false_type
{};

template <typename T>
struct has_to_string_member<T, std::void_t<decltype(std::declval<const T&>().to_string())>> : std::true_type
{};

template <typename T>
juce::String text_of(const T& value)
{
    // clang-tidy 14 compares the discarded branches of an if constexpr chain as clones.
    // NOLINTBEGIN(bugprone-branch-clone)
    if constexpr (has_to_string_member<T>::value)
        return value.to_string();
    else if constexpr (std::is_same_v<T, float>)
        return juce::String(value); // six significant digits, trailing zeros dropped
    else if constexpr (std::is_floating_point_v<T>)
        return juce::String(static_cast<double>(value), 10);
    else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>)
        return juce::String(static_cast<juce::int64>(value));
    else if constexpr (std::is_integral_v<T>)
        return juce::String(static_cast<juce::uint64>(value));
    else
        return juce::String(value);
    // NOLINTEND(bugprone-branch-clone)
}
} // namespace value_text

// One line of text for log and debug lines: every value's text, joined by one
// blank. Texts are kept as they are, so a text ending in a blank leaves two.
template <typename... Values>
juce::String to_string(const Values&... values)
{
    juce::String line;
    ((line << value_text::text_of(values) << " "), ...);
    return line.dropLastCharacters(1);
}

// The stored form of a float array inside a tree property: a binary var of the
// floats' bytes, 4 per value, little-endian, nothing else. The framework writes
// such a property to XML as base64 text.
juce::var array_to_var(const juce::Array<float>& values);

// Anything that is not a whole number of floats reads as an empty array: the
// caller treats that as having no data.
juce::Array<float> var_to_array(const juce::var& value);
} // namespace vlmr

// "name = value" of a variable, for debug lines.
#define SHOW(x) ::vlmr::to_string(#x, "=", x)
