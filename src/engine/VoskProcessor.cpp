#include "engine/VoskProcessor.h"

#include "engine/VoskModel.h"
#include "state/TheState.h"

namespace vlmr
{

namespace vosk_processor_cpp
{
// A Linux host that has not attached its run loop calls from its own thread while the framework
// runs the message loop on a thread of its own; the model graph is built and taken down with
// that loop held, so that no timer or posted call of the instance runs meanwhile.
std::shared_ptr<VoskModel> build_model(PluginProcessor& processor)
{
    const juce::MessageManagerLock message_thread_held;
    auto model = std::make_shared<VoskModel>(processor);
    // Only now: the start-up patch that building the model loaded is no change to the session.
    model->the_state->set_host_change_callback([&processor] { processor.tell_host_state_changed(); });
    return model;
}
} // namespace vosk_processor_cpp

VoskProcessor::VoskProcessor(EditorFactory editor_factory_)
    : model(vosk_processor_cpp::build_model(*this)),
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
