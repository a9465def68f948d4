#include "editor/ProgressPanel.h"

#include "uikit/ColourRegistry.h"
#include "widgets/SharedLookAndFeel.h"

#include <array>
#include <iterator>

namespace vlmr
{

namespace progress_panel_cpp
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

struct LookColour
{
    int id;
    const char* name;
};

// Text buttons are outlined in the combo-box outline colour.
constexpr LookColour progress_colours[] = {
    { juce::TextButton::buttonColourId, "panel_back_clr" },
    { juce::ComboBox::outlineColourId, "progress_cancel" },
    { juce::TextButton::textColourOffId, "progress_cancel" },
    { juce::TextButton::textColourOnId, "progress_cancel" },
    { juce::ProgressBar::backgroundColourId, "panel_back_clr" },
    { juce::ProgressBar::foregroundColourId, "progress_bar" },
};

// What the shared look-and-feel showed before the first of the running jobs recoloured it.
struct LookBeforeProgress
{
    int running_jobs = 0;
    std::array<juce::Colour, std::size(progress_colours)> colours;
};

LookBeforeProgress& look_before_progress()
{
    static LookBeforeProgress before;
    return before;
}
} // namespace progress_panel_cpp

// The shared look-and-feel in the progress colours while any panel's job runs: every text button
// and progress bar drawn with it takes them, the panel's own included. The colours it had come
// back when the last running job ends.
class ProgressPanel::ProgressLook
{
public:
    ProgressLook();
    ~ProgressLook();

private:
    SharedLookAndFeel::Handle look;

    JUCE_DECLARE_NON_COPYABLE(ProgressLook)
};

ProgressPanel::ProgressLook::ProgressLook() : look(SharedLookAndFeel::acquire())
{
    using namespace progress_panel_cpp;
    auto& before = look_before_progress();
    if (before.running_jobs++ > 0)
        return;
    for (std::size_t i = 0; i < before.colours.size(); ++i)
    {
        before.colours[i] = look->findColour(progress_colours[i].id);
        look->setColour(progress_colours[i].id, named(progress_colours[i].name));
    }
}

ProgressPanel::ProgressLook::~ProgressLook()
{
    auto& before = progress_panel_cpp::look_before_progress();
    if (--before.running_jobs > 0)
        return;
    for (std::size_t i = 0; i < before.colours.size(); ++i)
        look->setColour(progress_panel_cpp::progress_colours[i].id, before.colours[i]);
}

ProgressPanel::ProgressPanel(juce::Component* parent, juce::String title_text, const juce::String& cancel_text)
    : juce::Thread("ProgressPanel worker"),
      title(std::move(title_text)),
      progress_look(std::make_unique<ProgressLook>()),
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
    progress_look.reset();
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
    using namespace progress_panel_cpp;
    setColour(juce::AlertWindow::backgroundColourId, named("panel_back_clr"));
    setColour(juce::AlertWindow::textColourId, named("progress_bar"));
    setColour(juce::AlertWindow::outlineColourId, named("shade3"));
}

void ProgressPanel::paint(juce::Graphics& g)
{
    using namespace progress_panel_cpp;
    g.fillAll(findColour(juce::AlertWindow::backgroundColourId));
    g.setColour(findColour(juce::AlertWindow::outlineColourId));
    g.drawRect(getLocalBounds());
    g.setColour(findColour(juce::AlertWindow::textColourId));
    g.drawText(title, getLocalBounds().reduced(margin, 0).withHeight(title_height + margin),
               juce::Justification::centredBottom);
}

void ProgressPanel::resized()
{
    using namespace progress_panel_cpp;
    auto area = getLocalBounds().reduced(margin);
    area.removeFromTop(title_height);
    bar.setBounds(area.removeFromTop(bar_height));
    cancel_button.setBounds(area.removeFromBottom(button_height).withSizeKeepingCentre(button_width, button_height));
}

} // namespace vlmr
