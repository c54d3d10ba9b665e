// The per-note parameter lane under the grid, driven with synthetic pointer
// input on the real controller: the list of parameters, the layout, paint
// strokes, the selection handles, curve mode and the typed value.
#include <gtest/gtest.h>

#include <algorithm>

#include "PianoRollFixture.h"
#include "editors/pianoroll/PianoRollCaptureGizmo.h"
#include "editors/pianoroll/PianoRollParamEditor.h"
#include "editors/pianoroll/PianoRollParamEditorScale.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorParameters.h"
#include "model/instruments/GeneratorType.h"
#include "model/song/NoteParameterCurve.h"

namespace ostra::testing {
namespace {

constexpr int32_t Tune = GeneratorParameters::PerNoteTune;

// Gives the lead's instrument a square generator, offers its tune per note and shows the lane for
// it over a two-bar pattern. The helpers turn ticks and values into window points, so tests drive
// the real pointer path and read the outcome from the notes.
class PianoRollParamLaneTest : public PianoRollTest {
protected:
    void SetUp() override
    {
        PianoRollTest::SetUp();
        Generator* square = lead->GetInstrument()->CreateGenerator(GeneratorType::Square);
        lead->CreateGeneratorMandatoryPerNoteparameters(*square);
        // The call above may already have added tune; the check keeps the channel from getting the
        // same parameter twice.
        if (!lead->HasPerNoteParameter(ControllerParamId(square->Id(), Tune)))
            lead->AddPerNoteParameter(*square, *square->Parameters().Find(Tune));
        // The list has to know the parameter before its id is chosen: an id the channel does not
        // offer leaves NoteParam null and the lane hidden.
        roll->UpdateNoteParameterList();
        roll->SetNoteParameterId(Tune);
        roll->ShowNoteParameterEditor(true);
        roll->SetScrollX(0);
        pattern = AddInstance(0, 2);
        // Free values, so the ends of a stroke are exact.
        roll->SetSnapParamValuesEnabled(false);
    }
    PianoRoll::ParamEditor& Lane() const { return roll->GetParamEditor(); }
    // The cast drops the fraction, so the added pixel puts x just right of the tick. With 232
    // usable pixels, one pixel is about 2 / 232 = 0.009 for values from -1 to 1, hence the
    // tolerance of 0.01 in the checks.
    Point LaneAt(int32_t tick, float value) const
    {
        return Lane().ControlToWindow(Point(int32_t(Grid().TickToPixelX(tick, true)) + 1,
                                            int32_t(Lane().ParameterValueToPixelY(value))));
    }
    Note& AddNote(int32_t tick, int32_t duration = 48)
    {
        return *pattern->Notes()[size_t(pattern->CreateNote(60, tick, duration))];
    }
    float TuneOf(int32_t index) const { return pattern->Notes()[size_t(index)]->GetParameterValue(Tune, lead); }
    // Sends just two pointer positions, so notes between them get their values by interpolation
    // and not by being passed over.
    void Stroke(Point from, Point to)
    {
        Press(scene.window, from);
        MoveTo(scene.window, to);
        Release(scene.window);
    }

