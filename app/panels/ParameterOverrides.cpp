// The right-click overrides of a panel's sliders: an envelope, an automation
// track or a per-note value in place of the slider's own value, and the
// undoable commands that add, remove, pin, copy and paste them.
#include <algorithm>

#include "app/panels/ParameterPanelHost.h"
#include "app/panels/ParameterPanelServices.h"
#include "app/panels/ParameterProviderPanel.h"
#include "controls/parameters/ParameterControlBuilder.h"
#include "controls/parameters/ParameterSlider.h"
#include "controls/window/ToolkitApplication.h"
#include "model/envelopes/Envelope.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/instruments/Effect.h"
#include "model/instruments/Generator.h"
#include "model/instruments/Instrument.h"
#include "model/parameters/ParameterControlType.h"
#include "model/parameters/ParameterController.h"
#include "model/parameters/ParameterInfo.h"
#include "model/project/Clipboard.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/AutomationTrack.h"
#include "model/song/Channel.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/PianoRollTrack.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

// Each of these texts is tied to its key by one of the two tables below. A new text needs its
// definition here and an entry there.
LocalizedString ParameterProviderPanel::PinnedLabel;
LocalizedString ParameterProviderPanel::PinEnvelopeLabel;
LocalizedString ParameterProviderPanel::UnpinEnvelopeLabel;
LocalizedString ParameterProviderPanel::RemoveAdsrEnvelopeContext;
LocalizedString ParameterProviderPanel::RemoveCurveEnvelopeContext;
LocalizedString ParameterProviderPanel::RemoveSequenceEnvelopeContext;
LocalizedString ParameterProviderPanel::RemoveAutomationTrackContext;
LocalizedString ParameterProviderPanel::RemovePerNoteParameterContext;
LocalizedString ParameterProviderPanel::ControlWithAdsrEnvelopeFormat;
LocalizedString ParameterProviderPanel::ControlWithCurveEnvelopeFormat;
LocalizedString ParameterProviderPanel::ControlWithSequenceEnvelopeFormat;
LocalizedString ParameterProviderPanel::ControlWithAutomationTrackFormat;
LocalizedString ParameterProviderPanel::ControlWithPerNoteParameterFormat;
LocalizedString ParameterProviderPanel::CopyEnvelopeFormatContext;
LocalizedString ParameterProviderPanel::PasteEnvelopeFormatContext;
LocalizedString ParameterProviderPanel::EnvelopeCopiedToast;

using P = ParameterProviderPanel;
// Stands after the texts because objects in one source file are initialised in order, so they are
// constructed before the tables take their addresses.
static const LocalizedTexts ParameterProviderPanelTexts(
    "ParameterProviderPanel",
    {
        {"PinnedLabel", &P::PinnedLabel},
        {"PinEnvelopeLabel", &P::PinEnvelopeLabel},
        {"UnpinEnvelopeLabel", &P::UnpinEnvelopeLabel},
        {"RemoveAdsrEnvelopeContext", &P::RemoveAdsrEnvelopeContext},
        {"RemoveCurveEnvelopeContext", &P::RemoveCurveEnvelopeContext},
        {"RemoveSequenceEnvelopeContext", &P::RemoveSequenceEnvelopeContext},
        {"RemoveAutomationTrackContext", &P::RemoveAutomationTrackContext},
        {"RemovePerNoteParameterContext", &P::RemovePerNoteParameterContext},
        {"ControlWithAdsrEnvelopeFormat", &P::ControlWithAdsrEnvelopeFormat},
        {"ControlWithCurveEnvelopeFormat", &P::ControlWithCurveEnvelopeFormat},
        {"ControlWithSequenceEnvelopeFormat", &P::ControlWithSequenceEnvelopeFormat},
        {"ControlWithAutomationTrackFormat", &P::ControlWithAutomationTrackFormat},
        {"ControlWithPerNoteParameterFormat", &P::ControlWithPerNoteParameterFormat},
    });
// The explorer's own texts, which its menus share with the panels.
static const LocalizedTexts ProjectExplorerPanelTexts("ProjectExplorer",
                                                      {
                                                          {"CopyEnvelopeFormatContext", &P::CopyEnvelopeFormatContext},
                                                          {"PasteEnvelopeFormatContext", &P::PasteEnvelopeFormatContext},
                                                          {"EnvelopeCopiedToast", &P::EnvelopeCopiedToast},
                                                      });


ParameterProviderPanel::~ParameterProviderPanel() = default;

