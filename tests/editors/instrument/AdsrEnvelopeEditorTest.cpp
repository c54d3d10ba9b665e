// The ADSR envelope editor on a real project: its stage sliders and preset
// list as envelope undo steps, vertical snapping as a tool option, the
// clipboard, and the compact column.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/parameters/ParameterButton.h"
#include "controls/parameters/ParameterCheckBox.h"
#include "controls/parameters/ParameterList.h"
#include "controls/parameters/ParameterSlider.h"
#include "editors/instrument/envelopes/AdsrEnvelopeEditor.h"
#include "editors/instrument/envelopes/CurveViewport.h"
#include "editors/instrument/envelopes/EnvelopeEditorTexts.h"
#include "model/envelopes/AdsrEnvelope.h"
#include "model/envelopes/AdsrEnvelopePreset.h"
#include "model/envelopes/CurveEnvelope.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorParameters.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/parameters/ParameterInfo.h"
#include "model/project/Clipboard.h"
#include "model/project/Project.h"
#include "model/project/ProjectBufferFlags.h"
#include "model/project/ProjectHashBuffer.h"
#include "model/project/TransactionScope.h"
#include "model/project/UndoRedoManager.h"
#include "platform/ZoomSnapping.h"
#include "platform/settings/Settings.h"
#include "render/Theme.h"
#include "support/FakeWindow.h"
#include "support/TestRoot.h"
#include "support/ViewStateBytes.h"
#include "EnvelopeEditorTestKinds.h"

namespace ostra::testing {
namespace {

// Runs the ADSR editor on the generator's own volume envelope, so that undo steps and project
// hashes cover the edits. A test calls Make before it uses Find or PresetIndexShown, as both look
// through the editor shown.
class AdsrEnvelopeEditorTest : public EnvelopeEditorProjectTest {
protected:
    void SetUp() override
    {
        EnvelopeEditorProjectTest::SetUp();
        const ParameterInfo& param = *generator->Parameters().Find(GeneratorParameters::Envelope);
        // The cast gives null both for a missing envelope and for one of another type, so either
        // way a new ADSR envelope takes the place.
        if (!dynamic_cast<AdsrEnvelope*>(generator->FindParamEnvelope(param.Id()))) {
            generator->RemoveEnvelope(param.Id());
            generator->CreateEnvelope(EnvelopeType::Adsr, param, false);
        }
        adsr = dynamic_cast<AdsrEnvelope*>(generator->FindParamEnvelope(param.Id()));
        ASSERT_NE(adsr, nullptr);
        Shape(*adsr);
    }
    // Attack 0.1 s, no hold, decay 0.2 s, sustain 0.5, release 0.3 s.
    static void Shape(AdsrEnvelope& e)
    {
        // The stages are lengths, not points in time: the decay ends at 0.1 + 0 + 0.2 = 0.3 s and
        // the release at 0.6 s. The deltas in the slider test are counted from these values.
        e.SetAttackTime(0.1f);
        e.SetHoldTime(0.0f);
        e.SetDecayTime(0.2f);
        e.SetSustainGain(0.5f);
        e.SetReleaseTime(0.3f);
        e.MarkCustomPreset();
    }

    // Keeps a typed pointer to the editor that Show returns, for the calls the general editor
    // pointer does not offer. The compact form gets a height of 104 instead of 420.
    TestAdsrEditor& Make(bool compact)
    {
        adsrEditor = &Show(std::make_unique<TestAdsrEditor>(window.Ctx(), compact), adsr,
                           Point(900, compact ? 104 : 420));
        return *adsrEditor;
    }

    // Returns the first control of the kind with this caption, or null. The tests also use the
    // null to prove that a control is absent.
    template <typename Kind>
    Kind* Find(const std::string& caption) const
    {
        std::vector<Kind*> all;
        editor->GetAllControlsOfType(all, true);
        for (Kind* c : all)
            if (c->Text() == caption)
                return c;
        return nullptr;
    }

    // The time of each vertex from the start of the envelope, so a longer stage shows up in its
    // own end and in those after it.
    std::vector<float> Times() const
    {
        std::vector<float> times;
        for (const PointF& v : adsr->GetCurve().Vertices())
            times.push_back(v.x);
        return times;
    }

