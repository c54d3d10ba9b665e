/*
 * Creates the step envelope's editor, binds an envelope to it and answers the keys for its frame
 * selection. Both ways of starting an edit meet in the typed overload, which sets the typed
 * pointer and resets the selection before the base class is told. The value range is read through
 * that same pointer, so it follows the bound envelope.
 */
#include "editors/instrument/envelopes/SequenceEnvelopeEditor.h"

#include "editors/frame/ShortcutMatch.h"
#include "editors/instrument/envelopes/SequenceViewport.h"
#include "model/envelopes/SequenceEnvelope.h"
#include "platform/settings/Settings.h"

namespace ostra {

using E = SequenceEnvelopeEditor;

LocalizedString E::LenLabel;
LocalizedString E::LenTooltip;
LocalizedString E::DisplaySecondsLabel;
LocalizedString E::DisplaySecondsTooltip;
LocalizedString E::EditingSequenceEnvelopeLabel;
LocalizedString E::RateFormat;
LocalizedString E::ScaleModeLabel;
LocalizedString E::ScaleModeTooltip;
LocalizedString E::RateLabel;
LocalizedString E::RateTooltip;
LocalizedString E::SnapYLabel;
LocalizedString E::PresetCompactLabel;
LocalizedString E::PresetMinCompactLabel;
LocalizedString E::PresetMaxCompactLabel;
LocalizedString E::LenCompactLabel;
LocalizedString E::SnapYCompactLabel;
LocalizedString E::RateCompactLabel;
LocalizedString E::ValuesCopiedToast;

// Ties each string defined above to its key by address; a new string needs both a definition and a
// row here.
const LocalizedTexts E::Texts{"SequenceEnvelopeEditor",
                              {{"LenLabel", &E::LenLabel},
                               {"LenTooltip", &E::LenTooltip},
                               {"DisplaySecondsLabel", &E::DisplaySecondsLabel},
                               {"DisplaySecondsTooltip", &E::DisplaySecondsTooltip},
                               {"EditingSequenceEnvelopeLabel", &E::EditingSequenceEnvelopeLabel},
                               {"RateFormat", &E::RateFormat},
                               {"ScaleModeLabel", &E::ScaleModeLabel},
                               {"ScaleModeTooltip", &E::ScaleModeTooltip},
                               {"RateLabel", &E::RateLabel},
                               {"RateTooltip", &E::RateTooltip},
                               {"SnapYLabel", &E::SnapYLabel},
                               {"PresetCompactLabel", &E::PresetCompactLabel},
                               {"PresetMinCompactLabel", &E::PresetMinCompactLabel},
                               {"PresetMaxCompactLabel", &E::PresetMaxCompactLabel},
                               {"LenCompactLabel", &E::LenCompactLabel},
                               {"SnapYCompactLabel", &E::SnapYCompactLabel},
                               {"RateCompactLabel", &E::RateCompactLabel},
                               {"ValuesCopiedToast", &E::ValuesCopiedToast}}};

// EnvelopeEditorPane is a virtual base, so this most derived class initialises it directly and the
// arguments given by EnvelopeEditor's constructor are not used.
SequenceEnvelopeEditor::SequenceEnvelopeEditor(const ControlContext& ctx, bool compact)
    : EnvelopeEditorPane(ctx, compact), EnvelopeEditor(ctx, compact)
{
    // Called here and not in the base constructor, where virtual calls would not yet reach this
    // class's overrides, such as CreateViewport.
    BuildEnvEditor(EditingSequenceEnvelopeLabel.Value());
}

SequenceEnvelopeEditor::~SequenceEnvelopeEditor() = default;

std::unique_ptr<EnvelopeEditor::Viewport> SequenceEnvelopeEditor::CreateViewport()
{
    return std::make_unique<SequenceViewport>(Context(), *this);
}

// The cast is unchecked: it relies on the viewport being the one that CreateViewport makes.
SequenceEnvelopeEditor::SequenceViewport& SequenceEnvelopeEditor::SequenceEditor() const
{
    return static_cast<SequenceViewport&>(GetViewport());
}

// The order matters: the selection array takes its size from the new envelope, so the pointer is
// set first. Clearing then drops the frames selected in the previous envelope, which mean nothing
// in this one.
void SequenceEnvelopeEditor::StartEditEnvelope(SequenceEnvelope* edited)
{
    seqEnvelope = edited;
    ResizeSelectionArray();
    ClearSelection();
    // The viewport keeps the typed reference in step with the base's.
    EnvelopeEditor::StartEditEnvelope(edited);
}

// An envelope of another type turns into null in the cast, so the editor ends up with none bound.
void SequenceEnvelopeEditor::StartEditEnvelope(Envelope* edited)
{
    StartEditEnvelope(dynamic_cast<SequenceEnvelope*>(edited));
}

void SequenceEnvelopeEditor::SetDisplaySeconds(bool value) { SetAndMarkDirty(displaySeconds, value); }

// With no envelope bound the range falls back to 0 to 1.
float SequenceEnvelopeEditor::MinValue() const { return seqEnvelope ? seqEnvelope->MinValue() : 0.0f; }
float SequenceEnvelopeEditor::MaxValue() const { return seqEnvelope ? seqEnvelope->MaxValue() : 1.0f; }

// Escape works wherever the keys are; select-all only in the editor that has
// the window's keyboard focus, so one press never selects in two editors.
void SequenceEnvelopeEditor::OnKeyDown(KeyEventArgs& e)
{
    // The base class sees the key first, and one it marks as handled goes no further.
    EnvelopeEditor::OnKeyDown(e);
    if (e.Handled())
        return;
    if (e.Key() == Keys::Escape) {
        ClearSelection();
        return;
    }
    if (IsKeyboardFocusEditor() && Settings::SelectAllShortcut && ShortcutMatches(*Settings::SelectAllShortcut, e))
        SelectAll();
}

} // namespace ostra
