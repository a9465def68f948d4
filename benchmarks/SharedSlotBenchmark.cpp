#include "foundation/SharedSlot.h"

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <thread>

namespace vlmr::shared_slot_benchmark_cpp
{

struct KickBuffer
{
    std::array<float, 64> samples {};
};

// The audio-side read when nothing new was published: what a voice pays at every note start.
void BM_SharedSlotReadUnchanged(benchmark::State& state)
{
    const vlmr::ReleasePool::Handle pool;
    vlmr::SharedSlot<KickBuffer> slot;
    slot.store(std::make_shared<KickBuffer>());
    for (auto _ : state)
        benchmark::DoNotOptimize(slot.get_current());
}
BENCHMARK(BM_SharedSlotReadUnchanged);

// A publication and the read that adopts it; minus the store alone below, this is the
// adoption cost on the reading side.
void BM_SharedSlotStoreThenAdopt(benchmark::State& state)
{
    const vlmr::ReleasePool::Handle pool;
    vlmr::SharedSlot<KickBuffer> slot;
    const std::array<std::shared_ptr<KickBuffer>, 2> objects { std::make_shared<KickBuffer>(),
                                                               std::make_shared<KickBuffer>() };
    size_t next = 0;
    for (auto _ : state)
    {
        slot.store(objects[next ^= 1]);
        benchmark::DoNotOptimize(slot.get_current());
    }
    pool->timerCallback();
}
// Every store adds a pool entry that lives as long as the benchmark's own objects: a fixed
// count keeps the pool's size bounded.
constexpr benchmark::IterationCount store_iterations = 1 << 20;
BENCHMARK(BM_SharedSlotStoreThenAdopt)->Iterations(store_iterations);

void BM_SharedSlotStoreOnly(benchmark::State& state)
{
    const vlmr::ReleasePool::Handle pool;
    vlmr::SharedSlot<KickBuffer> slot;
    const std::array<std::shared_ptr<KickBuffer>, 2> objects { std::make_shared<KickBuffer>(),
                                                               std::make_shared<KickBuffer>() };
    size_t next = 0;
    for (auto _ : state)
        slot.store(objects[next ^= 1]);
    pool->timerCallback();
}
BENCHMARK(BM_SharedSlotStoreOnly)->Iterations(store_iterations);

// The read while another thread keeps publishing: many tries fail and keep the previous object.
void BM_SharedSlotReadWhilePublishing(benchmark::State& state)
{
    const vlmr::ReleasePool::Handle pool;
    vlmr::SharedSlot<KickBuffer> slot;
    slot.store(std::make_shared<KickBuffer>());
    std::atomic<bool> stop { false };
    // Fresh objects, swept now and then, keep the pool small however long the writer runs.
    std::thread writer([&] {
        for (int count = 1; ! stop.load(std::memory_order_relaxed); ++count)
        {
            slot.store(std::make_shared<KickBuffer>());
            if (count % 4096 == 0)
                pool->timerCallback();
        }
    });
    for (auto _ : state)
        benchmark::DoNotOptimize(slot.get_current());
    stop = true;
    writer.join();
}
BENCHMARK(BM_SharedSlotReadWhilePublishing);

} // namespace vlmr::shared_slot_benchmark_cpp
