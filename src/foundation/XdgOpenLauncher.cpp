#include "foundation/XdgOpenLauncher.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vlmr
{

namespace xdg_open_launcher_cpp
{
// The folders a shell without PATH would search.
constexpr const char* default_search_path = "/usr/local/bin:/usr/bin:/bin";

bool is_executable_file(const juce::String& path)
{
    struct stat info
    {};
    return ::stat(path.toRawUTF8(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.toRawUTF8(), X_OK) == 0;
}

// xdg-open reads an argument that starts with '-' as an option, so only absolute paths and
// URLs with a scheme are passed on.
bool is_openable_target(const juce::String& target)
{
    if (target.startsWithChar('/'))
        return true;
    const int colon = target.indexOfChar(':');
    if (colon < 1 || ! juce::CharacterFunctions::isLetter(target[0]))
        return false;
    return target.substring(0, colon).containsOnly("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+.-");
}

juce::String cannot_open(const juce::String& target, const juce::String& reason)
{
    return "Cannot open \"" + target + "\"" + (reason.isEmpty() ? juce::String() : ": " + reason);
}

// Everything the children need is built before the fork: between fork and exec only
// async-signal-safe calls are allowed, since another thread of the host may hold the
// allocator's lock at the moment of the fork.
struct SpawnArguments
{
    SpawnArguments(const juce::String& program_path, const juce::String& argument)
        : program(program_path.toStdString()),
          target(argument.toStdString())
    {
        argv[0] = program.data();
        argv[1] = target.data();
        argv[2] = nullptr;
    }
    SpawnArguments(const SpawnArguments&) = delete;
    SpawnArguments& operator=(const SpawnArguments&) = delete;

    std::string program;
    std::string target;
    char* argv[3] {};
};

[[noreturn]] void report_and_exit(int report_fd, int error)
{
    [[maybe_unused]] const auto written = ::write(report_fd, &error, sizeof error);
    ::_exit(127);
}

// Runs in the grandchild: keeps the report pipe on fd 3 (closed by a successful exec) and
// drops every other descriptor the host left open, so the viewer holds none of the host's
// files, sockets or devices.
[[noreturn]] void exec_opener(const SpawnArguments& args, int report_fd)
{
    if (report_fd != 3)
    {
        if (::dup2(report_fd, 3) < 0)
            report_and_exit(report_fd, errno);
        ::fcntl(3, F_SETFD, FD_CLOEXEC);
    }
    ::syscall(SYS_close_range, 4U, ~0U, 0U);
    ::execv(args.program.c_str(), args.argv);
    report_and_exit(3, errno);
}

// Starts the program detached and waits only until it was exec'd, or failed to be.
juce::String spawn_detached(const SpawnArguments& args)
{
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return std::strerror(errno);

    const pid_t child = ::fork();
    if (child < 0)
    {
        const int error = errno;
        ::close(report[0]);
        ::close(report[1]);
        return std::strerror(error);
    }
    if (child == 0)
    {
        ::close(report[0]);
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild < 0)
            report_and_exit(report[1], errno);
        if (grandchild > 0)
            ::_exit(0);
        exec_opener(args, report[1]);
    }

    ::close(report[1]);
    // A host that reaps every child itself makes this fail with ECHILD; the pipe still tells.
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR)
    {}
    int exec_error = 0;
    ssize_t got = 0;
    while ((got = ::read(report[0], &exec_error, sizeof exec_error)) < 0 && errno == EINTR)
    {}
    ::close(report[0]);
    return got == static_cast<ssize_t>(sizeof exec_error) ? juce::String(std::strerror(exec_error)) : juce::String();
}
} // namespace xdg_open_launcher_cpp

juce::String XdgOpenLauncher::find_xdg_open()
{
    const char* path = std::getenv("PATH");
    const auto folders =
        juce::StringArray::fromTokens(path != nullptr ? path : xdg_open_launcher_cpp::default_search_path, ":", "");
    for (const auto& folder : folders)
    {
        // An empty PATH entry means the current folder, which a plug-in must never search.
        if (! folder.startsWithChar('/'))
            continue;
        auto candidate = folder.trimCharactersAtEnd("/") + "/xdg-open";
        if (xdg_open_launcher_cpp::is_executable_file(candidate))
            return candidate;
    }
    return {};
}

juce::String XdgOpenLauncher::open(const juce::String& target)
{
    using namespace xdg_open_launcher_cpp;
    if (! is_openable_target(target))
        return cannot_open(target, {});

    const auto program = find_xdg_open();
    if (program.isEmpty())
        return cannot_open(target, "xdg-open was not found, please install xdg-utils");

    const auto error = spawn_detached(SpawnArguments(program, target));
    return error.isEmpty() ? juce::String() : cannot_open(target, error);
}

} // namespace vlmr