// Finds the part of the project an undo transaction must cover when an override of this type is
// added or removed. An envelope belongs to its controller, so the controller's class decides: a
// generator leads to its instrument, an effect to its channel's effect chain, a channel to itself.
// Automation tracks and per-note values belong to the channel instead. Scope Max with id -1 means
// that there is none, as for type None or a generator without an instrument, and callers must test
// for it.
TransactionScopeAndId GetTransactionScopeAndFlagsForControlType(IParameterController* controller, Channel* channel,
                                                               int32_t type, TransactionFlags& flags)
{
    if (ParameterControlType::IsEnvelope(type)) {
        if (auto* generator = dynamic_cast<Generator*>(controller); generator && generator->Instrument())
            return TransactionScopeAndId(TransactionScope::Instrument, generator->Instrument()->Id());
        if (auto* effect = dynamic_cast<Effect*>(controller); effect && effect->Channel())
            return TransactionScopeAndId(TransactionScope::ChannelEffects, effect->Channel()->Id());
        if (auto* owner = dynamic_cast<Channel*>(controller)) {
            flags = TransactionFlags::RecreateAllPlayers;
            return TransactionScopeAndId(TransactionScope::Channel, owner->Id());
        }
    } else if ((type == ParameterControlType::AutomationTrack || type == ParameterControlType::PerNote) && channel) {
        // Added to the flags passed in, so a caller that asks for the old and then the new type
        // keeps what the first call required.
        flags = flags | TransactionFlags::RecreateSongPlayer;
        return TransactionScopeAndId(TransactionScope::Channel, channel->Id());
    }
    return TransactionScopeAndId(TransactionScope::Max, -1);
}

namespace {

// The first piano roll in track order, or null without a channel or such a track.
PianoRollTrack* FirstPianoRollTrack(const Channel* channel)
{
    if (!channel)
        return nullptr;
    for (const auto& track : channel->Tracks())
        if (auto* pianoRoll = dynamic_cast<PianoRollTrack*>(track.get()))
            return pianoRoll;
    return nullptr;
}

const LocalizedString& RemoveText(int32_t type)
{
    switch (type) {
    case ParameterControlType::AdsrEnvelope:
        return P::RemoveAdsrEnvelopeContext;
    case ParameterControlType::CurveEnvelope:
        return P::RemoveCurveEnvelopeContext;
    case ParameterControlType::SequenceEnvelope:
        return P::RemoveSequenceEnvelopeContext;
    case ParameterControlType::AutomationTrack:
        return P::RemoveAutomationTrackContext;
    // Per-note values end up here, and so would any other type; PostCreateSlider does not ask for
    // None.
    default:
        return P::RemovePerNoteParameterContext;
    }
}

} // namespace

// Finds the track that holds an override. An automation track is looked up by controller id and
// parameter id together, whereas per-note values have no track of their own and lead to the
// channel's first piano roll. Envelopes and None have no track and give null.
Track* ParameterProviderPanel::FindTrackForControlType(const ParameterInfo& param, int32_t type) const
{
    if (!channel)
        return nullptr;
    if (type == ParameterControlType::AutomationTrack)
        return channel->FindAutomationTrack(ControllerParamId(controller->Id(), param.Id()));
    if (type == ParameterControlType::PerNote)
        return FirstPianoRollTrack(channel);
    return nullptr;
}

std::string ParameterProviderPanel::DisplayWithOverride(const ParameterInfo& param, const SliderOverride& o) const
{
    IParameterProvider* provider = builder->Provider();
    const std::string value = param.Format(param.GetValue(provider), StringFormatMode::Display);
    // Read before the test for None, so the table needs an entry for that type too.
    const std::string& typeName = ParameterControlType::LocalizedNames[o.controlType].Value();
    if (o.controlType == ParameterControlType::None)
        return value;
    // An envelope takes the place of the value, while a track or per-note override keeps it. With
    // the type name "Curve" and the label "Pinned" a pinned envelope reads "(Curve, Pinned)"; a
    // value "0.5" with the type name "Automation" reads "0.5 (Automation)".
    if (ParameterControlType::IsEnvelope(o.controlType))
        return "(" + typeName + (o.envelope && o.envelope->Pinned() ? ", " + PinnedLabel.Value() : "") + ")";
    return value + " (" + typeName + ")";
}

