// The curve envelope editor around its viewport: the tool handlers, the
// duration controls, copy and paste, settings, view state and the pane
// table.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "app/panes/PaneFactories.h"
#include "controls/ToolPanel.h"
#include "controls/accordion/AccordionButton.h"
#include "controls/parameters/ParameterList.h"
#include "controls/parameters/ParameterSlider.h"
#include "editors/instrument/CurveEditorFixture.h"
#include "editors/instrument/envelopes/CurveEnvelopeEditorRegistration.h"
#include "model/envelopes/EnvelopeUnits.h"
#include "model/project/Clipboard.h"
#include "model/project/ProjectBufferFlags.h"
#include "platform/editorsettings/CurveEnvelopeEditorSettings.h"
#include "support/ViewStateBytes.h"

namespace ostra::testing {
namespace {

// Replaces the clipboard store with a byte vector, so that copy and paste stay inside the test and
// leave the system clipboard alone.
class CurveEnvelopeEditorTest : public CurveEditorTest {
protected:
    void SetUp() override
    {
        // The first function takes the written bytes and the second gives them back, or nothing
        // while none have been written. SetStore returns the store it replaces, which TearDown
        // needs.
        previousStore = Clipboard::SetStore({[this](const std::vector<uint8_t>& bytes) { clipboard = bytes; },
                                             [this](size_t) -> std::optional<std::vector<uint8_t>> {
                                                 if (clipboard.empty())
                                                     return std::nullopt;
                                                 return clipboard;
                                             }});
        CurveEditorTest::SetUp();
    }
    void TearDown() override
    {
        // The editor goes first and the old store comes back last, so the editor never outlives
        // the store it was used with. Both functions capture this fixture and must not stay
        // installed after it.
        CurveEditorTest::TearDown();
        Clipboard::SetStore(previousStore);
    }
    // A section that does not exist counts as hidden. It needs the full editor, since the compact
    // one has no tool panel.
    bool SectionVisible(int key) const
    {
        for (const ToolPanel::Section& section : editor->Tools()->Sections())
            if (section.Key == key)
                return section.Button->Visible();
        return false;
    }
    std::vector<uint8_t> SaveViewState()
    {
        // The namespace is spelled out because this method's name hides the free function; without
        // it the call would look for a matching member.
        return testing::SaveViewState(&project, *editor, ProjectBufferFlags::UndoRedo);
    }

