#pragma once
// A curve envelope editor on a headless window over a real project, with the
// project's own undo history: the curve and ADSR envelopes of a square
// generator's volume envelope, set to known vertices by the tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "editors/instrument/NoViewState.h"
#include "editors/instrument/envelopes/CurveEnvelopeEditor.h"
#include "model/envelopes/AdsrEnvelope.h"
#include "model/envelopes/CurveEnvelope.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorParameters.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/parameters/ParameterInfo.h"
#include "model/project/IAppStateSerializer.h"
#include "model/project/Project.h"
#include "model/project/ProjectBuffer.h"
#include "model/project/ProjectHashBuffer.h"
#include "model/project/UndoRedoManager.h"
#include "platform/settings/Settings.h"
#include "support/FakeWindow.h"
#include "support/TestRoot.h"

namespace ostra::testing {

class TestCurveEnvelopeEditor : public CurveEnvelopeEditor {
public:
    TestCurveEnvelopeEditor(const ControlContext& ctx, bool compact, UndoRedoManager& undo)
        : EnvelopeEditorPane(ctx, compact), CurveEnvelopeEditor(ctx, compact), undo(undo)
    {
    }
    UndoRedoManager* Undo() const override { return &undo; }

private:
    UndoRedoManager& undo;
};

struct Vertex {
    float time, value, power;
};

class CurveEditorTest : public ::testing::Test {
protected:
    // The full editor is 800 x 400: its viewport 750 x 382 with 16-pixel
    // margins, so at zoom 1 time t is column round(750 t) and value v of
    // 0..1 row round(350 (1 - v) + 16).
    void SetUp() override
    {
        Settings::InitEditorSettings();
        generator = project.CreateInstrument("Lead")->CreateGenerator(GeneratorType::Square);
        const ParameterInfo& param = *generator->Parameters().Find(GeneratorParameters::Envelope);
        envelope = dynamic_cast<CurveEnvelope*>(generator->CreateEnvelope(EnvelopeType::CustomCurve, param, false));
        ASSERT_NE(envelope, nullptr);
        Make(false);
    }
    void TearDown() override { Reset(); }
    void Reset()
    {
        if (editor)
            root.RemoveControl(editor.get());
        editor.reset();
    }
    void Make(bool compact)
    {
        Reset();
        editor = std::make_unique<TestCurveEnvelopeEditor>(window.Ctx(), compact, undo);
        root.AddControl(editor.get());
        editor->Move(0, 0, 800, 400);
        editor->StartEditEnvelope(envelope);
        editor->SetZoomX(1.0f);
        editor->SetScrollX(0);
    }
    AdsrEnvelope* UseAdsr()
    {
        const ParameterInfo& param = *generator->Parameters().Find(GeneratorParameters::Envelope);
        auto* adsr = dynamic_cast<AdsrEnvelope*>(generator->CreateEnvelope(EnvelopeType::Adsr, param, false));
        // The curve editor binds curve envelopes only; the ADSR editor binds
        // the same viewport through the base.
        editor->EnvelopeEditor::StartEditEnvelope(adsr);
        return adsr;
    }
    void SetCurve(const std::vector<Vertex>& vertices)
    {
        Curve& curve = envelope->GetCurve();
        curve.Clear();
        for (const Vertex& v : vertices)
            curve.AddVertex(PointF(v.time, v.value), 0.0f);
        // Each vertex's power shapes the segment that starts at it.
        for (size_t i = 0; i + 1 < vertices.size(); ++i)
            curve.SetPower(int32_t(i), vertices[i].power);
        editor->SetZoomX(1.0f);
        editor->SetScrollX(0);
    }
    std::vector<PointF> Vertices() const { return envelope->GetCurve().Vertices(); }
    CurveViewport& viewport() const { return editor->CurveEditor(); }
    Point Pixel(float time, float value) const { return editor->EnvelopeToPixel(PointF(time, value)); }
    Point PixelOfVertex(int i) const { return editor->EnvelopeToPixel(Vertices()[size_t(i)]); }
    int32_t EnvelopeHash() const
    {
        ProjectHashBuffer buffer;
        envelope->Serialize(buffer);
        return buffer.Hash();
    }
    // A drag through the viewport's steps, as its capture operation runs it.
    using Step = void (CurveViewport::*)(Point, CaptureOperationState);
    void Drag(Step step, Point from, const std::vector<Point>& moves)
    {
        CurveViewport& v = viewport();
        v.BeginDragAt(from);
        (v.*step)(from, CaptureOperationState::Starting);
        for (Point p : moves)
            (v.*step)(p, CaptureOperationState::Updating);
        (v.*step)(moves.empty() ? from : moves.back(), CaptureOperationState::Ending);
        v.EndDrag();
    }

    FakeWindow window;
    TestRoot root{window};
    Project project{true};
    NoViewState appState;
    UndoRedoManager undo{&project, &appState};
    Generator* generator = nullptr;
    CurveEnvelope* envelope = nullptr;
    std::unique_ptr<TestCurveEnvelopeEditor> editor;
};

} // namespace ostra::testing
