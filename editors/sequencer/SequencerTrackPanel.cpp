/*
 * Paints one header row and turns pointer input on it into mute, solo, name events and a context
 * menu. The constructor adds the grip and, on a channel's leading row, the mixer controls;
 * RepositionControls lays them out from the sequencer's sizes and runs again on each resize.
 * channelNamePosX, derived from the icon's width, divides the row into an icon zone and the rest,
 * and text drawing, clicks and tooltips all rely on it. Blink sets a timer that Tick runs down and
 * OnRender turns into a pulsing fill. Mixer edits reach the model through the callbacks of
 * WireUndo, which add undo and locking.
 */
#include "editors/sequencer/SequencerTrackPanel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/OstraStudio.h"
#include "controls/images/ImageBox.h"
#include "controls/parameters/ParameterControlBuilder.h"
#include "controls/parameters/ParameterList.h"
#include "controls/parameters/ParameterSlider.h"
#include "editors/frame/ActionlessParameterServices.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "editors/sequencer/SequencerTrackList.h"
#include "model/parameters/ParameterInfo.h"
#include "model/parameters/ParameterSet.h"
#include "model/song/AutomationTrack.h"
#include "model/song/Channel.h"
#include "model/song/ChannelParameters.h"
#include "model/song/ChannelType.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/Song.h"
#include "model/song/Track.h"
#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace ostra {

const LocalizedTexts Sequencer::TrackPanel::Texts{
    "Sequencer.TrackPanel",
    {{"NoTracksLabel", &NoTracksLabel},
     {"AddTrackContext", &AddTrackContext},
     {"DeleteTrackContext", &DeleteTrackContext},
     {"DeleteChannelContext", &DeleteChannelContext},
     {"MixerVolShortLabel", &MixerVolShortLabel},
     {"MixerBalShortLabel", &MixerBalShortLabel},
     {"MixerFxShortLabel", &MixerFxShortLabel},
     {"MakeCurrentOpenChannelSettingsTooltip", &MakeCurrentOpenChannelSettingsTooltip},
     {"OpenChannelSettingsTooltip", &OpenChannelSettingsTooltip},
     {"MoreOptionsTooltip", &MoreOptionsTooltip},
     {"ReorderGripTooltip", &ReorderGripTooltip},
     {"ToggleMuteTooltip", &ToggleMuteTooltip},
     {"ToggleSoloTooltip", &ToggleSoloTooltip},
     {"ToggleMuteLabel", &ToggleMuteLabel},
     {"ToggleSoloLabel", &ToggleSoloLabel}}};

namespace {

// The master is treated apart in two places: it gets no effect list, and its menu stops after mute
// and solo.
bool IsMaster(const Channel& channel) { return channel.TypeName() == ChannelType::Master; }

} // namespace

// isChannelTrack holds for the channel's first track, or for the single row of a channel without
// tracks. A channel with three tracks thus gets three panels, and just the first shows the icon
// and the mixer controls.
Sequencer::TrackPanel::TrackPanel(const ControlContext& ctx, Sequencer& sequencer, Channel& channel, Track* track)
    : Container(ctx), sequencer(sequencer), channel(channel), track(track),
      sideMarginX(ctx.Dpi->ScaleForWindow(6.0f)), paramMarginX(ctx.Dpi->ScaleForWindow(2.0f)),
      channelIndex(channel.IndexInSong()),
      isChannelTrack(!track || (!channel.Tracks().empty() && channel.Tracks().front().get() == track))
{
    SetSupportsDoubleClick(true);
    // The first refresh loads the image and sets channelNamePosX, which starts at 0 and would
    // leave no icon zone to click.
    ConditionalRefreshIcon();

    reorderIcon = AddOwnedControl(std::make_unique<ImageBox>(ctx, "Reorder"));
    reorderIcon->SetTint(channel.GetColor());
    reorderIcon->SetToolTip("<MouseLeft><Drag> " + ReorderGripTooltip.Value());
    // The drag is captured by the list, not by the grip. The copied event therefore carries the
    // position converted from the grip through the window into list coordinates, while the
    // original is only marked handled. BeginReorder comes before the capture starts, so the list
    // already knows which panel is dragged.
    reorderIcon->PointerDown.Subscribe([this](Control*, PointerEventArgs& e) {
        if (e.Handled() || !e.Left())
            return;
        // The explicit this-> picks the member; the bare name would mean the constructor's
        // parameter, which the lambda does not capture.
        TrackList& list = this->sequencer.GetTrackList();
        list.BeginReorder(*this);
        PointerEventArgs moved = e;
        moved.pos = list.WindowToControl(reorderIcon->ControlToWindow(e.pos));
        list.StartCaptureOperation(moved, list.CaptureOperations().front());
        e.MarkHandled();
    });

    if (isChannelTrack)
        CreateMixerControls();
    // Must follow the creation of the grip, which RepositionControls uses without a null check.
    RepositionControls();
}

