#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vlmr
{

// Starts a system drag of one finished file out of the editor, to the host's arrangement, a
// sampler or a file browser. The editor holds one and tests answer it with their own.
// Message thread, from inside a mouse-down or mouse-drag of the source component.
class ExternalDrag
{
public:
    virtual ~ExternalDrag() = default;

    // True when the drag started; it then runs on without the caller.
    virtual bool start_file_drag(const juce::File& file) = 0;
};

// The desktop's drag and drop, started from the given component (its window is the drag's
// source). JUCE's X11 drag puts a plain path behind "file://" without encoding it, which
// breaks on the blank of "Rendered Kicks"; a ready URI is passed through untouched, so the
// drag is handed one.
class SystemFileDrag : public ExternalDrag
{
public:
    explicit SystemFileDrag(juce::Component& source);

    bool start_file_drag(const juce::File& file) override;

private:
    juce::Component::SafePointer<juce::Component> source;
};

// "file://" and the absolute path with every byte outside the unreserved characters and '/'
// percent-encoded (RFC 3986, RFC 8089), UTF-8 for names beyond ASCII.
juce::String file_uri(const juce::File& file);

} // namespace vlmr
