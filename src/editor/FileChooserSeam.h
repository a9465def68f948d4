#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace vlmr
{

// What the editor asks of a file chooser.
struct FileChooserRequest
{
    enum class Mode
    {
        open_file,
        save_file,
        open_folder
    };

    juce::String title;
    // The folder to start in, or the file to propose when saving.
    juce::File start;
    // Wildcards as the chooser takes them, ";"-separated ("*.Brimvale").
    juce::String filters;
    Mode mode = Mode::open_file;
    bool warn_about_overwriting = false;
};

// The editor's way to a file chooser, so that tests can answer it. Message thread only. The
// answer comes later, never from inside choose(); an empty array means cancelled. A chooser
// destroyed before it answers never calls back, so an editor that owns one may go at any time.
class FileChooserSeam
{
public:
    using Answer = std::function<void(const juce::Array<juce::File>& chosen)>;

    virtual ~FileChooserSeam() = default;
    // A second request while one is open replaces it; the first then never answers.
    virtual void choose(const FileChooserRequest& request, Answer answer) = 0;
};

// The framework's chooser (zenity or kdialog when installed, its own dialog otherwise), launched
// asynchronously so that the host's message loop never runs inside the editor.
class AsyncFileChooser : public FileChooserSeam
{
public:
    void choose(const FileChooserRequest& request, Answer answer) override;

private:
    std::unique_ptr<juce::FileChooser> active;
};

// The wildcards with their lower- and upper-case spellings added: names made on other systems
// often carry upper-case extensions, and the Linux choosers match case-sensitively.
juce::String case_tolerant_filters(const juce::String& filters);

} // namespace vlmr
