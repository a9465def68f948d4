#pragma once

#include "foundation/Receiver.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace vlmr
{

class ModulationRegistry;
class ParamRegistry;

// Keeps every destination parameter's routing list in step with the routing table: whenever a
// routing comes or goes, the destination gets a newly built list of its sources and depths.
// Threads: message thread only; it publishes into the parameter's ModValueOffset, which the
// audio thread adopts with a single try.
class ModulationUpdater : public Receiver
{
public:
    ModulationUpdater(std::shared_ptr<ParamRegistry> param_registry,
                      std::shared_ptr<ModulationRegistry> modulation_registry);
    ~ModulationUpdater() override;

    // The source uuid is not needed: the whole list of the destination is rebuilt.
    void on_modulation_changed(const juce::String& src, const juce::String& dest);

private:
    const std::shared_ptr<ParamRegistry> param_registry;
    const std::shared_ptr<ModulationRegistry> modulation_registry;

    JUCE_DECLARE_NON_COPYABLE(ModulationUpdater)
};

} // namespace vlmr
