#pragma once

#include <juce_core/juce_core.h>

namespace vlmr::fuzz
{

// What every fuzz target needs around the code under test: a home folder of its own (the log
// file and data folders go there, never into the real home), JUCE with the fuzzing thread as
// message thread, and a message queue that is emptied after every input so that posted calls
// cannot pile up over millions of runs. Message thread only.

// Once, from LLVMFuzzerInitialize; the seed writer calls it too, and shuts the framework down
// itself when it is done.
void start_environment();

// Runs every call posted so far, then keeps the log file small: each rejected input writes
// an error line, and a long run must not fill the disk with them.
void settle_after_input();

// A file in the fuzz home; the same path on every call with the same name.
juce::File scratch_file(const juce::String& name);

} // namespace vlmr::fuzz
