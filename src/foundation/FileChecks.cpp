/*
 * Turns framework files into standard paths and checks their type through std::filesystem.
 */
#include "foundation/FileChecks.h"

namespace vlmr
{

std::filesystem::path to_std_path(const juce::File& file)
{
    return std::filesystem::u8path(file.getFullPathName().toStdString());
}

bool is_regular_file(const juce::File& file)
{
    std::error_code error;
    // An empty path is refused first; errors give false instead of throwing.
    return file.getFullPathName().isNotEmpty() && std::filesystem::is_regular_file(to_std_path(file), error);
}

} // namespace vlmr
