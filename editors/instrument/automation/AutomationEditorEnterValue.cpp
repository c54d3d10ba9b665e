// The exact value of the selected vertices, typed into the value dialog.
#include "app/OstraStudio.h"
#include "controls/dialogs/ValueInputDialog.h"
#include "controls/window/ControlWindow.h"
#include "editors/instrument/automation/AutomationEditor.h"
#include "model/parameters/ParameterInfo.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/AutomationPattern.h"
#include "model/song/AutomationTrack.h"
#include "model/song/Song.h"
#include "platform/formatters/StringFormatters.h"

namespace ostra {

// One typed value replaces the values of all selected vertices. The dialog opens with the value of
// the first selected vertex and is shown asynchronously, so this method returns before there is an
// answer. Only an OK result goes on to ApplyEnteredValue, which looks the selection up afresh and
// writes it as one undo step.
void AutomationEditor::EnterValue()
{
    const ParameterInfo* param = Parameter();
    if (selectedVertices.Empty() || !param || !ParentWindow())
        return;
    const VertexKey first = selectedVertices.Entries().front().first;
    const AutomationPattern* pattern = InstancePattern(VertexKeyInstance(first));
    const int32_t j = VertexKeyVertex(first);
    if (!pattern || j < 0 || j >= int32_t(pattern->Vertices().size()))
        return;
    const StringFormatter& format = param->Formatter() ? *param->Formatter() : StringFormatters::FloatFormatterAuto;
    // The member keeps the dialog alive after this method returns; opening another one replaces
    // it.
    valueDialog = std::make_unique<ValueInputDialog>(*ParentWindow(), param->LocalizedName(),
                                                     pattern->Vertices()[size_t(j)].Value, ParameterMin(),
                                                     ParameterMax(), format);
    valueDialog->ShowDialogAsync([this](DialogResult result) {
        if (result == DialogResult::OK && valueDialog)
            ApplyEnteredValue(valueDialog->GetValue());
    });
}

void AutomationEditor::ApplyEnteredValue(float value)
{
    ostra::Song* song = Song();
    UndoRedoManager* undo = Undo();
    if (selectedVertices.Empty() || !song || !song->Project() || !undo)
        return;
    // One pattern, even if selected through several instances, needs only a pattern step; an id of
    // -1 leads to a track step.
    const int32_t single = GetSelectionSinglePatternId();
    if (single >= 0)
        undo->BeginTransaction(TransactionScope::Pattern, single);
    else
        undo->BeginTransaction(TransactionScope::Track, track->Id());
    Project& project = *song->Project();
    project.LockPlayerWrite();
    // Patterns left over from an earlier edit must not be counted among those changed now.
    patternHash.clear();
    std::set<Pattern*> changed;
    for (const auto& [key, payload] : selectedVertices.Entries()) {
        AutomationPattern* pattern = InstancePattern(VertexKeyInstance(key));
        const int32_t j = VertexKeyVertex(key);
        if (!pattern || j < 0 || j >= int32_t(pattern->Vertices().size()))
            continue;
        pattern->SetVertexValue(j, value);
        patternHash.insert(pattern);
        changed.insert(pattern);
    }
    track->InvalidateCumulativeCache(patternHash);
    UnlockStamping(project);
    // Events go out after the write lock is released, so listeners do not run under it, but before
    // the undo step ends.
    for (Pattern* pattern : changed)
        FirePatternChanged(pattern);
    undo->EndTransaction(false);
    Redraw();
}

} // namespace ostra