// Fits a new slider with the text, icon, click actions and context menu of its override. The
// slider's UserData must point to its ParameterInfo, as the cast is unchecked. All of it is set
// for the given type, so a change of type needs a new slider, which ChangeParameterControlType
// asks for at its end.
void ParameterProviderPanel::PostCreateSlider(ParameterSlider* slider, int32_t type, bool pinned,
                                              std::vector<ContextMenuOption>& options)
{
    const auto& param = *static_cast<const ParameterInfo*>(slider->UserData());
    // The callbacks below keep a plain pointer to this entry. It lives on the heap, so it stays
    // put when overrides grows, and it must stay in the list as long as the slider can call them.
    auto owned = std::make_unique<SliderOverride>();
    SliderOverride* o = owned.get();
    overrides.push_back(std::move(owned));
    o->param = &param;
    o->controlType = type;
    slider->GetDisplayString = [this, o](ParameterSlider*, float) { return DisplayWithOverride(*o->param, *o); };

    if (ParameterControlType::IsEnvelope(type)) {
        o->envelope = controller->FindParamEnvelope(param.Id());
        o->image = imgEnvelope;
        // The slider's own value does not count under an envelope, so its bar is hidden and a
        // click opens the envelope instead.
        slider->GetSliderVisible = [](ParameterSlider*) { return false; };
        auto open = [this, o] {
            if (o->envelope)
                services.StartEditEnvelope(o->envelope);
        };
        slider->Clicked.push_back([open](Control*) { open(); });
        slider->IconClicked = [open](ParameterControlBase*, int index) {
            // Index 0 is the override's icon, the only one GetAdditionalIcon supplies below.
            if (index == 0)
                open();
        };
        slider->GetPreviewValues = [this, o](ParameterSlider*, std::span<float> values, int& count) {
            // Set first, so that a slider without an envelope previews nothing.
            count = 0;
            if (!o->envelope)
                return;
            EnvelopeTimeValue playing[3];
            const int32_t n = services.GetPlayingEnvelopeValues(controller->Id(), o->envelope->Id(), playing);
            // Copies no more than the slider has room for: with three playing values and a span of
            // two, two are copied and count becomes 2. The clamp also turns a negative n into 0.
            for (int32_t i = 0; i < std::min<int32_t>(n, int32_t(values.size())); i++)
                values[size_t(i)] = playing[i].Value;
            count = std::clamp<int>(n, 0, int(values.size()));
        };
    } else if (type == ParameterControlType::AutomationTrack || type == ParameterControlType::PerNote) {
        // Looked up once, when the slider is made; without a track the icon still shows, but a
        // click on it does nothing.
        o->track = FindTrackForControlType(param, type);
        o->image = type == ParameterControlType::AutomationTrack ? imgAutoTrack : imgPerNote;
        slider->IconClicked = [this, o](ParameterControlBase*, int index) {
            if (index != 0 || !o->track)
                return;
            // The casts rely on FindTrackForControlType, which gives an automation track for this
            // type and a piano roll for the other.
            if (o->controlType == ParameterControlType::AutomationTrack)
                services.StartEditAutomationTrack(static_cast<AutomationTrack*>(o->track), 0);
            else
                services.StartEditPianoRollTrack(static_cast<PianoRollTrack*>(o->track), 0, o->param->Id());
        };
    }
    if (type != ParameterControlType::None)
        slider->GetAdditionalIcon = [o](ParameterControlBase*, int index) {
            return index == 0 ? o->image : TextureAtlasRef();
        };

    // The slider's own options come first, and a separator sets them off from those added here.
    slider->GetContextMenuOptions(options);
    if (!options.empty())
        options.back().Separator = SeparatorAfter;
    Envelope* envelope = o->envelope;
    // Pin and Unpin call the same PinEnvelope, which toggles, so the entry offered has to match
    // the current state. A parameter whose envelope is always pinned gets no Unpin.
    if (envelope && !pinned)
        options.emplace_back("Pin", PinEnvelopeLabel.Value(), [this, envelope] { PinEnvelope(envelope); },
                             SeparatorAfter);
    else if (envelope && !param.HasFlag(ParameterFlags::EnvelopeAlwaysPinned))
        options.emplace_back("Unpin", UnpinEnvelopeLabel.Value(), [this, envelope] { PinEnvelope(envelope); },
                             SeparatorAfter);
    if (envelope)
        options.emplace_back("MenuCopy",
                             CopyEnvelopeFormatContext.Format(
                                 EnvelopeType::GetLocalizedNameForName(envelope->TypeName())),
                             [this, envelope] { CopyEnvelope(envelope); });
    // Remembers the place behind Copy and before Delete. Whether Paste belongs there depends on
    // the clipboard, which can change after the slider is built, so Slider_PointerUp decides it on
    // each click.
    o->pasteIndex = options.size();
    // A mandatory envelope cannot be removed, but the offers below can still replace it with
    // another kind.
    const bool mandatoryEnvelope = envelope && param.HasFlag(ParameterFlags::EnvelopeMandatory);
    if (type != ParameterControlType::None && !mandatoryEnvelope)
        options.emplace_back("MenuDelete", RemoveText(type).Value(),
                             [this, &param] { ChangeParameterControlType(param, ParameterControlType::None); },
                             SeparatorAfter);

    struct Offer {
        ParameterFlags flag;
        int32_t type;
        const char* image;
        const LocalizedString* format;
        bool available;
    };
    // An offer appears when the parameter allows its type and the channel can hold it: automation
    // needs some channel, per-note values an instrument channel. The current type is not left out;
    // choosing it has no effect, as ChangeParameterControlType returns early.
    const Offer offers[] = {
        {ParameterFlags::AllowAdsrEnvelope, ParameterControlType::AdsrEnvelope, "LFO", &ControlWithAdsrEnvelopeFormat,
         true},
        {ParameterFlags::AllowCurveEnvelope, ParameterControlType::CurveEnvelope, "LFO",
         &ControlWithCurveEnvelopeFormat, true},
        {ParameterFlags::AllowSequenceEnvelope, ParameterControlType::SequenceEnvelope, "LFO",
         &ControlWithSequenceEnvelopeFormat, true},
        {ParameterFlags::AllowAutomationTrack, ParameterControlType::AutomationTrack, "Automation",
         &ControlWithAutomationTrackFormat, channel != nullptr},
        {ParameterFlags::AllowPerNoteValue, ParameterControlType::PerNote, "Piano", &ControlWithPerNoteParameterFormat,
         dynamic_cast<InstrumentChannel*>(channel) != nullptr},
    };
    // Marks the first offer really added, not the first in the table, so the separator is right
    // when earlier ones are skipped.
    bool first = true;
    for (const Offer& offer : offers) {
        if (!param.HasFlag(offer.flag) || !offer.available)
            continue;
        const int32_t offerType = offer.type;
        options.emplace_back(offer.image, offer.format->Format(param.LocalizedName()),
                             [this, &param, offerType] { ChangeParameterControlType(param, offerType); },
                             first ? SeparatorMobileBefore : SeparatorNone);
        first = false;
    }

    if (options.empty())
        return;
    // The options are copied because the vector belongs to the caller, while the handler lives on
    // with the slider.
    slider->PointerUp.Subscribe([this, slider, copy = options, o](Control*, PointerEventArgs& e) {
        Slider_PointerUp(slider, e, copy, o->pasteIndex);
    });
}

