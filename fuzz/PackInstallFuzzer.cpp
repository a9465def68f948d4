// A pack as anyone may hand it on, damaged or forged: installing it writes inside its own folder
// of the packs folder or nowhere, and never runs out of memory or time on a small file.

#include "FuzzEnvironment.h"
#include "FuzzTarget.h"
#include "content/PackInstaller.h"

#include <cstdio>
#include <cstdlib>

namespace vlmr::pack_install_fuzzer_cpp
{
const juce::String pack_name { "Fuzz" };

juce::File pack_file()
{
    return vlmr::fuzz::scratch_file(pack_name + "_BrimvalePack.zip");
}

juce::File data_folder()
{
    return vlmr::fuzz::scratch_file("fuzz data");
}

juce::File packs_folder()
{
    return data_folder().getChildFile("PACKS");
}

juce::StringArray names_in(const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& item :
         folder.findChildFiles(juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no))
        names.add(item.getFileName());
    return names;
}

juce::StringArray home_names_with_pack_file()
{
    auto names = names_in(data_folder().getParentDirectory());
    names.addIfNotAlreadyThere(pack_file().getFileName());
    names.sort(false);
    return names;
}

// What lies beside the data folder before any input, and the pack file (an empty input deletes
// it); an input that adds to it escaped.
juce::StringArray& home_names()
{
    static juce::StringArray names;
    return names;
}

void fail(const char* what, const juce::String& detail)
{
    std::fprintf(stderr, "%s: %s\n", what, detail.toRawUTF8());
    std::abort();
}

void check_nothing_escaped()
{
    if (const auto now = home_names_with_pack_file(); now != home_names())
        fail("written beside the data folder", now.joinIntoString(", "));
    for (const auto& name : names_in(data_folder()))
        if (name != "PACKS")
            fail("written into the data folder", name);
    for (const auto& name : names_in(packs_folder()))
        if (name != pack_name)
            fail("written into the packs folder", name);
}
} // namespace vlmr::pack_install_fuzzer_cpp

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    using namespace vlmr::pack_install_fuzzer_cpp;
    vlmr::fuzz::start_environment();
    packs_folder().createDirectory();
    home_names() = home_names_with_pack_file();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace vlmr::pack_install_fuzzer_cpp;
    const auto zip = pack_file();
    if (! zip.replaceWithData(data, size))
        return -1;

    const auto error = vlmr::PackInstaller(packs_folder()).install(zip);
    check_nothing_escaped();
    if (error.isEmpty() && ! packs_folder().getChildFile(pack_name).isDirectory())
        fail("reported as installed without a pack folder", zip.getFullPathName());

    packs_folder().getChildFile(pack_name).deleteRecursively(false);
    vlmr::fuzz::settle_after_input();
    return 0;
}
