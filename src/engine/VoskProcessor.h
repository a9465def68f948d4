#pragma once

#include "engine/EditorFactory.h"
#include "engine/PluginProcessor.h"

#include <memory>

namespace vlmr
{

class VoskModel;

// The product processor: the generic instrument with the product model.
// Threads: `model` is made in the constructor and released first in the destructor, both on
// the message thread; in between it never changes, so any thread may read it.
class VoskProcessor : public PluginProcessor
{
public:
    explicit VoskProcessor(EditorFactory editor_factory = {});
    ~VoskProcessor() override;

    bool supportsMPE() const override;

    juce::AudioProcessorEditor* create_ui() override;
    std::shared_ptr<Model> get_model() const override;
    VoskModel& get_vosk_model() const noexcept { return *model; }

private:
    std::shared_ptr<VoskModel> model;
    const EditorFactory editor_factory;

    JUCE_DECLARE_NON_COPYABLE(VoskProcessor)
};

} // namespace vlmr
