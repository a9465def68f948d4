// This runner counts host-thread allocations with the foundation tests' counter.
#include "foundation/AllocationCounter.cpp"
