/*
 * Times the installation of content packs made by PackCreator. One pack holds the factory patches;
 * the other holds 280 copies drawn from them. Each pack is timed twice: installed fresh, where no
 * pack of its name exists, and installed over itself. Both packs are made once per process in a
 * temporary folder whose data subfolder is XDG_DATA_HOME. Its PACKS folder receives the made zips
 * and is also the install target. Clearing before a fresh install is left out of the timing.
 */
#include "content/PackCreator.h"
#include "content/PackInstaller.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace vlmr
{
namespace pack_install_benchmark_cpp
{

// Real packs as a producer makes them: the factory patches with their samples, and a pack of a
// few hundred such patches.
constexpr int patches_in_large_pack = 280;

// Some hundred megabytes: removed when the run ends.
struct BenchFolder
{
    BenchFolder()
    {
        folder.createDirectory();
        // Set before any PackCreator or PackInstaller is made, so both work inside the temporary
        // folder.
        setenv("XDG_DATA_HOME", folder.getChildFile("data").getFullPathName().toRawUTF8(), 1);
    }
    ~BenchFolder()
    {
        // The error_code overload keeps a failed removal from throwing out of a destructor at
        // exit.
        std::error_code ignored;
        std::filesystem::remove_all(folder.getFullPathName().toStdString(), ignored);
    }

    const juce::File folder { juce::File::createTempFile("brimvale-pack-bench") };
};

juce::File bench_folder()
{
    static const BenchFolder made;
    return made.folder;
}

juce::File packs_folder()
{
    // The PACKS folder under the XDG data path set above.
    return bench_folder().getChildFile("data/PACKS");
}

juce::File create_pack(const juce::File& folder)
{
    // A progress callback that ignores its fraction and a check that always answers false.
    Progress progress { [](float) {}, [] { return false; } };
    const auto [zip, error] = PackCreator(bench_folder().getChildFile("work"), packs_folder()).create(folder, progress);
    // On failure a default File is returned, which install_fresh and reinstall turn into a skipped
    // benchmark.
    return error.isEmpty() ? zip : juce::File();
}

juce::Array<juce::File> factory_patches()
{
    return juce::File(BRIMVALE_FACTORY_PATCHES_DIR).findChildFiles(juce::File::findFiles, true, "*.Brimvale");
}

juce::File factory_pack()
{
    static const auto zip = [] {
        const auto folder = bench_folder().getChildFile("Factory");
        folder.createDirectory();
        for (const auto& patch : factory_patches())
            patch.copyFileTo(folder.getChildFile(patch.getFileName()));
        return create_pack(folder);
    }();
    return zip;
}

juce::File large_pack()
{
    static const auto zip = [] {
        const auto folder = bench_folder().getChildFile("Large");
        folder.createDirectory();
        const auto patches = factory_patches();
        // The copies cycle through the factory patches; for example, with 10 of them, Kick 12 is a
        // copy of the third.
        for (int i = 0; i < patches_in_large_pack; ++i)
            patches[i % patches.size()].copyFileTo(folder.getChildFile("Kick " + juce::String(i) + ".Brimvale"));
        return create_pack(folder);
    }();
    return zip;
}

void report_size(benchmark::State& state, const juce::File& zip)
{
    // The size is divided by 1024 twice, so the counter is in MiB.
    state.counters["pack_MB"] = static_cast<double>(zip.getSize()) / (1024.0 * 1024.0);
}

// A pack installed where none of its name was.
void install_fresh(benchmark::State& state, const juce::File& zip)
{
    if (zip == juce::File())
        return state.SkipWithError("the pack could not be made");
    const PackInstaller installer(packs_folder());
    for (auto _ : state)
    {
        state.PauseTiming();
        // The installed folder is named from the zip's file name up to its first underscore, or
        // from the whole name if it has none; deleting it makes every timed install a fresh one.
        installer.folder_for(zip.getFileName().upToFirstOccurrenceOf("_", false, false)).deleteRecursively(false);
        state.ResumeTiming();
        // An empty string from install means success; anything else is treated as an error.
        if (installer.install(zip).isNotEmpty())
            state.SkipWithError("the install failed");
    }
    report_size(state, zip);
}

// The same pack installed over itself: the installed pack is kept, swapped and removed.
void reinstall(benchmark::State& state, const juce::File& zip)
{
    if (zip == juce::File())
        return state.SkipWithError("the pack could not be made");
    const PackInstaller installer(packs_folder());
    // One untimed install first, so every timed call finds the pack already in place.
    if (installer.install(zip).isNotEmpty())
        return state.SkipWithError("the install failed");
    for (auto _ : state)
        if (installer.install(zip).isNotEmpty())
            state.SkipWithError("the reinstall failed");
    report_size(state, zip);
}

void BM_InstallFactoryPack(benchmark::State& state)
{
    install_fresh(state, factory_pack());
}
// Fixed iteration counts bound the time spent, since each install writes a full pack to disk.
BENCHMARK(BM_InstallFactoryPack)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ReinstallFactoryPack(benchmark::State& state)
{
    reinstall(state, factory_pack());
}
BENCHMARK(BM_ReinstallFactoryPack)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_InstallLargePack(benchmark::State& state)
{
    install_fresh(state, large_pack());
}
BENCHMARK(BM_InstallLargePack)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReinstallLargePack(benchmark::State& state)
{
    reinstall(state, large_pack());
}
BENCHMARK(BM_ReinstallLargePack)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace pack_install_benchmark_cpp
} // namespace vlmr
