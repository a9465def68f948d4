// Measures what the product editor costs a host: how long opening it takes, and the process's
// CPU time over 10 s of an idle open editor against 10 s of the same instance without one. It is
// a JUCE application, so the message loop blocks between events as a DAW's does; a test runner
// that polls its loop would measure its own polling. Prints one line; asserts nothing.
// The span without the editor shows an empty window of the editor's size instead: the window a
// host puts around an editor has costs of its own (the framework's vertical-blank timer) that are
// no part of the editor's.
// Without an editor the plug-in's framework runs its own message thread, which polls every
// millisecond; while an editor is open the host's loop carries its messages and that thread is
// gone. The plain difference of the two spans therefore understates the editor's cost, so the
// probe also reports the difference against the instance without that thread: an upper bound,
// since it counts the instance's own timers, which move to the host's loop with the editor.
// Run under Xvfb: xvfb-run -a ./editor_idle_probe [bundle], where a bundle other than the one
// built beside it lets two builds be measured in turn on the same machine load.

#include "support/FactoryPatches.h"
#include "support/ProcessCpu.h"
#include "support/TestHome.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <iostream>
#include <map>

namespace vlmr::test
{
namespace editor_idle_probe_cpp
{
constexpr int settle_ms = 2000;
constexpr int measure_ms = 10000;

// Context switches of every thread of the process: how often something woke up, which on a
// loaded machine is a steadier measure of idle work than CPU time.
juce::int64 process_switches()
{
    juce::int64 total = 0;
    for (const auto& task : juce::File("/proc/self/task").findChildFiles(juce::File::findDirectories, false))
        for (const auto& line : juce::StringArray::fromLines(task.getChildFile("status").loadFileAsString()))
            if (line.contains("ctxt_switches:"))
                total += line.fromFirstOccurrenceOf(":", false, false).trim().getLargeIntValue();
    return total;
}

// Nanoseconds on a core of every thread of the process, by thread id; the scheduler counts
// them exactly, where the process's CPU time comes in clock ticks.
std::map<int, juce::int64> thread_cpu_ns()
{
    std::map<int, juce::int64> threads;
    for (const auto& task : juce::File("/proc/self/task").findChildFiles(juce::File::findDirectories, false))
        threads[task.getFileName().getIntValue()] = task.getChildFile("schedstat")
                                                        .loadFileAsString()
                                                        .upToFirstOccurrenceOf(" ", false, false)
                                                        .getLargeIntValue();
    return threads;
}

// The summed share of the threads that are gone from `later`.
double percent_of_threads_missing_from(const std::map<int, double>& percents, const std::map<int, juce::int64>& later)
{
    double sum = 0.0;
    for (const auto& [id, percent] : percents)
        if (later.count(id) == 0)
            sum += percent;
    return sum;
}

// CPU time and wake-ups over wall time of one span.
class Span
{
public:
    Span()
        : cpu(process_cpu_seconds()),
          switches(process_switches()),
          threads(thread_cpu_ns()),
          wall(juce::Time::getMillisecondCounterHiRes())
    {}
    double seconds() const { return (juce::Time::getMillisecondCounterHiRes() - wall) / 1000.0; }
    // In percent of one core.
    double percent() const { return 100.0 * (process_cpu_seconds() - cpu) / seconds(); }
    double switches_per_second() const { return static_cast<double>(process_switches() - switches) / seconds(); }
    // Each thread's share of one core over the span so far, in percent.
    std::map<int, double> thread_percents() const
    {
        std::map<int, double> percents;
        const auto elapsed = seconds();
        for (const auto& [id, ns] : thread_cpu_ns())
            if (threads.count(id) != 0)
                percents[id] = 100.0 * static_cast<double>(ns - threads.at(id)) * 1e-9 / elapsed;
        return percents;
    }

private:
    double cpu;
    juce::int64 switches;
    std::map<int, juce::int64> threads;
    double wall;
};

class EditorIdleProbe : public juce::JUCEApplication, private juce::Timer
{
public:
    const juce::String getApplicationName() override { return "editor_idle_probe"; }
    const juce::String getApplicationVersion() override { return "1"; }