// The child controls are removed here, while the builder and the other members still exist. Left
// to the Container base, this would happen after those members are destroyed.
Sequencer::TrackPanel::~TrackPanel() { RemoveAllControls(); }

// A parameter that the channel does not have leaves its pointer null, so code that uses volSlider,
// balSlider or fxList must test it first.
void Sequencer::TrackPanel::CreateMixerControls()
{
    builder = std::make_unique<ParameterControlBuilder>(Context(), ActionlessParameterServices::Instance(), &channel,
                                                        0, channel.GetColor(), true);
    // Finishes a control while it is still held by the unique_ptr, then passes ownership to the
    // container and returns a plain pointer. The casts below depend on the builder making the
    // concrete type that each Create call is named for.
    auto place = [this](std::unique_ptr<ParameterControlBase> control, const ParameterInfo& parameter,
                        const LocalizedString& caption) {
        control->SetBaseToolTip(parameter.LocalizedTooltip());
        control->SetText(caption.Value());
        WireUndo(*control, parameter);
        return AddOwnedControl(std::move(control));
    };
    if (ParameterInfo* volume = channel.Parameters().Find(ChannelParameters::Volume, true))
        volSlider = static_cast<ParameterSlider*>(place(builder->CreateSlider(*volume), *volume, MixerVolShortLabel));
    if (ParameterInfo* balance = channel.Parameters().Find(ChannelParameters::Balance, true))
        balSlider = static_cast<ParameterSlider*>(place(builder->CreateSlider(*balance), *balance, MixerBalShortLabel));
    if (!IsMaster(channel))
        if (ParameterInfo* chain = channel.Parameters().Find(ChannelParameters::EffectChain, true))
            fxList = static_cast<ParameterList*>(place(builder->CreateList(*chain), *chain, MixerFxShortLabel));
}

// The expected sequence is TransactionStart, then PreValueChange and PostValueChange around each
// value, then TransactionEnd. The callbacks hold the channel pointer and a copy of the flags, so
// they need neither the panel nor the ParameterInfo, but the channel must outlive the control.
void Sequencer::TrackPanel::WireUndo(ParameterControlBase& control, const ParameterInfo& parameter)
{
    Channel* ch = &channel;
    const TransactionFlags flags = parameter.TransactionFlags();
    // The application and the project are looked up at each call instead of being captured, since
    // either may be absent; the edit then goes on without undo or without the lock.
    auto undo = [] {
        OstraStudio* app = OstraStudio::StaticInstance;
        return app ? app->UndoRedoManager() : nullptr;
    };
    auto project = [ch]() -> Project* { return ch->GetSong() ? ch->GetSong()->Project() : nullptr; };
    control.TransactionStart.push_back([undo, ch, flags](Control*) {
        if (UndoRedoManager* u = undo())
            u->BeginTransaction(TransactionScope::Channel, ch->Id(), flags);
    });
    // An end without a running transaction is ignored. A false commit aborts the transaction, so a
    // cancelled drag leaves no undo step.
    control.TransactionEnd.push_back([undo](Control*, bool commit) {
        if (UndoRedoManager* u = undo(); u && u->HasTransactionInProgress())
            u->AbortOrEndTransaction(commit);
    });
    control.PreValueChange.push_back([project](Control*) {
        if (Project* p = project())
            p->LockPlayerWrite();
    });
    // The version step is handed to the unlock call instead of being run after it. If the lock is
    // not held, both are skipped.
    control.PostValueChange.push_back([project, ch](Control*) {
        if (Project* p = project(); p && p->IsPlayerWriteLockHeld())
            p->UnlockPlayerWrite([ch] { ch->IncrementParametersPlayerVersion(); });
    });
}

