#pragma once

#include "support/FactoryPatches.h"

#include <gtest/gtest.h>

namespace vlmr::test
{

// Every process of a runner that builds whole instances starts with the INIT patch installed,
// as on a set-up machine.
class FactoryPatchesEnvironment : public testing::Environment
{
public:
    void SetUp() override { ASSERT_TRUE(install_factory_patches()); }
};

// Including this header registers the environment, once for the whole runner.
[[maybe_unused]] inline testing::Environment* const factory_patches_environment =
    testing::AddGlobalTestEnvironment(new FactoryPatchesEnvironment);

} // namespace vlmr::test
