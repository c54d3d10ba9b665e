/*
 * Checks how the sample-map editor turns clicks and drags on its key rows into map entries, and
 * how it restores its view and edits entry values. The first fixture opens an empty map with a
 * sample selected, fills it directly through the map, then sends window input at key rows. Results
 * are compared as root, low and high keys, along with the selection and undo steps. The last test
 * drives a parameter control's change events by hand on a map of its own.
 */
#include <gtest/gtest.h>

#include "editors/instrument/samples/SampleMapEditor.h"
#include "editors/instrument/samples/SampleMapEditorCaptureGizmo.h"
#include "editors/instrument/samples/SampleMapEditorViewport.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/ISampleMapGenerator.h"
#include "controls/parameters/ParameterControlBase.h"
#include "model/parameters/ParameterInfo.h"
#include "model/parameters/ParameterSet.h"
#include "model/instruments/Instrument.h"
#include "model/samples/SampleMap.h"
#include "SampleEditorFixture.h"
#include "support/ViewStateBytes.h"

namespace ostra::testing {
namespace {

// Adds an open, empty sample map to the sample editor's fixture. The helpers that fill the map
// bypass undo, so the steps counted are those of the input under test.
class SampleMapEditorTest : public SampleEditorTest {
public:
    // Public because the free PrintTo below needs it. Comparing whole triples catches a wrong
    // range as well as a wrong root.
    struct Keys3 {
        int32_t key, lo, hi;
        bool operator==(const Keys3&) const = default;
    };

protected:
    void SetUp() override
    {
        // The base setup comes first, as it provides the project, application and sample used
        // here. A failed assertion in this function keeps the test body from running.
        SampleEditorTest::SetUp();
        Instrument* instrument = project->CreateInstrument("Sampler");
        Generator* generator = instrument->CreateGenerator(GeneratorType::Pcm);
        ASSERT_NE(generator, nullptr);
        auto* owner = dynamic_cast<ISampleMapGenerator*>(generator);
        ASSERT_NE(owner, nullptr);
        map = owner->SampleMap();
        ASSERT_NE(map, nullptr);
        mapEditor = dynamic_cast<SampleMapEditor*>(&app->Root()->SampleMapEditor());
        ASSERT_NE(mapEditor, nullptr);
        app->StartEditSampleMap(map);
        // Steps are counted from here, so setup leaves none behind.
        Undo().Clear();
        mapEditor->Tools()->SetVisible(false);
        // A click or drag on a free row maps the selected sample, so the tests depend on this
        // selection.
        ASSERT_EQ(mapEditor->SelectedSample(), sample);
    }

    SampleMapEditor::Viewport& Grid() const { return mapEditor->GetViewport(); }
    // The window position of the middle of a key's row.
    Point KeyAt(int32_t key) const
    {
        return Grid().ControlToWindow(Point(Grid().Width() / 3, int32_t(Grid().NoteValueToPixelY(key, true, true))));
    }
    void ShowKey(int32_t key)
    {
        // The row's position less half the grid's height is the scroll that puts the row in the
        // middle. It is called before KeyAt, whose window positions depend on the scroll.
        mapEditor->SetScrollY(int32_t(Grid().NoteValueToPixelY(key, false, true)) - Grid().Height() / 2);
    }
    std::vector<Keys3> Entries() const
    {
        // The tests list their expected entries by ascending root key, whatever order they were
        // added in.
        std::vector<Keys3> all;
        for (const auto& e : map->Entries())
            all.push_back({e->RootKey(), e->LowKey(), e->HighKey()});
        return all;
    }
    void Put(int32_t key, int32_t lo, int32_t hi, Sample* s = nullptr)
    {
        // Mapping creates the entry at its root, then Move gives it the wanted range. A null
        // sample stands for the fixture's own.
        SampleMapEntry* entry = map->MapSample(key, s ? s : sample);
        entry->Move(key, lo, hi);
    }
    int32_t MapHash() const
    {
        // Hashing the map alone shows whether undo restored its entries and ranges exactly.
        ProjectHashBuffer buffer;
        map->Serialize(buffer);
        return buffer.Hash();
    }

