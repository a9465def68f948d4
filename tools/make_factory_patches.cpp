// Writes the factory content (patches and sample folders) into the folder named on the command
// line, laid out as in the all-users data folder:
//     make_factory_patches <factory content folder>
// The instance it builds keeps its log and settings in a private temporary folder, and finds no
// earlier factory patch there, so the result depends on nothing but this build.
#include "FactoryPatches.h"

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace vlmr::make_factory_patches_cpp
{
std::filesystem::path make_private_folder()
{
    char pattern[] = "/tmp/brimvale-factory-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return {};
    const std::filesystem::path folder { pattern };
    for (const auto* name : { "XDG_CONFIG_HOME", "XDG_DATA_HOME" })
    {
        const auto path = folder / name;
        std::filesystem::create_directories(path);
        setenv(name, path.c_str(), 1);
    }
    return folder;
}
} // namespace vlmr::make_factory_patches_cpp

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: make_factory_patches <factory content folder>\n";
        return 2;
    }
    const auto target = std::filesystem::absolute(argv[1]);
    const auto private_folder = vlmr::make_factory_patches_cpp::make_private_folder();
    if (private_folder.empty())
    {
        std::cerr << "make_factory_patches: cannot create a temporary folder\n";
        return 1;
    }

    bool written = false;
    {
        const juce::ScopedJuceInitialiser_GUI juce_runtime;
        written = vlmr::factory::write_factory_content(juce::File(juce::String(target.string())),
                                                       juce::File(juce::String((private_folder / "samples").string())));
    }
    std::error_code ignored;
    std::filesystem::remove_all(private_folder, ignored);
    if (! written)
    {
        std::cerr << "make_factory_patches: cannot write the factory content into " << target << "\n";
        return 1;
    }
    std::cout << "Wrote the factory content into " << target.string() << "\n";
    return 0;
}
