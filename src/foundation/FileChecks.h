#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>

namespace vlmr
{

// The standard library's path for a file, UTF-8 names kept.
std::filesystem::path to_std_path(const juce::File& file);

// Whether the file is a regular file once links are followed: a FIFO would make a reader wait for
// a writer, a device could read without end, and a folder is no file. Any thread.
bool is_regular_file(const juce::File& file);

} // namespace vlmr
