#pragma once

#include "support/FactoryPatches.h"

#include <gtest/gtest.h>

namespace vlmr::test
{

// Every process of a runner that builds whole instances starts with the INIT patch installed,
// as on a set-up machine. Each such runner registers it once.
class FactoryPatchesEnvironment : public testing::Environment
{
public:
    void SetUp() override { ASSERT_TRUE(install_factory_patches()); }
};

} // namespace vlmr::test
