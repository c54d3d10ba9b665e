/*
 * Decides whether an envelope still belongs to its project and builds the chain of objects that
 * the editor shows as its editing context. The test climbs from the envelope to its controller and
 * project, then asks the project for the same envelope. UpdateEditContext depends on that test,
 * because it reads the owner without further null checks.
 */
#include "editors/instrument/envelopes/EnvelopeEditor.h"

#include <array>

#include "model/envelopes/Envelope.h"
#include "model/instruments/Effect.h"
#include "model/instruments/Generator.h"
#include "model/parameters/ParameterController.h"
#include "model/project/Project.h"
#include "model/song/Channel.h"
#include "render/Theme.h"

namespace ostra {

// The project is searched by id and the result compared by address, so another envelope that holds
// the same id fails. The candidate is read first, so it must be null or still alive.
bool EnvelopeEditor::IsValidEnvelope(const Envelope* candidate)
{
    if (!candidate || !candidate->ParameterController() || !candidate->ParameterController()->Project())
        return false;
    return candidate->ParameterController()->Project()->FindEnvelope(candidate->Id()) == candidate;
}

// Outside a window, or while hidden, the answer is true whatever is bound; the envelope is tested
// only when the editor is on show.
bool EnvelopeEditor::IsEditingValidEnvelope() const
{
    if (!Visible() || !ParentWindow())
        return true;
    return IsValidEnvelope(envelope);
}

Color EnvelopeEditor::EnvelopeColor() const
{
    if (!envelope || !envelope->ParameterController())
        return Theme::LightGreyColor1;
    return envelope->ParameterController()->ParameterColor();
}

void EnvelopeEditor::UpdateEditContext()
{
    if (!ParentWindow() || !IsValidEnvelope(envelope)) {
        editingContext.Clear();
        return;
    }
    // The owner's dynamic type selects the chain, which runs from the outermost object to the
    // envelope. A channel is itself outermost, so its chain has two entries instead of three.
    const ParameterController* owner = envelope->ParameterController();
    if (const auto* generator = dynamic_cast<const Generator*>(owner)) {
        const std::array<EditedObject, 3> chain{generator->Instrument(), generator, envelope};
        editingContext.Build(chain);
    } else if (const auto* effect = dynamic_cast<const Effect*>(owner)) {
        const std::array<EditedObject, 3> chain{effect->Channel(), effect, envelope};
        editingContext.Build(chain);
    } else if (const auto* channel = dynamic_cast<const Channel*>(owner)) {
        const std::array<EditedObject, 2> chain{channel, envelope};
        editingContext.Build(chain);
    } else {
        editingContext.Clear();
    }
}

} // namespace ostra
