/*
 * Converts between the second crossfade's absolute position and its parameter, which holds an
 * offset from the first. Each setter clamps, maps plain seconds to the parameter's 0..1 space and
 * writes undoably; the gesture calls bracket those writes.
 */
#include "engine/VoskFadeConverter.h"

namespace vlmr
{

namespace vosk_fade_converter_cpp
{
// The 0..1 position of a plain value, snapped to the parameter's range first.
float to_value01(const FloatValue& value, float plain)
{
    const auto& range = value.get_range();
    // Snapping first keeps an out-of-range or off-step value inside 0..1.
    return range.convertTo0to1(range.snapToLegalValue(plain));
}
} // namespace vosk_fade_converter_cpp

VoskFadeConverter::VoskFadeConverter(std::shared_ptr<PluginParam> fade_1_center,
                                     std::shared_ptr<PluginParam> fade_2_center)
    : fade_1(std::move(fade_1_center)),
      fade_2(std::move(fade_2_center))
{
    jassert(fade_1 != nullptr && fade_2 != nullptr);
}

float VoskFadeConverter::fade_1_center() const
{
    return fade_1->get_value();
}

float VoskFadeConverter::fade_2_position() const
{
    return fade_1->get_value() + fade_2->get_value() + gap;
}

void VoskFadeConverter::set_fade_2_position(float x)
{
    const auto first = fade_1->get_value();
    // Example: with the first crossfade at 0.2 s, x = 0.1 clamps to 0.2001 and stores an offset of
    // 0.
    const auto clamped = std::max(x, first + gap);
    const auto p = vosk_fade_converter_cpp::to_value01(*fade_2->value, clamped - first - gap);
    if (p != fade_2->get_value01())
        fade_2->value->set_value01_undoable(p);
}

void VoskFadeConverter::set_fade_1_center(float x)
{
    // This is the second crossfade's position minus gap; storing end minus the new center keeps
    // that position.
    const auto end = fade_1->get_value() + fade_2->get_value();
    const auto clamped = std::max(std::min(x, end), 0.0f);
    const auto p1 = vosk_fade_converter_cpp::to_value01(*fade_1->value, clamped);
    const auto p2 = vosk_fade_converter_cpp::to_value01(*fade_2->value, end - clamped);
    // Only the first parameter's change is checked; when it is unchanged, neither parameter is
    // written.
    if (p1 == fade_1->get_value01())
        return;
    fade_1->value->set_value01_undoable(p1);
    fade_2->value->set_value01_undoable(p2);
}

void VoskFadeConverter::begin_gesture()
{
    fade_1->value->begin_gesture();
    fade_2->value->begin_gesture();
}

void VoskFadeConverter::end_gesture()
{
    fade_1->value->end_gesture();
    fade_2->value->end_gesture();
}

void VoskFadeConverter::begin_fade_2_gesture()
{
    fade_2->value->begin_gesture();
}
void VoskFadeConverter::end_fade_2_gesture()
{
    fade_2->value->end_gesture();
}

} // namespace vlmr
