// The sample editor's tool panel: the sample's own parameters, those of its
// source and of its target data, each change one sample step, and the two
// preview buttons.
#include <string>

#include "app/OstraStudio.h"
#include "controls/ToolPanel.h"
#include "controls/layouts/LinearLayout.h"
#include "controls/parameters/ParameterButton.h"
#include "controls/parameters/ParameterCheckBox.h"
#include "controls/parameters/ParameterControlBuilder.h"
#include "editors/instrument/ToolPanelParts.h"
#include "editors/instrument/ToolPanelTransactions.h"
#include "editors/instrument/samples/SampleEditor.h"
#include "editors/instrument/samples/SampleEditorViewport.h"
#include "engine/players/SamplePlayer.h"
#include "model/parameters/ParameterInfo.h"
#include "model/parameters/ParameterSet.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleParameters.h"

namespace ostra {

namespace {

// The order here is the order of the rows in the panel. An id for which the sample has no
// parameter, or the builder no control, gets no row.
constexpr HashName ToolSampleParameters[] = {SampleParameters::TargetFormat, SampleParameters::VolumeAdjust,
                                             SampleParameters::FineTuning,   SampleParameters::Normalize,
                                             SampleParameters::Trim,         SampleParameters::LoopPoint};

} // namespace

// Runs in the constructor, before there is a sample. The section callbacks therefore read the
// sample when they are called, and RebuildSection runs them again once one is set.
void SampleEditor::BuildToolPanel()
{
    sampleControlBuilder = MakeToolControlBuilder(Context(), sample);
    auto owned = MakeToolPanel(Context());
    // Stays valid after ownership passes to the control tree at the end, since moving the owner
    // leaves the panel where it is.
    tools = owned.get();
    tools->BeginToolLayout(toolsSizeX);
    tools->AddSection(
        SampleSection, [this](LinearLayout& layout) { BuildSampleControls(layout); },
        [](Color&) { return std::string("GeneratorSample"); }, [] { return SampleTool.Value(); });
    tools->AddSection(
        SourceSection, [this](LinearLayout& layout) { BuildDataControls(layout, true); },
        [](Color&) { return std::string("Input"); }, [] { return SourceTool.Value(); });
    tools->AddSection(
        TargetSection, [this](LinearLayout& layout) { BuildDataControls(layout, false); },
        [](Color&) { return std::string("Output"); }, [] { return TargetTool.Value(); });
    tools->EndToolLayout();
    tools->CloseClicked.Subscribe([this] { ClosePane(); });
    AddOwnedControl(std::move(owned));
}

void SampleEditor::BuildSampleControls(LinearLayout& layout)
{
    if (sample) {
        for (HashName id : ToolSampleParameters) {
            ParameterInfo* param = sample->Parameters().Find(int32_t(id), true);
            if (!param)
                continue;
            std::unique_ptr<ParameterControlBase> control = sampleControlBuilder->CreateControl(*param);
            if (!control)
                continue;
            // A change to the sample's own parameters does not force a conversion;
            // ConditionUpdateTargetData decides whether one is due.
            BindTransactionEventHandlers(*control, false);
            AddToolRow(layout, std::move(control));
        }
    }
    auto check = std::make_unique<ParameterCheckBox>(Context(), ShowLoopStitchLabel.Value(), false);
    // The check box keeps no state of its own. The first viewport can answer for both because
    // SetShowLoopStitch writes both.
    check->GetChecked = [this](ParameterCheckBox*) { return viewport[0]->ShowLoopStitch(); };
    check->CheckedChanged = [this](ParameterCheckBox*, bool on) { SetShowLoopStitch(on); };
    AddToolRow(layout, std::move(check));
}

// Fills the Source or the Target section from the parameters of that data object. Without a sample
// or data the section stays empty, with no preview button either.
void SampleEditor::BuildDataControls(LinearLayout& layout, bool source)
{
    if (!sample)
        return;
    SampleData* data = source ? sample->SourceData() : sample->TargetData();
    if (!data)
        return;
    // The builder is kept in the member list so that it lives on after this method, alongside the
    // controls made with it.
    auto& builder = dataControlBuilders.emplace_back(MakeToolControlBuilder(Context(), data));
    for (const auto& param : data->Parameters()) {
        if (param->HasFlag(ParameterFlags::ShowOnlyInProjectExplorer))
            continue;
        std::unique_ptr<ParameterControlBase> control = builder->CreateControl(*param);
        if (!control)
            continue;
        // Both sections pass true: an edit to the source or the target data makes the converted
        // sound out of date.
        BindTransactionEventHandlers(*control, true);
        AddToolRow(layout, std::move(control));
    }
    auto preview = std::make_unique<ParameterButton>(Context(), PreviewLabel.Value());
    preview->GetValueString = [](ParameterButton*) { return std::string(); };
    // The side to play is fixed when the button is built, but sample and player are looked up at
    // each click, so a click without either does nothing.
    preview->ButtonClicked.push_back([this, source](ParameterButton*) {
        if (OstraStudio* app = OstraStudio::StaticInstance; app && app->SamplePlayer() && sample)
            app->SamplePlayer()->PlaySample(sample, source);
    });
    AddToolRow(layout, std::move(preview));
}

void SampleEditor::RefreshSourceTargetTools()
{
    if (!tools)
        return;
    // Must come before the rebuilds, which add new builders to this list through
    // BuildDataControls.
    dataControlBuilders.clear();
    // UpdateViewportLayout compares these pointers with the sample's current data. Recording them
    // here is what stops it from refreshing again on its next call.
    toolsSourceData = sample ? sample->SourceData() : nullptr;
    toolsTargetData = sample ? sample->TargetData() : nullptr;
    tools->RebuildSection(SourceSection);
    tools->RebuildSection(TargetSection);
    ResizeToolPanel();
}

// Wires one control so that a change runs in a fixed order: the player lock is taken, the value
// changes, the target is converted if due, and the lock is released with a stamp. The undo step is
// scoped to the edited sample.
void SampleEditor::BindTransactionEventHandlers(ParameterControlBase& control, bool markTargetDirty)
{
    // The history is asked for through a callback rather than stored, so the control follows
    // whichever one Undo returns at the time.
    BindToolUndoStep(
        control, [this] { return Undo(); },
        [this](UndoRedoManager& undo) {
            if (sample)
                undo.BeginTransaction(TransactionScope::Sample, sample->Id());
        });
    // The lock spans two callbacks, from before the value is written until UnlockStamping in
    // PostValueChange. Both test for the same sample and project so that lock and release pair up;
    // the sample must not be switched in between.
    control.PreValueChange.push_back([this](Control*) {
        if (sample && sample->Project())
            sample->Project()->LockPlayerWrite();
    });
    control.PostValueChange.push_back([this, markTargetDirty](Control*) {
        if (!sample || !sample->Project())
            return;
        // Marked before the conditional update, so that the update takes the edit into account.
        if (markTargetDirty)
            sample->MarkTargetDataDirty();
        // True means the target data was renewed, so a preview of the old data must stop. This
        // happens while the players are still locked out.
        if (sample->ConditionUpdateTargetData())
            StopPreviews();
        UnlockStamping(*sample->Project());
        // A conversion may change the channel count.
        UpdateViewportLayout();
    });
}

} // namespace ostra