    // Gives -2 when there is no preset list, a value that no preset index can equal, so a missing
    // list fails the comparison and does not crash.
    int PresetIndexShown() const
    {
        ParameterList* list = Find<ParameterList>(EnvelopeEditorTexts::PresetLabel.Value());
        return list ? list->GetValue(list) : -2;
    }

    AdsrEnvelope* adsr = nullptr;
    TestAdsrEditor* adsrEditor = nullptr;
};

// The custom entry is taken to be the last in the preset list; a preset added after it would break
// this.
constexpr int CustomPresetIndex = AdsrEnvelopePreset::Count - 1;

// One slider edit: the new stage length, the first vertex that has to move, and how far it and the
// later ones move. The delta is the new length less the one set by Shape, as 0.3 - 0.1 = 0.2 for
// the attack.
struct StageCase {
    const char* name;
    const LocalizedString& label;
    float to;
    int firstMoved;
    float delta;
};

TEST_F(AdsrEnvelopeEditorTest, AStageSliderShiftsTheLaterVerticesAsOneEnvelopeStepAndShowsTheCustomPreset)
{
    const StageCase cases[] = {
        {"attack", AdsrEnvelopeEditor::AttackLabel, 0.3f, AdsrEnvelope::AttackEndVertex, 0.2f},
        {"hold", AdsrEnvelopeEditor::HoldLabel, 0.25f, AdsrEnvelope::HoldEndVertex, 0.25f},
        {"decay", AdsrEnvelopeEditor::DecayLabel, 0.5f, AdsrEnvelope::DecayEndVertex, 0.3f},
        {"release", AdsrEnvelopeEditor::ReleaseLabel, 1.0f, AdsrEnvelope::ReleaseEndVertex, 0.7f},
    };
    Make(false);
    for (const StageCase& c : cases) {
        SCOPED_TRACE(c.name);
        Shape(*adsr);
        adsr->SetFromPreset(AdsrEnvelopePreset::Lead, true);
        // Shape has to run after the preset, since the deltas hold only for its stage lengths.
        Shape(*adsr);
        ParameterSlider* slider = Find<ParameterSlider>(c.label.Value());
        ASSERT_NE(slider, nullptr);
        const std::vector<float> before = Times();
        // Hash and version are taken right before the edit, so that the undo check compares with
        // exactly this state.
        const int32_t hashBefore = HashOf(project);
        const int64_t versionBefore = adsr->PlayerVersion();

        slider->SetValueWithTransaction(c.to);

        const std::vector<float> after = Times();
        // For the attack, the decay end goes from 0.3 to 0.5 and the release end from 0.6 to 0.8,
        // while the vertices before the attack's end stay.
        for (size_t i = 0; i < after.size(); i++)
            EXPECT_NEAR(after[i], before[i] + (int(i) >= c.firstMoved ? c.delta : 0.0f), 1e-6f) << "vertex " << i;
        EXPECT_EQ(adsr->Preset(), AdsrEnvelopePreset::Custom);
        EXPECT_EQ(PresetIndexShown(), CustomPresetIndex);
        // The edit must let go of the player's write lock and raise the envelope's player version.
        EXPECT_FALSE(project.IsPlayerWriteLockHeld());
        EXPECT_GT(adsr->PlayerVersion(), versionBefore);
        ASSERT_TRUE(undo.CanUndo());
        EXPECT_EQ(undo.UndoScope(), TransactionScope::Envelope);
        EXPECT_EQ(undo.UndoObjectId(), adsr->Id());
        undo.Undo();
        EXPECT_EQ(HashOf(project), hashBefore);
    }
}

TEST_F(AdsrEnvelopeEditorTest, APresetRebuildsTheShapeAndFitsTheZoomToIt)
{
    Make(false);
    // A zoom set by hand beforehand shows that choosing the preset replaces it.
    editor->SetZoomX(4.0f);
    ParameterList* list = Find<ParameterList>(EnvelopeEditorTexts::PresetLabel.Value());
    ASSERT_NE(list, nullptr);
    // The index is looked up by name, so the test does not depend on the order of the presets. It
    // stays -1 if the name is not found, which stops the test before the list is set.
    int bell = -1;
    for (int i = 0; i < AdsrEnvelopePreset::Count; i++)
        if (AdsrEnvelopePreset::Names[i] == AdsrEnvelopePreset::Bell)
            bell = i;
    ASSERT_GE(bell, 0);

    list->SetValueWithTransaction(bell);

    EXPECT_EQ(adsr->Preset(), AdsrEnvelopePreset::Bell);
    EXPECT_EQ(PresetIndexShown(), bell);
    // Read after the change, because the preset has replaced the vertices. A duration of 0.5 s
    // would pass 0.75 / 0.5 = 1.5 to the zoom rounding.
    const float duration = adsr->GetCurve().Vertices().back().x;
    EXPECT_FLOAT_EQ(editor->ZoomX(), FloorZoomToFactor(0.75f / duration));
    EXPECT_EQ(undo.UndoScope(), TransactionScope::Envelope);
}

TEST_F(AdsrEnvelopeEditorTest, VerticalSnapIsAToolOptionStepThatLeavesTheProjectAlone)
{
    Make(false);
    ParameterCheckBox* snap = Find<ParameterCheckBox>(AdsrEnvelopeEditor::SnapYLabel.Value());
    ASSERT_NE(snap, nullptr);
    const int32_t hashBefore = HashOf(project);
    std::vector<TransactionScopeAndId> dropped;
    // Collects the scopes of aborted transactions, the only trace left of a step that is dropped
    // and never reaches the undo list.
    undo.TransactionAborted.Subscribe([&](const TransactionScopeList& scopes, TransactionFlags) {
        dropped.insert(dropped.end(), scopes.begin(), scopes.end());
    });

    snap->ToggleCheck();

    EXPECT_TRUE(adsrEditor->CurveEditor().EnableSnapY());
    EXPECT_EQ(HashOf(project), hashBefore);
    // An application step that changed nothing leaves no step behind.
    EXPECT_FALSE(undo.HasTransactionInProgress());
    EXPECT_FALSE(undo.CanUndo());
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].Scope, TransactionScope::Application);
    EXPECT_EQ(dropped[0].ObjectId, -1);
    // Kept for the next session.
    editor->SaveSettings();
    // A second editor picks up the switch from the saved settings when it is constructed; it is
    // never shown or bound to an envelope.
    TestAdsrEditor other(window.Ctx(), false);
    EXPECT_TRUE(other.CurveEditor().EnableSnapY());
}

