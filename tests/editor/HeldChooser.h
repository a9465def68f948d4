#pragma once

#include "editor/FileChooserSeam.h"

#include <utility>

namespace vlmr
{
// The tests' chooser: it holds the editor's last request until the test answers it, as a real
// chooser answers later.
class HeldChooser : public FileChooserSeam
{
public:
    void choose(const FileChooserRequest& made, Answer given) override
    {
        request = made;
        answer = std::move(given);
    }
    void answer_with(const juce::Array<juce::File>& chosen) { std::exchange(answer, nullptr)(chosen); }
    bool is_open() const { return answer != nullptr; }

    FileChooserRequest request;
    Answer answer;
};
} // namespace vlmr
