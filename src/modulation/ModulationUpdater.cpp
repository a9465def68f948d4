/*
 * Rebuilds a destination's offset computer each time the routing table reports a routing added or
 * removed, and hands the result to that parameter's mod_offset.
 */
#include "modulation/ModulationUpdater.h"

#include "modulation/ModulationRegistry.h"
#include "state/ParamRegistry.h"

namespace vlmr
{

ModulationUpdater::ModulationUpdater(std::shared_ptr<ParamRegistry> param_registry_,
                                     std::shared_ptr<ModulationRegistry> modulation_registry_)
    : param_registry(std::move(param_registry_)),
      modulation_registry(std::move(modulation_registry_))
{
    // Both signals share one handler, since either change calls for the same full rebuild.
    modulation_registry->_on_modulation_added.connect(*this, &ModulationUpdater::on_modulation_changed);
    modulation_registry->_on_modulation_removed.connect(*this, &ModulationUpdater::on_modulation_changed);
}

ModulationUpdater::~ModulationUpdater() = default;

void ModulationUpdater::on_modulation_changed(const juce::String&, const juce::String& dest)
{
    auto computer = modulation_registry->make_offset_computer(dest);
    // The computer is built first. If the registry returns no parameter for dest, the computer is
    // simply dropped.
    if (auto param = param_registry->get_param(dest))
        param->mod_offset.set_computer(std::move(computer));
}

} // namespace vlmr
