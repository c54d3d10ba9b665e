#pragma once
// One audio frame on its way from a producer to the device: 32 interleaved
// stereo float frames in a 16-byte aligned block, shared by reference count.
// Whoever drops the last reference hands the buffer back to the pool.
#include <atomic>
#include <cstdint>
#include <span>

namespace ostra {

class AlignedAudioBuffer {
public:
    static constexpr int32_t MaxFrames = 32;
    static constexpr int32_t SizeInBytes = MaxFrames * 2 * int32_t(sizeof(float));
    static constexpr size_t Alignment = 16;

    AlignedAudioBuffer(int32_t numFrames, bool clear);
    ~AlignedAudioBuffer() { Dispose(); }
    AlignedAudioBuffer(const AlignedAudioBuffer&) = delete;
    AlignedAudioBuffer& operator=(const AlignedAudioBuffer&) = delete;

    float* Data() const { return data_; }
    int32_t NumFrames() const { return numFrames_; }
    int32_t RefCount() const { return refCount_.load(std::memory_order_acquire); }
    std::span<float> Span() const { return {data_, size_t(numFrames_) * 2}; }

    void SetNumFrames(int32_t numFrames);
    void AddRef() { refCount_.fetch_add(1, std::memory_order_relaxed); }
    // Returns the buffer to the pool when this drops the last reference.
    void Release();
    void Clear();
    void Dispose();

private:
    float* data_ = nullptr;
    int32_t numFrames_ = 0;
    std::atomic<int32_t> refCount_{0};
};

} // namespace ostra
