#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

namespace vlmr
{

// One channel of samples: either owned (allocated zeroed at construction) or a view over
// samples that belong to someone else.
// Threads: owned buffers are made on the message thread; views are made and used on the
// audio thread and never allocate.
class ChannelBuffer
{
public:
    // Owns num_samples zeroed floats.
    explicit ChannelBuffer(int num_samples)
        : storage(new float[static_cast<size_t>(juce::jmax(0, num_samples))]()),
          data(storage.get()),
          size(juce::jmax(0, num_samples))
    {}

    // Views samples owned elsewhere.
    ChannelBuffer(float* samples, int num_samples) noexcept : data(samples), size(num_samples) {}

    ChannelBuffer(ChannelBuffer&&) noexcept = default;
    ChannelBuffer& operator=(ChannelBuffer&&) noexcept = default;

    float* get_data() const noexcept { return data; }
    int get_size() const noexcept { return size; }
    bool is_owned() const noexcept { return storage != nullptr; }

    float& operator[](int i) noexcept { return data[i]; }
    float operator[](int i) const noexcept { return data[i]; }

    void clear(int num_samples) noexcept { juce::FloatVectorOperations::clear(data, juce::jmin(num_samples, size)); }

private:
    std::unique_ptr<float[]> storage;
    float* data = nullptr;
    int size = 0;

    JUCE_DECLARE_NON_COPYABLE(ChannelBuffer)
};

// Two channels: the model's output arrays, or a view of part of a block.
struct StereoBuffer
{
    explicit StereoBuffer(int num_samples) : left(num_samples), right(num_samples) {}
    StereoBuffer(float* left_samples, float* right_samples, int num_samples) noexcept
        : left(left_samples, num_samples),
          right(right_samples, num_samples)
    {}

    int get_size() const noexcept { return juce::jmin(left.get_size(), right.get_size()); }

    ChannelBuffer left;
    ChannelBuffer right;
};

} // namespace vlmr
