#pragma once

#include "editor/ProgressPanel.h"

#include <memory>

namespace vlmr
{

// A progress panel whose job returns a value of type T (for packs: the zip file and an error
// text). The owner keeps the widget alive while the job runs and gets the result through
// on_done on the message thread: the job's value, or an empty T when the user cancelled while
// the job still ran. Destroying the widget earlier drops the result and calls nothing.
template <typename T>
class ProgressWidget final : public ProgressPanel
{
public:
    using Job = std::function<T(Progress&)>;
    using Done = std::function<void(T)>;

    static std::unique_ptr<ProgressWidget> launch(juce::Component* parent, Job job, const juce::String& title_text,
                                                  const juce::String& cancel_text, Done on_done)
    {
        std::unique_ptr<ProgressWidget> widget(
            new ProgressWidget(parent, std::move(job), title_text, cancel_text, std::move(on_done)));
        widget->start();
        return widget;
    }

    // The job may still be using its own copy and the result.
    ~ProgressWidget() override { stop_and_join(); }

private:
    ProgressWidget(juce::Component* parent, Job job_to_run, const juce::String& title_text,
                   const juce::String& cancel_text, Done done)
        : ProgressPanel(parent, title_text, cancel_text),
          job(std::move(job_to_run)),
          on_done(std::move(done))
    {}

    void run_job(Progress& progress) override { result = job(progress); }

    void job_ended(bool was_cancelled) override
    {
        // Moved out first: on_done may destroy this widget.
        auto done = std::move(on_done);
        if (done)
            done(was_cancelled ? T {} : std::move(result));
    }

    Job job;
    Done on_done;
    T result {};
};

} // namespace vlmr