    SampleMap* map = nullptr;
    SampleMapEditor* mapEditor = nullptr;
};

// GoogleTest finds this through the type's namespace and prints readable keys when a comparison
// fails.
void PrintTo(const SampleMapEditorTest::Keys3& k, std::ostream* os)
{
    *os << "{" << k.key << ", " << k.lo << ", " << k.hi << "}";
}

TEST_F(SampleMapEditorTest, RowsZoomAndCentreFollowTheEntries)
{
    struct Case {
        float asked, zoom;
    };
    // Zoom is clamped to 1..4 and a row is 12 px per unit of zoom. The 108 keys from 12 to 119
    // thus take 1296 px at zoom 1 and 5184 px at zoom 4.
    for (const Case& c : {Case{0.5f, 1.0f}, Case{1.0f, 1.0f}, Case{4.0f, 4.0f}, Case{9.0f, 4.0f}}) {
        mapEditor->SetZoomY(c.asked);
        EXPECT_FLOAT_EQ(mapEditor->ZoomY(), c.zoom);
        EXPECT_EQ(mapEditor->NoteSizeY(), int32_t(std::nearbyint(c.zoom * 12.0f)));
        EXPECT_EQ(mapEditor->VirtualSizeY(), 108 * mapEditor->NoteSizeY());
    }
    mapEditor->SetZoomY(1.0f);
    // Key 12 is the bottom row, 119 the top one.
    EXPECT_EQ(Grid().PixelYToNoteValue(mapEditor->VirtualSizeY() - 1, false), 12);
    EXPECT_EQ(Grid().PixelYToNoteValue(0, false), 119);

    mapEditor->CenterOnMappedSamples();
    const int32_t middle = Grid().Height() / 2;
    EXPECT_EQ(Grid().PixelYToNoteValue(middle, true), 69); // an empty map
    // The uneven spacing matters: index 3 / 2 = 1 gives root 50, while the average of the roots
    // would be 60.
    Put(40, 40, 40);
    Put(50, 50, 50);
    Put(90, 90, 90);
    mapEditor->CenterOnMappedSamples();
    EXPECT_EQ(Grid().PixelYToNoteValue(middle, true), 50); // the entry at index count / 2
}

TEST_F(SampleMapEditorTest, AMapDragLeavesOneEntryWhereReleasedAndClipsTheNeighbours)
{
    Put(50, 40, 60);
    Put(70, 61, 80);
    ShowKey(60);
    const int32_t before = MapHash();
    const int64_t version = map->PlayerVersion();
    // Key 58 is in the first entry's range but off its root row, so the press maps a new entry
    // instead of moving that one.
    Press(scene.window, KeyAt(58));
    MoveTo(scene.window, KeyAt(59));
    EXPECT_FALSE(project->IsPlayerWriteLockHeld());
    MoveTo(scene.window, KeyAt(62));
    Release(scene.window);
    // Only the release position counts. Passing 58 and 59 leaves the first range at 40..60, while
    // 62 cuts the second from 61..80 to 63..80, and key 61 ends up in no range.
    EXPECT_EQ(Entries(), (std::vector<Keys3>{{50, 40, 60}, {62, 62, 62}, {70, 63, 80}}));
    EXPECT_EQ(mapEditor->SelectedEntries(), std::vector<int32_t>{62});
    EXPECT_GT(map->PlayerVersion(), version);
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(Undo().UndoScope(), TransactionScope::SampleMap);
    Undo().Undo();
    EXPECT_EQ(MapHash(), before);
}

TEST_F(SampleMapEditorTest, MovesKeepSpacingUntilAnEdgeAndTheLaterEntryWinsAClampedKey)
{
    // Dragging both up by one sends 118 to 119 and 119 to 120, which is clamped to 119. Distinct
    // samples show which entry survives the clash.
    Put(118, 118, 118);
    Put(119, 119, 119, AddSample("Top", 0.1, 44100, false));
    Sample* top = map->GetEntry(119, false)->Sample();
    mapEditor->SelectAll();
    ShowKey(118);
    Press(scene.window, KeyAt(118));
    MoveTo(scene.window, KeyAt(119));
    Release(scene.window);
    ASSERT_EQ(Entries(), (std::vector<Keys3>{{119, 119, 119}}));
    EXPECT_EQ(map->GetEntry(119, false)->Sample(), top);
    EXPECT_EQ(mapEditor->SelectedEntries(), std::vector<int32_t>{119});
    EXPECT_EQ(Steps(), 1);

    // A move that ends where it began leaves no step.
    Undo().Clear();
    Press(scene.window, KeyAt(119));
    MoveTo(scene.window, KeyAt(117));
    MoveTo(scene.window, KeyAt(119));
    Release(scene.window);
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(Entries(), (std::vector<Keys3>{{119, 119, 119}}));
}

TEST_F(SampleMapEditorTest, MovedEntriesReplaceAnOccupiedKeyAndUnmovedNeighboursGiveWay)
{
    Put(40, 40, 40);
    Put(45, 45, 45);
    Put(60, 55, 65);
    // Pressing one of several selected entries moves them all by the same distance.
    mapEditor->SetSelection({40, 45});
    ShowKey(50);
    Press(scene.window, KeyAt(45));
    MoveTo(scene.window, KeyAt(60)); // δ = 15: 40 → 55, 45 → 60 replaces the entry there
    Release(scene.window);
    // The replaced entry goes with its whole range of 55..65. The moved ones keep their single-key
    // ranges, so the keys between them stay unmapped.
    EXPECT_EQ(Entries(), (std::vector<Keys3>{{55, 55, 55}, {60, 60, 60}}));
    EXPECT_EQ(mapEditor->SelectedEntries(), (std::vector<int32_t>{55, 60}));
}

TEST_F(SampleMapEditorTest, ALowEdgeStopsAboveThePreviousRootAndShrinksItsRange)
{
    Put(40, 40, 55);
    Put(60, 56, 60);
    mapEditor->SetSelection({60});
    ShowKey(50);
    MoveTo(scene.window, KeyAt(60));
    // The gizmos are brought in line with the selection before their state and position are read;
    // the grab point comes from there.
    Grid().UpdateGizmos();
    SampleMapEditorCaptureGizmo& low = Grid().KeyGizmo(false);
    ASSERT_TRUE(low.Active);
    EXPECT_EQ(low.NoteValue, 56);
    const Point grab = Grid().ControlToWindow(low.DisplayPosition);
    Press(scene.window, grab);
    // Lower keys lie further down, so this asks for 40 rows below key 56. The edge stops at 41,
    // just above root 40, and the neighbour's upper end shrinks from 55 to 40.
    MoveTo(scene.window, Point(grab.x, grab.y + 40 * mapEditor->NoteSizeY()));
    Release(scene.window);
    EXPECT_EQ(Entries(), (std::vector<Keys3>{{40, 40, 40}, {60, 41, 60}}));
    EXPECT_EQ(Steps(), 1);

    // Two selected entries show no range handles.
    mapEditor->SetSelection({40, 60});
    Grid().UpdateGizmos();
    EXPECT_FALSE(Grid().KeyGizmo(false).Active);
    EXPECT_FALSE(Grid().KeyGizmo(true).Active);
}

TEST_F(SampleMapEditorTest, ADoubleClickRightAfterMappingKeepsTheEntryLaterItUnmaps)
{
    ShowKey(64);
    // The first click of a double click maps the key; the second keeps it.
    Click(scene.window, KeyAt(64));
    ASSERT_NE(map->GetEntry(64, false), nullptr);
    Click(scene.window, KeyAt(64));
    EXPECT_NE(map->GetEntry(64, false), nullptr);
    EXPECT_EQ(Steps(), 1);
    // Later, a double click on the entry unmaps it.
    scene.window.now += 1.0;
    Click(scene.window, KeyAt(64));
    Click(scene.window, KeyAt(64));
    EXPECT_EQ(map->GetEntry(64, false), nullptr);
}

TEST_F(SampleMapEditorTest, TheViewStateComesBackFromItsRecordWithTheSelectionSanitised)
{
    Put(50, 50, 50);
    Put(60, 60, 60);
    mapEditor->SetSelection({50, 60});
    mapEditor->SetZoomY(2.0f);
    mapEditor->SetScrollY(100);
    const std::vector<uint8_t> bytes = SaveViewState(project, *mapEditor, ProjectBufferFlags::None);
    // The record still names key 60, which no longer has an entry. Loading must drop it and keep
    // 50.
    map->UnmapSample(60);
    mapEditor->SetZoomY(1.0f);
    LoadViewState(project, *mapEditor, bytes, true, ProjectBufferFlags::None);
    EXPECT_EQ(mapEditor->EditedMap(), map);
    EXPECT_EQ(mapEditor->SelectedEntries(), std::vector<int32_t>{50});
    EXPECT_FLOAT_EQ(mapEditor->ZoomY(), 2.0f);
    EXPECT_EQ(mapEditor->ScrollY(), 100);
}

} // namespace

} // namespace ostra::testing

