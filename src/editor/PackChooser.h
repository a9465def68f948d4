#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace vlmr
{

// Where the pack actions ask the user for a folder or a file. The editor uses the system's
// chooser; tests answer in its place. Message thread only.
class PackChooser
{
public:
    enum class Mode
    {
        open_folder,
        open_file,
        save_file // warns before overwriting
    };

    struct Request
    {
        juce::String title;
        juce::File start; // none: the system's choice
        Mode mode = Mode::open_file;
    };

    // The chosen file, or an empty one when the user cancelled.
    using Answer = std::function<void(const juce::File& chosen)>;

    virtual ~PackChooser() = default;

    // Answers later on the message thread, or never when the chooser is destroyed first. A new
    // request replaces one still open.
    virtual void choose(const Request& request, Answer answer) = 0;
};

// The system's chooser, run asynchronously, accepting any file name (so upper-case extensions
// too); one at a time.
class NativePackChooser final : public PackChooser
{
public:
    void choose(const Request& request, Answer answer) override;

private:
    std::unique_ptr<juce::FileChooser> chooser;
};

} // namespace vlmr
