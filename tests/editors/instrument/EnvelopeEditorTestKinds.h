#pragma once
// What the envelope editor tests share: an envelope one viewport wide at
// zoom 1 (as a curve envelope is) behind a minimal viewport, editors on the
// test's own undo history, and a view state with nothing in it.
#include <algorithm>
#include <memory>
#include <string_view>

#include "editors/instrument/envelopes/AdsrEnvelopeEditor.h"
#include "editors/instrument/envelopes/EnvelopeEditor.h"
#include "model/project/IAppStateSerializer.h"
#include "model/project/ProjectBuffer.h"
#include "render/GraphicsBase.h"

namespace ostra::testing {

class NoViewState : public IAppStateSerializer {
public:
    void Serialize(ProjectBuffer& buffer, bool full) override
    {
        if (buffer.BeginOptionalSection(full))
            buffer.EndOptionalSection();
    }
};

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

} // namespace ostra::testing
