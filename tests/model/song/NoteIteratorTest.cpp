/*
 * Checks how a piano roll track answers questions about notes in song time: walking a window of
 * ticks, listing the notes still sounding where an instance ends, and finding a note by tick and
 * value. Table tests build a track from small number lists, run a query per row and compare the
 * indices and start ticks that come back. Patterns hold ticks relative to their own start, so a
 * note's song tick is its instance's start plus its own tick. The expected ticks rely on bars of
 * 384 ticks, which the fixture asserts before each test.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "model/song/ChannelType.h"
#include "model/song/Note.h"
#include "model/song/NoteIterator.h"
#include "model/song/PatternNoteIndex.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/project/Project.h"
#include "model/song/Song.h"

namespace ostra {
namespace {

using F = NoteIteratorFlags;
// With this flag a walk also reports a note that began before the window, as long as it still
// sounds at the window's first tick.
constexpr F Overlap = F::IncludeStartOverlap;
constexpr F Both = F::IncludeStartOverlap | F::IncludeSlideExtensions;

// value, tick, duration, slide extension
using NoteSpec = std::array<int32_t, 4>;
// bar, length in bars, index into the case's patterns
using InstanceSpec = std::array<int32_t, 3>;

// The index names the instance first and the note within its pattern second. The tick is the
// note's real start in the song, which can lie before the window.
struct Reported {
    PatternNoteIndex index;
    int32_t tick;
    friend bool operator==(const Reported&, const Reported&) = default;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// Reported to show readable failures.
void PrintTo(const Reported& r, std::ostream* os)
{
    *os << r.index.ToString() << "@" << r.tick;
}

class NoteIteratorTest : public ::testing::Test {
protected:
    // Members initialize in declaration order: the song comes out of the project, the channel out
    // of the song, and the track needs the channel. Destruction runs the other way, so the track
    // goes before the project it depends on.
    Project project{true};
    Song& song = *project.Songs()[0];
    Channel* channel = song.CreateChannel(ChannelType::Instrument, "Lead");
    std::unique_ptr<PianoRollTrack> track;

    void SetUp() override
    {
        ASSERT_EQ(song.GetBarLengthInTicks(0), 384);
        NewTrack();
    }

    // Replaces the track, so instance and pattern indices start at 0 again. Table tests call it
    // before each row to keep one row's notes out of the next.
    void NewTrack() { track = std::make_unique<PianoRollTrack>(channel, project.GenerateUniqueId()); }

    // Creates all patterns before placing any, because an instance refers to its pattern by
    // position in the first list. One pattern can be placed several times, which is how a single
    // note is reported under several instances.
    void Build(const std::vector<std::vector<NoteSpec>>& patterns, const std::vector<InstanceSpec>& instances)
    {
        std::vector<PianoRollPattern*> made;
        for (const auto& notes : patterns) {
            PianoRollPattern& pattern = *track->CreatePianoRollPattern();
            for (const auto& [value, tick, duration, extension] : notes) {
                const int32_t index = pattern.CreateNote(value, tick, duration);
                pattern.Notes()[size_t(index)]->SetSlideExtension(extension);
            }
            made.push_back(&pattern);
        }
        for (const auto& [bar, length, pattern] : instances)
            track->CreatePatternInstance(made[size_t(pattern)], bar, length);
    }

    // Collects what the iterator reports in its own order, so comparing the result checks order as
    // well as content. On the way it checks that the iterator's note and its index agree with the
    // track's lookup.
    std::vector<Reported> Walk(int32_t tickStart, int32_t tickEnd, F flags)
    {
        std::vector<Reported> result;
        for (NoteIterator it = track->GetNoteIterator(tickStart, tickEnd, flags); !it.Done(); it.Next()) {
            EXPECT_EQ(it.Note(), track->GetNoteAt(it.Index()));
            result.push_back({it.Index(), it.Tick()});
        }
        return result;
    }
};

TEST_F(NoteIteratorTest, WalksWindowsAcrossInstances)
{
    struct Case {
        const char* name;
        std::vector<std::vector<NoteSpec>> patterns;
        std::vector<InstanceSpec> instances;
        int32_t tickStart, tickEnd;
        F flags;
        std::vector<Reported> expected;
    };
    // Window ends are exclusive: a walk to 864 leaves out the note at 768 + 96. In the first row
    // the note of bar 0 sounds from 0 to 500 and that of bar 1 from 384 to 884, so both overlap
    // 400 to 500. In the slide rows the note ends at 384, or at 394 with its extension, so only
    // the latter reaches tick 390.
    const Case cases[] = {
        {"long note carried, then own note still sounding",
         {{{60, 0, 500, 0}}}, {{0, 1, 0}, {1, 1, 0}}, 400, 500, Overlap, {{{0, 0}, 0}, {{1, 0}, 384}}},
        {"started notes skipped without overlap", {{{60, 0, 500, 0}}}, {{0, 1, 0}, {1, 1, 0}}, 400, 500, F::None, {}},
        {"window on an instance start", {{{60, 0, 500, 0}}}, {{0, 1, 0}, {1, 1, 0}}, 384, 500, F::None,
         {{{1, 0}, 384}}},
        {"several instances in order, end exclusive",
         {{{60, 0, 96, 0}, {64, 96, 96, 0}}}, {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}}, 0, 768 + 96, F::None,
         {{{0, 0}, 0}, {{0, 1}, 96}, {{1, 0}, 384}, {{1, 1}, 480}, {{2, 0}, 768}}},
        {"empty instance in between", {{{60, 0, 96, 0}}, {}}, {{0, 1, 0}, {1, 1, 1}, {2, 1, 0}}, 0, 1152,
         F::None, {{{0, 0}, 0}, {{2, 0}, 768}}},
        {"notes past an instance's length are not played",
         {{{60, 0, 96, 0}, {62, 500, 96, 0}}}, {{0, 1, 0}, {1, 1, 0}}, 0, 768, F::None,
         {{{0, 0}, 0}, {{1, 0}, 384}}},
        {"a hidden note past the window does not end the walk early",
         {{{60, 0, 96, 0}, {62, 800, 96, 0}}}, {{0, 1, 0}, {1, 1, 0}}, 384, 768, F::None, {{{1, 0}, 384}}},
        {"slide extension counted only when asked", {{{60, 0, 384, 10}}}, {{0, 1, 0}}, 390, 500, Both,
         {{{0, 0}, 0}}},
        {"slide extension ignored", {{{60, 0, 384, 10}}}, {{0, 1, 0}}, 390, 500, Overlap, {}},
        {"gap: note carried into the gap", {{{60, 0, 600, 0}}}, {{0, 1, 0}, {4, 1, 0}}, 500, 2000, Overlap,
         {{{0, 0}, 0}, {{1, 0}, 1536}}},
        {"after the last instance", {{{60, 0, 600, 0}}}, {{0, 1, 0}}, 500, 2000, Overlap, {{{0, 0}, 0}}},
        {"after the last instance without overlap", {{{60, 0, 600, 0}}}, {{0, 1, 0}}, 500, 2000, F::None, {}},
        {"no instances", {{{60, 0, 600, 0}}}, {}, 0, 2000, Both, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewTrack();
        Build(c.patterns, c.instances);
        EXPECT_EQ(Walk(c.tickStart, c.tickEnd, c.flags), c.expected);
    }
}

TEST_F(NoteIteratorTest, CachesHoldTheNotesStillSoundingAtEachInstanceEnd)
{
    struct Case {
        const char* name;
        std::vector<std::vector<NoteSpec>> patterns;
        std::vector<InstanceSpec> instances;
        std::vector<std::vector<PatternNoteIndex>> caches;
    };
    // A carried note that ends exactly at an instance's end stays, while an instance's own note
    // must pass the end to be added. The 768-tick note is therefore still listed for the instance
    // ending at 768. In the third row the own notes start at 384 and end at 884, 684 and 784, so
    // only the first and last pass 768.
    const Case cases[] = {
        {"own note passes the end, carried one ends before the next end",
         {{{60, 0, 500, 0}}}, {{0, 1, 0}, {1, 1, 0}}, {{{0, 0}}, {{1, 0}}}},
        {"carried over several instances, ending exactly at one's end stays",
         {{{60, 0, 768, 0}, {64, 0, 1000, 0}}, {}}, {{0, 1, 0}, {1, 1, 1}, {2, 1, 1}},
         {{{0, 0}, {0, 1}}, {{0, 0}, {0, 1}}, {}}},
        {"carried notes first, then own notes in note order",
         {{{60, 0, 1000, 0}}, {{62, 0, 500, 0}, {64, 100, 200, 0}, {65, 300, 100, 0}}}, {{0, 1, 0}, {1, 1, 1}},
         {{{0, 0}}, {{0, 0}, {1, 0}, {1, 2}}}},
        {"own note ending exactly at the end is not added", {{{60, 0, 384, 0}}}, {{0, 1, 0}}, {{}}},
        {"slide extension always counts", {{{60, 0, 384, 10}}}, {{0, 1, 0}}, {{{0, 0}}}},
        {"notes past the instance's length are left out", {{{60, 0, 96, 0}, {62, 384, 500, 0}}}, {{0, 1, 0}},
         {{}}},
        {"an instance two bars long keeps what the first bar cuts", {{{60, 0, 500, 0}}}, {{0, 2, 0}}, {{}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewTrack();
        Build(c.patterns, c.instances);
        for (size_t i = 0; i < c.caches.size(); ++i)
            EXPECT_EQ(track->GetCachedLongNotes(int32_t(i)), c.caches[i]) << "instance " << i;
    }
    // Indices outside the track's instances give an empty list.
    EXPECT_TRUE(track->GetCachedLongNotes(-1).empty());
    EXPECT_TRUE(track->GetCachedLongNotes(99).empty());
}

TEST_F(NoteIteratorTest, CachesFollowChangesOfTheTrack)
{
    Build({{{60, 0, 500, 0}}, {}}, {{0, 1, 0}, {1, 1, 1}});
    EXPECT_EQ(track->GetCachedLongNotes(1), std::vector<PatternNoteIndex>{});
    auto* pattern = track->Patterns()[0]->AsPianoRoll();
    pattern->Notes()[0]->SetDuration(800);
    // The duration is changed on the note itself, so the track is told which pattern changed. The
    // note now ends at 800, past the second instance's end at 768, where 500 fell short.
    track->InvalidateCumulativeCache(pattern);
    EXPECT_EQ(track->GetCachedLongNotes(1), (std::vector<PatternNoteIndex>{{0, 0}}));
    // A new first instance shifts every index and refills from the start.
    track->CreatePatternInstance(track->Patterns()[1].get(), 5, 1);
    track->CreatePatternInstance(pattern, 4, 1);
    // Bar 4 sorts before bar 5, so the later instance moves from index 2 to 3. The note placed at
    // 1536 ends at 2336, beyond the end of bar 5 at 2304.
    EXPECT_EQ(track->GetCachedLongNotes(3), (std::vector<PatternNoteIndex>{{2, 0}}));
}

TEST_F(NoteIteratorTest, FindsNotesBySongTick)
{
    // A note carried into a gap, a note held past its instance into the
    // next, and a note with a slide extension.
    Build({{{60, 0, 600, 0}}, {{62, 0, 500, 0}, {64, 100, 384, 10}}}, {{0, 1, 0}, {4, 1, 1}, {5, 1, 1}});
    struct Case {
        int32_t tick, value;
        PatternNoteIndex index;
        int32_t start;
    };
    // Where two notes of one value overlap, the later start wins: at 1920 the note from 1536 still
    // sounds until 2036, yet the one starting there is found. The end tick is exclusive and the
    // slide extension does not count, so the note from 2020 lasting 384 ticks is found at 2403 but
    // not at 2404.
    const Case playing[] = {
        {500, 60, {0, 0}, 0},       {600, 60, {-1, -1}, -1},    {1536, 62, {1, 0}, 1536},
        {1920 + 50, 62, {2, 0}, 1920}, {1920, 62, {2, 0}, 1920}, {1920 + 50, 64, {1, 1}, 1636},
        {1636 + 384, 64, {2, 1}, 2020}, {2300, 62, {2, 0}, 1920}, {5000, 62, {-1, -1}, -1},
        {2403, 64, {2, 1}, 2020},   {2404, 64, {-1, -1}, -1},  {2410, 62, {2, 0}, 1920}, {100, 61, {-1, -1}, -1},
    };
    for (const Case& c : playing) {
        SCOPED_TRACE(c.tick);
        PatternNoteIndex index;
        int32_t start = 0;
        Note* note = track->FindNotePlayingAt(c.tick, c.value, index, start);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(note, track->GetNoteAt(c.index));
    }
    PatternNoteIndex index;
    EXPECT_EQ(track->FindNoteAt(1636, 64, index), track->GetNoteAt({1, 1}));
    EXPECT_EQ(index, PatternNoteIndex(1, 1));
    // This search matches the start tick only, so one tick later finds nothing although the note
    // still sounds.
    EXPECT_EQ(track->FindNoteAt(1637, 64, index), nullptr);
    EXPECT_EQ(index, PatternNoteIndex::Invalid);
    EXPECT_EQ(track->FindNoteAt(700, 60, index), nullptr);
}

TEST_F(NoteIteratorTest, LongNoteSearchIgnoresSlideExtensions)
{
    // The note ends at 384 and its extension would reach 394, so tick 390 separates the two
    // readings.
    Build({{{60, 0, 384, 10}}}, {{0, 1, 0}});
    PatternNoteIndex index;
    int32_t start = 0;
    EXPECT_EQ(track->FindLongNoteExtendingAt(390, 60, index, start, 0), nullptr);
    EXPECT_EQ(index, PatternNoteIndex::Invalid);
    EXPECT_EQ(start, -1);
    EXPECT_EQ(track->FindLongNoteExtendingAt(300, 60, index, start, 0), track->GetNoteAt({0, 0}));
    EXPECT_EQ(start, 0);
}

TEST_F(NoteIteratorTest, EmptyTrackAnswersNothing)
{
    // Both outputs begin with unrelated values, which shows that a failed search resets them
    // rather than leaving them alone.
    PatternNoteIndex index{3, 3};
    int32_t start = 7;
    EXPECT_EQ(track->FindNotePlayingAt(100, 60, index, start), nullptr);
    EXPECT_EQ(index, PatternNoteIndex::Invalid);
    EXPECT_EQ(start, -1);
    EXPECT_EQ(track->FindNoteAt(0, 60, index), nullptr);
    // An iterator with nothing to report is done from the start, and its accessors and Next can
    // still be called.
    NoteIterator it = track->GetNoteIterator(0, 100000, Both);
    EXPECT_TRUE(it.Done());
    EXPECT_EQ(it.Note(), nullptr);
    EXPECT_EQ(it.Index(), PatternNoteIndex::Invalid);
    EXPECT_EQ(it.Tick(), 0);
    EXPECT_FALSE(it.Next());
}

TEST_F(NoteIteratorTest, TickAndBarDescribeTheReportedNote)
{
    // The carried note sits at cache position 0 but is note 1 of its pattern.
    Build({{{60, 0, 96, 0}, {62, 10, 1000, 0}}, {{62, 10, 50, 0}}}, {{0, 1, 0}, {2, 1, 1}});
    // The carried note runs from 10 to 1010, and the second instance's from 778 to 828, so both
    // sound at 800. Note 0 of the first pattern ended at 96 and is not carried, which is why cache
    // position and note index differ.
    NoteIterator it = track->GetNoteIterator(800, 1000, Overlap);
    ASSERT_FALSE(it.Done());
    EXPECT_EQ(it.Index(), PatternNoteIndex(0, 1));
    EXPECT_EQ(it.Tick(), 10);
    EXPECT_EQ(it.Bar(), 0);
    ASSERT_TRUE(it.Next());
    EXPECT_EQ(it.Index(), PatternNoteIndex(1, 0));
    EXPECT_EQ(it.Tick(), 778);
    EXPECT_EQ(it.Bar(), 2);
    EXPECT_FALSE(it.Next());
    EXPECT_TRUE(it.Done());
}

} // namespace
} // namespace ostra
