#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "model/project/PlayerLock.h"

namespace ostra {
namespace {

using Clock = std::chrono::steady_clock;

// Two audio threads take the read side in turn: each keeps it until the
// other has taken it again since (or 2 ms have passed), so while readers
// alone decide the read side is never free. A lock that prefers readers keeps
// the writer out until the readers give up; this one must let it in while
// they still run.
TEST(PlayerLockTest, AlternatingReadersDoNotStarveAWriter)
{
    PlayerLock lock;
    std::atomic<int> taken[2] = {0, 0};
    std::atomic<int> inside{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> writerDone{false};
    std::atomic<int> readsAfterWriter{0};
    const auto deadline = Clock::now() + std::chrono::seconds(2);

    auto reader = [&](int self) {
        while (!stop && Clock::now() < deadline) {
            lock.lock_shared();
            ++inside;
            const int other = taken[1 - self];
            ++taken[self];
            if (writerDone)
                ++readsAfterWriter;
            const auto until = Clock::now() + std::chrono::milliseconds(2);
            while (taken[1 - self] == other && Clock::now() < until)
                std::this_thread::yield();
            --inside;
            lock.unlock_shared();
        }
    };
    std::thread a(reader, 0), b(reader, 1);
    while (taken[0] + taken[1] < 10 && Clock::now() < deadline)
        std::this_thread::yield();

    lock.lock();
    const bool beforeDeadline = Clock::now() < deadline;
    EXPECT_EQ(inside.load(), 0);
    lock.unlock();
    writerDone = true;

    // The readers carry on once the writer has left.
    while (readsAfterWriter == 0 && Clock::now() < deadline)
        std::this_thread::yield();
    stop = true;
    a.join();
    b.join();
    EXPECT_TRUE(beforeDeadline) << "the writer waited until the readers gave up";
    EXPECT_GT(readsAfterWriter.load(), 0);
}

TEST(PlayerLockTest, ReadersShareAndWriterExcludes)
{
    PlayerLock lock;
    lock.lock_shared();
    std::atomic<bool> secondReaderIn{false};
    std::thread other([&] {
        lock.lock_shared();
        secondReaderIn = true;
        lock.unlock_shared();
    });
    other.join();
    EXPECT_TRUE(secondReaderIn);

    std::atomic<bool> writerIn{false};
    std::thread writer([&] {
        lock.lock();
        writerIn = true;
        EXPECT_TRUE(lock.IsWriteHeldByCurrentThread());
        lock.unlock();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    EXPECT_FALSE(writerIn);
    lock.unlock_shared();
    writer.join();
    EXPECT_TRUE(writerIn);
}

TEST(PlayerLockTest, RecordsTheWriterAndRefusesRecursion)
{
    PlayerLock lock;
    EXPECT_FALSE(lock.IsWriteHeldByCurrentThread());
    lock.lock();
    EXPECT_TRUE(lock.IsWriteHeldByCurrentThread());
    bool heldElsewhere = true;
    std::thread([&] { heldElsewhere = lock.IsWriteHeldByCurrentThread(); }).join();
    EXPECT_FALSE(heldElsewhere);
    EXPECT_THROW(lock.lock(), std::logic_error);
    lock.unlock();
    EXPECT_FALSE(lock.IsWriteHeldByCurrentThread());
}

} // namespace
} // namespace ostra
