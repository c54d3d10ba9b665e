/*
 * Builds the controls as templates over the envelope type and wires them with callbacks that ask
 * the envelope each time. The two point checks only add their texts and a marker test to one
 * shared builder. The mode list writes to the envelope itself, while a marker change goes to the
 * function the caller passed in.
 */
#pragma once
// The time section's controls that the curve and sequence editors share: the
// mode list and the loop and release switches. Each reads the envelope
// through the editor's typed pointer, so it follows whichever envelope the
// editor binds later; every change is one undo step on the envelope.
#include <functional>
#include <utility>

#include "controls/parameters/ParameterCheckBox.h"
#include "controls/parameters/ParameterList.h"
#include "editors/instrument/envelopes/EnvelopeEditor.h"
#include "editors/instrument/envelopes/EnvelopeEditorTexts.h"
#include "model/envelopes/EnvelopeMode.h"
#include "platform/localization/Localization.h"

namespace ostra {

// A channel-style envelope or one in step with the song has no markers.
template <typename TypedEnvelope>
bool EnvelopeMarkersAllowed(const TypedEnvelope* envelope)
{
    // A null envelope counts as not allowed, so the marker checks are disabled while nothing is
    // bound.
    return envelope && !envelope->IsChannelStyle() && envelope->Mode() != EnvelopeMode::Sync;
}

// The callbacks capture the reference to the pointer, not the pointer's present value. The
// argument must therefore be a variable that outlives the control, such as a member of the editor;
// a temporary would leave the callbacks with a dangling reference.
template <typename TypedEnvelope>
ParameterList* CreateEnvelopeModeList(EnvelopeEditor& editor, TypedEnvelope* const& envelope)
{
    auto* mode = new ParameterList(editor.Context(), EnvelopeEditorTexts::ModeLabel.Value());
    mode->SetBaseToolTip(EnvelopeEditorTexts::ModeTooltip.Value());
    mode->GetListItems = [](ParameterList*) {
        return Localization::ToStringArray(EnvelopeMode::LocalizedNames, EnvelopeMode::Count);
    };
    mode->GetValue = [&envelope](ParameterList*) { return envelope ? int(envelope->Mode()) : 0; };
    mode->ValueChanged = [&envelope](ParameterList*, int index) {
        if (envelope)
            envelope->SetMode(index);
    };
    // A channel-style or volume-style envelope still shows its mode, but the list is disabled for
    // it.
    mode->EnabledEvent = [&envelope](ParameterControlBase*) {
        return envelope && !envelope->IsChannelStyle() && !envelope->IsVolumeStyle();
    };
    editor.BindTransactionEventHandlers(*mode, false, true);
    return mode;
}

template <typename TypedEnvelope>
ParameterCheckBox* CreateEnvelopeMarkerCheck(EnvelopeEditor& editor, TypedEnvelope* const& envelope,
                                             const LocalizedString& label, const LocalizedString& tooltip,
                                             bool (*has)(const TypedEnvelope&), std::function<void(bool)> changed)
{
    auto* check = new ParameterCheckBox(editor.Context(), label.Value(), false);
    check->SetBaseToolTip(tooltip.Value());
    // The null test comes first, so the marker test can take the envelope by reference.
    check->GetChecked = [&envelope, has](ParameterCheckBox*) { return envelope && has(*envelope); };
    check->CheckedChanged = [changed = std::move(changed)](ParameterCheckBox*, bool on) { changed(on); };
    check->EnabledEvent = [&envelope](ParameterControlBase*) { return EnvelopeMarkersAllowed(envelope); };
    editor.BindTransactionEventHandlers(*check, false, true);
    return check;
}

template <typename TypedEnvelope>
ParameterCheckBox* CreateLoopPointCheck(EnvelopeEditor& editor, TypedEnvelope* const& envelope,
                                        std::function<void(bool)> changed)
{
    // The template argument is spelled out because a lambda can't be matched to a function pointer
    // type during deduction. With the type fixed, the lambda converts, which works only while it
    // captures nothing.
    return CreateEnvelopeMarkerCheck<TypedEnvelope>(
        editor, envelope, EnvelopeEditorTexts::LoopPointLabel, EnvelopeEditorTexts::LoopPointTooltip,
        [](const TypedEnvelope& e) { return e.HasLoopPoint(); }, std::move(changed));
}

template <typename TypedEnvelope>
ParameterCheckBox* CreateReleasePointCheck(EnvelopeEditor& editor, TypedEnvelope* const& envelope,
                                           std::function<void(bool)> changed)
{
    return CreateEnvelopeMarkerCheck<TypedEnvelope>(
        editor, envelope, EnvelopeEditorTexts::ReleasePointLabel, EnvelopeEditorTexts::ReleasePointTooltip,
        [](const TypedEnvelope& e) { return e.HasReleasePoint(); }, std::move(changed));
}

} // namespace ostra
