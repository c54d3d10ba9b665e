// The set editor's tool panel: the set's own parameters, the paint mode,
// and the first table's parameters and resampling parameters. Every
// parameter edit is one wave-table-set step under the player write lock.
#include <string>
#include <vector>

#include "controls/ToolPanel.h"
#include "controls/layouts/LinearLayout.h"
#include "controls/parameters/ParameterControlBuilder.h"
#include "controls/parameters/ParameterList.h"
#include "editors/instrument/EditorUndo.h"
#include "editors/instrument/StampedPlayerWrite.h"
#include "editors/instrument/ToolPanelParts.h"
#include "editors/instrument/ToolPanelTransactions.h"
#include "editors/instrument/envelopes/SequenceValueScalingMode.h"
#include "editors/instrument/wavetables/WaveTableEditor.h"
#include "editors/instrument/wavetables/WaveTableSetEditor.h"
#include "model/instruments/Generator.h"
#include "model/instruments/Instrument.h"
#include "model/parameters/ParameterInfo.h"
#include "model/parameters/ParameterSet.h"
#include "model/project/Project.h"
#include "model/project/TransactionScope.h"
#include "model/project/UndoRedoManager.h"
#include "model/samples/WaveTableSet.h"
#include "model/samples/WaveTableSetParameters.h"
#include "render/DpiScaling.h"