// Opens the menu on a right click or a touch that nothing else has handled. It works on a copy of
// the options, so a Paste entry added for one click is not there again on the next.
void ParameterProviderPanel::Slider_PointerUp(ParameterSlider* slider, PointerEventArgs& e,
                                              const std::vector<ContextMenuOption>& options, size_t pasteIndex)
{
    if (e.Handled() || (!e.Right() && !e.IsTouchEvent()))
        return;
    std::vector<ContextMenuOption> menu = options;
    const auto& param = *static_cast<const ParameterInfo*>(slider->UserData());
    // Paste is offered only for a ParameterController, the type PasteEnvelope needs as its target.
    if (dynamic_cast<ParameterController*>(controller)) {
        for (int k = 0; k < EnvelopeType::Count; k++) {
            // The parameter must allow the kind and the clipboard must hold it. The loop ends at
            // the first match, so there is at most one Paste entry.
            if (!param.HasFlag(EnvelopeType::Flags[k]) || !Clipboard::ContainsParamEnvelope(EnvelopeType::Names[k]))
                continue;
            IParameterController* owner = controller;
            // With Copy at index 2 the paste index is 3, which puts Paste right behind it. The min
            // keeps the position inside the menu.
            menu.insert(menu.begin() + std::ptrdiff_t(std::min(pasteIndex, menu.size())),
                        ContextMenuOption("MenuPaste",
                                          PasteEnvelopeFormatContext.Format(EnvelopeType::LocalizedNames[k].Value()),
                                          [this, owner, &param] { PasteEnvelope(owner, param); }, SeparatorAfter));
            break;
        }
    }
    e.MarkHandled();
    if (ToolkitApplication* app = App())
        app->ShowContextMenuAsync(std::move(menu), ContextMenuNone, Color());
}

