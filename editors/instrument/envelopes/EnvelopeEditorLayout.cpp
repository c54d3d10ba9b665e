/*
 * Builds the controls of an envelope editor and binds an envelope to them. The full form has a
 * value scale, a time ruler, a viewport and a floating tool panel; the compact form has a viewport
 * and leaves a strip free on its right. BuildEnvEditor fixes the order: the frame opens, the
 * form's own controls are added, and the frame closes. Both rulers must exist before the viewport,
 * whose constructor subscribes to them. StartEditEnvelope uses the viewport, so it can run only
 * after the build.
 */
#include "editors/instrument/envelopes/EnvelopeEditor.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/OstraStudio.h"
#include "app/root/OstraContainerBase.h"
#include "controls/ToolPanel.h"
#include "controls/window/ControlWindow.h"
#include "model/envelopes/Envelope.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/ClipRegion.h"
#include "render/RoundedCornerColors.h"
#include "render/RoundedRectangleSides.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace ostra {

namespace {

// Subclasses lay out their controls in this frame; anchors stretch them.
constexpr int LayoutSize = 1000;

} // namespace

// A ruler stays in place while the editor scrolls. Its content moves because the pixel mapping
// already subtracts the scroll; applying the container's scroll too would count it twice.
EnvelopeEditor::Ruler::Ruler(const ControlContext& ctx) : ClippedControl(ctx)
{
    SetClipRegionEnabled(true);
    SetApplyContainerScrollX(false);
    SetApplyContainerScrollY(false);
}

// The editor is read during construction, for its form and its rulers, so both must be settled
// before a viewport is created.
EnvelopeEditor::Viewport::Viewport(const ControlContext& ctx, EnvelopeEditor& editor)
    : ClippedControl(ctx),
      editor(editor),
      timelineLabelMargin(ctx.Dpi->ScaleForFont(4)),
      font(editor.Compact() ? ctx.Fonts->FontVerySmall : ctx.Fonts->FontSmall),
      bmpLoopPoint(ctx.Graphics->GetTextureAtlasRef("LoopPoint")),
      bmpReleasePoint(ctx.Graphics->GetTextureAtlasRef("ReleasePoint"))
{
    SetClipRegionEnabled(true);
    // The mapping subtracts the editor's scroll itself.
    SetApplyContainerScrollX(false);
    SetApplyContainerScrollY(false);
    // This finds the rulers because BeginEnvEditorLayout adds them first. In the compact form
    // there are none, and nothing is hooked.
    HookRulers();
}

// The shared pane base is built by the concrete editor (a virtual base).
EnvelopeEditor::EnvelopeEditor(const ControlContext& ctx, bool compact)
    : margin(ctx.Theme->MarginMedium),
      timelineSizeY(ctx.Dpi->ScaleForWindow(18)),
      toolsSizeX(ctx.Dpi->ScaleForWindow(260)),
      toolsMargin(ctx.Dpi->ScaleForWindow(10)),
      topDownMargins(ctx.Dpi->ScaleForFont(compact ? 12 : 16)),
      compactRightPanelSizeX(ctx.Dpi->ScaleForWindow(180)),
      compact(compact)
{
}

EnvelopeEditor::~EnvelopeEditor() = default;