// Runs at each paint, so a changed icon name is picked up without rebuilding the row. With an icon
// 24 pixels wide and a side margin of 6, the name starts at 24 + 2 * 6 = 36; without an image it
// starts at 12.
void Sequencer::TrackPanel::ConditionalRefreshIcon()
{
    const std::string name = channel.IconName();
    // The test of img makes a failed load try again on the next call, even though the name is the
    // same.
    if (name == imgName && img)
        return;
    imgName = name;
    img = Graphics().GetTextureAtlasRef(name);
    channelNamePosX = DpiScaling::RoundToInt(img ? img.Width() : 0) + 2 * sideMarginX;
}

// A second call during a blink restarts the time but does not request ticks again, so each request
// is matched by the one release in Tick.
void Sequencer::TrackPanel::Blink()
{
    const bool idle = blinkTimer <= 0.0f;
    blinkTimer = 1.5f;
    if (idle)
        RequestTickEnabled(true);
    MarkDirty();
}

void Sequencer::TrackPanel::SetMixerControlsVisible(bool visible)
{
    for (Control* c : {static_cast<Control*>(volSlider), static_cast<Control*>(balSlider),
                       static_cast<Control*>(fxList)})
        if (c)
            c->SetVisible(visible);
}

// The space between the collapsed width and the grip is cut into ninths: three for volume, two for
// balance, the rest for the effect list. With W = 330, C = 130, R = 40 and margins of 6 and 2, u
// is 146 / 9 = 16. Volume then sits at 136, 48 wide, balance at 186, 32 wide, and the list at 220
// with the remaining 68 pixels, which include the remainder of the division.
void Sequencer::TrackPanel::RepositionControls()
{
    const int32_t W = sequencer.trackExpandedSizeX;
    const int32_t C = sequencer.trackCollapsedSizeX;
    const int32_t R = sequencer.trackSizeY;
    reorderIcon->Move(W - R, 0, R, R, false);
    if (!isChannelTrack)
        return;
    // Setting the lowest bit makes the height odd: 22 becomes 23, and in a row of 40 the top is
    // (40 - 23 + 1) / 2 = 9.
    const int32_t h = Dpi().ScaleForWindow(22.0f) | 1;
    const int32_t y = (R - h + 1) / 2;
    const int32_t u = (W - C - R - 2 * sideMarginX - paramMarginX) / 9;
    int32_t x = C + sideMarginX;
    if (volSlider)
        volSlider->Move(x, y, 3 * u, h, false);
    // The position advances even when the slider is missing, so the other controls keep their
    // columns in every channel.
    x += 3 * u + paramMarginX;
    if (balSlider)
        balSlider->Move(x, y, 2 * u, h, false);
    x += 2 * u + paramMarginX;
    // The lower bound keeps the width positive when the row is too narrow for the list.
    if (fxList)
        fxList->Move(x, y, std::max(1, W - R - paramMarginX - x), h, false);
}

void Sequencer::TrackPanel::OnResize(ResizeEventArgs& e)
{
    Container::OnResize(e);
    RepositionControls();
}

void Sequencer::TrackPanel::Tick(float delta)
{
    Container::Tick(delta);
    if (blinkTimer <= 0.0f)
        return;
    // Clamping at zero lets the timer land exactly on 0, which the comparison below needs in order
    // to stop the ticks. The repaint on that last tick brings back the steady fill.
    blinkTimer = std::max(0.0f, blinkTimer - delta);
    MarkDirty();
    if (blinkTimer == 0.0f)
        RequestTickEnabled(false);
}

