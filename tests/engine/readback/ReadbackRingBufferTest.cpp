// The lock-free rings that carry display data from the players to the editors.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/readback/ReadbackQueries.h"
#include "engine/readback/ReadbackRingBuffer.h"

namespace ostra {
namespace {

// Collects what one walk over the ring visits, in the order it visits it, so index 0 holds the
// newest record. The callback returns true each time, because false would end the walk early. T
// has to be the record type whose size the ring was built with.
template <typename T>
std::vector<T> LastFrame(const ReadbackRingBuffer& ring)
{
    std::vector<T> records;
    ring.ForEachLastFrameData<T>([&](const T& record) {
        records.push_back(record);
        return true;
    });
    return records;
}

// Builds the records of one frame. They share the frame number and level, and their ids rise from
// firstId, so a test can tell from an id where a record stood in the write: Meters(2, 2, 20) gives
// ids 20 and 21, the latter being the newest.
std::vector<MeterReadbackData> Meters(int32_t frame, int count, int32_t firstId = 0)
{
    std::vector<MeterReadbackData> records;
    for (int i = 0; i < count; ++i)
        records.push_back({frame, firstId + i, 0.5f});
    return records;
}

// Sends all records in a single WriteData call, which matters to the tests on wrapping and
// dropping. Taking a vector lets callers pass a braced list.
void Write(ReadbackRingBuffer& ring, const std::vector<MeterReadbackData>& records)
{
    ring.WriteData<MeterReadbackData>(records);
}

// Capacity is counted in records, not bytes: whatever the record type, 2048 of them fit. A meter
// record is three 4-byte words, so its ring is 2048 * 3 = 6144 words long.
TEST(ReadbackRingBuffer, RecordSizesAndRingLength)
{
    const struct {
        int32_t bytes;
        int32_t ints;
    } cases[] = {{sizeof(MeterReadbackData), 3},
                 {sizeof(EnvelopeReadbackData), 6},
                 {sizeof(SampleReadbackData), 5},
                 {sizeof(WavetableReadbackData), 4}};
    for (const auto& c : cases) {
        ReadbackRingBuffer ring(c.bytes);
        EXPECT_EQ(ring.DataSizeInInts(), c.ints);
        EXPECT_EQ(ring.BufferSize(), 2048 * c.ints);
    }
}

TEST(ReadbackRingBuffer, FreshRingVisitsNothingAndEveryQueryAnswersZero)
{
    ReadbackRingBuffer meters(sizeof(MeterReadbackData));
    ReadbackRingBuffer envelopes(sizeof(EnvelopeReadbackData));
    ReadbackRingBuffer samples(sizeof(SampleReadbackData));
    ReadbackRingBuffer wavetables(sizeof(WavetableReadbackData));
    EXPECT_TRUE(LastFrame<MeterReadbackData>(meters).empty());
    EXPECT_EQ(ReadbackQueries::GetChannelMeter(meters, 0), 0.0f);
    EXPECT_FALSE(ReadbackQueries::AnyNonZeroChannelMeter(meters));
    // Both arrays stay uninitialised on purpose, since a returned count of 0 means that no element
    // may be read.
    EnvelopeTimeValue values[4];
    int32_t positions[4];
    EXPECT_EQ(ReadbackQueries::GetPlayingEnvelopeValues(envelopes, 0, 0, values), 0);
    EXPECT_EQ(ReadbackQueries::GetPlayingWavetablePositions(wavetables, 0, positions), 0);
    EXPECT_EQ(ReadbackQueries::GetPlayingSamplePositions(samples, 0, positions), 0);
    EXPECT_FALSE(ReadbackQueries::AnySamplesPlaying(samples));
}

// The walk goes backwards from the last write and ends where the frame number changes. Frame 2
// yields ids 21 and 20, and the three records of frame 1 stay hidden although they are still in
// the ring.
TEST(ReadbackRingBuffer, ReadsOnlyTheNewestFrameNewestRecordFirst)
{
    ReadbackRingBuffer ring(sizeof(MeterReadbackData));
    Write(ring, Meters(1, 3, 10));
    Write(ring, Meters(2, 2, 20));
    const auto last = LastFrame<MeterReadbackData>(ring);
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last[0].ChannelId, 21);
    EXPECT_EQ(last[1].ChannelId, 20);
    EXPECT_EQ(last[0].FrameNumber, 2);
}

// Covers the edge where 2000 + 48 records fill the ring exactly. The next write position is then
// 0, so a reader has to step back from there to slot 2047 to find the newest record.
TEST(ReadbackRingBuffer, WriteEndingAtTheArrayEndWrapsToZero)
{
    ReadbackRingBuffer ring(sizeof(MeterReadbackData));
    Write(ring, Meters(1, 2000));
    Write(ring, Meters(2, 48, 5000));  // ends exactly at slot 2048
    auto last = LastFrame<MeterReadbackData>(ring);
    ASSERT_EQ(last.size(), 48u);
    EXPECT_EQ(last.front().ChannelId, 5047) << "the newest record sits in the last slot";
    // The next write starts at word 0 and splits nothing.
    Write(ring, Meters(3, 5, 7000));
    last = LastFrame<MeterReadbackData>(ring);
    ASSERT_EQ(last.size(), 5u);
    EXPECT_EQ(last.front().ChannelId, 7004);
    // A write across the end is split and still read whole.
    Write(ring, Meters(4, 2046, 9000));
    // The write began at slot 5, so 2043 records fit before the end of the array and the remaining
    // three went to slots 0 to 2. Reading all 2046 in order means following the frame backwards
    // over that seam.
    last = LastFrame<MeterReadbackData>(ring);
    ASSERT_EQ(last.size(), 2046u);
    EXPECT_EQ(last.front().ChannelId, 9000 + 2045);
    EXPECT_EQ(last.back().ChannelId, 9000);
}

// With 2048 records of frame 8 no older frame is left to stop the walk, so it must end after one
// full turn instead of visiting records again. A write of exactly the capacity drops nothing.
TEST(ReadbackRingBuffer, AFullRingOfOneFrameIsVisitedOnce)
{
    ReadbackRingBuffer ring(sizeof(MeterReadbackData));
    Write(ring, Meters(7, 100));
    Write(ring, Meters(8, 2048));
    EXPECT_EQ(LastFrame<MeterReadbackData>(ring).size(), 2048u);
    EXPECT_EQ(ring.DroppedRecords(), 0);
}

// One write can keep 2048 records, so 2100 - 2048 = 52 are lost. The loss is at the tail: ids 0 to
// 2047 survive and 2048 to 2099 do not. The write after it behaves normally.
TEST(ReadbackRingBuffer, RecordsBeyondTheRingInOneWriteAreDroppedAndCounted)
{
    ReadbackRingBuffer ring(sizeof(MeterReadbackData));
    Write(ring, Meters(9, 2100));
    EXPECT_EQ(ring.DroppedRecords(), 52);
    const auto last = LastFrame<MeterReadbackData>(ring);
    ASSERT_EQ(last.size(), 2048u);
    EXPECT_EQ(last.front().ChannelId, 2047) << "the first 2048 records are kept";
    Write(ring, Meters(10, 1, 77));
    EXPECT_EQ(LastFrame<MeterReadbackData>(ring).front().ChannelId, 77);
}

TEST(ReadbackRingBuffer, CallbackCanStopTheWalk)
{
    ReadbackRingBuffer ring(sizeof(MeterReadbackData));
    Write(ring, Meters(1, 10));
    int visited = 0;
    // The third call returns false because 3 < 3 fails, so that record is still counted but the
    // other seven are not visited.
    ring.ForEachLastFrameData<MeterReadbackData>([&](const MeterReadbackData&) { return ++visited < 3; });
    EXPECT_EQ(visited, 3);
}

TEST(ReadbackQueries, MetersAndMarkers)
{
    ReadbackRingBuffer ring(sizeof(MeterReadbackData));
    // Channel 5 appears twice in one frame. The backward walk meets 0.75 first, so the later
    // record wins over 0.25.
    Write(ring, {{1, 5, 0.25f}, {1, 6, 0.0f}, {1, 5, 0.75f}});
    EXPECT_EQ(ReadbackQueries::GetChannelMeter(ring, 5), 0.75f) << "newest record first";
    EXPECT_EQ(ReadbackQueries::GetChannelMeter(ring, 6), 0.0f);
    EXPECT_TRUE(ReadbackQueries::AnyNonZeroChannelMeter(ring));
    // A marker is an ordinary write with a newer frame number. That alone hides the levels of
    // frame 1, so displays fall back to zero without the ring being cleared.
    const std::vector<MeterReadbackData> marker{MeterReadbackData::Marker(2)};
    ring.WriteData<MeterReadbackData>(marker);
    EXPECT_EQ(ReadbackQueries::GetChannelMeter(ring, 5), 0.0f) << "a marker frame holds nothing";
    // Id -1 answers -1.0, unlike the 0.0 of a channel with no record, yet the marker does not
    // count as a non-zero meter.
    EXPECT_EQ(ReadbackQueries::GetChannelMeter(ring, -1), -1.0f);
    EXPECT_FALSE(ReadbackQueries::AnyNonZeroChannelMeter(ring));
}

// Matching records come back by falling start tick, not in the order they were written: 100, 300,
// 200 gives the values 3, 2, 1. The two decoys start at tick 999 and would come first if either id
// were ignored.
TEST(ReadbackQueries, CopiesSortByNoteStartNewestFirstAndFitTheSpan)
{
    ReadbackRingBuffer envelopes(sizeof(EnvelopeReadbackData));
    const std::vector<EnvelopeReadbackData> frame{
        {3, 100, 7, 1, 0.1f, 1.0f}, {3, 300, 7, 1, 0.3f, 3.0f}, {3, 200, 7, 1, 0.2f, 2.0f},
        {3, 999, 7, 2, 9.0f, 9.0f},  // another envelope
        {3, 999, 8, 1, 9.0f, 9.0f},  // another controller
    };
    envelopes.WriteData<EnvelopeReadbackData>(frame);
    EnvelopeTimeValue values[8];
    ASSERT_EQ(ReadbackQueries::GetPlayingEnvelopeValues(envelopes, 7, 1, values), 3);
    EXPECT_EQ(values[0].Value, 3.0f);
    EXPECT_EQ(values[1].Value, 2.0f);
    EXPECT_EQ(values[2].Value, 1.0f);
    EXPECT_EQ(values[0].Time, 0.3f);
    // A span shorter than the matches caps the returned count at its own length, so nothing is
    // written past it.
    EnvelopeTimeValue two[2];
    EXPECT_EQ(ReadbackQueries::GetPlayingEnvelopeValues(envelopes, 7, 1, two), 2);
    EXPECT_EQ(two[1].Value, 2.0f);

    ReadbackRingBuffer wavetables(sizeof(WavetableReadbackData));
    // The third field is the id asked for, so the record with id 4 is skipped, and start tick 20
    // puts 222 ahead of 111.
    const std::vector<WavetableReadbackData> waves{{4, 10, 3, 111}, {4, 20, 3, 222}, {4, 30, 4, 333}};
    wavetables.WriteData<WavetableReadbackData>(waves);
    int32_t positions[4];
    ASSERT_EQ(ReadbackQueries::GetPlayingWavetablePositions(wavetables, 3, positions), 2);
    EXPECT_EQ(positions[0], 222);
    EXPECT_EQ(positions[1], 111);
}

// With the last argument true, the record whose flag is set comes back negated: 1000 - 2000 =
// -1000. With false both stay positive and give 3000. Both records start at tick 0, so the test
// compares sums and does not depend on their order.
TEST(ReadbackQueries, SamplePositionsNegateSourceRecordsForThePreview)
{
    ReadbackRingBuffer samples(sizeof(SampleReadbackData));
    std::vector<SampleReadbackData> frame{{5, 0, 42, 1000, false, {}}, {5, 0, 42, 2000, true, {}}, {5, 0, 43, 5, false, {}}};
    samples.WriteData<SampleReadbackData>(frame);
    int32_t positions[4];
    ASSERT_EQ(ReadbackQueries::GetPlayingSamplePositions(samples, 42, positions, true), 2);
    EXPECT_EQ(positions[0] + positions[1], 1000 - 2000);
    ASSERT_EQ(ReadbackQueries::GetPlayingSamplePositions(samples, 42, positions, false), 2);
    EXPECT_EQ(positions[0] + positions[1], 3000);
    EXPECT_TRUE(ReadbackQueries::AnySamplesPlaying(samples));
    const std::vector<SampleReadbackData> marker{SampleReadbackData::Marker(6)};
    samples.WriteData<SampleReadbackData>(marker);
    EXPECT_FALSE(ReadbackQueries::AnySamplesPlaying(samples));
}

// One writer thread racing one reader thread: every record a reader sees
// belongs to one frame and is whole. Each frame writes a varying number of
// records whose fields all derive from the frame number.
TEST(ReadbackRingBufferRace, WriterRacingReaderNeverShowsTornOrMixedRecords)
{
    ReadbackRingBuffer ring(sizeof(EnvelopeReadbackData));
    std::atomic<bool> stop{false};
    std::atomic<int64_t> frames{0};
    // Between 1 and 300 records, so no frame is empty and none comes near the 2048 the ring holds.
    // Frame 1 has 38.
    auto recordsInFrame = [](int32_t frame) { return 1 + (frame * 37) % 300; };
    std::thread writer([&] {
        std::vector<EnvelopeReadbackData> records;
        for (int32_t frame = 0; !stop.load(); ++frame) {
            records.clear();
            for (int32_t i = 0; i < recordsInFrame(frame); ++i)
                records.push_back({frame, frame * 3 + i, frame ^ 0x5a5a, i, float(frame), float(-frame)});
            ring.WriteData<EnvelopeReadbackData>(records);
            frames = frame;
        }
    });
    int64_t reads = 0;
    int64_t bad = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    while (std::chrono::steady_clock::now() < deadline) {
        // -1 means no record seen yet, as the writer counts from 0. INT32_MAX lets the first index
        // of a walk pass the falling-order check.
        int32_t frame = -1;
        int32_t count = 0;
        int32_t lastIndex = INT32_MAX;
        ring.ForEachLastFrameData<EnvelopeReadbackData>([&](const EnvelopeReadbackData& r) {
            if (frame < 0)
                frame = r.FrameNumber;
            // Every field is recomputed from the frame number, so a record mixed from two writes
            // fails: frame 2 with index 4 must have start tick 10. The index must also fall
            // strictly, which catches repeated records.
            const bool whole = r.FrameNumber == frame && r.NoteTickStart == frame * 3 + r.EnvelopeId &&
                               r.ControllerId == (frame ^ 0x5a5a) && r.Time == float(frame) &&
                               r.Value == float(-frame) && r.EnvelopeId < lastIndex;
            bad += whole ? 0 : 1;
            lastIndex = r.EnvelopeId;
            ++count;
            return true;
        });
        // More records than the frame was given means the walk ran into others. A smaller count is
        // not held against the reader.
        if (frame >= 0 && count > recordsInFrame(frame))
            ++bad;
        ++reads;
    }
    // The flag must be set before the join, or the writer would loop forever. Joining ahead of the
    // expectations also makes the final frame count stable.
    stop = true;
    writer.join();
    EXPECT_EQ(bad, 0);
    // These floors keep the test from passing when the two threads hardly ran against each other.
    EXPECT_GT(reads, 100);
    EXPECT_GT(frames.load(), 100);
}

} // namespace
} // namespace ostra