TEST_F(AdsrEnvelopeEditorTest, PasteTakesOnlyAnAdsrCurveAsOneStepAndNothingOnceHidden)
{
    Make(false);
    const ParameterInfo& pitch = *generator->Parameters().Find(GeneratorParameters::Envelope);
    Generator* other = project.CreateInstrument("Pad")->CreateGenerator(GeneratorType::Square);
    // The second generator's envelope is for the same parameter as the edited one, so only its
    // type can be the reason why the paste is refused.
    other->RemoveEnvelope(pitch.Id());
    auto* curve = dynamic_cast<CurveEnvelope*>(other->CreateEnvelope(EnvelopeType::CustomCurve, pitch, false));
    ASSERT_NE(curve, nullptr);
    Clipboard::SaveCurveEnvelope(*curve);
    EXPECT_FALSE(editor->CanPaste());

    ASSERT_TRUE(editor->CanCopy());
    editor->Copy();
    ASSERT_TRUE(editor->CanPaste());
    const std::vector<float> copied = Times();
    // Changed directly and not in a transaction, so it adds no undo step. The hash taken next
    // includes the 0.9 s attack, and undoing the paste has to lead back to it.
    adsr->SetAttackTime(0.9f);
    const int32_t hashBefore = HashOf(project);
    editor->Paste();
    EXPECT_EQ(Times(), copied);
    EXPECT_FALSE(project.IsPlayerWriteLockHeld());
    ASSERT_TRUE(undo.CanUndo());
    EXPECT_EQ(undo.UndoScope(), TransactionScope::Envelope);
    undo.Undo();
    EXPECT_EQ(HashOf(project), hashBefore);

    editor->SetVisible(false);
    EXPECT_FALSE(editor->CanPaste());
    editor->SetVisible(true);
    // After hiding, the envelope is bound again before a paste is expected to work.
    editor->StartEditEnvelope(adsr);
    EXPECT_TRUE(editor->CanPaste());
}

