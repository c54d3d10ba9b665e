/*
 * Checks a single note: the limits its setters keep, its slide and flag state, its names and
 * ordering, its parameter curves, and its stored form. Curves start from the note's own parameter
 * value and run through vertices placed by tick offset, so the curve tests set a value first and
 * then shape the vertices. The storage tests write a note to a buffer and read it back, or alter
 * the written bytes to see what loading accepts. Most calls that take a channel get null here, so
 * the results come from the note alone.
 */
#include <gtest/gtest.h>

#include "model/song/Note.h"
#include "model/project/ProjectHashBuffer.h"
#include "model/project/ProjectLoadBuffer.h"
#include "model/project/ProjectSaveBuffer.h"

namespace ostra {
namespace {

// An id shared by the curve tests. The id one above it serves as a parameter the note has no value
// for.
constexpr int32_t kParam = 0x1234;

// Uses the same flags for writing and reading, because they decide which fields are in the buffer.
// The check on remaining bytes catches a reader that consumes less than the writer produced.
Note RoundTrip(Note& note, ProjectBufferFlags flags)
{
    ProjectSaveBuffer save(nullptr, flags);
    note.Serialize(save);
    Note loaded;
    // A named local keeps the bytes alive for as long as the load buffer is in use.
    const std::vector<uint8_t> bytes = save.GetBuffer();
    ProjectLoadBuffer load(nullptr, bytes, 20, flags);
    loaded.Serialize(load);
    EXPECT_EQ(load.Remaining(), 0u);
    return loaded;
}

// Lets tests compare two notes by their stored form, or edit that form before loading it.
std::vector<uint8_t> Bytes(Note& note, ProjectBufferFlags flags)
{
    ProjectSaveBuffer save(nullptr, flags);
    note.Serialize(save);
    return save.GetBuffer();
}

// The setters hold values to 12 through 119, while the constructor keeps 5 unchanged. Code that
// builds a note directly must pass a value in range itself.
TEST(NoteTest, SettersClampWhileTheConstructorStoresAsGiven)
{
    Note note;
    note.SetValue(5);
    EXPECT_EQ(note.Value(), 12);
    note.SetValue(130);
    EXPECT_EQ(note.Value(), 119);
    EXPECT_EQ(Note(5, 0, 96).Value(), 5);

    note.SetDuration(10000);
    EXPECT_EQ(note.Duration(), Note::MaxDuration);
    note.SetDuration(96);
    // A release has to fall inside the note, so 200 on a 96-tick note becomes 95. The duration is
    // set first because it supplies that limit.
    note.SetManualRelease(200);
    EXPECT_EQ(note.ManualRelease(), 95);
    note.SetManualRelease(50);
    // Shortening to 40 leaves the release at 50 outside the note, and it is removed rather than
    // moved to 39.
    note.SetDuration(40);
    EXPECT_FALSE(note.HasManualRelease());
    note.SetSlideExtension(-4);
    EXPECT_EQ(note.SlideExtension(), 0);
    note.SetSlideExtension(7000);
    EXPECT_EQ(note.SlideExtension(), Note::MaxDuration);
}

TEST(NoteTest, ManualReleaseOnAZeroLengthNoteStaysOff)
{
    Note note(60, 0, 0);
    // The limit of duration minus one would be -1 here, so the result is held at 0, which means no
    // release.
    note.SetManualRelease(10);
    EXPECT_EQ(note.ManualRelease(), 0);
}

TEST(NoteTest, FlagsAndSlides)
{
    Note note;
    EXPECT_FALSE(note.IsSlideNote());
    note.SetSlideNoteTarget(60);
    EXPECT_FALSE(note.IsSlideNote()) << "a slide to the note's own value is no slide";
    note.SetSlideNoteTarget(72);
    note.SetSlideNoteMode(Note::SlideModeLinearFreq);
    note.SetSlideExtension(48);
    EXPECT_TRUE(note.IsSlideNote());
    // Octaves start at value 12, so 72 gives (72 - 12) / 12 = 5.
    EXPECT_EQ(note.SlideNoteOctave(), 5);
    // Turning the slide on for a note that already has a target keeps that target.
    note.SetIsSlideNote(true);
    EXPECT_EQ(note.SlideNoteTarget(), 72);
    // Turning it off resets target, extension and mode together, so no part of the old slide is
    // left behind.
    note.SetIsSlideNote(false);
    EXPECT_EQ(note.SlideNoteTarget(), Note::NoSlideNote);
    EXPECT_EQ(note.SlideExtension(), 0);
    EXPECT_EQ(note.SlideNoteMode(), 0);

    note.SetNoAttack(true);
    note.SetArpeggio(true);
    note.Tag();
    EXPECT_EQ(note.Flags(), Note::FlagsNoAttack | Note::FlagsArpeggio | Note::FlagsTagged);
    // Each flag is its own bit, so clearing two of them must leave the arpeggio bit set.
    note.SetNoAttack(false);
    note.Untag();
    EXPECT_EQ(note.Flags(), Note::FlagsArpeggio);
}

// The tag is dropped for files and the clipboard but kept for undo. The arpeggio flag is checked
// beside it to show that only the tag is removed from the flags.
TEST(NoteTest, TheTagSurvivesOnlyUndoSnapshots)
{
    Note note(64, 96, 48);
    note.SetArpeggio(true);
    note.Tag();
    const Note fromFile = RoundTrip(note, ProjectBufferFlags::None);
    EXPECT_FALSE(fromFile.Tagged());
    EXPECT_TRUE(fromFile.Arpeggio());
    const Note fromClipboard = RoundTrip(note, ProjectBufferFlags::Clipboard);
    EXPECT_FALSE(fromClipboard.Tagged());
    const Note fromUndo = RoundTrip(note, ProjectBufferFlags::UndoRedo);
    EXPECT_TRUE(fromUndo.Tagged());
    EXPECT_TRUE(fromUndo.Arpeggio());
}

TEST(NoteTest, FriendlyNames)
{
    EXPECT_EQ(Note::GetFriendlyName(61), "C#4");
    EXPECT_EQ(Note::GetFriendlyName(60), "C4");
    EXPECT_EQ(Note::GetFriendlyName(12), "C0");
    EXPECT_EQ(Note::GetFriendlyName(119), "B8");
    struct Case {
        const char* text;
        int32_t value;
        bool valid;
    };
    // Parsing into an output ignores letter case. Text that cannot be read gives -1, whereas B9 is
    // readable but out of range, so it fails and still reports 12 + 9 * 12 + 11 = 131.
    const Case cases[] = {{"C#4", 61, true}, {"c#4", 61, true}, {"C4", 60, true}, {"B8", 119, true},
                          {"H4", -1, false}, {"B9", 131, false}, {"C", -1, false},  {"C#44", -1, false},
                          {"Cx", -1, false}};
    for (const Case& c : cases) {
        int32_t value = 0;
        EXPECT_EQ(Note::TryParseFromFriendlyName(c.text, value), c.valid) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    // Naming and parsing must be exact inverses over the whole range of values.
    for (int32_t value = Note::MinValue; value <= Note::MaxValue; ++value) {
        int32_t parsed = 0;
        ASSERT_TRUE(Note::TryParseFromFriendlyName(Note::GetFriendlyName(value), parsed));
        EXPECT_EQ(parsed, value);
        EXPECT_EQ(Note::FromFriendlyName(Note::GetFriendlyName(value)), value);
    }
    // Unlike the tolerant parser above, this one accepts only the exact spelling that naming
    // produces, and throws otherwise.
    EXPECT_THROW(Note::FromFriendlyName("c#4"), std::invalid_argument);
    EXPECT_EQ(Note::GetOctaveForNoteValue(5), 0);
    // The plain formula would give (200 - 12) / 12 = 15, so the octave is held at 9.
    EXPECT_EQ(Note::GetOctaveForNoteValue(200), 9);
}

TEST(NoteTest, OrderByTickThenValue)
{
    const Note a(60, 0, 96), b(64, 0, 96), c(40, 10, 96);
    EXPECT_LT(a.CompareTickAndValue(b), 0);
    EXPECT_GT(b.CompareTickAndValue(a), 0);
    // This overload takes the tick first and the value second, the reverse of the constructor.
    EXPECT_EQ(a.CompareTickAndValue(0, 60), 0);
    // The tick decides before the value: c has the lower value, 40 against 64, but starts later
    // and so sorts after b.
    EXPECT_LT(b.CompareTickAndValue(c), 0);
    EXPECT_EQ(c.CompareTickAndValue(a), 1);
}

TEST(NoteTest, CurveFollowsTheNoteValue)
{
    Note note(60, 0, 96);
    note.SetParameterValue(kParam, 0.5f);
    NoteParameterCurve* curve = note.GetParameterCurve(kParam, true, nullptr);
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(curve->Vertices.size(), 1u);
    // A new curve starts with one vertex at the end of the note, so its offset equals the
    // duration.
    EXPECT_EQ(curve->Vertices[0].TickOffset, 96);
    curve->Vertices[0].Value = 1.0f;
    // The curve runs from 0.5 at tick 0 to 1.0 at tick 96, so halfway it gives 0.75. From the last
    // vertex on, the value stays at 1.0.
    EXPECT_FLOAT_EQ(note.GetParameterValueWithCurve(48, kParam, nullptr), 0.75f);
    EXPECT_FLOAT_EQ(note.GetParameterValueWithCurve(96, kParam, nullptr), 1.0f);
    EXPECT_FLOAT_EQ(note.GetParameterValueWithCurve(120, kParam, nullptr), 1.0f);
    // Without interpolation the earlier value holds until the next vertex is reached, so 95.5
    // still gives 0.5 and 96 jumps to 1.0.
    curve->Interpolated = false;
    EXPECT_FLOAT_EQ(note.GetParameterValueWithCurve(48, kParam, nullptr), 0.5f);
    EXPECT_FLOAT_EQ(note.GetParameterValueWithCurve(95.5f, kParam, nullptr), 0.5f);
    EXPECT_FLOAT_EQ(note.GetParameterValueWithCurve(96, kParam, nullptr), 1.0f);
    EXPECT_FLOAT_EQ(note.GetParameterValueWithCurve(10, kParam + 1, nullptr), 0.0f) << "no value, no channel";
}

// A curve needs a value to start from, so creating one also adds the parameter value, 0 in this
// case. Asking without the create argument changes nothing and returns null if there is no curve.
TEST(NoteTest, CreatingACurveAddsTheValueAndLaterCallsFindIt)
{
    Note note(60, 0, 48);
    EXPECT_EQ(note.GetParameterCurve(kParam, false, nullptr), nullptr);
    EXPECT_FALSE(note.ParameterCurves().has_value());
    NoteParameterCurve* curve = note.GetParameterCurve(kParam, true, nullptr);
    ASSERT_TRUE(note.ParameterValues().has_value());
    ASSERT_EQ(note.ParameterValues()->size(), 1u);
    EXPECT_EQ((*note.ParameterValues())[0].Value, 0.0f);
    EXPECT_EQ(note.GetParameterCurve(kParam, false, nullptr), curve);
    EXPECT_EQ(note.GetParameterCurve(kParam, true, nullptr), curve);
    note.ClearParameterCurve(kParam);
    EXPECT_EQ(note.GetParameterCurve(kParam, false, nullptr), nullptr);
}

TEST(NoteTest, ShorteningMovesTheLastCurveVertex)
{
    struct Case {
        int32_t duration;
        std::vector<uint16_t> offsets;
    };
    // At 60 ticks the vertex at 48 still fits and the one at 96 moves to the new end. At 30 ticks
    // both lie beyond the end, and a single vertex at 30 remains.
    for (const Case& c : {Case{60, {48, 60}}, Case{30, {30}}}) {
        Note note(60, 0, 96);
        note.SetParameterValue(kParam, 0.2f);
        NoteParameterCurve* curve = note.GetParameterCurve(kParam, true, nullptr);
        curve->Vertices = {{48, 0.4f}, {96, 0.9f}};
        note.SetDuration(c.duration);
        std::vector<uint16_t> offsets;
        for (const auto& v : note.GetParameterCurve(kParam, false, nullptr)->Vertices)
            offsets.push_back(v.TickOffset);
        EXPECT_EQ(offsets, c.offsets) << c.duration;
    }
}

TEST(NoteTest, DeltaKeepsTheCurveShapeWithinTheRange)
{
    Note note(60, 0, 96);
    note.SetParameterValue(kParam, 0.5f);
    note.GetParameterCurve(kParam, true, nullptr)->Vertices = {{48, 0.6f}, {96, 0.9f}};
    // The shift is the new value minus the current one, 0.7 - 0.5 = 0.2. The first vertex goes
    // from 0.6 to 0.8, while the second would reach 1.1 and is held at 1.0.
    note.ApplyDeltaToCurve(kParam, 0.7f, 0.0f, 1.0f);
    const auto& vertices = note.GetParameterCurve(kParam, false, nullptr)->Vertices;
    EXPECT_FLOAT_EQ(vertices[0].Value, 0.8f);
    EXPECT_FLOAT_EQ(vertices[1].Value, 1.0f);
    // A minimum above the maximum is rejected with an exception.
    EXPECT_THROW(note.ApplyDeltaToCurve(kParam, 0.7f, 1.0f, 0.0f), std::invalid_argument);
}

TEST(NoteTest, CloneOwnsItsValuesAndCurves)
{
    Note original(60, 0, 96);
    original.SetParameterValue(kParam, 0.5f);
    original.GetParameterCurve(kParam, true, nullptr)->Vertices[0].Value = 0.9f;
    auto copy = original.Clone();
    copy->SetParameterValue(kParam, 0.1f);
    copy->GetParameterCurve(kParam, false, nullptr)->Vertices[0].Value = 0.2f;
    // Growing the copy's vertex list as well as editing it shows that the list itself is not
    // shared.
    copy->GetParameterCurve(kParam, false, nullptr)->Vertices.push_back({120, 0.3f});
    EXPECT_FLOAT_EQ(original.GetParameterValue(kParam, nullptr), 0.5f);
    const auto& vertices = original.GetParameterCurve(kParam, false, nullptr)->Vertices;
    ASSERT_EQ(vertices.size(), 1u);
    EXPECT_FLOAT_EQ(vertices[0].Value, 0.9f);
}

TEST(NoteTest, ClearUnusedValuesDropsEmptyLists)
{
    Note note;
    note.SetParameterValue(1, 0.5f);
    note.SetParameterValue(2, 0.25f);
    // Setting the same id again replaces its value, so the list holds two entries, not three.
    note.SetParameterValue(2, 0.75f);
    note.GetParameterCurve(2, true, nullptr);
    ASSERT_EQ(note.ParameterValues()->size(), 2u);
    EXPECT_FLOAT_EQ(note.GetParameterValue(2, nullptr), 0.75f);
    // The argument lists the ids to keep. Id 2 loses its value and its curve, and as that was the
    // only curve, the curve list becomes absent instead of empty.
    note.ClearUnusedValues({1});
    ASSERT_TRUE(note.ParameterValues().has_value());
    EXPECT_EQ(note.ParameterValues()->size(), 1u);
    EXPECT_FALSE(note.ParameterCurves().has_value());
    note.ClearUnusedValues({});
    EXPECT_FALSE(note.ParameterValues().has_value());
}

TEST(NoteTest, UselessCurvesAreFoundByTheRunningValue)
{
    NoteParameterCurve curve(kParam);
    // A curve is useless when its vertices stay at the given running value within a small
    // tolerance, so a step of 0.00005 is ignored and one of 0.1 is not.
    curve.Vertices = {{48, 0.5f}, {96, 0.50005f}};
    EXPECT_TRUE(curve.IsUseless(0.5f));
    EXPECT_FALSE(curve.IsUseless(0.6f));
    curve.Vertices[1].Value = 0.6f;
    EXPECT_FALSE(curve.IsUseless(0.5f));
    Note note(60, 0, 96);
    note.SetParameterValue(kParam, 0.5f);
    // The new curve's vertex is left as created and does not move away from the note's value, so
    // the cleanup removes it.
    note.GetParameterCurve(kParam, true, nullptr);
    note.CleanupUselessCurves(nullptr);
    EXPECT_FALSE(note.ParameterCurves().has_value());
}

TEST(NoteTest, EveryFieldRoundTripsAndMissingListsStayMissing)
{
    Note note(72, 384, 200);
    note.SetSlideNoteTarget(80);
    note.SetSlideNoteMode(Note::SlideModeLinearPeriod);
    note.SetSlideExtension(12);
    note.SetManualRelease(150);
    note.SetNoAttack(true);
    note.SetParameterValue(kParam, 0.25f);
    auto* curve = note.GetParameterCurve(kParam, true, nullptr);
    curve->Interpolated = false;
    curve->Vertices = {{100, 0.5f}, {200, 0.75f}};
    const Note loaded = RoundTrip(note, ProjectBufferFlags::None);
    // Serializing needs a note that can be modified, hence the copy of the const result. Comparing
    // bytes covers all stored fields, and the checks after it make failures easier to place.
    Note copy = loaded;
    EXPECT_EQ(Bytes(copy, ProjectBufferFlags::None), Bytes(note, ProjectBufferFlags::None));
    EXPECT_EQ(loaded.SlideNoteMode(), Note::SlideModeLinearPeriod);
    EXPECT_EQ(loaded.ManualRelease(), 150);
    ASSERT_TRUE(loaded.ParameterCurves().has_value());
    EXPECT_FALSE((*loaded.ParameterCurves())[0].Interpolated);

    // Lists that were never created must come back absent, not as empty lists.
    Note plain(60, 0, 96);
    const Note plainLoaded = RoundTrip(plain, ProjectBufferFlags::None);
    EXPECT_FALSE(plainLoaded.ParameterValues().has_value());
    EXPECT_FALSE(plainLoaded.ParameterCurves().has_value());

    // Without the advanced fields only value, tick and duration are written.
    EXPECT_EQ(Bytes(note, ProjectBufferFlags::SkipAdvancedNoteParams).size(), 1u + 4u + 2u);
}

TEST(NoteTest, StoredValuesThatIndexTablesAreClamped)
{
    Note note(60, 0, 96);
    note.SetManualRelease(80);
    std::vector<uint8_t> bytes = Bytes(note, ProjectBufferFlags::None);
    // The offsets follow the order in which a note is written: value in byte 0, tick in bytes 1 to
    // 4, duration in 5 and 6. A change to that order has to be carried over to these edits.
    bytes[0] = 250;          // value
    bytes[5] = 0xFF;         // duration 0xFFFF
    bytes[6] = 0xFF;
    bytes[8] = 3;            // slide target 3
    const size_t extension = 10;
    bytes[extension] = 0xFF; // slide extension 0xFFFF
    bytes[extension + 1] = 0xFF;
    Note loaded;
    ProjectLoadBuffer load(nullptr, bytes, 20, ProjectBufferFlags::None);
    loaded.Serialize(load);
    EXPECT_EQ(loaded.Value(), Note::MaxValue);
    EXPECT_EQ(loaded.Duration(), Note::MaxDuration);
    EXPECT_EQ(loaded.SlideNoteTarget(), Note::MinValue);
    EXPECT_EQ(loaded.SlideExtension(), Note::MaxDuration);
    EXPECT_EQ(loaded.ManualRelease(), 80);

    // Starts again from unaltered bytes. Loading into the same note must overwrite what the first
    // load left, and a release beyond the stored duration is dropped just as the duration setter
    // does.
    bytes = Bytes(note, ProjectBufferFlags::None);
    bytes[5] = 40; // duration 40 with a release at 80
    bytes[6] = 0;
    ProjectLoadBuffer shortLoad(nullptr, bytes, 20, ProjectBufferFlags::None);
    loaded.Serialize(shortLoad);
    EXPECT_EQ(loaded.Duration(), 40);
    EXPECT_FALSE(loaded.HasManualRelease());
}

TEST(NoteTest, MinimalHashFoldsValueTickAndDuration)
{
    // Each of c, d and e differs from a in exactly one field, so a hash that left out a field
    // would fail its check.
    const Note a(60, 0, 96), b(60, 0, 96), c(61, 0, 96), d(60, 1, 96), e(60, 0, 97);
    EXPECT_EQ(a.GetMinimalHash(), b.GetMinimalHash());
    EXPECT_NE(a.GetMinimalHash(), c.GetMinimalHash());
    EXPECT_NE(a.GetMinimalHash(), d.GetMinimalHash());
    EXPECT_NE(a.GetMinimalHash(), e.GetMinimalHash());
    // Basis value ^ 0x50c5d1f, then the little-endian bytes of tick and duration.
    uint32_t h = 60u ^ 0x50c5d1fu;
    // The order matters: multiply first, then combine with the byte. Tick and duration each count
    // as four bytes, although a saved duration takes two. Unsigned arithmetic makes the overflow
    // wrap in a defined way.
    for (uint8_t byte : {0, 0, 0, 0, 96, 0, 0, 0})
        h = (h * 0x01000193u) ^ byte;
    EXPECT_EQ(uint32_t(a.GetMinimalHash()), h);
}

} // namespace
} // namespace ostra
