#pragma once

#include "editor/PluginUi.h"

#include <memory>

namespace vlmr
{
class ParamRegistry;
class VoskProcessor;

// The editor the plug-in opens until the product editor wires its own widgets: the shell with
// every panel of the layout text, stand-ins for the components the product editor will make in
// code, and the text's sliders and switches bound to their parameters. Built whole by its
// constructor. Message thread only.
class LayoutOnlyUi : public PluginUi
{
public:
    explicit LayoutOnlyUi(VoskProcessor& processor);
    ~LayoutOnlyUi() override;

    void sync_widgets() override;

private:
    const std::shared_ptr<ParamRegistry> param_registry;

    JUCE_DECLARE_NON_COPYABLE(LayoutOnlyUi)
};
} // namespace vlmr