namespace ostra {

namespace {

using P = WaveTableSetParameters;

// Follows set, generator and instrument up to the project and gives null if a link is missing;
// callers then edit without a lock.
Project* ProjectOf(const WaveTableSet* set)
{
    const Generator* generator = set ? set->Generator() : nullptr;
    return generator && generator->Instrument() ? generator->Instrument()->Project() : nullptr;
}
} // namespace

// Runs once from the constructor, before a set is bound. The section callbacks read the current
// set whenever a section is rebuilt, so the panel itself survives a change of set.
void WaveTableSetEditor::BuildToolPanel()
{
    setControlBuilder = MakeToolControlBuilder(Context(), set);
    auto owned = MakeToolPanel(Context());
    tools = owned.get();
    tools->BeginToolLayout(toolsSizeX);
    // Array index -1 picks the parameters of the set itself; 0 picks those of the first table.
    tools->AddSection(
        SetSection, [this](LinearLayout& layout) { CreateControlsForArrayIndex(layout, -1, false); },
        [](Color&) { return std::string("Sliders"); }, [] { return WaveTableTool.Value(); });
    tools->AddSection(
        PaintSection, [this](LinearLayout& layout) { CreatePaintControls(layout); },
        [](Color&) { return std::string("Paint"); }, [] { return EditTool.Value(); });
    tools->AddSection(
        TableSection, [this](LinearLayout& layout) { CreateControlsForArrayIndex(layout, 0, false); },
        [](Color&) { return std::string("GeneratorWaveTable"); }, [] { return TableTool.Value(); });
    tools->AddSection(
        ResampleSection, [this](LinearLayout& layout) { CreateControlsForArrayIndex(layout, 0, true); },
        [](Color&) { return std::string("GeneratorSample"); }, [] { return ResamplingTool.Value(); });
    tools->EndToolLayout();
    // Sits at the top right, below the ruler: unscaled, a width of 2000 gives x = 2000 - 260 - 10
    // = 1730 and y = 10 + 36 = 46.
    tools->Move(Width() - toolsSizeX - toolsMargin, toolsMargin + timelineReserve, false);
    tools->CloseClicked.Subscribe([this] { ClosePane(); });
    // Ownership moves to the container last; tools stays valid as a plain pointer to the same
    // panel.
    AddOwnedControl(std::move(owned));
}

void WaveTableSetEditor::RefreshTools()
{
    // The paint section is left out because its list does not depend on the set.
    for (ToolSection section : {SetSection, TableSection, ResampleSection}) {
        tools->RebuildSection(section);
        tools->SetSectionVisibleIfNotEmpty(section);
    }
    ResizeToolPanel();
}

bool WaveTableSetEditor::IsResampleParam(const ParameterInfo& param, int32_t index) const
{
    // Rejects -1, the set's own index, before it is used to index the per-table id arrays.
    if (index < 0 || index > 1)
        return false;
    const int32_t id = param.Id();
    return id == int32_t(P::Sample[size_t(index)]) || id == int32_t(P::SamplePeriod[size_t(index)]) ||
           id == int32_t(P::SampleOffset[size_t(index)]) || id == int32_t(P::SampleNormalize[size_t(index)]);
}

// Called twice for table 0, with resample false and then true, so that each parameter lands in
// exactly one of the two table sections.
void WaveTableSetEditor::CreateControlsForArrayIndex(LinearLayout& layout, int32_t arrayIndex, bool resample)
{
    if (!set)
        return;
    for (const std::unique_ptr<ParameterInfo>& param : set->Parameters()) {
        if (param->ArrayIndex() != arrayIndex || IsResampleParam(*param, arrayIndex) != resample)
            continue;
        std::unique_ptr<ParameterControlBase> control = setControlBuilder->CreateControl(*param);
        if (!control)
            continue;
        BindSetTransactions(*control);
        // Changing the wave count changes the number of frames, so the table's editor has to be
        // told. The callback is added after those of BindSetTransactions and so follows the
        // unlocking one in the list.
        if (arrayIndex >= 0 && param->Id() == int32_t(P::WaveCount[size_t(arrayIndex)]))
            control->PostValueChange.push_back([this, arrayIndex](Control*) { WaveCountChanged(arrayIndex); });
        AddToolRow(layout, std::move(control));
    }
}

// Wraps each change of the control: an undo step for the whole set, the player write lock before
// the value changes, and the release after it. The callbacks look up the set when they run, not
// when they are bound.
void WaveTableSetEditor::BindSetTransactions(ParameterControlBase& control)
{
    BindToolUndoStep(
        control, [] { return AppUndoOr(nullptr); },
        [this](UndoRedoManager& undo) {
            if (set)
                undo.BeginTransaction(TransactionScope::WaveTableSet, set->Id());
        },
        false);
    control.PreValueChange.push_back([this](Control*) {
        if (Project* project = ProjectOf(set))
            project->LockPlayerWrite();
    });
    control.PostValueChange.push_back([this](Control*) {
        Project* project = ProjectOf(set);
        // The lock is not held when the set has no project to lock. The version is then raised
        // directly, so that the change still leaves a new stamp on the set.
        if (project && project->IsPlayerWriteLockHeld())
            UnlockPlayerWriteStamping(*project, set);
        else if (set)
            set->IncrementPlayerVersion();
        MarkDirty();
    });
}

void WaveTableSetEditor::CreatePaintControls(LinearLayout& layout)
{
    auto list = std::make_unique<ParameterList>(Context(), ScaleModeLabel.Value());
    // Names are listed in the order of LocalizedNames, so the list index serves directly as the
    // scale mode.
    list->GetListItems = [](ParameterList*) {
        std::vector<std::string> names;
        for (const LocalizedString& name : SequenceValueScalingMode::LocalizedNames)
            names.push_back(name.Value());
        return names;
    };
    list->GetValue = [this](ParameterList*) { return scaleMode; };
    // The paint mode belongs to the view and not to the set, so changing it takes no undo step and
    // no lock.
    list->ValueChanged = [this](ParameterList*, int index) { scaleMode = index; };
    AddToolRow(layout, std::move(list));
}

void WaveTableSetEditor::ResizeToolPanel()
{
    // Resizes can arrive from the constructor before the panel exists or has any content.
    if (!tools || tools->VirtualSizeY() <= 0)
        return;
    tools->Move(Width() - toolsSizeX - toolsMargin, toolsMargin + timelineReserve, false);
    // Leaves the ruler and a margin above and below free: height 600 gives 600 - 36 - 20 = 544
    // unscaled. The floor of 1 covers a pane smaller than that.
    tools->SetMaximumHeight(std::max(Height() - timelineReserve - 2 * toolsMargin, 1));
}

} // namespace ostra
