// The application's events reach the editor only while it is in the window.
#include "app/OstraStudio.h"
#include "editors/instrument/envelopes/EnvelopeEditor.h"
#include "model/envelopes/Envelope.h"
#include "model/parameters/ParameterController.h"
#include "model/project/Project.h"

namespace ostra {

// The base class goes first, and a second call while subscribed stops at the guard. Without it new
// tokens would overwrite the old ones, and the earlier subscriptions could no longer be removed.
void EnvelopeEditor::OnAddedToWindow()
{
    EditorScrollContainer::OnAddedToWindow();
    OstraStudio* app = OstraStudio::StaticInstance;
    if (!app || subscribedApp)
        return;
    subscribedApp = app;
    // The handlers capture this, so the subscriptions must end before the editor does.
    deletedToken = app->ObjectDeleted.Subscribe([this](OstraStudio::ModelObject object) { CloseIfEnvelopeGone(object); });
    renamedToken = app->ObjectRenamed.Subscribe([this](OstraStudio::ModelObject) { UpdateEditContext(); });
    controlChangedToken = app->ParameterControlChanged.Subscribe(
        [this](IParameterController* controller, const ParameterInfo*, Channel*) {
            // The sender is compared by address with the saved owner before the envelope is
            // followed to its controller.
            if (!envelope || !Visible() || !ParentWindow() || controller != envelopeOwner)
                return;
            if (!envelope->ParameterController()->EnvelopeExists(envelope))
                ClosePane();
        });
    // Renames made while the editor was out of the window went unheard, so the context is rebuilt
    // on entry.
    UpdateEditContext();
}

void EnvelopeEditor::OnRemovingFromWindow()
{
    // Tokens belong to the controller that gave them.
    if (OstraStudio* app = OstraStudio::StaticInstance; app && app == subscribedApp) {
        app->ObjectDeleted.Unsubscribe(deletedToken);
        app->ObjectRenamed.Unsubscribe(renamedToken);
        app->ParameterControlChanged.Unsubscribe(controlChangedToken);
    }
    subscribedApp = nullptr;
    EditorScrollContainer::OnRemovingFromWindow();
}

// Closes the pane if the deleted object is the envelope or its owner, or if the project no longer
// finds the envelope. The bound pointers may already dangle here, so they are only compared; the
// lookup uses the id saved by StartEditEnvelope.
void EnvelopeEditor::CloseIfEnvelopeGone(const void* deleted)
{
    if (!envelope || !Visible() || !ParentWindow())
        return;
    const OstraStudio* app = OstraStudio::StaticInstance;
    const Project* project = app ? app->Project() : nullptr;
    const bool gone = !project || project->FindEnvelope(envelopeId) != envelope;
    if (deleted != envelope && deleted != envelopeOwner && !gone)
        return;
    // The editor, viewport and context let go of the envelope before the pane closes, so code that
    // runs during closing does not find it through them.
    envelope = nullptr;
    viewport->StartEditEnvelope(nullptr);
    editingContext.Clear();
    ClosePane();
}

} // namespace ostra