TEST_F(AdsrEnvelopeEditorTest, ViewStateBringsBackTheAdsrEnvelopeItsZoomAndScroll)
{
    Make(false);
    editor->SetZoomX(2.0f);
    editor->SetScrollX(40);
    const std::vector<uint8_t> bytes = SaveViewState(&project, *editor, ProjectBufferFlags::UndoRedo);

    // The cast chooses the overload for a plain Envelope pointer, which a bare nullptr would not
    // settle. Unbinding first proves that the load itself brings the envelope back.
    editor->StartEditEnvelope(static_cast<Envelope*>(nullptr));
    ASSERT_EQ(adsrEditor->EditedAdsrEnvelope(), nullptr);
    LoadViewState(&project, *editor, bytes, true, ProjectBufferFlags::UndoRedo);

    EXPECT_EQ(adsrEditor->EditedAdsrEnvelope(), adsr);
    // The editor and its viewport each hold the envelope, so both are checked.
    EXPECT_EQ(adsrEditor->CurveEditor().GetAdsrEnvelope(), adsr);
    EXPECT_FLOAT_EQ(editor->ZoomX(), 2.0f);
    EXPECT_EQ(editor->ScrollX(), 40);
    editor->Copy();
    EXPECT_TRUE(editor->CanPaste());
}

TEST_F(AdsrEnvelopeEditorTest, TheCompactColumnHasNoHoldAndItsEditButtonAsksForTheFullEditor)
{
    Make(true);
    using A = AdsrEnvelopeEditor;
    for (const LocalizedString* label : {&A::AttackCompactLabel, &A::DecayCompactLabel, &A::SustainCompactLabel,
                                         &A::ReleaseCompactLabel, &A::DelayCompactLabel})
        EXPECT_NE(Find<ParameterSlider>(label->Value()), nullptr) << label->Value();
    EXPECT_EQ(Find<ParameterSlider>(A::HoldCompactLabel.Value()), nullptr);
    EXPECT_EQ(Find<ParameterSlider>(A::HoldLabel.Value()), nullptr);
    EXPECT_EQ(Find<ParameterCheckBox>(A::SnapYLabel.Value()), nullptr);
    EXPECT_EQ(editor->Tools(), nullptr);

    // Every control stands in the column right of the viewport.
    const int viewportRight = editor->GetViewport().Right();
    std::vector<ParameterControlBase*> controls;
    editor->GetAllControlsOfType(controls, true);
    // The count also guards the loop below, which would pass without a single check on an empty
    // list.
    EXPECT_EQ(controls.size(), 7u);
    // ... in the colour of the envelope's owner, and stays put while the
    // viewport scrolls.
    const Color accent = generator->ParameterColor();
    for (ParameterControlBase* c : controls) {
        EXPECT_GT(c->Left(), viewportRight) << c->Text();
        EXPECT_LE(c->Right(), editor->Width()) << c->Text();
        EXPECT_LE(c->Bottom(), editor->Height()) << c->Text();
        EXPECT_EQ(c->AccentColor(), accent) << c->Text();
        EXPECT_EQ(c->AccentFillColor(), Color::Lerp(Theme::DarkGreyColor2, accent, 50)) << c->Text();
        EXPECT_FALSE(c->ApplyContainerScrollX()) << c->Text();
    }

    int asked = 0;
    editor->EditButtonClicked.Subscribe([&] { asked++; });
    auto* edit = Find<ParameterButton>(EnvelopeEditorTexts::EditLabel.Value());
    ASSERT_NE(edit, nullptr);
    edit->TriggerClickEvent();
    EXPECT_EQ(asked, 1);

    // An edit in the column keeps the whole envelope in view.
    Find<ParameterSlider>(A::ReleaseCompactLabel.Value())->SetValueWithTransaction(2.0f);
    // The release of 2 s stretches the envelope from 0.6 to 2.3 s, so the zoom from before the
    // edit would no longer fit it.
    EXPECT_FLOAT_EQ(editor->ZoomX(), editor->GetViewport().GetBestFitZoomX());
}

} // namespace
} // namespace ostra::testing
