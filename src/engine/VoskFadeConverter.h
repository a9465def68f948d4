#pragma once

#include "state/PluginParam.h"

#include <memory>

namespace vlmr
{

// Relates the two crossfades: fade_2_center is stored relative to fade_1_center, so
// the BODY-to-TAIL crossfade sits at fade_1_center + fade_2_center + gap and can never
// start before the first one. Plain parameter values, seconds. Message thread only.
class VoskFadeConverter
{
public:
    // Keeps the second crossfade strictly after the first.
    static constexpr float gap = 0.0001f;

    VoskFadeConverter(std::shared_ptr<PluginParam> fade_1_center, std::shared_ptr<PluginParam> fade_2_center);

    float fade_1_center() const;
    float fade_2_position() const;

    // Moves the second crossfade to x seconds, never before the first one.
    void set_fade_2_position(float x);
    // Moves the first crossfade to x seconds (0 to the second one's position); the
    // second keeps its absolute position.
    void set_fade_1_center(float x);

    void begin_gesture();
    void end_gesture();
    void begin_fade_2_gesture();
    void end_fade_2_gesture();

private:
    const std::shared_ptr<PluginParam> fade_1;
    const std::shared_ptr<PluginParam> fade_2;
};

} // namespace vlmr
