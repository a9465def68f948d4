#pragma once

#include <cstddef>
#include <cstdint>

// The two entry points libFuzzer calls in each target.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
