#pragma once

namespace vlmr::test
{

// The synthesiser runs the modulation once for every sub-block of this many samples.
inline constexpr int sub_block = 256;

} // namespace vlmr::test
