/*
 * Builds a small titled panel with two check boxes and paints its frame, icon and title. The
 * constructor stacks the boxes below the title and sizes the panel to fit them; the boxes are
 * exposed through accessors, and nothing here reacts to their changes.
 */
#include "editors/sequencer/SequencerViewTool.h"

#include "controls/widgets/CheckBox.h"
#include "editors/sequencer/Sequencer.h"
#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace ostra {

SequencerViewTool::SequencerViewTool(const ControlContext& ctx, const std::string& title, int32_t width)
    : Container(ctx), title(title), titleHeight(ctx.Dpi->ScaleForWindow(24.0f))
{
    image = ctx.Graphics->GetTextureAtlasRef("Sliders");
    const int32_t margin = ctx.Dpi->ScaleForWindow(6.0f);
    const int32_t rowHeight = ctx.Dpi->ScaleForWindow(20.0f);
    int32_t y = titleHeight + margin;
    // Each call places a box at y and moves y on, so the order of the calls is the order on
    // screen. At a scale of 1 the boxes sit at 30 and 56, and y ends at 82, which becomes the
    // content height with a margin included below the last box.
    auto addCheck = [&](const LocalizedString& label, const LocalizedString& tooltip) {
        auto* check = AddOwnedControl(std::make_unique<CheckBox>(ctx, false, label.Value()));
        check->SetToolTip(tooltip.Value());
        check->SetRightSideText(true);
        check->Move(margin, y, width - 2 * margin, rowHeight);
        check->SetAnchor(AnchorTopAndSides);
        y += rowHeight + margin;
        return check;
    };
    showMixer = addCheck(Sequencer::ShowMixerLabel, Sequencer::ShowMixerTooltip);
    followMode = addCheck(Sequencer::FollowModeLabel, Sequencer::FollowModeTooltip);
    contentHeight = y;
    Resize(width, contentHeight);
}

void SequencerViewTool::Render(GraphicsBase& g)
{
    g.PushClipRegion(0.0f, 0.0f, float(Width()), float(Height()));
    Container::Render(g);
    g.PopClipRegion();
}

void SequencerViewTool::OnRender(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    const int32_t radius = GetTheme().CornerRadius;
    // One pixel less in each direction keeps the right and bottom outline inside the panel's clip
    // region.
    c.FillAndDrawRoundedRectangle(0.0f, 0.0f, float(Width() - 1), float(Height() - 1), radius, Theme::DarkGreyColor2,
                                  Theme::BlackColor);
    const int32_t margin = Dpi().ScaleForWindow(6.0f);
    float x = float(margin);
    // Without an image the title simply starts at the margin.
    if (image) {
        c.DrawTextureAtlasCenteredVertically(image, x, 0.0f, float(titleHeight), 1.0f, Theme::LightGreyColor1);
        x += float(image.Width() + margin);
    }
    c.DrawText(title, GetFonts().FontMediumBold, x, 0.0f, Theme::LightGreyColor1, TextMiddleLeft, 0.0f,
               float(titleHeight));
    Container::OnRender(g);
}

} // namespace ostra
