#pragma once

namespace vlmr::test
{

// The lowest plausible sample rate, for tests that render kicks without listening to them: it
// keeps each render short.
constexpr double quick_rate = 8000.0;

} // namespace vlmr::test
