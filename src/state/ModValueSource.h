#pragma once

namespace vlmr
{

// What a parameter's offsets read of a modulation source: one value for the whole synthesiser
// and one per voice, addressed by the voice's index. The modulation sources implement it; the
// parameters only sum what it delivers.
// Threads: both value getters run on the audio thread (the editor may poll get_value);
// is_bipolar is fixed for the source's life and any thread may ask it.
class ModValueSource
{
public:
    virtual ~ModValueSource() = default;

    virtual float get_value() = 0;
    // 0 for an index that no voice has.
    virtual float get_voice_value(int voice_index) = 0;
    // Whether the values swing both ways round 0 (-1..1) rather than from 0 up (0..1).
    virtual bool is_bipolar() const { return true; }
};

} // namespace vlmr