// While t is positive the alpha swings between 8 and 40, or 32 and 64 when selected, so its low
// point equals the steady value. One pulse takes 0.25 of the timer, which makes six pulses in a
// blink of 1.5. At t = 0.0625 the sine is 1 and the result is 16 + 16 + 8 = 40.
int32_t Sequencer::TrackPanel::FillAlpha(bool selected, float t)
{
    if (t > 0.0f)
        return int32_t(std::nearbyint(16.0 + 16.0 * std::sin(8.0 * std::numbers::pi * t))) + 8 + (selected ? 24 : 0);
    return selected ? 0x20 : 0x08;
}

// An automation track is described by the parameter it drives, and by an empty line if it has
// none.
std::string Sequencer::TrackPanel::SecondLine() const
{
    if (!track)
        return NoTracksLabel.Value();
    if (auto* automation = const_cast<Track*>(track)->AsAutomation()) {
        const ParameterInfo* parameter = automation->Parameter();
        return parameter ? parameter->LocalizedName() : std::string();
    }
    return track->LocalizedName();
}

void Sequencer::TrackPanel::OnRender(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    OstraStudio* app = OstraStudio::StaticInstance;
    const bool selected = sequencer.SelectedChannel() == &channel;
    // Without an application object the channel's own mute flag decides.
    const bool enabled = app ? app->IsChannelEnabled(channelIndex) : !channel.Muted();
    const int32_t C = sequencer.trackCollapsedSizeX;
    const int32_t H = Height();
    // While pressed, the icon and both text lines move down by the same amount.
    const int32_t p = pressed ? int32_t(Dpi().Font()) : 0;
    const Color color = channel.GetColor();
    ConditionalRefreshIcon();

    c.FillRectangle(0.0f, 0.0f, float(C), float(H), Theme::DarkGreyColor1);
    // The channel colour is translucent, so the grey base has to be painted first. Both fills end
    // at the collapsed width.
    c.FillRectangle(0.0f, 0.0f, float(C), float(H), color.Transparent(FillAlpha(selected, blinkTimer)));
    if (isChannelTrack && img) {
        const float iconY = std::floor(float(H - img.Height()) * 0.5f) + float(p);
        if (enabled && selected) {
            const float shadow = float(Dpi().ScaleForFont(1.0f));
            c.DrawTextureAtlas(img, float(sideMarginX) + shadow, iconY + shadow, imageScale, Color(0, 0, 0, 255));
        }
        c.DrawTextureAtlas(img, float(sideMarginX), iconY, imageScale, color.Transparent(enabled ? 0xFF : 0x20));
    }
    if (enabled && app) {
        // The square root makes quiet signals visible: a meter value of 0.25 fills half of the
        // collapsed width. Negative values are raised to 0 before the root, and the clamp keeps
        // the bar from running past that width.
        float level = std::sqrt(std::max(0.0f, app->GetChannelMeter(channel.Id())));
        level = std::isnan(level) ? 0.0f : std::clamp(level, 0.0f, 1.0f);
        const int32_t width = int32_t(std::nearbyint(level * float(C)));
        if (width > 0)
            c.FillRectangle(0.0f, 0.0f, float(width), float(H), color.Transparent(0x20));
    }
    c.DrawRectangle(0.0f, 0.0f, float(Width()), float(H), Theme::BlackColor);

    const Fonts& fonts = GetFonts();
    // Centres the two lines as one block: with a height of 40 and line heights of 18 and 12, the
    // name starts at (40 - 30 + 1) / 2 = 5.
    const int32_t top = (H - fonts.FontMedium->LineHeight() - fonts.FontVerySmall->LineHeight() + 1) / 2 + p;
    const int flags = TextEllipsis | (selected ? TextDropShadow : 0);
    const int32_t margin = GetTheme().MarginSmall;
    c.DrawText(channel.Name(), fonts.FontMedium, float(channelNamePosX), float(top), color, flags,
               float(C - channelNamePosX - margin));
    c.DrawText(SecondLine(), fonts.FontVerySmall, float(channelNamePosX),
               float(top + fonts.FontMedium->LineHeight()), track ? color : color.Transparent(0x80), flags,
               float(Width() - channelNamePosX - margin));
    // Comes last, so whatever the base draws lies over the fills and the text.
    Container::OnRender(g);
}