// Exchanges the override of a parameter as one undoable step. The transaction opens first; then
// the old override is removed and the new one created under one hold of the player lock, so the
// player cannot meet the state between. Opening the editor, telling listeners and closing the
// transaction follow outside the lock. Choosing the current type leaves no undo step behind.
void ParameterProviderPanel::ChangeParameterControlType(const ParameterInfo& param, int32_t newType)
{
    const int32_t current = controller->GetParameterControlType(param.Id(), channel);
    if (current == newType)
        return;
    TransactionFlags flags = TransactionFlags::None;
    // Both calls share flags, so the transaction gets what leaving the old type and entering the
    // new one require.
    const TransactionScopeAndId from = GetTransactionScopeAndFlagsForControlType(controller, channel, current, flags);
    const TransactionScopeAndId to = GetTransactionScopeAndFlagsForControlType(controller, channel, newType, flags);
    TransactionScopeList scopes;
    if (from.Scope != TransactionScope::Max)
        scopes.push_back(from);
    // Scope and id together: an effect chain and a channel share the id.
    if (to.Scope != TransactionScope::Max && (scopes.empty() || !(scopes.front() == to)))
        scopes.push_back(to);
    UndoRedoManager& undo = services.UndoRedo();
    undo.BeginTransaction(scopes, flags);
    Project& project = services.Project();
    project.LockPlayerWrite();
    ClearParameterControlType(param, current);
    // Gives back a function instead of opening the editor itself, because the lock is still held
    // here.
    const std::function<void()> openEditor = BindParameterControlType(param, newType);
    // Old and new type are both counted: going from an envelope to automation, only the old one
    // raises a version.
    IncrementPlayerVersionForControlType(current);
    IncrementPlayerVersionForControlType(newType);
    project.UnlockPlayerWrite();
    // Editors open outside the lock: they read the model they show.
    if (openEditor)
        openEditor();
    services.RaiseParameterControlChanged(controller, &param, channel);
    undo.EndTransaction(false);
    // The present slider still has the text, icon and menu of the old type, so it has to be built
    // anew.
    RecreateControlsForParameter(param);
}

// Removes what an override of this type added to the model. None does nothing, and an envelope or
// automation track that is already gone is skipped. The caller holds the player write lock and has
// the transaction open.
void ParameterProviderPanel::ClearParameterControlType(const ParameterInfo& param, int32_t type)
{
    if (ParameterControlType::IsEnvelope(type)) {
        if (controller->FindParamEnvelope(param.Id()))
            controller->RemoveEnvelope(param.Id());
    } else if (type == ParameterControlType::AutomationTrack && channel) {
        if (AutomationTrack* track = channel->FindAutomationTrack(ControllerParamId(controller->Id(), param.Id())))
            channel->DeleteTrack(track);
    } else if (type == ParameterControlType::PerNote) {
        if (auto* instrumentChannel = dynamic_cast<InstrumentChannel*>(channel))
            instrumentChannel->RemovePerNoteParameter(ControllerParamId(controller->Id(), param.Id()), false);
    }
}

// Creates the envelope, track or per-note value for the type and returns a function that opens its
// editor. The result is empty for None, and when nothing was created or there is no editor to
// open, so the caller must test it before the call. Like ClearParameterControlType it runs under
// the player write lock.
std::function<void()> ParameterProviderPanel::BindParameterControlType(const ParameterInfo& param, int32_t type)
{
    if (ParameterControlType::IsEnvelope(type)) {
        // The table is indexed by control type, which is valid here because the type is known to
        // be an envelope.
        Envelope* envelope = controller->CreateEnvelope(ParameterControlType::EnvelopeTypeNames[type], param, false);
        return envelope ? std::function<void()>([this, envelope] { services.StartEditEnvelope(envelope); }) : nullptr;
    }
    if (type == ParameterControlType::AutomationTrack && channel) {
        AutomationTrack* track = channel->CreateAutomationTrack(*controller, param);
        if (!track)
            return nullptr;
        track->SetInterpolate(param.IsFloat());
        return [this, track] { services.StartEditAutomationTrack(track, 0); };
    }
    if (type == ParameterControlType::PerNote) {
        auto* instrumentChannel = dynamic_cast<InstrumentChannel*>(channel);
        if (!instrumentChannel)
            return nullptr;
        instrumentChannel->AddPerNoteParameter(*controller, param);
        // Only the first track is looked at for the editor. If it is no piano roll, the per-note
        // parameter is still added and just no editor opens.
        const auto& tracks = channel->Tracks();
        if (tracks.empty())
            return nullptr;
        if (auto* pianoRoll = dynamic_cast<PianoRollTrack*>(tracks.front().get()))
            return [this, pianoRoll, &param] { services.StartEditPianoRollTrack(pianoRoll, 0, param.Id()); };
    }
    return nullptr;
}

