#include "editor/ProgressPanel.h"

#include "uikit/ColourRegistry.h"

namespace vlmr
{

namespace
{
constexpr int margin = 12;
constexpr int title_height = 30;
constexpr int bar_height = 24;
constexpr int button_width = 120;
constexpr int button_height = 28;

juce::Colour named(const char* name)
{
    return juce::Colour(ColourRegistry::shared().lookup(name));
}
} // namespace

ProgressPanel::ProgressPanel(juce::Component* parent, const juce::String& title_text, const juce::String& cancel_text)
    : juce::Thread("ProgressPanel worker"),
      title(title_text),
      cancel_button(cancel_text.isEmpty() ? juce::String("Cancel") : cancel_text)
{
    apply_colours();
    cancel_button.setConnectedEdges(juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    cancel_button.onClick = [this] { cancel(); };
    addAndMakeVisible(bar);
    addAndMakeVisible(cancel_button);
    setSize(panel_width, panel_height);
    if (parent != nullptr)
        place_over(*parent);
}

ProgressPanel::~ProgressPanel()
{
    stop_and_join();
}

void ProgressPanel::start()
{
    startThread();
    startTimer(poll_interval_ms);
}

void ProgressPanel::stop_and_join()
{
    stopTimer();
    signalThreadShouldExit();
    // No time-out: a killed job could leave a half-written file behind.
    waitForThreadToExit(-1);
}

void ProgressPanel::cancel()
{
    if (finished.load())
        return;
    cancelled = true;
    cancel_button.setEnabled(false);
    signalThreadShouldExit();
}

void ProgressPanel::run()
{
    Progress progress { [this](float value) { reported_progress.store(static_cast<double>(value)); },
                        [this] { return threadShouldExit(); } };
    run_job(progress);
    finished.store(true);
}

void ProgressPanel::timerCallback()
{
    shown_progress = reported_progress.load();
    if (isThreadRunning() && ! finished.load())
        return;
    stopTimer();
    waitForThreadToExit(-1); // the job has returned; only the thread's own exit remains
    setVisible(false);
    job_ended(cancelled);
}

// Centred across the parent, a quarter of the way down, where it covers the least of the
// controls the user was looking at.
void ProgressPanel::place_over(juce::Component& parent)
{
    parent.addAndMakeVisible(this);
    const auto area = parent.getLocalBounds().toFloat();
    setCentrePosition(static_cast<int>(area.getWidth() * 0.5f), static_cast<int>(area.getHeight() * 0.25f));
}

void ProgressPanel::apply_colours()
{
    setColour(juce::AlertWindow::backgroundColourId, named("panel_back_clr"));
    setColour(juce::AlertWindow::textColourId, named("progress_bar"));
    setColour(juce::AlertWindow::outlineColourId, named("shade3"));
    cancel_button.setColour(juce::TextButton::buttonColourId, named("panel_back_clr"));
    cancel_button.setColour(juce::ComboBox::outlineColourId, named("progress_cancel"));
    cancel_button.setColour(juce::TextButton::textColourOffId, named("progress_cancel"));
    cancel_button.setColour(juce::TextButton::textColourOnId, named("progress_cancel"));
    bar.setColour(juce::ProgressBar::backgroundColourId, named("panel_back_clr"));
    bar.setColour(juce::ProgressBar::foregroundColourId, named("progress_bar"));
}

void ProgressPanel::paint(juce::Graphics& g)
{
    g.fillAll(findColour(juce::AlertWindow::backgroundColourId));
    g.setColour(findColour(juce::AlertWindow::outlineColourId));
    g.drawRect(getLocalBounds());
    g.setColour(findColour(juce::AlertWindow::textColourId));
    g.drawText(title, getLocalBounds().reduced(margin, 0).withHeight(title_height + margin),
               juce::Justification::centredBottom);
}

void ProgressPanel::resized()
{
    auto area = getLocalBounds().reduced(margin);
    area.removeFromTop(title_height);
    bar.setBounds(area.removeFromTop(bar_height));
    cancel_button.setBounds(area.removeFromBottom(button_height).withSizeKeepingCentre(button_width, button_height));
}

} // namespace vlmr
