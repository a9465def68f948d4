#pragma once

#include <string>

namespace vlmr::test
{

// Points HOME and the XDG folders at a fresh folder under /tmp, so that nothing a
// test does reaches the real home. Call before anything reads those variables.
// The folder is removed when the process exits.
std::string isolate_home();

} // namespace vlmr::test
