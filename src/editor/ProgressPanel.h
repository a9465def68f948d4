#pragma once

#include "content/Progress.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

namespace vlmr
{

// A panel with a title, a progress bar and a cancel button, laid over its parent while a job
// runs on a worker thread. Nothing waits for it: a 100 ms timer watches the worker and hands
// the outcome over on the message thread. While the job runs, the shared look-and-feel draws
// text buttons and progress bars in the progress colours. Destroying the panel at any moment
// asks the job to stop and joins the worker; the worker is never killed. The worker writes only
// the progress atomic and the derived class's result; everything else is message-thread only.
class ProgressPanel : public juce::Component, private juce::Thread, private juce::Timer
{
public:
    static constexpr int poll_interval_ms = 100;
    static constexpr int panel_width = 400;
    static constexpr int panel_height = 130;

    ~ProgressPanel() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    // The user's cancel: the job is asked to stop and its result will be dropped. After the
    // job has finished it changes nothing.
    void cancel();
    bool is_cancelled() const { return cancelled; }

protected:
    // Lays the panel over the parent (not owned) and starts the worker; the parent may be null.
    ProgressPanel(juce::Component* parent, juce::String title, const juce::String& cancel_text);

    // Starts the worker and the timer; called by the derived class once it is fully built.
    void start();
    // Asks the job to stop and waits for the worker. A derived class whose job reaches its own
    // members calls it in its destructor, before those members go.
    void stop_and_join();

private:
    class ProgressLook;

    virtual void run_job(Progress& progress) = 0;
    // On the message thread, once the worker has ended; last thing the panel does, so the
    // receiver may destroy the panel inside it.
    virtual void job_ended(bool was_cancelled) = 0;

    void run() override;
    void timerCallback() override;
    void place_over(juce::Component& parent);
    void apply_colours();

    juce::String title;
    // Until the job ends. Before the bar and the button, which draw with it.
    std::unique_ptr<ProgressLook> progress_look;
    std::atomic<double> reported_progress { 0.0 };
    // What the bar shows: the bar reads it while painting, so only the timer writes it.
    double shown_progress = 0.0;
    juce::ProgressBar bar { shown_progress };
    juce::TextButton cancel_button;
    bool cancelled = false;
    std::atomic<bool> finished { false };
};

} // namespace vlmr
