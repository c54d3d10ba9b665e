// The tool and compact-column controls of the envelope editors: each change
// one undo step, the edit button, the dynamics graphs and the accent colours.
#include <string>
#include <vector>

#include "controls/layouts/LinearLayout.h"
#include "controls/parameters/ParameterButton.h"
#include "editors/instrument/StampedPlayerWrite.h"
#include "editors/instrument/ToolPanelTransactions.h"
#include "editors/instrument/envelopes/DynamicsCurveEditors.h"
#include "editors/instrument/envelopes/EnvelopeEditor.h"
#include "editors/instrument/envelopes/EnvelopeEditorTexts.h"
#include "model/envelopes/Envelope.h"
#include "model/parameters/ParameterController.h"
#include "model/project/Project.h"
#include "model/project/TransactionScope.h"
#include "model/project/UndoRedoManager.h"
#include "render/RoundedCornerColors.h"
#include "render/Theme.h"

namespace ostra {

namespace {

// Null when there is no envelope or it has no controller, so callers test the result before
// locking. The envelope is dereferenced, so a non-null pointer must still be alive.
Project* ProjectOf(const Envelope* envelope)
{
    return envelope && envelope->ParameterController() ? envelope->ParameterController()->Project() : nullptr;
}

} // namespace

// The handlers capture the editor and read its envelope and undo manager when they run, so a bound
// control follows a later change of the edited envelope. The control's handlers must not outlive
// the editor.
void EnvelopeEditor::BindTransactionEventHandlers(ParameterControlBase& control, bool applicationScope,
                                                  bool lockOnValueChange)
{
    BindToolUndoStep(
        control, [this] { return Undo(); },
        [this, applicationScope](UndoRedoManager& undo) {
            // Application scope carries -1 instead of an object id. In envelope scope with no
            // envelope, no transaction is begun.
            if (applicationScope)
                undo.BeginTransaction(TransactionScope::Application, -1);
            else if (envelope)
                undo.BeginTransaction(TransactionScope::Envelope, envelope->Id());
        },
        true, [this] {
            // A compact editor keeps the whole envelope in view.
            if (compact)
                SetZoomX(viewport->GetBestFitZoomX());
        });
    // The two handlers form a pair around the write: the first takes the lock, the second releases
    // it and stamps the envelope. Each looks the project up again, so the edited envelope must
    // stay the same between them.
    if (lockOnValueChange) {
        control.PreValueChange.push_back([this](Control*) {
            if (Project* project = ProjectOf(envelope))
                project->LockPlayerWrite();
        });
        control.PostValueChange.push_back([this](Control*) {
            if (Project* project = ProjectOf(envelope))
                UnlockPlayerWriteStamping(*project, envelope);
        });
    }
    control.SetApplyContainerScrollX(!compact);
    control.SetApplyContainerScrollY(!compact);
}

const std::string& EnvelopeEditor::ControlLabel(const LocalizedString& full, const LocalizedString& compactLabel) const
{
    return compact ? compactLabel.Value() : full.Value();
}

// The editor owns the button and the returned pointer only refers to it, which is why
// PlaceCompactControl merely moves it. A click raises EditButtonClicked and leaves opening the
// full editor to the listener.
ParameterButton* EnvelopeEditor::CreateEditButton(AnchorStyles anchor)
{
    auto button = std::make_unique<ParameterButton>(Context(), EnvelopeEditorTexts::EditLabel.Value());
    button->SetBaseToolTip(EnvelopeEditorTexts::EditTooltip.Value());
    button->GetValueString = [](ParameterButton*) { return EnvelopeEditorTexts::ClickEditLabel.Value(); };
    button->ButtonClicked.push_back([this](ParameterButton*) { EditButtonClicked.Raise(); });
    button->SetAnchor(anchor);
    button->SetApplyContainerScrollX(!compact);
    button->SetApplyContainerScrollY(!compact);
    return AddOwnedControl(std::move(button));
}

std::vector<DynamicsEditor*> EnvelopeEditor::CreateDynamicsCurveEditors(LinearLayout& container)
{
    UndoRedoManager* undo = Undo();
    // The function called below takes both by reference, so neither may be null; the caller then
    // gets an empty list.
    if (!envelope || !undo)
        return {};
    // The namespace is spelled out because the member of the same name would hide the free
    // function. A toolsSizeX of 250 makes each graph 100 tall.
    return ostra::CreateDynamicsCurveEditors(container, *envelope, toolsSizeX, *undo);
}

void EnvelopeEditor::UpdateCompactAccentColors()
{
    if (!compact || !envelope || !envelope->ParameterController())
        return;
    const Color accent = envelope->ParameterController()->ParameterColor();
    std::vector<ParameterControlBase*> controls;
    GetAllControlsOfType(controls, true);
    // Only controls whose accent differs are set; the viewport corners and the redraw follow on
    // each call.
    for (ParameterControlBase* control : controls)
        if (control->AccentColor() != accent)
            control->SetAccentColor(accent);
    viewport->SetClipRegionCornerColors(RoundedCornerColors(accent));
    MarkDirty();
}

} // namespace ostra