namespace ostra::testing {
namespace {

// Builds on the plain sample editor fixture because its test needs the map of a DPCM generator,
// not the PCM one set up above.
class SampleMapEntryControlsTest : public SampleEditorTest {};

TEST_F(SampleMapEntryControlsTest, AnEntryValueChangeStampsTheMapAndReachesEverySelectedEntry)
{
    Instrument* instrument = project->CreateInstrument("Pcm");
    // A null generator also casts to null, so the one assertion covers both failures.
    auto* owner = dynamic_cast<ISampleMapGenerator*>(instrument->CreateGenerator(GeneratorType::NesDpcm));
    ASSERT_NE(owner, nullptr);
    SampleMap* map = owner->SampleMap();
    SetTarget(SampleFormat::Dpcm1Bit);
    map->MapSample(60, sample);
    map->MapSample(62, sample);
    auto* mapEditor = dynamic_cast<SampleMapEditor*>(&app->Root()->SampleMapEditor());
    app->StartEditSampleMap(map);
    mapEditor->SetSelection({60, 62});
    // The controls are collected after this refresh, so that they belong to the two selected
    // entries.
    mapEditor->RefreshEntryProperties();
    std::vector<ParameterControlBase*> controls;
    mapEditor->Tools()->GetAllControlsOfType(controls, true);
    ParameterSet& params = map->EntryParameters();
    ASSERT_GT(params.Count(), 0);
    ParameterInfo& param = params[0];
    auto* first = dynamic_cast<IParameterProvider*>(map->GetEntry(60, false));
    auto* second = dynamic_cast<IParameterProvider*>(map->GetEntry(62, false));
    ASSERT_TRUE(first && second);
    ParameterControlBase* control = nullptr;
    // The control is found by its caption, which is the parameter's localized name.
    for (ParameterControlBase* c : controls)
        if (c->Text() == param.LocalizedName())
            control = c;
    ASSERT_NE(control, nullptr);

    const int64_t version = map->PlayerVersion();
    const ParameterValue changed = param.IsFloat() ? ParameterValue(param.GetMaxValue(first))
                                                   : ParameterValue(int32_t(param.GetMaxValue(first)));
    // These calls replay the order of a real edit: start, before the write, the write itself,
    // after it, end. The player's write lock must already be held when the value is written and be
    // free again once the edit has ended.
    control->InvokeValueChangeStart();
    control->InvokePreValueChange();
    EXPECT_TRUE(project->IsPlayerWriteLockHeld());
    // Only the first entry is written here. The second gets its value from the handlers of the
    // control's events.
    param.SetValue(first, changed);
    control->InvokePostValueChange();
    control->InvokeValueChangeEnd(true);
    EXPECT_FALSE(project->IsPlayerWriteLockHeld());
    // The song player sees the new values only through a new version.
    EXPECT_GT(map->PlayerVersion(), version);
    EXPECT_EQ(param.GetValue(second), param.GetValue(first));
}

} // namespace
} // namespace ostra::testing
