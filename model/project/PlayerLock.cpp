/*
 * Builds the lock from one mutex, held while the counters change, and two condition variables.
 * Each unlock picks whom to wake: a waiting writer first, readers once no writer waits.
 */
#include "model/project/PlayerLock.h"

#include <stdexcept>

namespace ostra {

void PlayerLock::lock()
{
    // Needs no mutex: writer_ can equal this thread's id only if this thread stored it.
    if (IsWriteHeldByCurrentThread())
        throw std::logic_error("the player write lock is already held by this thread");
    std::unique_lock guard(mutex_);
    // Counted before waiting, because lock_shared tests this count.
    ++waitingWriters_;
    writerCanEnter_.wait(guard, [&] { return !writerActive_ && activeReaders_ == 0; });
    --waitingWriters_;
    writerActive_ = true;
    writer_.store(std::this_thread::get_id());
}

void PlayerLock::unlock()
{
    {
        std::lock_guard guard(mutex_);
        writerActive_ = false;
        writer_.store(std::thread::id());
        if (waitingWriters_ > 0) {
            writerCanEnter_.notify_one();
            return;
        }
    }
    readersCanEnter_.notify_all();
}

void PlayerLock::lock_shared()
{
    std::unique_lock guard(mutex_);
    readersCanEnter_.wait(guard, [&] { return !writerActive_ && waitingWriters_ == 0; });
    ++activeReaders_;
}

void PlayerLock::unlock_shared()
{
    std::lock_guard guard(mutex_);
    if (--activeReaders_ == 0 && waitingWriters_ > 0)
        writerCanEnter_.notify_one();
}

} // namespace ostra
