/*
 * Checks the tidying done before a project is stored: a track drops patterns that no instance
 * places, and the whole-project pass runs correctly whether or not the caller already holds the
 * write lock.
 */
#include <gtest/gtest.h>

#include "model/song/ChannelType.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/project/Project.h"
#include "model/song/Song.h"
#include "model/project/StorageCleanup.h"

namespace ostra {
namespace {

TEST(StorageCleanupTest, UnusedPatternsGoAndAreReported)
{
    Project project(true);
    Channel* channel = project.Songs()[0]->CreateChannel(ChannelType::Instrument, "Lead");
    PianoRollTrack track(channel, project.GenerateUniqueId());
    PianoRollPattern& used = *track.CreatePianoRollPattern();
    used.CreateNote(60, 0, 96);
    // This second pattern is never placed, so it is the one the cleanup must drop.
    track.CreatePianoRollPattern();
    track.CreatePatternInstance(&used, 0, 1);

    EXPECT_TRUE(CleanupTrackForStorage(track));
    ASSERT_EQ(track.Patterns().size(), 1u);
    EXPECT_EQ(track.Patterns()[0].get(), &used);
    EXPECT_FALSE(CleanupTrackForStorage(track)) << "nothing left to drop";
}

TEST(StorageCleanupTest, RunsUnderTheWriteLockAndLeavesTheCallersLockAlone)
{
    Project project(true);
    EXPECT_EQ(PrepareProjectForStorage(project), 0);
    EXPECT_FALSE(project.IsPlayerWriteLockHeld());

    project.LockPlayerWrite(true);
    // Taking the plain lock again would throw, so the pass has to work under the caller's lock and
    // leave it held.
    EXPECT_EQ(PrepareProjectForStorage(project), 0);
    EXPECT_TRUE(project.IsPlayerWriteLockHeld());
    project.UnlockPlayerWrite();
    EXPECT_FALSE(project.IsPlayerWriteLockHeld());
}

} // namespace
} // namespace ostra