    ClipboardStore previousStore;
    std::vector<uint8_t> clipboard;
};

TEST_F(CurveEnvelopeEditorTest, TheGridSliderKeepsWholeDivisionsFromOneToSixtyFour)
{
    struct Case {
        float value;
        int grid;
    };
    // Fractions are cut off, so 8.9 gives 8, and the result is held between 1 and 64. Values such
    // as 1e10 and NaN do not fit an int, and converting them is undefined in C++, so they have to
    // be caught before the conversion.
    const Case cases[] = {{0.0f, 1},   {-5.0f, 1},   {8.9f, 8}, {64.0f, 64}, {100.0f, 64},
                          {1e10f, 64}, {-1e10f, 1}, {std::numeric_limits<float>::quiet_NaN(), 1}};
    for (const Case& c : cases) {
        editor->GridSlider_ValueChanged(c.value);
        EXPECT_EQ(envelope->GridX(), c.grid) << c.value;
    }
}

TEST_F(CurveEnvelopeEditorTest, TheMarkerSwitchesPutTheLoopAtTheStartAndTheReleaseAtTheEnd)
{
    // A volume envelope always keeps a release; pan has no such rule.
    const ParameterInfo& pan = *generator->Parameters().Find(GeneratorParameters::Pan);
    // The fixture's envelope pointer now means the pan envelope, and the editor has to be bound to
    // it as well before its handlers are called.
    envelope = dynamic_cast<CurveEnvelope*>(generator->CreateEnvelope(EnvelopeType::CustomCurve, pan, false));
    ASSERT_NE(envelope, nullptr);
    ASSERT_FALSE(envelope->IsVolumeStyle());
    editor->StartEditEnvelope(envelope);
    // Negative positions stand for no loop and no release, so both switches start from off.
    envelope->SetLoopAndRelease(-1.0f, -1.0f);
    editor->ReleaseCheck_CheckedChanged(true);
    EXPECT_FLOAT_EQ(envelope->Release(), 1.0f);
    editor->LoopCheck_CheckedChanged(true);
    EXPECT_FLOAT_EQ(envelope->Loop(), 0.0f);
    // With both markers already set, switching on again must not move them to the start and the
    // end.
    envelope->SetLoopAndRelease(0.25f, 0.5f);
    editor->LoopCheck_CheckedChanged(true);
    editor->ReleaseCheck_CheckedChanged(true);
    EXPECT_FLOAT_EQ(envelope->Loop(), 0.25f) << "an existing loop stays";
    EXPECT_FLOAT_EQ(envelope->Release(), 0.5f);
    envelope->SetScaleRelease(true);
    // Makes sure the scaling was really on while a release existed, so that its loss below comes
    // from removing the release.
    ASSERT_TRUE(envelope->ScaleRelease());
    editor->ReleaseCheck_CheckedChanged(false);
    EXPECT_FALSE(envelope->HasReleasePoint());
    EXPECT_FALSE(envelope->ScaleRelease()) << "no release, no release scaling";
    editor->LoopCheck_CheckedChanged(false);
    EXPECT_FALSE(envelope->HasLoopPoint());
}

TEST_F(CurveEnvelopeEditorTest, TheUnitsChooseTheDurationControlAndPhaseHidesTimeAndDynamics)
{
    ASSERT_NE(editor->DurationSecondsSlider(), nullptr);
    ASSERT_NE(editor->DurationBeatList(), nullptr);
    // The two duration controls exclude each other: seconds show the slider, and note lengths show
    // the list.
    editor->UnitList_ValueChanged(EnvelopeUnits::Seconds);
    EXPECT_TRUE(editor->DurationSecondsSlider()->Visible());
    EXPECT_FALSE(editor->DurationBeatList()->Visible());
    editor->UnitList_ValueChanged(EnvelopeUnits::QuarterNote);
    EXPECT_FALSE(editor->DurationSecondsSlider()->Visible());
    EXPECT_TRUE(editor->DurationBeatList()->Visible());
    EXPECT_TRUE(SectionVisible(CurveEnvelopeEditor::TimeSection));

    envelope->SetUnits(EnvelopeUnits::Phase);
    // The units are set on the envelope itself and not through the unit list, so the panel is
    // rebuilt to bring its sections up to date.
    editor->RebuildToolPanelControls();
    EXPECT_FALSE(SectionVisible(CurveEnvelopeEditor::TimeSection));
    EXPECT_FALSE(SectionVisible(CurveEnvelopeEditor::DynamicsSection));
    EXPECT_TRUE(SectionVisible(CurveEnvelopeEditor::ShapeSection));
}

TEST_F(CurveEnvelopeEditorTest, APasteReplacesTheCurveAsOneStepAndAnAdsrCurveDoesNotPaste)
{
    SetCurve({{0, 0, 0}, {0.3f, 0.9f, 2.0f}, {1, 0.1f, 0}});
    editor->Copy();
    EXPECT_EQ(window.app.notifications.size(), 1u) << "the copy says so";
    // The flat curve and then the preset differ from the copied curve, so the paste has to replace
    // the vertices and also turn the preset back to custom.
    SetCurve({{0, 1, 0}, {1, 1, 0}});
    envelope->SetFromPreset(CurveEnvelopePreset::Sine, 0.0f, 1.0f);
    const int32_t before = EnvelopeHash();
    ASSERT_TRUE(editor->CanPaste());
    editor->Paste();
    ASSERT_EQ(Vertices().size(), 3u);
    EXPECT_FLOAT_EQ(Vertices()[1].x, 0.3f);
    // The middle vertex was given power 2, which belongs to the segment from 0.3 to 1; the copy
    // has to carry powers as well as points.
    EXPECT_FLOAT_EQ(envelope->GetCurve().Powers()[1], 2.0f);
    EXPECT_TRUE(envelope->IsCustomPreset());
    // The direct changes above added no steps, so the paste is the only one, and undoing it
    // returns to the preset curve.
    EXPECT_EQ(undo.StepCount(), 1);
    EXPECT_FALSE(project.IsPlayerWriteLockHeld());
    undo.Undo();
    EXPECT_EQ(EnvelopeHash(), before);

    const ParameterInfo& param = *generator->Parameters().Find(GeneratorParameters::Envelope);
    Generator* other = project.CreateInstrument("Bass")->CreateGenerator(GeneratorType::Square);
    auto* adsr = dynamic_cast<AdsrEnvelope*>(other->CreateEnvelope(EnvelopeType::Adsr, param, false));
    ASSERT_NE(adsr, nullptr);
    Clipboard::SaveCurveEnvelope(*adsr);
    EXPECT_FALSE(editor->CanPaste());
    // Pasting although CanPaste says no must do nothing, not even leave an empty undo step.
    editor->Paste();
    EXPECT_EQ(undo.StepCount(), 1) << "nothing pasted";
    EXPECT_TRUE(editor->CanCopy());
}

TEST_F(CurveEnvelopeEditorTest, SettingsCarryTheSnapSwitchesAndSectionExpansions)
{
    viewport().SetEnableSnapX(true);
    viewport().SetEnableSnapY(false);
    editor->Tools()->SetSectionExpanded(CurveEnvelopeEditor::PaintSection, true);
    editor->Tools()->SetSectionExpanded(CurveEnvelopeEditor::ShapeSection, false);
    editor->SaveSettings();
    const auto& settings = Settings::GetCustomEditorSettings<CurveEnvelopeEditorSettings>();
    EXPECT_TRUE(settings.SnapX);
    EXPECT_FALSE(settings.SnapY);
    EXPECT_TRUE(settings.ToolPaintExpanded);
    EXPECT_FALSE(settings.ToolShapeExpanded);
    // A new editor is built so that the switches are read from the settings and not left over in
    // the old one.
    Make(false);
    EXPECT_TRUE(viewport().EnableSnapX());
    EXPECT_TRUE(editor->Tools()->IsSectionExpanded(CurveEnvelopeEditor::PaintSection));
    EXPECT_FALSE(editor->Tools()->IsSectionExpanded(CurveEnvelopeEditor::ShapeSection));
    // Back to the defaults for the other tests.
    auto& stored = Settings::GetCustomEditorSettings<CurveEnvelopeEditorSettings>();
    stored = CurveEnvelopeEditorSettings();
}

TEST_F(CurveEnvelopeEditorTest, TheViewStateRebindsTheCurveEnvelopeAndAnUnchangedViewGivesTheSameBytes)
{
    editor->SetZoomX(2.0f);
    editor->SetScrollX(120);
    const std::vector<uint8_t> bytes = SaveViewState();
    // Saving twice without a change must give equal bytes, so that the saved view can be compared
    // byte by byte.
    EXPECT_EQ(SaveViewState(), bytes);
    // The editor is unbound first, so the envelope found after the load can only come from the
    // saved bytes.
    editor->StartEditEnvelope(static_cast<CurveEnvelope*>(nullptr));
    ASSERT_EQ(editor->GetCurveEnvelope(), nullptr);
    LoadViewState(&project, *editor, bytes, true, ProjectBufferFlags::UndoRedo);
    EXPECT_EQ(editor->GetCurveEnvelope(), envelope);
    EXPECT_FLOAT_EQ(editor->ZoomX(), 2.0f);
    EXPECT_EQ(editor->ScrollX(), 120);
}

TEST_F(CurveEnvelopeEditorTest, TheCompactFormIsMadeThroughThePaneTableWithItsControlColumn)
{
    RegisterCurveEnvelopeEditors();
    for (bool compact : {false, true}) {
        std::unique_ptr<CurveEnvelopeEditorPane> pane = MakeCurveEnvelopeEditor(window.Ctx(), compact);
        auto* made = dynamic_cast<CurveEnvelopeEditor*>(pane.get());
        ASSERT_NE(made, nullptr) << "the real editor, not the stand-in";
        EXPECT_EQ(made->IsCompact(), compact);
        // The tool panel exists exactly when the editor is not compact.
        EXPECT_EQ(made->Tools() == nullptr, compact);
    }
    // The pane table is shared by the whole program, so the entry is cleared for the tests that
    // follow.
    Panes().curveEnvelopeEditor = nullptr;

    Make(true);
    EXPECT_FLOAT_EQ(editor->ZoomX(), 1.0f) << "a compact curve fits exactly";
    // Preset, minimum, maximum, snap X, snap Y, interpolation and edit button
    // stand right of the viewport.
    int beside = 0;
    // Counts only direct children whose left edge is at or beyond the viewport's right edge; a
    // control that overlaps the viewport would be missed and make the count too low.
    for (Control* child : editor->Controls())
        if (child != &editor->GetViewport() && child->Left() >= editor->GetViewport().Right())
            ++beside;
    EXPECT_EQ(beside, 7);
}

} // namespace
} // namespace ostra::testing
