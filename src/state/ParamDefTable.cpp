/*
 * Lists every parameter definition the registry loads. Each entry goes through make_def, which
 * copies its positional arguments into a ParamDef; the bool constants give those arguments
 * readable names. Host entries become the processor's parameters. Dynamic entries describe
 * settings kept in DYN_PARAM nodes.
 */
#include "state/ParamDefTable.h"

namespace vlmr
{

namespace param_def_table_cpp
{
// The paired constants name the true and false values of three bool arguments: host or dynamic for
// is_host, automatable or fixed for is_automatable, and bipolar or unipolar for is_bipolar.
constexpr bool host = true;
constexpr bool dynamic = false;
constexpr bool automatable = true;
constexpr bool fixed = false;
constexpr bool bipolar = true;
constexpr bool unipolar = false;

// The argument order is the column order of the table below: id, short name, host name, the three
// flags, then min, max, default position and skew centre.
ParamDef make_def(const char* id, const char* short_name, const char* host_name, bool is_host, bool is_automatable,
                  bool is_bipolar, float min, float max, float default_position, float skew_centre)
{
    // unit, decimals and version keep their defaults (empty, -1 and 1). Host text therefore uses
    // the general six-significant-digit format with no unit, unless the model's hook supplies
    // text.
    ParamDef def;
    def.id = id;
    def.short_name = short_name;
    def.host_name = host_name;
    def.is_host = is_host;
    def.automatable = is_automatable;
    def.bipolar = is_bipolar;
    def.min = min;
    def.max = max;
    // default_position is a normalised position, not a real value, and is mapped through the
    // skewed range. For example, master_gain (0..4, centre 0.25) has skew log 0.5 / log 0.0625 =
    // 0.25, so position 0.5 gives 0.25.
    def.default_position = default_position;
    // A centre halfway between min and max gives skew 1 and a linear range. This holds for the
    // fades (0..10, centre 5) and for every bipolar offset, phase and pitch centred on 0, whose
    // position 0.5 is therefore 0.
    def.skew_centre = skew_centre;
    return def;
}
} // namespace param_def_table_cpp

// Host and dynamic entries share one id space in the registry. If an id is repeated, add keeps the
// first entry.
std::vector<ParamDef> make_param_def_table()
{
    using namespace param_def_table_cpp;
    // Host names abbreviate the wave parts TRANSIENT, BODY and TAIL as Trs, Bdy and Tail.
    // Positions and lengths of the fades are in seconds of the kick.
    return {
        make_def("fade_1_center", "F1_pos", "F1_pos", host, fixed, unipolar, 0.0f, 10.0f, 0.005f, 5.0f),
        make_def("fade_1_length", "F1_len", "F1_len", host, fixed, unipolar, 0.0f, 10.0f, 0.002f, 5.0f),
        make_def("fade_2_center", "F2_pos", "F2_pos", host, fixed, unipolar, 0.0f, 10.0f, 0.025f, 5.0f),
        make_def("fade_2_length", "F2_len", "F2_len", host, fixed, unipolar, 0.0f, 10.0f, 0.02f, 5.0f),
        make_def("fade_out_center", "Fout_pos", "Fout_pos", host, fixed, unipolar, 0.0f, 10.0f, 0.05f, 5.0f),
        make_def("fade_out_length", "Fout_len", "Fout_len", host, fixed, unipolar, 0.0f, 10.0f, 0.02f, 5.0f),
        make_def("wd_skew", "Skew", "Skew", host, fixed, unipolar, 1.0f, 4.0f, 0.8f, 2.0f),
        make_def("wd_zoom", "Zoom", "Zoom", host, fixed, unipolar, 0.01f, 10.0f, 0.5f, 5.0f),
        make_def("crv_gain", "Gain", "Gain", host, automatable, unipolar, 0.0f, 1.0f, 0.3f, 0.5f),
        make_def("crv_sat", "Glue", "Glue", host, automatable, unipolar, 0.0f, 1.0f, 0.0f, 0.5f),
        make_def("crv_pitch", "Pitch", "Pitch", host, automatable, unipolar, 0.0f, 1.0f, 0.5f, 0.5f),
        make_def("punch_protect_on", "Punch Protect", "Punch Protect", host, fixed, unipolar, 0.0f, 1.0f, 1.0f, 0.5f),
        make_def("clip_on", "Clip", "Clip", host, fixed, unipolar, 0.0f, 1.0f, 1.0f, 0.5f),
        make_def("velocity_on", "Velocity", "Velocity", host, fixed, unipolar, 0.0f, 1.0f, 0.0f, 0.5f),
        make_def("crv_cutoff", "Cutoff", "Cutoff", host, automatable, unipolar, 0.0f, 1.0f, 1.0f, 0.5f),
        make_def("crv_reso", "Reso", "Reso", host, automatable, unipolar, 0.0f, 1.0f, 0.0f, 0.8f),
        make_def("crv_dirt", "Vosk", "Vosk", host, automatable, unipolar, 0.0f, 1.0f, 0.0f, 0.5f),
        make_def("wave_1_gain", "Gain", "TrsGain", host, automatable, unipolar, -80.0f, 24.0f, 0.5f, -12.0f),
        make_def("wave_2_gain", "Gain", "BdyGain", host, automatable, unipolar, -80.0f, 24.0f, 0.5f, -12.0f),
        make_def("wave_3_gain", "Gain", "TailGain", host, automatable, unipolar, -80.0f, 24.0f, 0.5f, -12.0f),
        make_def("wave_1_offset", "Offset", "TrsOffset", host, automatable, bipolar, -0.2f, 0.2f, 0.5f, 0.0f),
        make_def("wave_2_offset", "Offset", "BdyOffset", host, automatable, bipolar, -0.5f, 0.5f, 0.5f, 0.0f),
        make_def("wave_3_offset", "Offset", "TailOffset", host, automatable, bipolar, -2.0f, 2.0f, 0.5f, 0.0f),
        make_def("wave_1_phase", "Phase", "TrsPhase", host, automatable, bipolar, -1.0f, 1.0f, 0.5f, 0.0f),
        make_def("wave_2_phase", "Phase", "BdyPhase", host, automatable, bipolar, -1.0f, 1.0f, 0.5f, 0.0f),
        make_def("wave_3_phase", "Phase", "TailPhase", host, automatable, bipolar, -1.0f, 1.0f, 0.5f, 0.0f),
        make_def("wave_1_pitch", "Pitch", "TrsPitch", host, automatable, bipolar, -24.0f, 24.0f, 0.5f, 0.0f),
        make_def("wave_2_pitch", "Pitch", "BdyPitch", host, automatable, bipolar, -24.0f, 24.0f, 0.5f, 0.0f),
        make_def("wave_3_pitch", "Pitch", "TailPitch", host, automatable, bipolar, -24.0f, 24.0f, 0.5f, 0.0f),
        make_def("wave_1_mute", "Wave 1 Mute", "Mute Trs", host, fixed, unipolar, 0.0f, 1.0f, 0.0f, 0.5f),
        make_def("wave_2_mute", "Wave 2 Mute", "Mute Bdy", host, fixed, unipolar, 0.0f, 1.0f, 0.0f, 0.5f),
        make_def("wave_3_mute", "Wave 3 Mute", "Mute Tail", host, fixed, unipolar, 0.0f, 1.0f, 0.0f, 0.5f),
        make_def("wave_1_solo", "Wave 1 Solo", "Solo Trs", host, fixed, unipolar, 0.0f, 1.0f, 0.0f, 0.5f),
        make_def("wave_2_solo", "Wave 2 Solo", "Solo Bdy", host, fixed, unipolar, 0.0f, 1.0f, 0.0f, 0.5f),
        make_def("wave_3_solo", "Wave 3 Solo", "Solo Tail", host, fixed, unipolar, 0.0f, 1.0f, 0.0f, 0.5f),
        make_def("master_gain", "Out", "OutGain", host, fixed, unipolar, 0.0f, 4.0f, 0.5f, 0.25f),

        // Types of the settings that modulation sources keep in DYN_PARAM nodes; never seen by the host.
        make_def("A", "A", "Attack", dynamic, fixed, unipolar, 0.0f, 10.0f, 0.15f, 0.8f),
        make_def("D", "D", "Decay", dynamic, fixed, unipolar, 0.001f, 10.0f, 0.2f, 1.0f),
        make_def("S", "S", "Sustain", dynamic, fixed, unipolar, 0.0f, 1.0f, 0.8f, 0.5f),
        make_def("R", "R", "Release", dynamic, fixed, unipolar, 0.01f, 20.0f, 0.4f, 1.0f),
        make_def("ratio_a", "SHAPE A", "Slope A", dynamic, fixed, unipolar, 0.0001f, 100.0f, 0.0f, 1.0f),
        make_def("ratio_dr", "SHAPE DR", "Slope DR", dynamic, fixed, unipolar, 0.001f, 100.0f, 1.0f, 1.0f),
        make_def("adsr_amt", "AMT", "AMT", dynamic, fixed, unipolar, 0.0f, 1.0f, 1.0f, 0.5f),
        make_def("amt", "AMT", "Amt", dynamic, automatable, unipolar, 0.0f, 1.0f, 1.0f, 0.5f),
    };
}

} // namespace vlmr
