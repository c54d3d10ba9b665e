/*
 * Keeps every record as relaxed atomic words and guards each slot with a sequence number, the
 * seqlock pattern. WriteWords fills slots in ring order and publishes writeIndex last;
 * ForEachLastFrameWords starts one record behind that index and walks backwards through ReadSlot
 * for as long as word 0, the frame number, stays the same. writeIndex counts words, not records,
 * so a slot number is the index divided by dataSizeInInts.
 */
#include "engine/readback/ReadbackRingBuffer.h"

#include <algorithm>
#include <cassert>

namespace ostra {

// A 12-byte record takes 3 words, which makes a ring of 6144 words. The upper clamp matters to the
// reader, whose stack buffer holds MaxRecordInts words.
ReadbackRingBuffer::ReadbackRingBuffer(int32_t recordSizeInBytes)
    : dataSizeInInts(std::clamp(recordSizeInBytes / 4, 1, MaxRecordInts))
{
    ringBuffer = std::make_unique<std::atomic<int32_t>[]>(size_t(BufferSize()));
    ringBufferPtr = ringBuffer.get();
    sequences_ = std::make_unique<std::atomic<uint32_t>[]>(RingBufferSize);
    for (int32_t i = 0; i < BufferSize(); ++i)
        ringBufferPtr[i].store(0, std::memory_order_relaxed);
    // A negative frame number marks a slot that was never written.
    for (int32_t slot = 0; slot < RingBufferSize; ++slot) {
        ringBufferPtr[slot * dataSizeInInts].store(-1, std::memory_order_relaxed);
        sequences_[slot].store(0, std::memory_order_relaxed);
    }
    writeIndex.store(0, std::memory_order_release);
}

void ReadbackRingBuffer::WriteWords(const uint8_t* data, int32_t count, int32_t recordSize)
{
    if (!ringBufferPtr || count <= 0)
        return;
    assert(recordSize == dataSizeInInts * 4 && "record kind does not match the ring");
    // Without the cap, a long write would lap the ring and overwrite its own first records. Of
    // 2100 records, 52 are counted as dropped.
    if (count > RingBufferSize) {
        dropped_.fetch_add(count - RingBufferSize, std::memory_order_relaxed);
        count = RingBufferSize;
    }
    int32_t index = writeIndex.load(std::memory_order_relaxed);
    for (int32_t record = 0; record < count; ++record) {
        const int32_t slot = index / dataSizeInInts;
        std::atomic<uint32_t>& sequence = sequences_[slot];
        // A relaxed load is enough because only the writer changes the sequence. A slot at 4 goes
        // to 5 during the copy and to 6 after it.
        const uint32_t begin = sequence.load(std::memory_order_relaxed) + 1;
        sequence.store(begin, std::memory_order_relaxed);
        // Pairs with the acquire fence in ReadSlot: a reader that picked up any new word is bound
        // to see the odd number when it checks again.
        std::atomic_thread_fence(std::memory_order_release);
        for (int32_t word = 0; word < dataSizeInInts; ++word) {
            int32_t value;
            std::memcpy(&value, data + size_t(record) * size_t(recordSize) + size_t(word) * 4, 4);
            ringBufferPtr[index + word].store(value, std::memory_order_relaxed);
        }
        sequence.store(begin + 1, std::memory_order_release);
        index += dataSizeInInts;
        if (index == BufferSize())
            index = 0;
    }
    // Published after the records, so a reader never sees an index ahead of its data.
    writeIndex.store(index, std::memory_order_release);
}

bool ReadbackRingBuffer::ReadSlot(int32_t slot, int32_t* words) const
{
    // Acquire pairs with the writer's closing release store, so an even number also makes that
    // record's words visible.
    const uint32_t before = sequences_[slot].load(std::memory_order_acquire);
    if (before & 1)
        return false;
    for (int32_t word = 0; word < dataSizeInInts; ++word)
        words[word] = ringBufferPtr[slot * dataSizeInInts + word].load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    return sequences_[slot].load(std::memory_order_relaxed) == before;
}

void ReadbackRingBuffer::ForEachLastFrameWords(const std::function<bool(const int32_t*)>& visit) const
{
    if (!ringBufferPtr)
        return;
    int32_t words[MaxRecordInts];
    // The index names the slot to be written next, so the newest record lies one before it. With
    // 3-word records, index 0 gives -3, which wraps to 6141.
    int32_t index = writeIndex.load(std::memory_order_acquire) - dataSizeInInts;
    if (index < 0)
        index += BufferSize();
    const int32_t first = index;
    if (!ReadSlot(index / dataSizeInInts, words))
        return;
    const int32_t frame = words[0];
    for (;;) {
        if (words[0] < 0 || words[0] != frame)
            return;
        if (!visit(words))
            return;
        index -= dataSizeInInts;
        if (index < 0)
            index += BufferSize();
        // Ends the walk after one lap, when a single frame fills the whole ring.
        if (index == first)
            return;
        // A slot overwritten while read belongs to a newer frame: the walk ends.
        if (!ReadSlot(index / dataSizeInInts, words))
            return;
    }
}

void ReadbackRingBuffer::Dispose()
{
    // A null pointer turns later writes and walks into no-ops, but it is not atomic, so neither
    // thread may be inside a call here.
    ringBufferPtr = nullptr;
    ringBuffer.reset();
    sequences_.reset();
}

} // namespace ostra
