#pragma once
// What the envelope editor tests share: an envelope one viewport wide at
// zoom 1 (as a curve envelope is) behind a minimal viewport, editors on the
// test's own undo history, a view state with nothing in it, and a project
// with a square voice whose editor is shown in a window of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string_view>

#include "editors/instrument/envelopes/AdsrEnvelopeEditor.h"
#include "editors/instrument/envelopes/EnvelopeEditor.h"
#include "editors/instrument/NoViewState.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/project/IAppStateSerializer.h"
#include "model/project/Project.h"
#include "model/project/ProjectBuffer.h"
#include "model/project/ProjectHashBuffer.h"
#include "model/project/UndoRedoManager.h"
#include "platform/settings/Settings.h"
#include "render/GraphicsBase.h"
#include "support/FakeWindow.h"
#include "support/TestRoot.h"

namespace ostra::testing {

// Draws what the base draws the same for every kind.
class UnitViewport : public EnvelopeEditor::Viewport {
public:
    using Viewport::Viewport;
    float GetBaseEnvelopeSizeX() const override { return 1.0f; }
    float ClampZoomX(float zoom) const override { return std::clamp(zoom, 0.5f, 4.0f); }
    float ClampZoomY(float zoom) const override { return std::clamp(zoom, 1.0f, 8.0f); }
    float GetBestFitZoomX() const override { return 1.0f; }
    float GetBestFitZoomY() const override { return 1.0f; }
    void NotifyGridChanged() override {}
    void RenderVerticalGrid(CommandList&, int, int, bool, bool) const override {}

protected:
    void OnRender(GraphicsBase& g) override
    {
        RenderBackground(g);
        RenderHorizontalGrid(g.BackgroundCommandList(), Width(), false, false);
        int alpha = 0;
        RenderEditingContextLabel(g, alpha);
    }
};

// With no undo history of its own the editor uses the application's.
template <typename ViewportKind = UnitViewport>
class TestEnvelopeEditor : public EnvelopeEditor {
public:
    TestEnvelopeEditor(const ControlContext& ctx, bool compact)
        : EnvelopeEditorPane(ctx, compact), EnvelopeEditor(ctx, compact)
    {
        BeginEnvEditorLayout();
        EndEnvEditorLayout();
    }
    std::string_view ClassName() const override { return "TestEnvelopeEditor"; }
    UndoRedoManager* Undo() const override { return undo ? undo : EnvelopeEditor::Undo(); }

    UndoRedoManager* undo = nullptr;

protected:
    std::unique_ptr<Viewport> CreateViewport() override { return std::make_unique<ViewportKind>(Context(), *this); }
};

class TestAdsrEditor : public AdsrEnvelopeEditor {
public:
    TestAdsrEditor(const ControlContext& ctx, bool compact)
        : EnvelopeEditorPane(ctx, compact), AdsrEnvelopeEditor(ctx, compact)
    {
    }
    UndoRedoManager* Undo() const override { return undo ? undo : AdsrEnvelopeEditor::Undo(); }

    UndoRedoManager* undo = nullptr;
};

class EnvelopeEditorProjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Settings::InitEditorSettings();
        generator = project.CreateInstrument("Lead")->CreateGenerator(GeneratorType::Square);
    }
    void TearDown() override
    {
        if (editor)
            root.RemoveControl(editor.get());
    }

    // The editor on the test's history, 800 × 400 unless told, editing the
    // envelope.
    template <typename Editor>
    Editor& Show(std::unique_ptr<Editor> made, Envelope* envelope, Point size = Point(800, 400))
    {
        made->undo = &undo;
        Editor& shown = *made;
        if (editor)
            root.RemoveControl(editor.get());
        editor = std::move(made);
        root.AddControl(editor.get());
        editor->Move(0, 0, size.x, size.y);
        shown.StartEditEnvelope(envelope);
        return shown;
    }

    static int32_t HashOf(Project& model)
    {
        ProjectHashBuffer hash;
        model.Serialize(hash);
        return hash.Hash();
    }

    FakeWindow window{1.0f, Point(1000, 600)};
    TestRoot root{window};
    Project project{true};
    NoViewState viewState;
    UndoRedoManager undo{&project, &viewState};
    Generator* generator = nullptr;
    std::unique_ptr<EnvelopeEditor> editor;
};

} // namespace ostra::testing