// The icon zone also mutes on rows that show no icon, because the test looks at the position
// alone.
void Sequencer::TrackPanel::ClickAction(int32_t x)
{
    if (x < channelNamePosX) {
        if (OstraStudio* app = OstraStudio::StaticInstance)
            app->ToggleChannelEnabled(channelIndex);
        MarkDirty();
        return;
    }
    if (!TrackNameClicked.Empty())
        TrackNameClicked.Raise(this);
}

// The action happens on the press, not on the release; pressed only moves the drawing. A press
// already handled, such as one on the grip, is left alone.
void Sequencer::TrackPanel::OnPointerDown(PointerEventArgs& e)
{
    if (e.Handled() || !e.Left())
        return;
    ClickAction(e.X());
    pressed = true;
    MarkDirty();
}

void Sequencer::TrackPanel::OnMouseDoubleClick(PointerEventArgs& e)
{
    if (e.X() < channelNamePosX) {
        if (OstraStudio* app = OstraStudio::StaticInstance)
            app->ToggleChannelSolo(channelIndex);
        MarkDirty();
        return;
    }
    if (!TrackNameDoubleClicked.Empty())
        TrackNameDoubleClicked.Raise(this);
}

// Any release ends the pressed look, even one handled elsewhere; the menu needs an unhandled right
// button.
void Sequencer::TrackPanel::OnPointerUp(PointerEventArgs& e)
{
    pressed = false;
    MarkDirty();
    if (e.Handled() || !e.Right())
        return;
    if (OstraStudio* app = OstraStudio::StaticInstance)
        app->ShowContextMenuAsync(BuildContextMenu());
}

void Sequencer::TrackPanel::OnPointerLeave()
{
    pressed = false;
    MarkDirty();
}

// The tip depends on the zone under the pointer, so it is built anew on each move.
void Sequencer::TrackPanel::OnPointerMove(PointerEventArgs& e)
{
    std::string tip;
    if (e.X() < channelNamePosX)
        tip = "<MouseLeft> " + ToggleMuteTooltip.Value() + " - <MouseLeft><MouseLeft> " + ToggleSoloTooltip.Value();
    else if (channel.TypeName() == ChannelType::Instrument)
        tip = "<MouseLeft> " + MakeCurrentOpenChannelSettingsTooltip.Value();
    else
        tip = "<MouseLeft> " + OpenChannelSettingsTooltip.Value();
    if (track)
        tip += " - <MouseRight> " + MoreOptionsTooltip.Value();
    SetToolTip(tip);
}

// The actions run later, when this panel may have been replaced by a rebuild of the list. They
// therefore capture the channel index, the sequencer and model pointers, never the panel itself.
std::vector<ContextMenuOption> Sequencer::TrackPanel::BuildContextMenu()
{
    std::vector<ContextMenuOption> options;
    options.reserve(6);
    const int32_t index = channelIndex;
    options.emplace_back("MenuMute", ToggleMuteLabel.Value(), [index] {
        if (OstraStudio* app = OstraStudio::StaticInstance)
            app->ToggleChannelEnabled(index);
    });
    options.emplace_back(
        "MenuSolo", ToggleSoloLabel.Value(),
        [index] {
            if (OstraStudio* app = OstraStudio::StaticInstance)
                app->ToggleChannelSolo(index);
        },
        SeparatorAfter);
    // The master stays: it has only mute and solo.
    if (IsMaster(channel))
        return options;
    Sequencer* seq = &sequencer;
    Channel* ch = &channel;
    if (Track* t = track)
        options.emplace_back("DeleteTrack", DeleteTrackContext.Value(), [seq, t] { seq->DeleteTrack(t); });
    if (auto* instrument = channel.AsInstrument())
        options.emplace_back("AddTrack", AddTrackContext.Value(), [seq, instrument] { seq->CreatePianoRollTrack(instrument); });
    options.emplace_back("MenuDelete", DeleteChannelContext.Value(), [seq, ch] { seq->DeleteChannel(ch); });
    return options;
}

} // namespace ostra
