#pragma once
// The real application controller on a fake window with the wave-table set
// editor in its lower pane, editing the set of a generic wave-table
// generator: one wave of 32 frames at 8 bits, a ramp of values 0, 8, 16, ...
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "app/ControllerFixture.h"
#include "app/panes/PaneFactories.h"
#include "app/root/OstraContainerBase.h"
#include "editors/instrument/wavetables/WaveTableEditor.h"
#include "editors/instrument/wavetables/WaveTableEditorsRegistration.h"
#include "editors/instrument/wavetables/WaveTableSetEditor.h"
#include "editors/instrument/wavetables/WaveTableViewport.h"
#include "generators/wavetable/WaveTableGenerator.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/project/Clipboard.h"
#include "model/project/Project.h"
#include "model/project/ProjectHashBuffer.h"
#include "model/project/UndoRedoManager.h"
#include "model/samples/WaveTable.h"
#include "model/samples/WaveTableSet.h"
#include "support/InputHelpers.h"
#include "support/MemoryClipboard.h"

namespace ostra::testing {

struct WaveTablePaneRegistration {
    WaveTablePaneRegistration() { RegisterWaveTableEditors(); }
    ~WaveTablePaneRegistration() { Panes().waveTableSetEditor = {}; }
};

class WaveTableEditorTest : public WaveTablePaneRegistration, public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        Start();
        project = app->Project();
        instrument = project->CreateInstrument("Waves");
        auto* generator = static_cast<WaveTableGenerator*>(instrument->CreateGenerator(GeneratorType::WaveTable));
        set = generator->WaveTableSet();
        ASSERT_NE(set, nullptr);
        setId = set->Id();
        set->SetWaveSize(32);
        table = set->Table0();
        Fill([](int32_t i) { return int16_t(i * 8); });
        setEditor = dynamic_cast<WaveTableSetEditor*>(&app->Root()->WaveTableSetEditor());
        ASSERT_NE(setEditor, nullptr);
        app->StartEditWaveTableSet(set);
        editor = &setEditor->Editor(0);
        app->UndoRedoManager()->Clear();
        ASSERT_GT(View().Width(), 100);
        ASSERT_GT(View().Height(), 100);
    }

    void Fill(const std::function<int16_t(int32_t)>& value)
    {
        for (int32_t i = 0; i < table->WaveSizeTimesCount(); i++)
            table->Span()[size_t(i)] = value(i);
    }
    std::vector<int16_t> Values() const
    {
        const WaveTable* current = project->FindWaveTableSet(setId)->Table0();
        return {current->Span().begin(), current->Span().end()};
    }

    WaveTableEditor::Viewport& View() const { return editor->GetViewport(); }
    // The viewport row whose value is v, searched so that rounding never misses by one.
    int32_t RowOf(int32_t v) const
    {
        for (int32_t y = 0; y < View().Height(); y++)
            if (int32_t(View().PixelYToWaveTableValue(y, true)) == v)
                return y;
        ADD_FAILURE() << "no row for value " << v;
        return 0;
    }
    // The window point over the middle of a frame at value v.
    Point At(int32_t frame, int32_t v) const
    {
        const int32_t x = (View().WaveTableFrameToPixelX(float(frame)) + View().WaveTableFrameToPixelX(frame + 1.0f)) / 2;
        return View().ControlToWindow(Point(x, RowOf(v)));
    }
    // A ruler point over a frame boundary.
    Point RulerAt(int32_t frame) const
    {
        const int32_t x = View().WaveTableFrameToPixelX(float(frame)) + editor->GetScale().Width();
        return editor->GetTimeline().ControlToWindow(Point(x, editor->GetTimeline().Height() / 2));
    }
    // Each drag starts well after the last press, so no two make a double click.
    void Drag(std::initializer_list<Point> points, int button = 0)
    {
        scene.window.now += 1.0;
        auto p = points.begin();
        Press(scene.window, *p, button);
        for (++p; p != points.end(); ++p)
            MoveTo(scene.window, *p);
        Release(scene.window, button);
    }
    void Select(std::initializer_list<int32_t> frames)
    {
        editor->ClearSelection();
        for (int32_t f : frames)
            editor->GetSelectedFrames().Set(f, true);
    }
    std::vector<int32_t> Selected() { return editor->GetSelectedFrames().GetSetBits(); }

    int32_t SetHash() const
    {
        ProjectHashBuffer buffer;
        // Undo may rebuild the model objects, so the set is looked up again.
        project->FindWaveTableSet(setId)->Serialize(buffer);
        return buffer.Hash();
    }
    int32_t Steps() const { return app->UndoRedoManager()->StepCount(); }
    UndoRedoManager& Undo() const { return *app->UndoRedoManager(); }

    // The edit is one step that undo and redo reverse exactly, with the lock free after it.
    void ExpectOneStep(int32_t before, TransactionScope scope)
    {
        EXPECT_FALSE(project->IsPlayerWriteLockHeld());
        EXPECT_EQ(Steps(), 1);
        EXPECT_EQ(Undo().UndoScope(), scope);
        const int32_t after = SetHash();
        EXPECT_NE(after, before);
        Undo().Undo();
        EXPECT_EQ(SetHash(), before);
        Undo().Redo();
        EXPECT_EQ(SetHash(), after);
    }

    Project* project = nullptr;
    Instrument* instrument = nullptr;
    WaveTableSet* set = nullptr;
    int32_t setId = -1;
    WaveTable* table = nullptr;
    WaveTableSetEditor* setEditor = nullptr;
    WaveTableEditor* editor = nullptr;
    MemoryClipboard clipboard;
};

} // namespace ostra::testing
