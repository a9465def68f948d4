#pragma once

#include "engine/PluginProcessor.h"

namespace vlmr
{

// The product processor: the product parts on top of the generic instrument.
class VoskProcessor : public PluginProcessor
{
public:
    VoskProcessor() = default;
    bool supportsMPE() const override;
};

} // namespace vlmr
