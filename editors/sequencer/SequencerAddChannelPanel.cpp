/*
 * Draws one clickable row with an icon and a label, and answers a click with a context menu for
 * adding channels or a piano roll track. Mouse and touch arrive through separate handlers that
 * both end in ClickedInternal. The menu is built anew on each click, so it reflects the channel
 * selected at that moment. Its entries call back into the Sequencer, which carries out the model
 * changes.
 */
#include "editors/sequencer/SequencerAddChannelPanel.h"

#include "app/OstraStudio.h"
#include "model/song/Channel.h"
#include "model/song/ChannelType.h"
#include "model/song/InstrumentChannel.h"
#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace ostra {

const LocalizedTexts Sequencer::AddChannelPanel::Texts{
    "Sequencer.AddChannelPanel",
    {{"AddLabel", &AddLabel},
     {"AddTrackToSelectedChannelContext", &AddTrackToSelectedChannelContext},
     {"AddTrackToSelectedChannelContextDescription", &AddTrackToSelectedChannelContextDescription},
     {"AddTrackTooltip", &AddTrackTooltip}}};

Sequencer::AddChannelPanel::AddChannelPanel(const ControlContext& ctx, Sequencer& sequencer)
    : Control(ctx), sequencer(sequencer), imagePosX(ctx.Dpi->ScaleForWindow(6.0f))
{
    img = ctx.Graphics->GetTextureAtlasRef("AccordionAdd");
    // Leaves one margin on each side of the icon: an icon 32 wide with a margin of 6 puts the text
    // at 44. Without an icon the text starts at 12.
    textPosX = (img ? img.Width() : 0) + 2 * imagePosX;
    SetToolTip("<MouseLeft> " + AddTrackTooltip.Value());
}

std::vector<ContextMenuOption> Sequencer::AddChannelPanel::BuildMenu()
{
    std::vector<ContextMenuOption> options;
    // The menu is shown asynchronously, so its callbacks run after this method has returned; they
    // capture this pointer and the kind by value.
    Sequencer* seq = &sequencer;
    for (size_t i = 0; i < ChannelType::Names.size(); ++i) {
        if (!ChannelType::LargeIcons[i])
            continue;
        const HashName kind = ChannelType::Names[i];
        ContextMenuOption option(ChannelType::LargeIcons[i], ChannelType::LocalizedNames[i].Value(),
                                 [seq, kind] { seq->CreateChannel(kind); });
        option.Description = ChannelType::LocalizedDescriptions[i].Value();
        options.push_back(std::move(option));
    }
    // The track entry appears only while an instrument channel is selected.
    if (Channel* selected = sequencer.SelectedChannel())
        if (auto* instrument = selected->AsInstrument()) {
            ContextMenuOption option("ChannelTypeTrack", AddTrackToSelectedChannelContext.Value(),
                                     [seq, instrument] { seq->CreatePianoRollTrack(instrument); },
                                     SeparatorMobileBefore);
            option.Description = AddTrackToSelectedChannelContextDescription.Value();
            options.push_back(std::move(option));
        }
    return options;
}

void Sequencer::AddChannelPanel::ClickedInternal()
{
    if (OstraStudio* app = OstraStudio::StaticInstance)
        app->ShowContextMenuAsync(BuildMenu());
}

void Sequencer::AddChannelPanel::OnPointerUp(PointerEventArgs& e)
{
    // Touch is left to OnTouchClick, so that one tap is not answered by both handlers.
    if (e.Handled() || e.IsTouchEvent())
        return;
    ClickedInternal();
}

void Sequencer::AddChannelPanel::OnTouchClick(PointerEventArgs&) { ClickedInternal(); }

void Sequencer::AddChannelPanel::OnRender(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    c.FillAndDrawRectangle(0.0f, 0.0f, float(Width()), float(Height()), Theme::DarkGreyColor3, Theme::BlackColor);
    if (img)
        c.DrawTextureAtlasCenteredVertically(img, float(imagePosX), 0.0f, float(Height()), imageScale,
                                             Theme::LightGreyColor1);
    c.DrawText(AddLabel.Value(), GetFonts().FontMedium, float(textPosX), 0.0f, Theme::LightGreyColor1, TextMiddleLeft,
               0.0f, float(Height()));
}

} // namespace ostra
