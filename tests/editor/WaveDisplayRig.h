#pragma once

#include "editor/WaveDisplay.h"
#include "engine/EngineSurface.h"
#include "engine/InstanceRig.h"
#include "engine/VoskProcessor.h"
#include "state/ParamRegistry.h"
#include "uikit/ColourRegistry.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace vlmr::test
{
constexpr std::array<juce::uint32, 3> part_argb { 0xff10e020, 0xff2040f0, 0xfff0a010 };

// A prepared instance with hard fades at 1, 2 and 4 s, shown over 5.01 s unskewed on a display
// of 501 x 200 pixels, so that x = 100 per second: ruler 20 px (plot bottom 180), plot top 18,
// handle squares 20 px. The part colours are set apart from each other.
class WaveDisplayRig : public testing::Test
{
protected:
    WaveDisplayRig()
    {
        auto& colours = ColourRegistry::shared();
        for (int part = 0; part < 3; ++part)
            colours.set("wave_" + juce::String(part + 1) + "_clr", part_argb[static_cast<std::size_t>(part)]);
        set("wd_zoom", 5.0f);
        set("wd_skew", 1.0f);
        set("fade_1_center", 1.0f);
        set("fade_1_length", 0.0f);
        set("fade_2_center", 1.0f);
        set("fade_2_length", 0.0f);
        set("fade_out_center", 4.0f);
        set("fade_out_length", 0.0f);
        display = std::make_unique<WaveDisplay>(surface);
        display->setBounds(0, 0, 501, 200);
    }

    ParamRegistry& params() { return *rig.model().param_registry; }
    VlmrUndoManager* undo() { return &rig.processor->get_undo_manager(); }
    float value(const char* id) { return params().get_param(id)->get_value(); }

    void set(const char* id, float real_value)
    {
        const auto param = params().get_param(id);
        ASSERT_NE(param, nullptr) << id;
        param->value->set_value01(param->value->get_range().convertTo0to1(real_value));
    }

    juce::Image snapshot() { return display->createComponentSnapshot(display->getLocalBounds(), true, 1.0f); }

    InstanceRig rig;
    EngineSurface surface { *rig.processor };
    std::unique_ptr<WaveDisplay> display;
};
} // namespace vlmr::test
