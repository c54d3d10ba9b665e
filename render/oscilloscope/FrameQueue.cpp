/*
 * Each cell's sequence number says whose turn it is: equal to a position, the cell is free for the
 * push there; one higher, it is filled for the pop there. TryPush and TryPop claim a position by
 * advancing their counter, then copy the item and hand the cell over with a release store that the
 * other side's acquire load pairs with.
 */
#include "render/oscilloscope/FrameQueue.h"

namespace ostra {

FrameQueue::FrameQueue()
{
    for (uint32_t i = 0; i < uint32_t(Capacity); ++i)
        cells[i].sequence.store(i, std::memory_order_relaxed);
}

bool FrameQueue::TryPush(const QueuedSamples& item)
{
    uint32_t pos = enqueuePos.load(std::memory_order_relaxed);
    for (;;) {
        Cell& cell = cells[pos % Capacity];
        const uint32_t sequence = cell.sequence.load(std::memory_order_acquire);
        // Subtracting as signed keeps the order right when the 32-bit counters wrap. A negative
        // result means the cell has not been emptied since the previous lap, so the queue is full.
        const int32_t difference = int32_t(sequence - pos);
        if (difference == 0) {
            if (enqueuePos.compare_exchange_weak(pos, pos + 1, std::memory_order_relaxed)) {
                cell.item = item;
                cell.sequence.store(pos + 1, std::memory_order_release);
                return true;
            }
        } else if (difference < 0) {
            return false;
        } else {
            pos = enqueuePos.load(std::memory_order_relaxed);
        }
    }
}

bool FrameQueue::TryPop(QueuedSamples& item)
{
    uint32_t pos = dequeuePos.load(std::memory_order_relaxed);
    for (;;) {
        Cell& cell = cells[pos % Capacity];
        const uint32_t sequence = cell.sequence.load(std::memory_order_acquire);
        const int32_t difference = int32_t(sequence - (pos + 1));
        if (difference == 0) {
            if (dequeuePos.compare_exchange_weak(pos, pos + 1, std::memory_order_relaxed)) {
                item = cell.item;
                // Popping position 3 leaves 67 in cell 3, the position of the push one lap later.
                cell.sequence.store(pos + Capacity, std::memory_order_release);
                return true;
            }
        } else if (difference < 0) {
            return false;
        } else {
            pos = dequeuePos.load(std::memory_order_relaxed);
        }
    }
}

} // namespace ostra