void EnvelopeEditor::BeginEnvEditorLayout()
{
    BeginLayout(LayoutSize, LayoutSize);
    int scaleSizeX = 0;
    // This local hides the member of the same name. It stays 0 in the compact form, so the
    // vertical scrollbar gets no top inset, while the member keeps its scaled height in both
    // forms.
    int timelineSizeY = 0;
    if (!compact) {
        scaleSizeX = Dpi().ScaleForFont(50);
        timelineSizeY = this->timelineSizeY;
        scale = AddOwnedControl(std::make_unique<Scale>(Context()));
        // With a scale 50 wide and a ruler 18 high, the scale takes x 0 to 50 and y 18 to 1000 of
        // the layout frame. The ruler spans the full width, corner included.
        scale->Move(0, timelineSizeY, scaleSizeX, LayoutSize - timelineSizeY);
        scale->SetAnchor(AnchorStyles(AnchorLeft | AnchorTop | AnchorBottom));
        timeline = AddOwnedControl(std::make_unique<Timeline>(Context()));
        timeline->Move(0, 0, LayoutSize, timelineSizeY);
        timeline->SetAnchor(AnchorTopAndSides);
        // The borders overlap by a pixel: the scale's reaches left, the
        // ruler's up, the viewport's right and down.
        scale->SetClipRegionPixelOffset(0, 0, -1, 0);
        timeline->SetClipRegionPixelOffset(0, 0, 0, -1);
        // Both wheel handlers turn ruler coordinates into viewport ones by taking off the scale's
        // width. A pointer at x 130 on the ruler, with a scale 50 wide, zooms about viewport x 80;
        // over the scale itself x comes out negative.
        scale->MouseWheel.Subscribe([this, scaleSizeX](Control*, PointerEventArgs& e) {
            HandleMouseWheel(e, WheelAxis::Value, Point(e.X() - scaleSizeX, e.Y()));
        });
        timeline->MouseWheel.Subscribe([this, scaleSizeX](Control*, PointerEventArgs& e) {
            HandleMouseWheel(e, WheelAxis::Time, Point(e.X() - scaleSizeX, e.Y()));
        });
    }
    // The viewport must follow the rulers, as its constructor looks them up.
    viewport = AddOwnedControl(CreateViewport());
    if (compact) {
        viewport->Move(0, 0, LayoutSize - compactRightPanelSizeX, LayoutSize);
        // Outlined in the envelope's colour once one is bound.
        viewport->SetClipRegionRoundedCorners(GetTheme().CornerRadius, RoundedRectangleSides::AllSides,
                                              RoundedCornerColors(Theme::MediumGreyColor2),
                                              RoundedClipRegionOption::Outline);
    } else {
        // The viewport fills what the rulers leave: with the sizes 50 and 18 it starts at (50, 18)
        // and measures 950 by 982.
        viewport->Move(scaleSizeX, timelineSizeY, LayoutSize - scaleSizeX, LayoutSize - timelineSizeY);
        viewport->SetClipRegionPixelOffset(1, 1, 0, 0);
    }
    viewport->SetAnchor(AnchorAll);
    if (!compact) {
        // After the viewport, so that it floats above it.
        tools = AddOwnedControl(std::make_unique<ToolPanel>(Context(), true));
        // Empty until a subclass builds its sections; then it grows to fit.
        tools->Move(LayoutSize - toolsSizeX - toolsMargin, timelineSizeY + toolsMargin, toolsSizeX, 1);
        tools->SetAnchor(AnchorTopRight);
        tools->SetClipRegionEnabled(true);
        tools->SetApplyContainerScrollX(false);
        tools->SetApplyContainerScrollY(false);
        tools->CloseClicked.Subscribe([this] { ClosePane(); });
    }
    // The scrollbars get the same insets as the viewport: the scale's width on the left, the
    // compact strip on the right and the ruler's height at the top.
    SetupHorizontalScrollbar(scaleSizeX, compact ? compactRightPanelSizeX : 0);
    SetupVerticalScrollbar(timelineSizeY, 0);
}

void EnvelopeEditor::EndEnvEditorLayout() { EndLayout(false); }

void EnvelopeEditor::BuildEnvEditor(std::string caption)
{
    SetEditingContextCaption(std::move(caption));
    BeginEnvEditorLayout();
    if (compact)
        BuildCompactControls();
    else
        BuildToolSections();
    EndEnvEditorLayout();
}

// Does nothing in the compact form or while the panel has no content. The limit leaves a margin
// above and below: a viewport 400 high with a margin of 10 allows 380. The floor of 1 keeps the
// limit positive in a very low viewport.
void EnvelopeEditor::ResizeToolPanel()
{
    if (!tools || tools->VirtualSizeY() <= 0)
        return;
    tools->SetMaximumHeight(std::max(viewport->Height() - 2 * toolsMargin, 1));
}

// Closing means asking the root to open no editor. The parent window is read only afterwards, so
// the focus reset is skipped if that call has already detached the editor.
void EnvelopeEditor::ClosePane()
{
    if (OstraStudio* app = OstraStudio::StaticInstance; app && app->Root())
        app->Root()->OpenEditor(nullptr, true);
    if (ParentWindow())
        ParentWindow()->SetKeyboardFocusEditor(nullptr);
}

// Null unbinds the editor. The pointer is set first because the steps below read it.
void EnvelopeEditor::StartEditEnvelope(Envelope* edited)
{
    envelope = edited;
    // The id and the owner's address are saved apart from the envelope, so CloseIfEnvelopeGone can
    // still compare them when the envelope can no longer be read.
    envelopeId = edited ? edited->Id() : -1;
    envelopeOwner = edited ? static_cast<const void*>(edited->ParameterController()) : nullptr;
    viewport->StartEditEnvelope(edited);
    BestFitZoom();
    UpdateEditContext();
    UpdateCompactAccentColors();
    RebuildToolPanelControls();
}

} // namespace ostra
