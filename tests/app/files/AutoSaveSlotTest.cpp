/*
 * Checks how the next auto-save slot is chosen from names and write times, with no file on disk.
 * Each listing is tried as given and then shuffled, so only the times can decide. The name format
 * is pinned separately.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "app/files/AutoSaveSlot.h"

namespace ostra {
namespace {

using Clock = std::chrono::system_clock;

// Each slot is 2 minutes newer than the one before: for 6 to 99, slot 99 gets start + 186 min.
std::vector<AutoSaveListing> Slots(int first, int last, Clock::time_point start)
{
    std::vector<AutoSaveListing> files;
    for (int slot = first; slot <= last; ++slot)
        files.push_back({AutoSaveFileName(slot), start + std::chrono::minutes(2 * (slot - first))});
    return files;
}

TEST(AutoSaveSlotTest, TheSlotAfterTheNewestCopyWhateverTheListingOrder)
{
    const Clock::time_point day = Clock::now() - std::chrono::hours(24);
    // 06..99 written yesterday, then the rotation wrapped and wrote 00..05 today.
    std::vector<AutoSaveListing> wrapped = Slots(6, 99, day);
    // These start 720 min after day, past slot 99 at 186 min, so 05 is the newest and 6 is
    // expected.
    for (const AutoSaveListing& recent : Slots(0, 5, day + std::chrono::hours(12)))
        wrapped.push_back(recent);

    const struct {
        const char* what;
        std::vector<AutoSaveListing> files;
        int slot;
    } cases[] = {
        {"no copies", {}, 0},
        {"00 to 41, each newer", Slots(0, 41, day), 42},
        {"00 to 99, each newer", Slots(0, 99, day), 0},
        {"00 to 05 newer than 06 to 99", wrapped, 6},
        {"a name without a number counts as 0", {{"AutoSave.osp", day}}, 1},
        {"a short name", {{"A.osp", day}}, 0},
    };
    // The fixed seed repeats the same shuffles on each run, so a failure can be reproduced.
    std::mt19937 random(35);
    for (const auto& c : cases) {
        EXPECT_EQ(NextAutoSaveSlot(c.files), c.slot) << c.what;
        std::vector<AutoSaveListing> shuffled = c.files;
        for (int round = 0; round < 20; ++round) {
            std::shuffle(shuffled.begin(), shuffled.end(), random);
            ASSERT_EQ(NextAutoSaveSlot(shuffled), c.slot) << c.what << ", shuffled";
        }
    }
}

TEST(AutoSaveSlotTest, FileNamesHaveTwoDigits)
{
    EXPECT_EQ(AutoSaveFileName(0), "AutoSave00.osp");
    EXPECT_EQ(AutoSaveFileName(7), "AutoSave07.osp");
    EXPECT_EQ(AutoSaveFileName(99), "AutoSave99.osp");
}

} // namespace
} // namespace ostra
