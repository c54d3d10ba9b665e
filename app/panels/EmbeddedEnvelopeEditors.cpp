/*
 * Finds the concrete kind of an envelope by trying dynamic_cast for each kind in turn and returns
 * a compact editor that already edits it. The caller owns the editor.
 */
#include "app/panels/EmbeddedEnvelopeEditors.h"

#include "app/panes/AdsrEnvelopeEditorPane.h"
#include "app/panes/CurveEnvelopeEditorPane.h"
#include "app/panes/PaneFactories.h"
#include "app/panes/SequenceEnvelopeEditorPane.h"
#include "model/envelopes/AdsrEnvelope.h"
#include "model/envelopes/CurveEnvelope.h"
#include "model/envelopes/SequenceEnvelope.h"

namespace ostra {

namespace {

// A template, so that StartEditEnvelope is called on the concrete pane with the concrete envelope
// type; only the return converts the pointer to the common base.
template <typename Pane, typename Kind>
std::unique_ptr<EnvelopeEditorPane> Bound(std::unique_ptr<Pane> editor, Kind* envelope)
{
    editor->StartEditEnvelope(envelope);
    return editor;
}

} // namespace

std::unique_ptr<EnvelopeEditorPane> MakeEmbeddedEnvelopeEditor(const ControlContext& ctx, Envelope& envelope)
{
    constexpr bool compact = true;
    if (auto* adsr = dynamic_cast<AdsrEnvelope*>(&envelope))
        return Bound(MakeAdsrEnvelopeEditor(ctx, compact), adsr);
    if (auto* curve = dynamic_cast<CurveEnvelope*>(&envelope))
        return Bound(MakeCurveEnvelopeEditor(ctx, compact), curve);
    if (auto* sequence = dynamic_cast<SequenceEnvelope*>(&envelope))
        return Bound(MakeSequenceEnvelopeEditor(ctx, compact), sequence);
    return nullptr;
}

} // namespace ostra
