/*
 * Keeps adsrEnvelope, the typed pointer to the envelope under edit, up to date when editing
 * starts, the editor is hidden or a project is read. Copy, paste and the tool controls work
 * through that pointer and do nothing, or show a neutral value, while it is null. The snapping
 * state lives in the curve viewport, and settings are moved to and from there.
 */
#include "editors/instrument/envelopes/AdsrEnvelopeEditor.h"

#include "app/OstraStudio.h"
#include "controls/ToolPanel.h"
#include "editors/instrument/envelopes/CurveViewport.h"
#include "editors/instrument/envelopes/ToolSectionSettings.h"
#include "model/envelopes/AdsrEnvelope.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/project/Clipboard.h"
#include "model/project/ProjectBuffer.h"
#include "platform/editorsettings/AdsrEnvelopeEditorSettings.h"
#include "platform/settings/Settings.h"

namespace ostra {

using A = AdsrEnvelopeEditor;

LocalizedString A::AttackLabel, A::AttackTooltip, A::HoldLabel, A::HoldTooltip, A::DecayLabel, A::DecayTooltip;
LocalizedString A::SustainLabel, A::SustainTooltip, A::ReleaseLabel, A::ReleaseTooltip, A::SnapYLabel,
    A::SnapYTooltip;
LocalizedString A::PresetCompactLabel, A::AttackCompactLabel, A::HoldCompactLabel, A::DecayCompactLabel;
LocalizedString A::SustainCompactLabel, A::ReleaseCompactLabel, A::DelayCompactLabel;
LocalizedString A::EditingAdsrEnvelopeLabel, A::CurveCopiedToast;

// Ties each text's key to its static variable. A new text needs a declaration in the class, a
// definition above and an entry here.
const LocalizedTexts AdsrEnvelopeEditor::Texts{"AdsrEnvelopeEditor",
                                               {{"AttackLabel", &A::AttackLabel},
                                                {"AttackTooltip", &A::AttackTooltip},
                                                {"HoldLabel", &A::HoldLabel},
                                                {"HoldTooltip", &A::HoldTooltip},
                                                {"DecayLabel", &A::DecayLabel},
                                                {"DecayTooltip", &A::DecayTooltip},
                                                {"SustainLabel", &A::SustainLabel},
                                                {"SustainTooltip", &A::SustainTooltip},
                                                {"ReleaseLabel", &A::ReleaseLabel},
                                                {"ReleaseTooltip", &A::ReleaseTooltip},
                                                {"SnapYLabel", &A::SnapYLabel},
                                                {"SnapYTooltip", &A::SnapYTooltip},
                                                {"PresetCompactLabel", &A::PresetCompactLabel},
                                                {"AttackCompactLabel", &A::AttackCompactLabel},
                                                {"HoldCompactLabel", &A::HoldCompactLabel},
                                                {"DecayCompactLabel", &A::DecayCompactLabel},
                                                {"SustainCompactLabel", &A::SustainCompactLabel},
                                                {"ReleaseCompactLabel", &A::ReleaseCompactLabel},
                                                {"DelayCompactLabel", &A::DelayCompactLabel},
                                                {"EditingAdsrEnvelopeLabel", &A::EditingAdsrEnvelopeLabel},
                                                {"CurveCopiedToast", &A::CurveCopiedToast}}};

AdsrEnvelopeEditor::AdsrEnvelopeEditor(const ControlContext& ctx, bool compact)
    : EnvelopeEditorPane(ctx, compact), EnvelopeEditor(ctx, compact)
{
    // Called from this constructor's body because virtual calls made in a base constructor would
    // not reach this class's overrides, such as CreateViewport. The settings come afterwards, as
    // they are applied to the viewport and the tool panel.
    BuildEnvEditor(EditingAdsrEnvelopeLabel.Value());
    LoadSettings();
}

AdsrEnvelopeEditor::~AdsrEnvelopeEditor() = default;

std::unique_ptr<EnvelopeEditor::Viewport> AdsrEnvelopeEditor::CreateViewport()
{
    return std::make_unique<CurveViewport>(Context(), *this, Compact());
}

// The unchecked cast holds because CreateViewport makes nothing but a CurveViewport; a change
// there must be matched here.
CurveViewport& AdsrEnvelopeEditor::CurveEditor() const { return static_cast<CurveViewport&>(GetViewport()); }

void AdsrEnvelopeEditor::StartEditEnvelope(AdsrEnvelope* edited)
{
    // Set before the base call, so anything that call runs already finds the new envelope through
    // adsrEnvelope.
    adsrEnvelope = edited;
    CurveEditor().StartEditEnvelope(edited);
    EnvelopeEditor::StartEditEnvelope(edited);
}

// An envelope of another type becomes null in the cast, which leaves the editor without an
// envelope instead of with a wrong one.
void AdsrEnvelopeEditor::StartEditEnvelope(Envelope* edited) { StartEditEnvelope(dynamic_cast<AdsrEnvelope*>(edited)); }

void AdsrEnvelopeEditor::RebuildToolPanelControls()
{
    ToolPanel* tools = Tools();
    if (!tools)
        return;
    // The graphs follow the curves the envelope has.
    tools->RebuildSection(DynamicsSection);
    // Comes after the rebuild, since the new envelope may have no curves to show or may have
    // gained some.
    tools->SetSectionVisibleIfNotEmpty(DynamicsSection);
}

void AdsrEnvelopeEditor::OnVisibleChanged()
{
    EnvelopeEditor::OnVisibleChanged();
    // A hidden editor lets go of its envelope, so a later paste or slider change cannot write to
    // it. Becoming visible does not bring the pointer back; StartEditEnvelope or a project read
    // has to set it.
    if (!Visible())
        adsrEnvelope = nullptr;
}

void AdsrEnvelopeEditor::Serialize(ProjectBuffer& buffer, bool serializeFullAppState)
{
    // The base goes first because the edited envelope asked for below is its state. When writing,
    // the pointer is left alone.
    EnvelopeEditor::Serialize(buffer, serializeFullAppState);
    if (buffer.IsReading())
        adsrEnvelope = dynamic_cast<AdsrEnvelope*>(EditedEnvelope());
}

bool AdsrEnvelopeEditor::CanPaste() const
{
    return adsrEnvelope && Clipboard::ContainsCurveEnvelope(int32_t(EnvelopeType::Adsr));
}

void AdsrEnvelopeEditor::Copy()
{
    // CanCopy is true even with no envelope, so the check has to be made here.
    if (!adsrEnvelope)
        return;
    Clipboard::SaveCurveEnvelope(*adsrEnvelope);
    // The copy is already made at this point; without an application instance only the
    // notification is dropped.
    if (OstraStudio* app = OstraStudio::StaticInstance)
        app->DisplayNotification(CurveCopiedToast.Value());
}

void AdsrEnvelopeEditor::Paste()
{
    if (!CanPaste())
        return;
    // The lambda captures this local by value, so the step works on the envelope it was started
    // for even if the member changes meanwhile.
    AdsrEnvelope* pasted = adsrEnvelope;
    // The paste is handed over as a single edit, and the redraw is requested only when that edit
    // reports success.
    if (EditEnvelopeAsOneStep(*pasted, [pasted] { Clipboard::LoadCurveEnvelope(*pasted); }))
        MarkDirty();
}

namespace {

using S = AdsrEnvelopeEditorSettings;

// Loading and saving both walk this table, so a section added here has its expanded state both
// restored and stored.
constexpr ToolSectionSetting<S> ToolSectionSettings[] = {
    {A::ShapeSection, &S::ToolShapeExpanded},
    {A::AdsrSection, &S::ToolAdsrExpanded},
    {A::SnapSection, &S::ToolSnapExpanded},
    {A::DynamicsSection, &S::ToolDynamicsExpanded},
};

} // namespace

void AdsrEnvelopeEditor::LoadSettings()
{
    const auto& settings = Settings::GetCustomEditorSettings<S>();
    // Setting the viewport is enough for the check box too, which asks the viewport for its state.
    CurveEditor().SetEnableSnapY(settings.SnapY);
    RestoreToolSections(Tools(), settings, ToolSectionSettings);
}

void AdsrEnvelopeEditor::SaveSettings()
{
    // Taken by reference, so the assignments below change the shared settings object and not a
    // copy.
    auto& settings = Settings::GetCustomEditorSettings<S>();
    settings.SnapY = CurveEditor().EnableSnapY();
    StoreToolSections(Tools(), settings, ToolSectionSettings);
}

} // namespace ostra
