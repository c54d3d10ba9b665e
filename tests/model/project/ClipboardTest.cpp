/*
 * Copies notes, automation vertices, envelope values, generators, effects, envelopes and patterns
 * to the clipboard and pastes them back, comparing source and result by hash or bytes. The fixture
 * swaps the platform clipboard for a byte vector, so a test can read, cut or overwrite the blob
 * between save and load. A blob is a GUID and a sub type followed by a compressed payload, and
 * pasting checks these in turn. Pasted objects take new ids from the target project while their
 * content stays equal. The damaged-blob tests require that a failed paste leaves its target as it
 * was.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "support/EnvelopeTestController.h"
#include "support/ModelTestKinds.h"
#include "model/envelopes/AdsrEnvelope.h"
#include "model/song/AutomationPattern.h"
#include "model/song/AutomationTrack.h"
#include "model/song/Channel.h"
#include "model/song/ChannelParameters.h"
#include "model/song/ChannelType.h"
#include "model/project/Clipboard.h"
#include "model/base/Compression.h"
#include "model/base/CorruptedDataError.h"
#include "model/envelopes/CurveEnvelope.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/instruments/GeneratorParameters.h"
#include "model/instruments/Instrument.h"
#include "model/song/Note.h"
#include "model/song/PianoRollPattern.h"
#include "model/project/Project.h"
#include "model/project/ProjectHashBuffer.h"
#include "model/project/ProjectSaveBuffer.h"
#include "model/envelopes/SequenceEnvelope.h"
#include "model/song/Song.h"
#include "model/song/Track.h"
#include "model/samples/WaveTableSet.h"

namespace ostra {
namespace {

using testing_support::TestController;
using testing_support::TestParams;
using testing_support::TestTableGenerator;

// Hashes what the object serializes. Ids do not enter the result, so a pasted copy can be compared
// with its source although the two have different ids.
int32_t HashOf(IProjectSerializable& object)
{
    ProjectHashBuffer hash;
    object.Serialize(hash);
    return hash.Hash();
}

// Needs only a Serialize that accepts the buffer, so T does not have to be an
// IProjectSerializable.
template <typename T>
int32_t ControllerHash(T& controller)
{
    ProjectHashBuffer hash;
    controller.Serialize(hash);
    return hash.Hash();
}

// Notes serialize with a second argument, which HashOf cannot supply, so they are compared by
// their saved bytes.
std::vector<uint8_t> NoteBytes(Note& note)
{
    ProjectSaveBuffer buffer(nullptr, ProjectBufferFlags::None);
    note.Serialize(buffer, nullptr);
    return buffer.GetBuffer();
}

// The clipboard of these tests: this process's memory, truncated to the
// reader's maximum like the platform's.
class ClipboardTest : public ::testing::Test {
public:
    // The store's lambdas capture this fixture, so TearDown has to put the previous store back
    // before the fixture is destroyed.
    void SetUp() override
    {
        previous = Clipboard::SetStore({[this](const std::vector<uint8_t>& bytes) { stored = bytes; },
                                        [this](size_t maximum) -> std::optional<std::vector<uint8_t>> {
                                            // An empty vector stands for a clipboard without
                                            // content, which is not the same as a blob of zero
                                            // bytes.
                                            if (stored.empty())
                                                return std::nullopt;
                                            const size_t size = std::min(maximum, stored.size());
                                            return std::vector<uint8_t>(stored.begin(), stored.begin() + ptrdiff_t(size));
                                        }});
    }
    void TearDown() override { Clipboard::SetStore(previous); }

    // Skips the uncompressed header and unpacks the rest, giving tests the plain bytes to damage.
    std::vector<uint8_t> Payload() const { return Compression::DecompressBytes(stored, Clipboard::GuidAndSubTypeSize); }
    void SetPayload(const std::vector<uint8_t>& payload, const Guid& guid, int32_t subType)
    {
        stored = Clipboard::MakeBlob(payload, guid, subType);
    }

    // Public because the damage lambdas reach it through a ClipboardTest reference; from a derived
    // fixture's test that would not compile for a protected member.
    std::vector<uint8_t> stored;
    ClipboardStore previous;
};

TEST_F(ClipboardTest, BlobStartsWithTheKindGuidBytesAndSubType)
{
    // Copying no notes still writes a blob, so its header can be checked on its own.
    Clipboard::SaveNotes({});
    const std::vector<uint8_t> notesGuid{0xCB, 0xB2, 0xBA, 0x83, 0x98, 0x41, 0x63, 0x41,
                                         0x88, 0xE8, 0x6F, 0x0D, 0x5F, 0x42, 0x8C, 0x11};
    // Sixteen GUID bytes, four for the sub type and four for the length that opens the compressed
    // block make 24.
    ASSERT_GE(stored.size(), 24u);
    EXPECT_EQ(std::vector<uint8_t>(stored.begin(), stored.begin() + 16), notesGuid);
    EXPECT_EQ(std::vector<uint8_t>(stored.begin() + 16, stored.begin() + 20), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_TRUE(Clipboard::ContainsNotes());
    EXPECT_FALSE(Clipboard::ContainsPatterns());
    EXPECT_FALSE(Clipboard::ContainsAutomationVertices());

    Project project(true);
    Generator& saw = *project.CreateInstrument("Lead")->CreateGenerator(GeneratorType::Saw);
    Clipboard::SaveGeneratorParams(saw);
    int32_t subType = 0;
    // memcpy reads the integer from the byte array without breaking the aliasing or alignment
    // rules.
    std::memcpy(&subType, stored.data() + 16, 4);
    EXPECT_EQ(subType, int32_t(GeneratorType::Saw));
    EXPECT_EQ(Clipboard::GuidBytes(Clipboard::GuidGeneratorParams)[0], 0x5E);
    EXPECT_TRUE(Clipboard::ContainsGeneratorParams(GeneratorType::Saw));
    EXPECT_FALSE(Clipboard::ContainsGeneratorParams(GeneratorType::Square));
    // The sub type matches but the GUID is that of generators, so both must agree before a blob
    // counts as present.
    EXPECT_FALSE(Clipboard::ContainsEffectParams(GeneratorType::Saw));
    EXPECT_FALSE(Clipboard::ContainsNotes());

    Clipboard::Clear();
    EXPECT_FALSE(Clipboard::ContainsGeneratorParams(GeneratorType::Saw));
    EXPECT_FALSE(Clipboard::LoadNotes(&project).has_value());

    // In order: empty, one digit short, one digit too many, a plus sign in place of a dash, and a
    // letter that is not a hex digit.
    for (const char* bad : {"", "6FAE7D5E-6449-4902-907E-48F4AB20421", "6FAE7D5E-6449-4902-907E-48F4AB2042133",
                            "6FAE7D5E+6449-4902-907E-48F4AB204213", "GFAE7D5E-6449-4902-907E-48F4AB204213"})
        EXPECT_THROW(Clipboard::ParseGuid(bad), std::invalid_argument) << bad;
}

TEST_F(ClipboardTest, NotesVerticesAndValueArraysPasteBackEqual)
{
    Project source(true);
    std::vector<std::unique_ptr<Note>> notes;
    notes.push_back(std::make_unique<Note>(60, 0, 96));
    notes.push_back(std::make_unique<Note>(72, 48, 24));
    // The second note gets non-default settings, so a field lost on the way shows up in the byte
    // comparison.
    notes[1]->SetArpeggio(true);
    notes[1]->SetSlideNoteTarget(76);
    notes[1]->SetManualRelease(12);
    notes[1]->SetParameterValue(HashName("Volume"), ParameterValue(0.25f));
    notes[0]->GetParameterCurve(HashName("Pitch"), true, nullptr);
    Clipboard::SaveNotes({notes[0].get(), notes[1].get()});

    // A separate project, so the pasted notes cannot lean on objects of the source.
    Project target(true);
    auto pasted = Clipboard::LoadNotes(&target);
    ASSERT_TRUE(pasted.has_value());
    ASSERT_EQ(pasted->size(), 2u);
    for (size_t i = 0; i < notes.size(); ++i)
        EXPECT_EQ(NoteBytes(*(*pasted)[i]), NoteBytes(*notes[i])) << i;

    const std::vector<AutomationVertex> vertices{{0, 0.25f}, {96, -1.5f}, {400, 8.0f}};
    Clipboard::SaveAutomationVertices(vertices);
    EXPECT_TRUE(Clipboard::ContainsAutomationVertices());
    EXPECT_EQ(Clipboard::LoadAutomationVertices(&target), vertices);

    Clipboard::SaveSequenceEnvelopeValues(std::vector<float>{0.0f, 0.5f, 1.0f});
    EXPECT_EQ(Clipboard::LoadSequenceEnvelopeValues(), (std::vector<float>{0.0f, 0.5f, 1.0f}));
    EXPECT_FALSE(Clipboard::LoadWavetableValues().has_value()) << "another GUID";
    Clipboard::SaveWavetableValues(std::vector<int16_t>{-5, 0, 31});
    EXPECT_EQ(Clipboard::LoadWavetableValues(), (std::vector<int16_t>{-5, 0, 31}));
    // Saving no values must also get rid of the three saved just before.
    Clipboard::SaveWavetableValues(std::nullopt);
    auto none = Clipboard::LoadWavetableValues();
    EXPECT_FALSE(none.has_value());
}

class ClipboardKindsTest : public ClipboardTest {
protected:
    // As a member it is built before SetUp and lives until the fixture is destroyed, which covers
    // the creation and pasting of the test kinds in the test body.
    testing_support::KindsRegistration kinds;
};

TEST_F(ClipboardKindsTest, GeneratorsPasteTheirValuesWithFreshIdsForWhatTheyOwn)
{
    Project source(true);
    Instrument& lead = *source.CreateInstrument("Lead");
    auto& from = static_cast<TestTableGenerator&>(*lead.CreateGenerator(TestTableGenerator::Kind));
    // These changes give the source content that a fresh generator lacks, so the hash comparison
    // below cannot pass without a real paste.
    from.SetVolume(0.3f);
    from.SetSteps(5);
    from.SetTranspose(-7.0f);
    from.CreateEnvelope(EnvelopeType::CustomCurve, *from.Parameters().Find(GeneratorParameters::Tune), false);
    from.WaveTableSet()->SetWaveAdvanceRate(9);
    from.WaveTableSet()->Table0()->Resize(16, 2);
    Clipboard::SaveGeneratorParams(from);

    Project target(true);
    // Uses up five ids so that the two projects do not count in step.
    for (int i = 0; i < 5; ++i)
        target.GenerateUniqueId();
    Instrument& keys = *target.CreateInstrument("Keys");
    auto& to = static_cast<TestTableGenerator&>(*keys.CreateGenerator(TestTableGenerator::Kind));
    const int32_t ownId = to.Id();
    // Taken after the target generator exists, so ids from here on can only have been handed out
    // by the paste.
    const int32_t firstFreshId = target.NextUniqueId();
    std::vector<int32_t> before = to.GatherOwnedIds();

    ASSERT_TRUE(Clipboard::LoadGeneratorParams(to));
    // The generator keeps its identity and its place in the instrument; only its content is
    // replaced.
    EXPECT_EQ(to.Id(), ownId);
    EXPECT_EQ(to.Instrument(), &keys);
    EXPECT_EQ(ControllerHash(to), ControllerHash(from)) << "equal but for ids";
    // The tune curve created above and one that the generator had without a CreateEnvelope call in
    // this test.
    EXPECT_EQ(to.Envelopes().size(), 2u);
    std::set<int32_t> owned;
    for (const int32_t id : to.GatherOwnedIds()) {
        // A smaller id would be one copied from the source or kept from the target's old content.
        EXPECT_GE(id, firstFreshId);
        // insert reports false for a value already in the set, which exposes an id handed out
        // twice.
        EXPECT_TRUE(owned.insert(id).second) << "owned ids are distinct";
    }
    EXPECT_EQ(owned.size(), from.GatherOwnedIds().size());
    // The project must find the pasted objects under their new ids, and as the same objects, not
    // as copies or the ones they replaced.
    EXPECT_EQ(target.FindSampleMap(to.SampleMap()->Id()), to.SampleMap());
    EXPECT_EQ(target.FindWaveTable(to.WaveTableSet()->Table0()->Id()), to.WaveTableSet()->Table0());
    for (const auto& envelope : to.Envelopes())
        EXPECT_EQ(envelope->ParameterController(), &to);

    // Only onto the same kind.
    Generator& saw = *keys.CreateGenerator(GeneratorType::Saw);
    const int32_t sawHash = ControllerHash(saw);
    // A different kind is an ordinary refusal: the call returns false without throwing and the
    // generator stays as it was.
    EXPECT_FALSE(Clipboard::LoadGeneratorParams(saw));
    EXPECT_EQ(ControllerHash(saw), sawHash);
}

TEST_F(ClipboardKindsTest, EffectsPasteOntoTheSameKind)
{
    Project project(true);
    Song& song = *project.Songs()[0];
    // Both effects live in one project, so an envelope that kept its id after the paste would
    // clash with the original.
    Channel& a = *song.CreateChannel(ChannelType::Instrument, "A");
    Channel& b = *song.CreateChannel(ChannelType::Instrument, "B");
    auto& from = static_cast<testing_support::TestEffect&>(*a.CreateEffect(testing_support::TestEffect::Kind));
    from.gain = 2.5f;
    from.CreateEnvelope(EnvelopeType::Adsr, *from.Parameters().Find(testing_support::TestEffect::Gain), false);
    Clipboard::SaveEffectParams(from);
    EXPECT_TRUE(Clipboard::ContainsEffectParams(testing_support::TestEffect::Kind));

    auto& to = static_cast<testing_support::TestEffect&>(*b.CreateEffect(testing_support::TestEffect::Kind));
    const int32_t ownId = to.Id();
    ASSERT_TRUE(Clipboard::LoadEffectParams(to));
    // The receiving effect keeps its own id and channel, as a receiving generator keeps its id and
    // instrument.
    EXPECT_EQ(to.Id(), ownId);
    EXPECT_EQ(to.Channel(), &b);
    EXPECT_FLOAT_EQ(to.gain, 2.5f);
    ASSERT_EQ(to.Envelopes().size(), 1u);
    // The hash comparison below ignores ids, so the new id needs a check of its own.
    EXPECT_NE(to.Envelopes()[0]->Id(), from.Envelopes()[0]->Id());
    EXPECT_EQ(ControllerHash(to), ControllerHash(from));
}

TEST_F(ClipboardTest, EnvelopesPasteWhereTheirKindIsAllowedAndReplaceTheOldOne)
{
    Project project(true);
    TestController source(&project, project.GenerateUniqueId());
    const ParameterInfo& pitch = source.Param(TestParams::Pitch);
    auto& sequence = static_cast<SequenceEnvelope&>(*source.CreateEnvelope(EnvelopeType::Sequence, pitch, false));
    // Distinct values, so a pasted envelope left at its defaults would be noticed.
    sequence.Values() = {0.1f, 0.2f, 0.9f};
    Clipboard::SaveParameterEnvelope(sequence);
    EXPECT_TRUE(Clipboard::ContainsParamEnvelope(EnvelopeType::Sequence));

    Project elsewhere(true);
    TestController target(&elsewhere, elsewhere.GenerateUniqueId());
    // Allows ADSR, curve and sequence envelopes, and has one already.
    target.CreateEnvelope(EnvelopeType::Adsr, target.Param(TestParams::Pitch), false);
    ASSERT_TRUE(Clipboard::LoadParameterEnvelope(target, target.Param(TestParams::Pitch)));
    // Still one envelope: the paste removes the ADSR envelope already on the parameter instead of
    // adding a second.
    ASSERT_EQ(target.Envelopes().size(), 1u);
    Envelope& pasted = *target.Envelopes()[0];
    EXPECT_EQ(pasted.TypeName(), EnvelopeType::Sequence);
    // The pasted envelope must point at its new controller and parameter, not at those it was
    // copied from.
    EXPECT_EQ(pasted.ParameterController(), &target);
    EXPECT_EQ(pasted.Parameter(), &target.Param(TestParams::Pitch));
    EXPECT_NE(pasted.Id(), sequence.Id());
    EXPECT_EQ(static_cast<SequenceEnvelope&>(pasted).Values(), sequence.Values());
    EXPECT_EQ(HashOf(pasted), HashOf(sequence));

    // An ADSR blob does not paste where ADSR envelopes are not allowed.
    auto& adsr = static_cast<AdsrEnvelope&>(
        *source.CreateEnvelope(EnvelopeType::Adsr, source.Param(TestParams::Volume), false));
    Clipboard::SaveParameterEnvelope(adsr);
    EXPECT_FALSE(Clipboard::LoadParameterEnvelope(target, target.Param(TestParams::NoAdsr)));
    // The refusal must neither add an envelope nor drop the one pasted before.
    EXPECT_EQ(target.Envelopes().size(), 1u);

    // The curve alone pastes into an envelope of the same kind and marks it custom.
    adsr.SetFromPreset(AdsrEnvelopePreset::Pad);
    // Stores the curve without the parameter it belongs to, unlike SaveParameterEnvelope above, so
    // it can go into an envelope that already exists elsewhere.
    Clipboard::SaveCurveEnvelope(adsr);
    EXPECT_TRUE(Clipboard::ContainsCurveEnvelope(EnvelopeType::Adsr));
    auto& other = static_cast<AdsrEnvelope&>(
        *target.CreateEnvelope(EnvelopeType::Adsr, target.Param(TestParams::Volume), false));
    ASSERT_TRUE(Clipboard::LoadCurveEnvelope(other));
    EXPECT_EQ(HashOf(other.GetCurve()), HashOf(adsr.GetCurve()));
    // The source was set from Pad, but only the shape travels, not the name of the preset.
    EXPECT_EQ(other.Preset(), AdsrEnvelopePreset::Custom);
}

// Sets up a source song with two instrument channels and a target song with one, so a copied grid
// can be taller than the song it is pasted into.
class ClipboardPatternsTest : public ClipboardTest {
protected:
    // Members are initialized in declaration order, so each project must stand above the song and
    // channel references taken from it.
    Project source{true};
    Song& from = *source.Songs()[0];
    Channel& lead = *from.CreateChannel(ChannelType::Instrument, "Lead");
    Channel& bass = *from.CreateChannel(ChannelType::Instrument, "Bass");

    Project target{true};
    Song& to = *target.Songs()[0];
    Channel& keys = *to.CreateChannel(ChannelType::Instrument, "Keys");

    // Makes a pattern with a single note; value sets it apart, so different values give patterns
    // with different content. The cast requires an instrument track, and the track must have room,
    // since CreatePattern returns null when it is full.
    PianoRollPattern& Riff(Track& track, int32_t value)
    {
        auto& pattern = *static_cast<PianoRollPattern*>(track.CreatePattern());
        pattern.CreateNote(value, 0, 96);
        return pattern;
    }

    // Row 0: one riff in three cells; row 1: another riff once.
    PatternInstanceRefGrid CopyTwoRows()
    {
        Track& top = *lead.Tracks()[0];
        Track& bottom = *bass.Tracks()[0];
        PianoRollPattern& riff = Riff(top, 60);
        PianoRollPattern& low = Riff(bottom, 36);
        for (int32_t bar : {0, 1, 3})
            top.CreatePatternInstance(&riff, bar, 1);
        bottom.CreatePatternInstance(&low, 2, 2);
        // One row for each track of the song and one column for each of four bars; null marks an
        // empty cell.
        PatternInstanceRefGrid grid(from.GetAllTracks(true).size(), std::vector<const PatternInstance*>(4, nullptr));
        // The addresses are taken only after the last instance is created, so a container that
        // moves its elements on growth cannot leave stale pointers in the grid.
        grid[RowOf(from, top)][0] = &top.PatternInstances()[0];
        grid[RowOf(from, top)][1] = &top.PatternInstances()[1];
        // The third instance starts at bar 3, so it goes into column 3 and column 2 stays empty.
        grid[RowOf(from, top)][3] = &top.PatternInstances()[2];
        // This instance is two bars long but fills only the column where it starts.
        grid[RowOf(from, bottom)][2] = &bottom.PatternInstances()[0];
        return grid;
    }

    // Rows follow the song's tracks; a channel without tracks still takes one.
    static size_t RowOf(const Song& song, const Track& track)
    {
        // A track that is not in the song gives the number of tracks, an index just past the last
        // row.
        const auto tracks = song.GetAllTracks(true);
        return size_t(std::find(tracks.begin(), tracks.end(), &track) - tracks.begin());
    }
};

TEST_F(ClipboardPatternsTest, PastedPatternsGetNewIdsEqualContentAndAreWrittenOnce)
{
    const PatternInstanceRefGrid grid = CopyTwoRows();
    // One time signature for each of the four columns.
    const std::vector<TimeSignature> signatures{{4, 4}, {3, 4}, {7, 8}, {4, 4}};
    Clipboard::SavePatterns(from, grid, signatures);
    // Row 0 writes its one pattern once: the payload holds two pattern bodies.
    EXPECT_TRUE(Clipboard::ContainsPatterns());

    std::optional<std::vector<TimeSignature>> pastedSignatures;
    // Into a song with one track: the second row has nowhere to go.
    const PatternInstanceGrid pasted = Clipboard::LoadAndMergePatterns(to, pastedSignatures);
    const size_t row = RowOf(from, *lead.Tracks()[0]);
    // Pasting goes by row index, so the lead and the keys must stand in the same row for the riff
    // to land on the keys.
    ASSERT_EQ(row, RowOf(to, *keys.Tracks()[0]));
    // The result has the shape of the copied grid, including rows for which the target has no
    // track.
    ASSERT_EQ(pasted.size(), grid.size());
    ASSERT_TRUE(pastedSignatures.has_value());
    EXPECT_EQ(*pastedSignatures, signatures);
    Track& track = *keys.Tracks()[0];
    // The riff sits in three cells but must arrive as one pattern that the three instances share.
    ASSERT_EQ(track.Patterns().size(), 1u);
    Pattern* riff = track.Patterns()[0].get();
    EXPECT_NE(riff->Id(), lead.Tracks()[0]->Patterns()[0]->Id());
    EXPECT_EQ(riff->Track(), &track);
    // The ids differ, so equality is checked through the comparison hash.
    EXPECT_EQ(riff->GetComparisonHash(true, ProjectBufferFlags::None),
              lead.Tracks()[0]->Patterns()[0]->GetComparisonHash(true, ProjectBufferFlags::None));
    for (int32_t c : {0, 1, 3}) {
        ASSERT_NE(pasted[row][size_t(c)], nullptr) << c;
        EXPECT_EQ(pasted[row][size_t(c)]->Pattern, riff);
        // The bar equals the column here because the copied grid began at bar 0.
        EXPECT_EQ(pasted[row][size_t(c)]->Bar, c);
        EXPECT_EQ(pasted[row][size_t(c)]->Len, 1);
    }
    EXPECT_EQ(pasted[row][2], nullptr);
    for (const auto& cell : pasted[RowOf(from, *bass.Tracks()[0])])
        EXPECT_EQ(cell, nullptr) << "the song has no track at the bass row";

    // The same again reuses the pattern; other content under the same name
    // index makes a new pattern with the lowest free name index.
    Clipboard::LoadAndMergePatterns(to, pastedSignatures);
    // The copied riff equals the one already in the track, so no second pattern appears.
    EXPECT_EQ(track.Patterns().size(), 1u);
    // Changes the pasted riff so that it no longer matches the blob while keeping its name index.
    static_cast<PianoRollPattern*>(riff)->CreateNote(90, 10, 5);
    const PatternInstanceGrid again = Clipboard::LoadAndMergePatterns(to, pastedSignatures);
    ASSERT_EQ(track.Patterns().size(), 2u);
    // The edited riff still holds index 0, so 1 is the lowest one free.
    EXPECT_EQ(track.Patterns()[1]->NameIndex(), 1);
    EXPECT_EQ(again[row][0]->Pattern, track.Patterns()[1].get());
}

TEST_F(ClipboardPatternsTest, AFullTrackTakesNothingAndAnEmptyCopyClears)
{
    const PatternInstanceRefGrid grid = CopyTwoRows();
    Clipboard::SavePatterns(from, grid, std::nullopt);
    Track& track = *keys.Tracks()[0];
    // CreatePattern returns null once the track is full; the loop needs no knowledge of the limit.
    while (track.CreatePattern()) {
    }
    const size_t full = track.Patterns().size();
    std::optional<std::vector<TimeSignature>> signatures;
    const PatternInstanceGrid pasted = Clipboard::LoadAndMergePatterns(to, signatures);
    EXPECT_EQ(track.Patterns().size(), full);
    // The copy was made without time signatures, so the paste reports none.
    EXPECT_FALSE(signatures.has_value());
    // A cell whose pattern could not be created stays null instead of pointing nowhere.
    for (const auto& row : pasted)
        for (const auto& cell : row)
            EXPECT_EQ(cell, nullptr);

    const PatternInstanceRefGrid empty(2, std::vector<const PatternInstance*>(3, nullptr));
    Clipboard::SavePatterns(from, empty, std::nullopt);
    // The pattern blob saved earlier must go as well, or a later paste would bring back the old
    // selection.
    EXPECT_TRUE(stored.empty());
    EXPECT_TRUE(Clipboard::LoadAndMergePatterns(to, signatures).empty());
}

TEST_F(ClipboardPatternsTest, AutomationPatternsPasteClampedIntoTheTargetRange)
{
    AutomationTrack& volume =
        *lead.CreateAutomationTrack(lead, *lead.Parameters().Find(ChannelParameters::Volume));
    AutomationPattern& ramp = *volume.CreateAutomationPattern();
    ramp.AddVertex(0, 0.0f);
    // Fits the volume range, but lies above the balance maximum of 1.
    ramp.AddVertex(192, 2.0f);
    volume.CreatePatternInstance(&ramp, 0, 1);
    // Lead's automation row lands on the keys' automation row.
    AutomationTrack& balance =
        *keys.CreateAutomationTrack(keys, *keys.Parameters().Find(ChannelParameters::Balance));
    const size_t row = RowOf(from, volume);
    // Both automation tracks must share a row index, since the paste picks the target track by
    // row.
    ASSERT_EQ(row, RowOf(to, balance));
    // Just enough rows to reach the automation track; those above it are empty.
    PatternInstanceRefGrid grid(row + 1, std::vector<const PatternInstance*>(1, nullptr));
    grid[row][0] = &volume.PatternInstances()[0];
    Clipboard::SavePatterns(from, grid, std::nullopt);

    std::optional<std::vector<TimeSignature>> signatures;
    const PatternInstanceGrid pasted = Clipboard::LoadAndMergePatterns(to, signatures);
    ASSERT_EQ(pasted.size(), row + 1);
    ASSERT_NE(pasted[row][0], nullptr);
    auto* copy = pasted[row][0]->Pattern->AsAutomation();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Track(), &balance);
    // The first vertex is in range and keeps its value; the second is cut from 2 to 1, and the
    // times do not change.
    EXPECT_EQ(copy->Vertices(), (std::vector<AutomationVertex>{{0, 0.0f}, {192, 1.0f}}));
}

// Damaged blobs: each paste fails with CorruptedDataError (or finds nothing)
// and leaves the target unchanged.
TEST_F(ClipboardKindsTest, DamagedBlobsAreRefusedWithoutChangingTheTarget)
{
    // Writes each value as four bytes, lowest first: 0x10000000 becomes 00 00 00 10.
    auto int32Bytes = [](std::initializer_list<int32_t> values) {
        std::vector<uint8_t> bytes;
        for (int32_t v : values)
            for (int i = 0; i < 4; ++i)
                bytes.push_back(uint8_t(uint32_t(v) >> (8 * i)));
        return bytes;
    };
    Project project(true);
    Instrument& lead = *project.CreateInstrument("Lead");
    auto& generator = static_cast<TestTableGenerator&>(*lead.CreateGenerator(TestTableGenerator::Kind));
    Clipboard::SaveGeneratorParams(generator);
    // The payload opens with four integers: kind, generator id, instrument id and, at byte 12, the
    // number of owned ids. The ids follow from byte 16, then the body. The cases below rely on
    // these offsets.
    const std::vector<uint8_t> goodGenerator = Payload();
    Song& song = *project.Songs()[0];
    song.CreateChannel(ChannelType::Instrument, "Keys");

    struct Case {
        const char* name;
        // Puts the damaged blob in the store. A case that cuts the raw blob saves a good one
        // first, so it does not depend on what the previous case left.
        std::function<void(ClipboardTest&)> place;
    };
    const int32_t kind = TestTableGenerator::Kind;
    const Case cases[] = {
        {"truncated blob", [&](ClipboardTest& t) {
             Clipboard::SaveGeneratorParams(generator);
             t.stored.resize(t.stored.size() - 3);
         }},
        {"blob above the size cap", [&](ClipboardTest& t) {
             Clipboard::SaveGeneratorParams(generator);
             t.stored.resize(Clipboard::MaxBlobSize + 1);
         }},
        {"block without its length", [&](ClipboardTest& t) { t.stored.resize(Clipboard::GuidAndSubTypeSize + 2); }},
        {"huge stated length", [&](ClipboardTest& t) {
             Clipboard::SaveGeneratorParams(generator);
             // The length stands in the first four bytes after the header. Stating almost 2 GiB
             // for a small block must be refused.
             const int32_t huge = 0x7FFFFFF0;
             std::memcpy(t.stored.data() + Clipboard::GuidAndSubTypeSize, &huge, 4);
         }},
        {"truncated payload", [&](ClipboardTest& t) {
             auto payload = goodGenerator;
             // Cut before compression, so the block unpacks without error and the damage surfaces
             // only while the generator is read.
             payload.resize(payload.size() / 2);
             t.SetPayload(payload, Clipboard::GuidGeneratorParams, kind);
         }},
        {"owned id count too large", [&](ClipboardTest& t) {
             auto payload = goodGenerator;
             // 0x10000000 ids of four bytes each would need 1 GiB, far more than the payload
             // holds.
             std::memcpy(payload.data() + 12, int32Bytes({0x10000000}).data(), 4);
             t.SetPayload(payload, Clipboard::GuidGeneratorParams, kind);
         }},
        {"owned ids left out", [&](ClipboardTest& t) {
             // Without its owned ids the body's objects would keep ids of
             // the project they came from.
             auto payload = int32Bytes({kind, generator.Id(), lead.Id(), 0});
             // Skips the original 16 bytes and four for each owned id, then appends the unchanged
             // body behind a count of zero.
             payload.insert(payload.end(), goodGenerator.begin() + 16 + 4 * generator.GatherOwnedIds().size(),
                            goodGenerator.end());
             t.SetPayload(payload, Clipboard::GuidGeneratorParams, kind);
         }},
        {"another kind inside", [&](ClipboardTest& t) {
             auto payload = goodGenerator;
             // The header still names the right kind, so only a check inside the payload can
             // notice the mismatch.
             std::memcpy(payload.data(), int32Bytes({int32_t(GeneratorType::Saw)}).data(), 4);
             t.SetPayload(payload, Clipboard::GuidGeneratorParams, kind);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, so a failure is blamed on the case that caused it.
        const int32_t before = ControllerHash(generator);
        const std::vector<int32_t> ownedBefore = generator.GatherOwnedIds();
        c.place(*this);
        EXPECT_THROW(Clipboard::LoadGeneratorParams(generator), CorruptedDataError);
        // The hash ignores ids, so the owned ids are compared separately. Together they show that
        // nothing was replaced or renumbered before the error.
        EXPECT_EQ(ControllerHash(generator), before);
        EXPECT_EQ(generator.GatherOwnedIds(), ownedBefore);
        EXPECT_EQ(generator.Instrument(), &lead);
    }

    // Payloads of the other readers with damaged counts and contents.
    const Case payloads[] = {
        {"negative note count", [&](ClipboardTest& t) { t.SetPayload(int32Bytes({-1}), Clipboard::GuidNotes, 0); }},
        {"note count past the end",
         [&](ClipboardTest& t) { t.SetPayload(int32Bytes({1000, 60}), Clipboard::GuidNotes, 0); }},
        {"vertex count past the end",
         [&](ClipboardTest& t) { t.SetPayload(int32Bytes({0x7FFFFFFF, 1, 2}), Clipboard::GuidAutomationVertices, 0); }},
        {"pattern grid larger than its bytes",
         [&](ClipboardTest& t) { t.SetPayload(int32Bytes({0x10000, 0x10000}), Clipboard::GuidPatterns, 0); }},
        {"unknown track kind",
         [&](ClipboardTest& t) { t.SetPayload(int32Bytes({1, 1, 12345, 0, 0, -1, 0}), Clipboard::GuidPatterns, 0); }},
    };
    // The grid case multiplies 65536 by 65536, which is 2^32 and would wrap to 0 in 32-bit
    // arithmetic, passing for an empty grid.
    for (const Case& c : payloads) {
        SCOPED_TRACE(c.name);
        c.place(*this);
        std::optional<std::vector<TimeSignature>> signatures;
        // A reader finds nothing in a blob with another GUID and returns, so all three can run in
        // turn and only the one the payload is meant for throws.
        EXPECT_THROW(
            {
                Clipboard::LoadNotes(&project);
                Clipboard::LoadAutomationVertices(&project);
                Clipboard::LoadAndMergePatterns(song, signatures);
            },
            CorruptedDataError);
    }

    // Unknown GUIDs and short blobs hold nothing to paste.
    stored = std::vector<uint8_t>(40, 0xAB);
    EXPECT_FALSE(Clipboard::LoadGeneratorParams(generator));
    EXPECT_FALSE(Clipboard::LoadNotes(&project).has_value());
    // One byte less than the 20-byte header.
    stored.resize(19);
    EXPECT_FALSE(Clipboard::ContainsNotes());
}

TEST_F(ClipboardPatternsTest, DamagedPatternBlobsLeaveTheSongUnchanged)
{
    const PatternInstanceRefGrid grid = CopyTwoRows();
    Clipboard::SavePatterns(from, grid, std::vector<TimeSignature>(4, TimeSignature(4, 4)));
    const std::vector<uint8_t> good = Payload();
    // Returns a copy of the good payload with one integer overwritten, so the damaged versions do
    // not build on each other.
    auto withInt = [&](size_t at, int32_t value) {
        auto payload = good;
        std::memcpy(payload.data() + at, &value, 4);
        return payload;
    };
    // R and C, an empty row (4 bytes) for each channel without tracks
    // before the lead, then the lead's row: kind, pattern count, the
    // pattern's four int32 and its body. After the rows: the time-signature
    // byte, four signatures and the R x 4 cells.
    const size_t rows = grid.size();
    // The first 8 bytes are the two counts R and C. Rows above the lead have no track and take 4
    // bytes each.
    const size_t kindAt = 8 + 4 * RowOf(from, *lead.Tracks()[0]);
    // Steps over the row's kind and pattern count, four bytes each.
    const size_t headerAt = kindAt + 8;
    // Serializing the same pattern with the clipboard flag gives the length of its body in the
    // payload.
    ProjectSaveBuffer body(nullptr, ProjectBufferFlags::Clipboard);
    lead.Tracks()[0]->Patterns()[0]->Serialize(body);
    const size_t nextRow = headerAt + 16 + body.GetBufferSpan().size();
    // Counted back from the end: 8 bytes for each of the R x 4 cells, two for each of the four
    // signatures, and the byte in front of them.
    const size_t signaturesAt = good.size() - rows * 4 * 8 - 4 * 2 - 1;
    // Confirms the layout arithmetic before anything is overwritten; with wrong offsets the cases
    // below would damage other fields.
    ASSERT_EQ(good[signaturesAt], 1);

    // The lead's row claims two patterns and repeats its body under the same id.
    std::vector<uint8_t> duplicated = withInt(kindAt + 4, 2);
    // Keeps everything up to the end of the lead's first pattern. The next two inserts repeat that
    // pattern and then add the untouched remainder.
    duplicated.resize(nextRow);
    duplicated.insert(duplicated.end(), good.begin() + ptrdiff_t(headerAt), good.begin() + ptrdiff_t(nextRow));
    duplicated.insert(duplicated.end(), good.begin() + ptrdiff_t(nextRow), good.end());
    std::vector<uint8_t> badSignature = good;
    // The second byte of the first signature, so 4 and 4 become 4 and 3.
    badSignature[signaturesAt + 2] = 3;
    // After the two prepared payloads come a track kind of 777, a column count of -1 and 5000 in
    // the third of the pattern's four integers.
    const std::vector<std::vector<uint8_t>> damaged{duplicated, badSignature, withInt(kindAt, 777), withInt(4, -1),
                                                    withInt(headerAt + 8, 5000)};
    for (size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        // Compresses the damaged bytes again under a valid header, so the error has to come from
        // the pattern reader and not from unpacking.
        SetPayload(damaged[i], Clipboard::GuidPatterns, 0);
        const int32_t before = HashOf(to);
        std::optional<std::vector<TimeSignature>> signatures;
        EXPECT_THROW(Clipboard::LoadAndMergePatterns(to, signatures), CorruptedDataError);
        EXPECT_EQ(HashOf(to), before);
        // Patterns read before the damaged spot must not stay behind in the track.
        EXPECT_EQ(keys.Tracks()[0]->Patterns().size(), 0u);
    }
}

} // namespace
} // namespace ostra