// Raises the player version of whatever owns an envelope: the instrument, the effect chain or the
// channel's parameters. The order of the tests matches GetTransactionScopeAndFlagsForControlType,
// so the version raised belongs to the object the transaction covers. Other types change nothing
// here. Both callers still hold the player write lock.
void ParameterProviderPanel::IncrementPlayerVersionForControlType(int32_t type)
{
    if (!ParameterControlType::IsEnvelope(type))
        return;
    if (auto* generator = dynamic_cast<Generator*>(controller); generator && generator->Instrument())
        generator->Instrument()->IncrementPlayerVersion();
    else if (auto* effect = dynamic_cast<Effect*>(controller); effect && effect->Channel())
        effect->Channel()->IncrementEffectChainPlayerVersion();
    else if (auto* owner = dynamic_cast<Channel*>(controller))
        owner->IncrementParametersPlayerVersion();
}

// Toggles the pinned state, for the Pin and the Unpin entry alike, as an undo step that covers
// just the envelope.
void ParameterProviderPanel::PinEnvelope(Envelope* envelope)
{
    UndoRedoManager& undo = services.UndoRedo();
    undo.BeginTransaction(TransactionScope::Envelope, envelope->Id(), TransactionFlags::None);
    Project& project = services.Project();
    project.LockPlayerWrite();
    envelope->SetPinned(!envelope->Pinned());
    project.UnlockPlayerWrite([envelope] { envelope->IncrementPlayerVersion(); });
    undo.EndTransaction(false);
    MarkDirty();
    // The menu entry and the pinned text were fixed when the sliders were made, so the controls
    // are built again.
    host.RecreateControls(true, nullptr);
}

// Touches only the clipboard, not the project, so it needs neither a transaction nor the player
// lock.
void ParameterProviderPanel::CopyEnvelope(Envelope* envelope)
{
    Clipboard::SaveParameterEnvelope(*envelope);
    if (ToolkitApplication* app = App())
        app->DisplayNotification(EnvelopeCopiedToast.Value(), ToastNone, {});
}

// Loads the clipboard's envelope into a parameter as one undoable step. A load that fails or
// throws aborts the transaction, but the lock is released and the controls are rebuilt either way.
void ParameterProviderPanel::PasteEnvelope(IParameterController* owner, const ParameterInfo& param)
{
    auto* target = dynamic_cast<ParameterController*>(owner);
    if (!target)
        return;
    TransactionFlags flags = TransactionFlags::None;
    // The curve type stands for every envelope kind here: the scope depends only on the type being
    // an envelope, so the clipboard's actual kind need not be known.
    TransactionScopeAndId scope = GetTransactionScopeAndFlagsForControlType(
        owner, dynamic_cast<Channel*>(owner), ParameterControlType::CurveEnvelope, flags);
    // A controller without an owner, such as a generator with no instrument, is covered by itself.
    if (scope.Scope == TransactionScope::Max)
        scope = TransactionScopeAndId(TransactionScope::ParameterController, owner->Id());
    UndoRedoManager& undo = services.UndoRedo();
    undo.BeginTransaction(scope.Scope, scope.ObjectId, flags);
    Project& project = services.Project();
    project.LockPlayerWrite();
    bool ok = false;
    // An exception must not leave this method, or the player lock would stay held and the
    // transaction open. It counts as a failed load.
    try {
        ok = Clipboard::LoadParameterEnvelope(*target, param);
    } catch (const std::exception&) {
        ok = false;
    }
    // Again the curve type stands for any envelope, since only the owner decides which version is
    // raised.
    IncrementPlayerVersionForControlType(ParameterControlType::CurveEnvelope);
    project.UnlockPlayerWrite([owner] { owner->IncrementParametersPlayerVersion(); });
    services.RaiseParameterControlChanged(owner, &param, channel);
    // Only a successful load becomes an undo step.
    if (ok)
        undo.EndTransaction(false);
    else
        undo.AbortTransaction();
    host.RecreateControls(true, nullptr);
}

} // namespace ostra
