/*
 * Gives the process a fresh home folder once. The first call makes a unique folder under /tmp,
 * creates it and the XDG subfolders, points the environment at them and arranges their removal at
 * exit. Later calls return the same path unchanged.
 */
#include "support/TestHome.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace vlmr::test
{

namespace test_home_cpp
{
std::string& home_path()
{
    static std::string path;
    return path;
}

void remove_home()
{
    std::error_code ignored;
    std::filesystem::remove_all(home_path(), ignored);
}
} // namespace test_home_cpp

std::string isolate_home()
{
    if (! test_home_cpp::home_path().empty())
        return test_home_cpp::home_path();

    // mkdtemp rewrites the six X's in place, so the pattern must be a writable array, not a string
    // literal.
    char pattern[] = "/tmp/brimvale-test-home-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        throw std::runtime_error("cannot create a temporary home folder");

    test_home_cpp::home_path() = pattern;
    const std::filesystem::path home { test_home_cpp::home_path() };
    const auto set = [](const char* name, const std::filesystem::path& value) {
        std::filesystem::create_directories(value);
        setenv(name, value.c_str(), 1);
    };
    set("HOME", home);
    set("XDG_CONFIG_HOME", home / ".config");
    set("XDG_DATA_HOME", home / ".local" / "share");
    set("XDG_CACHE_HOME", home / ".cache");
    set("XDG_STATE_HOME", home / ".local" / "state");
    std::atexit(test_home_cpp::remove_home);
    return test_home_cpp::home_path();
}

} // namespace vlmr::test