    PianoRollPattern* pattern = nullptr;
};

TEST_F(PianoRollParamLaneTest, TheLaneSitsUnderTheGridWithItsScaleAndItsZoomGoesBackToOneAtLayout)
{
    ASSERT_EQ(roll->NoteParam()->Id(), Tune);
    for (size_t i = 0; i < roll->NoteParamsList().size(); i++)
        for (size_t j = i + 1; j < roll->NoteParamsList().size(); j++)
            EXPECT_NE(roll->NoteParamsList()[i]->Id(), roll->NoteParamsList()[j]->Id());
    EXPECT_EQ(roll->NoteParamStrings().size(), roll->NoteParamsList().size());
    EXPECT_TRUE(Lane().Visible());
    EXPECT_EQ(Lane().Top(), Grid().Bottom());
    EXPECT_EQ(Lane().Height(), 260);
    EXPECT_EQ(Lane().Left(), Grid().Left());
    EXPECT_EQ(roll->GetParamScale().Left(), 0);
    EXPECT_EQ(roll->GetParamScale().Width(), 64);
    const int32_t m = Lane().TopDownMargins();
    EXPECT_EQ(m, 14);
    // 260 - 28 + 28 - 1 = 259. The margins are not zoomed, so at zoom 4, the limit that the
    // requested 8 is cut to, the height is 232 * 4 + 28 - 1 = 955.
    EXPECT_EQ(Lane().VirtualSizeY(), 260 - 2 * m + 2 * m - 1);
    Lane().SetZoomY(8.0f);
    EXPECT_FLOAT_EQ(Lane().ZoomY(), 4.0f);
    EXPECT_EQ(Lane().VirtualSizeY(), int32_t((260 - 2 * m) * 4.0f + 2 * m - 1));
    roll->UpdateLayout();
    EXPECT_FLOAT_EQ(Lane().ZoomY(), 1.0f);
    // A parameter the channel does not offer hides the lane.
    roll->SetNoteParameterId(123456);
    EXPECT_EQ(roll->NoteParam(), nullptr);
    EXPECT_FALSE(Lane().Visible());
}

// The inner values lie on the line from 1 at tick 0 to -1 at tick 288: tick 96 gives 1 - 2 * 96 /
// 288 = 1/3 and tick 192 gives -1/3. Their tolerance is wider because the rounding of x counts as
// well.
TEST_F(PianoRollParamLaneTest, AStrokePaintsBothEndNotesAndInterpolatesTheOnesBetweenAsOneStep)
{
    for (int32_t tick : {0, 96, 192, 288})
        AddNote(tick);
    const int32_t before = ProjectHash();
    Stroke(LaneAt(0, 1.0f), LaneAt(288, -1.0f));
    EXPECT_EQ(Steps(), 1);
    EXPECT_NEAR(TuneOf(0), 1.0f, 0.01f);
    EXPECT_NEAR(TuneOf(3), -1.0f, 0.01f);
    EXPECT_NEAR(TuneOf(1), 1.0f / 3.0f, 0.02f);
    EXPECT_NEAR(TuneOf(2), -1.0f / 3.0f, 0.02f);
    app->UndoRedoManager()->Undo();
    EXPECT_EQ(ProjectHash(), before);
}

TEST_F(PianoRollParamLaneTest, PaintingPicksTheNearestEligibleNoteWithTiesGoingRight)
{
    AddNote(0);
    AddNote(100);
    AddNote(300);
    // Straight down over tick 50: the previous position's height counts, and
    // notes 0 and 100 are both 50 ticks away, so the right one wins.
    Press(scene.window, LaneAt(50, 0.5f));
    MoveTo(scene.window, LaneAt(50, -0.5f));
    // The move has painted 0.5, the height of the press, and not yet -0.5; the last position is
    // painted by the time the button is up.
    EXPECT_NEAR(TuneOf(1), 0.5f, 0.01f);
    Release(scene.window);
    EXPECT_NEAR(TuneOf(1), -0.5f, 0.01f);
    EXPECT_NEAR(TuneOf(0), 0.0f, 1e-6f);
    EXPECT_EQ(Steps(), 1);
    // With a selection only selected notes are painted, however far.
    roll->AddNoteToSelection(PatternNoteIndex(0, 0));
    // Note 2 at tick 300 is 10 ticks away and note 0 is 290, yet note 0 gets the value because it
    // is the selected one. Start and end are equal, so a stroke without movement paints too.
    Stroke(LaneAt(290, -0.75f), LaneAt(290, -0.75f));
    EXPECT_NEAR(TuneOf(0), -0.75f, 0.01f);
    EXPECT_NEAR(TuneOf(2), 0.0f, 1e-6f);
}

TEST_F(PianoRollParamLaneTest, AStrokeOverATrackWithoutNotesLeavesNoStep)
{
    Stroke(LaneAt(10, 0.5f), LaneAt(200, -0.5f));
    EXPECT_EQ(Steps(), 0);
    // The step count alone could be 0 while a transaction is still open, so that is checked
    // separately.
    EXPECT_FALSE(app->UndoRedoManager()->HasTransactionInProgress());
}

TEST_F(PianoRollParamLaneTest, TheEqualHandleSetsOneValueAndTheResizeHandleShiftsEachClamped)
{
    AddNote(0).SetParameterValue(Tune, ParameterValue(0.5f));
    AddNote(96).SetParameterValue(Tune, ParameterValue(0.9f));
    roll->AddNoteToSelection(PatternNoteIndex(0, 0));
    roll->AddNoteToSelection(PatternNoteIndex(0, 1));
    // The handles take their position and Active state from a frame, so one has to pass after the
    // selection changes and before they are read.
    scene.window.TickFrame(0.0f);
    // The casts are not checked at run time, so both operations must keep a NoteParamCaptureGizmo
    // as their gizmo.
    auto& equal = static_cast<NoteParamCaptureGizmo&>(*Lane().SetSelectionValuesOperation().Gizmo());
    auto& resize = static_cast<NoteParamCaptureGizmo&>(*Lane().MoveSelectionValuesOperation().Gizmo());
    ASSERT_TRUE(equal.Active);
    ASSERT_TRUE(resize.Active);
    EXPECT_EQ(resize.DisplayPosition.x - equal.DisplayPosition.x, equal.Radius * 5 / 2);
    // The handle sits at 0.5, the first note's value, and not at the average 0.7.
    EXPECT_EQ(equal.DisplayPosition.y, int32_t(Lane().ParameterValueToPixelY(0.5f)));
    EXPECT_FLOAT_EQ(equal.ParamValue, 0.5f);

    // Raise both by 0.25: the second stops at the top of the range.
    const Point grab = Lane().ControlToWindow(resize.DisplayPosition);
    // Turns a rise of 0.25 into a pixel distance, from the handle to the height of 0.75. For the
    // second note 0.9 + 0.25 = 1.15 is cut to 1, hence the exact comparison.
    const int32_t up = int32_t(Lane().ParameterValueToPixelY(0.75f)) - resize.DisplayPosition.y;
    Stroke(grab, grab + Point(0, up));
    EXPECT_NEAR(TuneOf(0), 0.75f, 0.01f);
    EXPECT_FLOAT_EQ(TuneOf(1), 1.0f);
    EXPECT_EQ(Steps(), 1);

    // The notes now hold 0.75 and 1, so the equal handle has to move before its position is taken.
    // Dragging it gives both the same -0.5, and their difference is lost.
    scene.window.TickFrame(0.0f);
    const Point handle = Lane().ControlToWindow(equal.DisplayPosition);
    const int32_t down = int32_t(Lane().ParameterValueToPixelY(-0.5f)) - equal.DisplayPosition.y;
    Stroke(handle, handle + Point(0, down));
    EXPECT_NEAR(TuneOf(0), -0.5f, 0.01f);
    EXPECT_NEAR(TuneOf(1), -0.5f, 0.01f);
    EXPECT_EQ(Steps(), 2);
}

// A new curve has one vertex at the note's end, offset 96. Vertices stay in order of offset, so an
// inner one at 48 becomes index 0 and pushes the last to index 1. The curve pointer is kept
// throughout, as the edits change the curve in place.
TEST_F(PianoRollParamLaneTest, CurveModeInsertsAndReplacesVerticesButKeepsTheFirstTickTheLastVertexAndTheStart)
{
    AddNote(0, 96);
    roll->AddNoteToSelection(PatternNoteIndex(0, 0));
    roll->SetNoteParameterValueType(1);
    roll->SetParamCurveEditMode(true);
    ASSERT_TRUE(roll->CanEditPerNoteParameterCurve(true, true, true));
    // Drops the steps made by the setup above, so Steps counts the vertex edits alone.
    app->UndoRedoManager()->Clear();
    const NoteParameterCurve* curve = pattern->Notes()[0]->GetParameterCurve(Tune, false, lead);
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(curve->Vertices.size(), 1u);

    Click(scene.window, LaneAt(48, 0.5f));
    ASSERT_EQ(curve->Vertices.size(), 2u);
    EXPECT_EQ(curve->Vertices[0].TickOffset, 48);
    EXPECT_NEAR(curve->Vertices[0].Value, 0.5f, 0.01f);
    EXPECT_EQ(Steps(), 1);
    // A second passes so that the next click is not paired with this one as a double click.
    scene.window.now += 1.0;
    // The same offset again replaces the value.
    Click(scene.window, LaneAt(48, -0.25f));
    ASSERT_EQ(curve->Vertices.size(), 2u);
    EXPECT_NEAR(curve->Vertices[0].Value, -0.25f, 0.01f);
    scene.window.now += 1.0;
    // At the note's first tick nothing changes and no step is left.
    const int32_t steps = Steps();
    Click(scene.window, LaneAt(0, 0.8f));
    EXPECT_EQ(Steps(), steps);
    ASSERT_EQ(curve->Vertices.size(), 2u);
    scene.window.now += 1.0;
    // Dragging the last vertex changes only its value.
    Stroke(LaneAt(96, 0.0f) - Point(1, 0), LaneAt(72, 0.6f));
    EXPECT_EQ(curve->Vertices[1].TickOffset, 96);
    EXPECT_NEAR(curve->Vertices[1].Value, 0.6f, 0.01f);
    scene.window.now += 1.0;
    // A double click spares the last vertex and deletes an inner one.
    const Point last = LaneAt(96, curve->Vertices[1].Value) - Point(1, 0);
    Click(scene.window, last);
    // No time passes between the two clicks, which makes them a double click.
    Click(scene.window, last);
    EXPECT_EQ(curve->Vertices.size(), 2u);
    scene.window.now += 1.0;
    // Uses the vertex's present value so that the press lands on it; Point(1, 0) takes off the
    // pixel LaneAt adds.
    const Point inner = LaneAt(48, curve->Vertices[0].Value) - Point(1, 0);
    Click(scene.window, inner);
    Click(scene.window, inner);
    ASSERT_EQ(curve->Vertices.size(), 1u);
    EXPECT_EQ(curve->Vertices[0].TickOffset, 96);
}

TEST_F(PianoRollParamLaneTest, ATypedValueIsClampedAndStoredInEverySelectedNoteAsOneStep)
{
    AddNote(0);
    AddNote(96);
    roll->AddNoteToSelection(PatternNoteIndex(0, 0));
    roll->AddNoteToSelection(PatternNoteIndex(0, 1));
    Lane().ApplyEnteredValue(5.0f);
    EXPECT_FLOAT_EQ(TuneOf(0), 1.0f);
    EXPECT_FLOAT_EQ(TuneOf(1), 1.0f);
    EXPECT_EQ(Steps(), 1);
}

TEST_F(PianoRollParamLaneTest, TheValueTypeOfTheSelectionMakesOrClearsCurvesInOneStep)
{
    AddNote(0, 96);
    AddNote(96, 96);
    EXPECT_FALSE(roll->CanEditPerNoteParameterCurve(false, false, false));
    roll->AddNoteToSelection(PatternNoteIndex(0, 0));
    roll->AddNoteToSelection(PatternNoteIndex(0, 1));
    EXPECT_EQ(roll->GetNoteParameterValueType(), 0);
    // Type 0 is a plain value without a curve. Types 1 and 2, as used in these tests, give the
    // selected notes a curve, and going back to 0 removes it.
    roll->SetNoteParameterValueType(2);
    EXPECT_EQ(roll->GetNoteParameterValueType(), 2);
    EXPECT_NE(pattern->Notes()[1]->GetParameterCurve(Tune, false, lead), nullptr);
    // Two notes: curve editing needs exactly one.
    EXPECT_FALSE(roll->CanEditPerNoteParameterCurve(false, true, true));
    roll->SetNoteParameterValueType(0);
    EXPECT_EQ(pattern->Notes()[0]->GetParameterCurve(Tune, false, lead), nullptr);
    // Two changes of type over two notes make two steps: one for each call, not for each note.
    EXPECT_EQ(Steps(), 2);
}

TEST_F(PianoRollParamLaneTest, TheLaneDrawsEachNotesValueAndFadesAllButTheEditedNoteInCurveMode)
{
    AddNote(0, 96);
    AddNote(192, 96);
    // Renders the lane alone. The primitives are returned as a copy, so a later frame does not
    // alter the earlier result.
    auto draw = [&] {
        RecordingGraphics& graphics = scene.window.Graphics();
        graphics.BeginFrame(scene.window.size.x, scene.window.size.y);
        Lane().Render(graphics);
        graphics.EndFrame();
        return graphics.primitives;
    };
    auto count = [](const std::vector<DrawnPrimitive>& drawn, PrimitiveKind kind) {
        return std::count_if(drawn.begin(), drawn.end(), [kind](const DrawnPrimitive& p) { return p.kind == kind; });
    };
    const Color color = lead->GetInstrument()->GetColor();
    auto drawn = draw();
    // A marker per note start; a stem and a line over the note each.
    EXPECT_EQ(count(drawn, PrimitiveKind::DrawTextureAtlas), 2);
    EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(),
                            [&](const DrawnPrimitive& p) { return p.kind == PrimitiveKind::DrawLine && p.color == color; }),
              4);
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const DrawnPrimitive& p) {
        return p.kind == PrimitiveKind::DrawText && p.text == roll->NoteParam()->LocalizedName();
    }));

    roll->AddNoteToSelection(PatternNoteIndex(0, 0));
    roll->SetNoteParameterValueType(2);
    roll->SetParamCurveEditMode(true);
    drawn = draw();
    // The edited note's curve vertex gets a marker too; the other note is faint.
    EXPECT_EQ(count(drawn, PrimitiveKind::DrawTextureAtlas), 3);
    // The unselected note keeps its stem and line, but at alpha 0x10, so at least two faint lines
    // are expected.
    EXPECT_GE(std::count_if(drawn.begin(), drawn.end(),
                            [&](const DrawnPrimitive& p) {
                                return p.kind == PrimitiveKind::DrawLine && p.color == Color::FromArgb(0x10, color);
                            }),
              2);
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](const DrawnPrimitive& p) {
        return p.kind == PrimitiveKind::DrawText && p.text == PianoRoll::ParamEditor::CurveEditModeLabel.Value();
    }));
}

// Held keys change what a click on a note does: A switches its attack off, R gives it a release in
// manual mode. The clock moves on between clicks to avoid a double click, and the final count
// shows that no click added or removed a note.
TEST_F(PianoRollTest, HeldAttackAndReleaseKeysActOnThePressedNote)
{
    roll->SetScrollX(0);
    PianoRollPattern* pattern = AddInstance(0, 1);
    pattern->CreateNote(60, 0, 96);
    scene.window.heldKeys.insert(Keys::A);
    Click(scene.window, At(40, 60));
    EXPECT_TRUE(pattern->Notes()[0]->NoAttack());
    scene.window.heldKeys.clear();
    // The release key does nothing while the instrument releases at the note's end.
    scene.window.heldKeys.insert(Keys::R);
    scene.window.now += 1.0;
    Click(scene.window, At(40, 60));
    EXPECT_EQ(pattern->Notes()[0]->ManualRelease(), 0);
    lead->GetInstrument()->SetReleaseMode(1);
    scene.window.now += 1.0;
    Click(scene.window, At(48, 60));
    EXPECT_GT(pattern->Notes()[0]->ManualRelease(), 0);
    EXPECT_EQ(pattern->Notes().size(), 1u);
}

} // namespace
} // namespace ostra::testing
