// This runner counts audio-side allocations with the foundation tests' counter.
#include "foundation/AllocationCounter.cpp"
