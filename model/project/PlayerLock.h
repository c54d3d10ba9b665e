#pragma once
// The reader/writer lock between the UI thread, which edits the model, and
// the audio threads, which read it. A waiting writer bars new readers, so two
// audio threads taking the read side in turn cannot lock the UI out (the
// default rwlock of the C library prefers readers and would). The lock has
// no recursion; it records which thread holds the write side.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace ostra {

class PlayerLock {
public:
    PlayerLock() = default;
    PlayerLock(const PlayerLock&) = delete;
    PlayerLock& operator=(const PlayerLock&) = delete;

    // Write side. Taking it again on the thread that holds it throws
    // std::logic_error instead of deadlocking.
    void lock();
    void unlock();

    // Read side, shared by any number of readers while no writer holds or
    // waits for the lock.
    void lock_shared();
    void unlock_shared();

    bool IsWriteHeldByCurrentThread() const { return writer_.load() == std::this_thread::get_id(); }

private:
    std::mutex mutex_;
    std::condition_variable readersCanEnter_;
    std::condition_variable writerCanEnter_;
    int activeReaders_ = 0;
    int waitingWriters_ = 0;
    bool writerActive_ = false;
    std::atomic<std::thread::id> writer_{};
};

} // namespace ostra