    // Everything runs from here and from timers: the application's own loop then blocks as a
    // host's does, and quitting works.
    void initialise(const juce::String& command_line) override
    {
        isolate_home();
        const auto bundle = command_line.unquoted().trim();
        if (! install_factory_patches() || ! load_instance(bundle.isEmpty() ? BRIMVALE_VST3_PATH : bundle))
        {
            setApplicationReturnValue(1);
            quit();
            return;
        }
        show_stand_in();
        step = Step::settle_without_editor;
        startTimer(settle_ms);
    }

    void shutdown() override
    {
        stand_in.reset();
        editor.reset();
        instance.reset();
    }

    void systemRequestedQuit() override { quit(); }
    void anotherInstanceStarted(const juce::String&) override {}

private:
    enum class Step
    {
        settle_without_editor,
        measure_without_editor,
        settle_with_editor,
        measure_with_editor
    };

    bool load_instance(const juce::String& bundle)
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile(found, bundle);
        juce::String error;
        if (! found.isEmpty())
            instance = format.createInstanceFromDescription(*found[0], 48000.0, 256, error);
        if (instance == nullptr)
        {
            std::cerr << "cannot load " << bundle << ": " << error << "\n";
            return false;
        }
        instance->prepareToPlay(48000.0, 256);
        return true;
    }

    void show_stand_in()
    {
        stand_in = std::make_unique<juce::Component>();
        stand_in->setBounds(0, 0, 1120, 800);
        stand_in->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        stand_in->setVisible(true);
    }

    void open_editor()
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        editor.reset(instance->createEditorIfNeeded());
        if (editor != nullptr)
        {
            editor->setTopLeftPosition(0, 0);
            editor->addToDesktop(juce::ComponentPeer::windowIsTemporary);
            editor->setVisible(true);
        }
        open_ms = juce::Time::getMillisecondCounterHiRes() - start;
    }

    void timerCallback() override
    {
        switch (step)
        {
            case Step::settle_without_editor:
                span = Span();
                step = Step::measure_without_editor;
                startTimer(measure_ms);
                return;
            case Step::measure_without_editor:
                without_editor = span.percent();
                without_editor_switches = span.switches_per_second();
                without_editor_threads = span.thread_percents();
                stand_in.reset();
                open_editor();
                step = Step::settle_with_editor;
                startTimer(settle_ms);
                return;
            case Step::settle_with_editor:
                plugin_message_thread = percent_of_threads_missing_from(without_editor_threads, thread_cpu_ns());
                span = Span();
                step = Step::measure_with_editor;
                startTimer(measure_ms);
                return;
            case Step::measure_with_editor:
                stopTimer();
                report(span.percent(), span.switches_per_second());
                quit();
                return;
        }
    }

    void report(double with_editor, double with_editor_switches) const
    {
        const double without_polling = without_editor - plugin_message_thread;
        std::cout << "editor open " << juce::String(open_ms, 1) << " ms; idle instance "
                  << juce::String(without_editor, 2) << " % (" << juce::String(without_polling, 2)
                  << " % without its polling message thread) with an empty window, with the editor open "
                  << juce::String(with_editor, 2) << " %, editor's share "
                  << juce::String(with_editor - without_editor, 2) << " % (at most "
                  << juce::String(with_editor - without_polling, 2) << " %) of one core over " << measure_ms / 1000
                  << " s each; context switches " << juce::String(without_editor_switches, 0) << " /s without, "
                  << juce::String(with_editor_switches, 0) << " /s with the editor\n";
    }

    std::unique_ptr<juce::Component> stand_in;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    Step step = Step::settle_without_editor;
    Span span;
    double open_ms = 0.0;
    double without_editor = 0.0;
    std::map<int, double> without_editor_threads;
    // The part of without_editor spent in threads that end when the editor opens.
    double plugin_message_thread = 0.0;
    double without_editor_switches = 0.0;
};
} // namespace editor_idle_probe_cpp
} // namespace vlmr::test

START_JUCE_APPLICATION(vlmr::test::editor_idle_probe_cpp::EditorIdleProbe)
