#pragma once
// A ring of 2048 fixed-size records written by one player thread and read,
// from the newest frame backwards, by the user-interface thread, without a
// lock. Each slot carries a sequence number (odd while it is being written),
// so a reader that meets a slot being overwritten stops there instead of
// returning a torn record. A write of more records than the ring holds keeps
// the first 2048 and counts the rest as dropped.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>

#include "engine/readback/ReadbackData.h"

namespace ostra {

class ReadbackRingBuffer {
public:
    static constexpr int32_t RingBufferSize = 2048;
    // The largest record, in words.
    static constexpr int32_t MaxRecordInts = 16;

    explicit ReadbackRingBuffer(int32_t recordSizeInBytes);
    ReadbackRingBuffer(const ReadbackRingBuffer&) = delete;
    ReadbackRingBuffer& operator=(const ReadbackRingBuffer&) = delete;

    template <ReadbackRecord T>
    void WriteData(std::span<const T> records)
    {
        WriteWords(reinterpret_cast<const uint8_t*>(records.data()), int32_t(records.size()), int32_t(sizeof(T)));
    }

    // Visits the records of the newest complete frame, newest first, until the
    // callback returns false.
    template <ReadbackRecord T>
    void ForEachLastFrameData(const std::function<bool(const T&)>& callback) const
    {
        ForEachLastFrameWords([&](const int32_t* words) {
            T record;
            std::memcpy(static_cast<void*>(&record), words, sizeof(T));
            return callback(record);
        });
    }

    int32_t BufferSize() const { return RingBufferSize * dataSizeInInts; }
    int32_t DataSizeInInts() const { return dataSizeInInts; }
    // Records that did not fit into their write.
    int64_t DroppedRecords() const { return dropped_.load(std::memory_order_relaxed); }
    void Dispose();

private:
    void WriteWords(const uint8_t* data, int32_t count, int32_t recordSize);
    void ForEachLastFrameWords(const std::function<bool(const int32_t*)>& visit) const;
    // False when the slot was being written while read.
    bool ReadSlot(int32_t slot, int32_t* words) const;

    int32_t dataSizeInInts;
    std::unique_ptr<std::atomic<int32_t>[]> ringBuffer;
    std::atomic<int32_t>* ringBufferPtr = nullptr;
    std::unique_ptr<std::atomic<uint32_t>[]> sequences_;
    std::atomic<int32_t> writeIndex{0};
    std::atomic<int64_t> dropped_{0};
};

} // namespace ostra
