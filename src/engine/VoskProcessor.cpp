#include "engine/VoskProcessor.h"

#include "engine/VoskModel.h"

namespace vlmr
{

namespace
{
// A Linux host that has not attached its run loop calls from its own thread while the framework
// runs the message loop on a thread of its own; the model graph is built and taken down with
// that loop held, so that no timer or posted call of the instance runs meanwhile.
std::shared_ptr<VoskModel> build_model(PluginProcessor& processor)
{
    const juce::MessageManagerLock message_thread_held;
    return std::make_shared<VoskModel>(processor);
}
} // namespace

VoskProcessor::VoskProcessor(EditorFactory editor_factory_)
    : model(build_model(*this)),
      editor_factory(std::move(editor_factory_))
{}

VoskProcessor::~VoskProcessor()
{
    const juce::MessageManagerLock message_thread_held;
    model.reset();
}

bool VoskProcessor::supportsMPE() const
{
    return false;
}

juce::AudioProcessorEditor* VoskProcessor::create_ui()
{
    if (editor_factory)
        return editor_factory(*this);
    return new juce::GenericAudioProcessorEditor(*this);
}

std::shared_ptr<Model> VoskProcessor::get_model() const
{
    return model;
}

} // namespace vlmr
