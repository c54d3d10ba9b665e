// The sample-map editor's tool panel: the sample a click maps, and the
// parameters of the selected entries (or of the stand-in entry while none is).
#include <string>
#include <vector>

#include "app/OstraStudio.h"
#include "controls/ToolPanel.h"
#include "controls/layouts/LinearLayout.h"
#include "controls/parameters/ParameterCheckBox.h"
#include "controls/parameters/ParameterControlBuilder.h"
#include "controls/parameters/ParameterList.h"
#include "controls/parameters/ParameterSlider.h"
#include "editors/instrument/ToolPanelParts.h"
#include "editors/instrument/ToolPanelTransactions.h"
#include "editors/instrument/samples/SampleMapEditor.h"
#include "editors/instrument/samples/SampleMapEditorViewport.h"
#include "model/parameters/IParameterProvider.h"
#include "model/parameters/ParameterInfo.h"
#include "model/parameters/ParameterSet.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleMap.h"
#include "platform/editorsettings/SampleMapEditorSettings.h"
#include "platform/settings/Settings.h"

namespace ostra {

// The control builder starts without a provider; CreateToolPanelEntryControls gives it one each
// time the entry rows are built. The section callbacks are kept by the panel and run again on
// RebuildSection, so they read the editor's current state instead of values captured here.
void SampleMapEditor::BuildToolPanel()
{
    entryControlBuilder = MakeToolControlBuilder(Context(), nullptr);
    auto owned = MakeToolPanel(Context());
    tools = owned.get();
    tools->BeginToolLayout(toolsSizeX);
    tools->AddSection(
        SampleSection, [this](LinearLayout& layout) { CreateToolPanelSampleControls(layout); },
        [](Color&) { return std::string("Properties"); }, [] { return SampleTool.Value(); });
    tools->AddSection(
        EntrySection, [this](LinearLayout& layout) { CreateToolPanelEntryControls(layout); },
        [](Color&) { return std::string("Properties"); }, [] { return EntryTool.Value(); });
    tools->EndToolLayout();
    tools->Move(Width() - toolsSizeX - toolsMargin, toolsMargin, false);
    tools->CloseClicked.Subscribe([this] { ClosePane(); });
    AddOwnedControl(std::move(owned));
}

// Keeps the panel at the top right. It skips a panel that has no content height yet, and the
// maximum height stays at least 1: an editor 15 pixels high with a margin of 10 would otherwise
// give -5.
void SampleMapEditor::ResizeToolPanel()
{
    if (!tools || tools->VirtualSizeY() <= 0)
        return;
    tools->Move(Width() - tools->Width() - toolsMargin, toolsMargin, false);
    tools->SetMaximumHeight(std::max(Height() - 2 * toolsMargin, 1));
}

// Holds plain pointers to samples the project owns, so the list must be rebuilt when samples are
// created or deleted; the application event handlers do so. Outside a window the list stays empty,
// and OnAddedToWindow fills it.
void SampleMapEditor::UpdateCompatibleSampleList()
{
    compatibleSamples.clear();
    const Project* project = MapProject();
    if (!ParentWindow() || !sampleMap || !project)
        return;
    for (const auto& sample : project->Samples())
        if (sampleMap->SupportsSampleFormat(sample->TargetFormat()))
            compatibleSamples.push_back(sample.get());
}

// The chosen sample is compared by address and not dereferenced, so a sample that has just been
// deleted can be looked for. If it is gone the first compatible one takes over, or null, in which
// case the viewport offers no mapping.
void SampleMapEditor::RefreshSampleList()
{
    UpdateCompatibleSampleList();
    if (std::find(compatibleSamples.begin(), compatibleSamples.end(), selectedSample) == compatibleSamples.end())
        selectedSample = compatibleSamples.empty() ? nullptr : compatibleSamples.front();
    if (tools)
        tools->RebuildSection(SampleSection);
}

// The rows belong to one particular entry, so a changed selection or a replaced entry needs a
// rebuild, not a repaint. The panel is fitted again afterwards because its content height may have
// changed.
void SampleMapEditor::RefreshEntryProperties()
{
    if (!tools)
        return;
    tools->RebuildSection(EntrySection);
    tools->SetSectionVisibleIfNotEmpty(EntrySection);
    ResizeToolPanel();
}

// Items, value and change handler all index compatibleSamples, so a list index and a vector index
// mean the same sample. A chosen sample outside the vector reads as -1, and an index out of range
// is ignored on the way back.
void SampleMapEditor::CreateToolPanelSampleControls(LinearLayout& layout)
{
    auto list = std::make_unique<ParameterList>(Context(), "Sample");
    list->GetListItems = [this](ParameterList*) {
        std::vector<std::string> names;
        for (const Sample* sample : compatibleSamples)
            names.push_back(sample->Name());
        return names;
    };
    list->GetValue = [this](ParameterList*) {
        const auto found = std::find(compatibleSamples.begin(), compatibleSamples.end(), selectedSample);
        return found == compatibleSamples.end() ? -1 : int(found - compatibleSamples.begin());
    };
    list->ValueChanged = [this](ParameterList*, int index) {
        if (index >= 0 && index < int(compatibleSamples.size()))
            selectedSample = compatibleSamples[size_t(index)];
    };
    // Choosing the sample to map changes no model object, so it records no step.
    AddToolRow(layout, std::move(list));
}

void SampleMapEditor::CreateToolPanelEntryControls(LinearLayout& layout)
{
    if (!sampleMap)
        return;
    // A missing entry gives a null pointer, the cast of null is null too, and the section then
    // gets no rows.
    SampleMapEntry* edited = selectedEntries.empty() ? dummyEntry.get() : sampleMap->GetEntry(selectedEntries.front(), false);
    auto* provider = dynamic_cast<IParameterProvider*>(edited);
    if (!provider)
        return;
    entryControlBuilder->SetParameterProvider(provider);
    for (const auto& param : edited->Parameters()) {
        std::unique_ptr<ParameterControlBase> control = entryControlBuilder->CreateControl(*param);
        if (!control)
            continue;
        // This must come before the transaction handlers are bound, so that the copies to the
        // other entries belong to the same undo step and happen under the same lock.
        if (!selectedEntries.empty())
            ApplyToOtherSelectedEntries(*control, param->Id());
        BindTransactionEventHandlers(*control, true);
        AddToolRow(layout, std::move(control));
    }
}

// The first selected entry is the control's provider; the others follow it.
void SampleMapEditor::ApplyToOtherSelectedEntries(ParameterControlBase& control, int32_t paramId)
{
    // Goes to the front of the list, ahead of the handler that releases the write lock. Entries
    // are looked up by key when the event fires, because a restore may have rebuilt them since the
    // row was made. With {48, 60, 72} selected, a change on 48 is copied to 60 and 72 for this one
    // parameter; their other values stay.
    control.PostValueChange.insert(control.PostValueChange.begin(), [this, paramId](Control*) {
        if (!sampleMap || selectedEntries.empty())
            return;
        SampleMapEntry* first = sampleMap->GetEntry(selectedEntries.front(), false);
        auto* source = dynamic_cast<IParameterProvider*>(first);
        ParameterInfo* param = first ? first->Parameters().Find(paramId, true) : nullptr;
        if (!source || !param)
            return;
        const ParameterValue value = param->GetValue(source);
        for (size_t i = 1; i < selectedEntries.size(); ++i)
            if (auto* other = dynamic_cast<IParameterProvider*>(sampleMap->GetEntry(selectedEntries[i], false)))
                param->SetValue(other, value);
        UpdateDummyEntry();
    });
}

// The undo step covers the map, not the single entry, so a change copied to several entries is
// undone at once. With lock set, the handlers before and after the value change form a pair: one
// takes the player write lock and the other releases it, so neither can be dropped alone.
void SampleMapEditor::BindTransactionEventHandlers(ParameterControlBase& control, bool lock)
{
    BindToolUndoStep(
        control, [this] { return Undo(); },
        [this](UndoRedoManager& undo) {
            if (sampleMap)
                undo.BeginTransaction(TransactionScope::SampleMap, sampleMap->Id());
        },
        false);
    if (!lock)
        return;
    control.PreValueChange.push_back([this](Control*) {
        if (Project* project = MapProject())
            project->LockPlayerWrite();
    });
    // Stamped, unlike a bare release: the song player must see the new entry values.
    control.PostValueChange.push_back([this](Control*) {
        if (Project* project = MapProject())
            UnlockStamping(*project);
    });
}

// Needs the panel to exist. Expanding or collapsing a section changes the content height, so the
// panel is fitted again.
void SampleMapEditor::LoadSettings()
{
    const auto& settings = Settings::GetCustomEditorSettings<SampleMapEditorSettings>();
    tools->SetSectionExpanded(SampleSection, settings.ToolSampleExpanded);
    tools->SetSectionExpanded(EntrySection, settings.ToolEntryExpanded);
    ResizeToolPanel();
}

// Writes into the shared settings object through a reference; a copy would lose the values.
void SampleMapEditor::SaveSettings()
{
    auto& settings = Settings::GetCustomEditorSettings<SampleMapEditorSettings>();
    settings.ToolSampleExpanded = tools->IsSectionExpanded(SampleSection);
    settings.ToolEntryExpanded = tools->IsSectionExpanded(EntrySection);
}

} // namespace ostra
