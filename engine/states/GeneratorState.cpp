/*
 * Drives one native generator from the note its voice plays, the model's parameters and the
 * envelopes. Trigger starts the envelopes and sends the note; from then on Update brings pitch,
 * gain and pan up to date, while UpdateHighFrequency follows up the gain alone. A value passed to
 * UpdateNativeParameter either goes to the native side under its own id or, for a special
 * parameter, lands in a field such as volumeEnvelope or pitchTuning. Update later combines those
 * fields into one frequency, one gain and one pan, and sends whichever differs from the last value
 * sent. UpdateEnvelopeDynamics reads the same fields, so it has to run after they are set.
 */
#include "engine/states/GeneratorState.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <typeinfo>
#include <utility>

#include "engine/states/SynthChannelState.h"
#include "engine/states/VoiceState.h"
#include "model/parameters/ControllerParamId.h"
#include "model/envelopes/DynamicsCurve.h"
#include "model/envelopes/Envelope.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorParameters.h"
#include "model/instruments/Instrument.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/Note.h"
#include "model/song/NoteParameterCurve.h"
#include "model/parameters/ParameterInfo.h"
#include "model/parameters/ParameterSet.h"

namespace ostra {

namespace {

constexpr int32_t kReleaseModeOnManualRelease = 1;

uint32_t GroupBit(ParameterControlGroup group)
{
    return uint32_t(1) << uint32_t(group);
}

// The parameter's row in the table of special parameters, or -1. Asked for
// every value sent, so a jump on the id rather than a walk through the
// table.
inline int32_t SpecialParameterRow(int32_t paramId)
{
    // These rows index SpecialParameters directly, so both lists must keep the same order: Tune
    // gives 8, and entry 8 there sets pitchTuning. A parameter added to one must be added to the
    // other at the same place.
    switch (paramId) {
    case GeneratorParameters::Envelope.hash: return 0;
    case GeneratorParameters::Volume.hash: return 1;
    case GeneratorParameters::Pan.hash: return 2;
    case GeneratorParameters::PerNotePan.hash: return 3;
    case GeneratorParameters::PerNoteVelocity.hash: return 4;
    case GeneratorParameters::PerNoteTune.hash: return 5;
    case GeneratorParameters::PerNoteAfterTouch.hash: return 6;
    case GeneratorParameters::Transpose.hash: return 7;
    case GeneratorParameters::Tune.hash: return 8;
    case GeneratorParameters::BasePitch.hash: return 9;
    default: return -1;
    }
}

double NoteFrequency(double note)
{
    // Equal temperament around note 69 at 440 Hz: note 81 gives 440 * 2^(12/12) = 880.
    return 440.0 * std::exp2((note - 69.0) / 12.0);
}

} // namespace

const GeneratorState::SpecialParameterTable& GeneratorState::SpecialParameters()
{
    // Built once on first use and shared by all states, which works because the setters capture
    // nothing and get the state as an argument. The row order is the one SpecialParameterRow
    // returns.
    static const SpecialParameterTable table{{
        {GeneratorParameters::Envelope, [](GeneratorState& s, float v) { s.volumeEnvelope = v; }},
        {GeneratorParameters::Volume, [](GeneratorState& s, float v) { s.volumeParam = v; }},
        {GeneratorParameters::Pan, [](GeneratorState& s, float v) { s.panParam = v; }},
        {GeneratorParameters::PerNotePan, [](GeneratorState& s, float v) { s.perNotePan = v; }},
        {GeneratorParameters::PerNoteVelocity, [](GeneratorState& s, float v) { s.perNoteVelocity = v; }},
        {GeneratorParameters::PerNoteTune, [](GeneratorState& s, float v) { s.perNotePitchTuning = v; }},
        {GeneratorParameters::PerNoteAfterTouch, [](GeneratorState& s, float v) { s.perNoteAfterTouch = v; }},
        {GeneratorParameters::Transpose, [](GeneratorState& s, float v) { s.pitchTranspose = RoundToInt32(v); }},
        {GeneratorParameters::Tune, [](GeneratorState& s, float v) { s.pitchTuning = v; }},
        {GeneratorParameters::BasePitch, [](GeneratorState& s, float v) { s.basePitch = RoundToInt32(v); }},
    }};
    return table;
}

GeneratorState::ParamUpdateDelegate GeneratorState::FindSpecialParameter(int32_t paramId)
{
    const int32_t row = SpecialParameterRow(paramId);
    return row < 0 ? nullptr : SpecialParameters()[size_t(row)].second;
}

int32_t GeneratorState::RoundToInt32(float value)
{
    // Not-a-number would fail both range checks below and reach the cast, whose result is then
    // undefined.
    if (std::isnan(value))
        return 0;
    // Widened to double because a float cannot hold 2147483647; the bounds are compared exactly,
    // and infinities end at the limits too.
    const double rounded = std::round(double(value));
    if (rounded >= 2147483648.0)
        return std::numeric_limits<int32_t>::max();
    if (rounded <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return int32_t(rounded);
}

GeneratorState::GeneratorState(ostra::VoiceState* voice, Generator* generator) : voiceState(voice)
{
    SynthChannelState* channel = voice->ChannelState();
    InitializeParameterControllerState(channel, generator);
    const int32_t type = generator->NativeType();
    // Without a valid type or a native synth the handle stays null. The state then still tracks
    // envelopes, pitch and gain, but its sends are dropped.
    if (uint32_t(type) != OstraCore::TYPE_INVALID && channel->NativeSynth())
        nativeGenerator = OstraCore::CreateGenerator(channel->NativeSynth(), voice->NativeVoiceIndex(), uint32_t(type));
}

Generator* GeneratorState::GetGenerator() const
{
    // The cast is unchecked: it relies on the controller being the generator handed to the
    // constructor.
    return static_cast<Generator*>(controller);
}

const InstrumentChannel* GeneratorState::GetInstrumentChannel() const
{
    return voiceState->ChannelState()->InstrumentChannel();
}

bool GeneratorState::ManualReleaseMode() const
{
    const InstrumentChannel* channel = GetInstrumentChannel();
    const Instrument* instrument = channel ? channel->GetInstrument() : nullptr;
    return instrument && instrument->ReleaseMode() == kReleaseModeOnManualRelease;
}

int32_t GeneratorState::GetNoteValueWithBasePitchOverride(const Note& note) const
{
    // The default of -1 means no override, while 0 is a real note. With basePitch 60 a note of 72
    // plays as 60; with -1 it stays 72.
    return basePitch >= 0 ? basePitch : note.Value();
}

float GeneratorState::GetParameterValue(const ParameterInfo& parameter, ParameterControlGroup group)
{
    // Per-note values come from the note being played, not from the controller. When the lookup
    // fails, its 0 is returned as the value, so a caller that must tell the two apart has to use
    // GetPerNoteControlledParameterValue itself.
    if (group == ParameterControlGroup::PerNote || group == ParameterControlGroup::PerNoteCurve) {
        float value = 0.0f;
        GetPerNoteControlledParameterValue(parameter.Id(), group == ParameterControlGroup::PerNoteCurve, value);
        return value;
    }
    return ParameterControllerState::GetParameterValue(parameter, group);
}

bool GeneratorState::GetPerNoteControlledParameterValue(int32_t paramId, bool useCurve, float& value) const
{
    // Cleared before the checks, so that a false return leaves a defined 0 behind.
    value = 0.0f;
    const InstrumentChannel* channel = GetInstrumentChannel();
    const Note* note = voiceState->Note();
    if (!channel || !note || !channel->HasPerNoteParameter(ControllerParamId(controller->Id(), paramId)))
        return false;
    // With a curve the value depends on how far the note has run; without one it is the same for
    // the whole note.
    value = useCurve ? note->GetParameterValueWithCurve(voiceState->TicksSinceNoteStart(), paramId, channel)
                     : note->GetParameterValue(paramId, channel);
    return true;
}

void GeneratorState::UpdateNativeParameter(const ParameterInfo& parameter, ParameterControlGroup group)
{
    // Tested before the native id, since a special parameter has to reach its field even when it
    // has no native id.
    if (const int32_t row = SpecialParameterRow(parameter.Id()); row >= 0) {
        SpecialParameters()[size_t(row)].second(*this, GetParameterValue(parameter, group));
        return;
    }
    if (parameter.NativeParameter() == 0)
        return;
    // Text has no numeric value to modulate, so the group plays no part in what is sent for it.
    if (parameter.Type() == ParameterType::String)
        SendTextParameter(parameter);
    else
        SendGeneratorParameter(uint32_t(parameter.NativeParameter()), GetParameterValue(parameter, group));
}

void GeneratorState::SendTextParameter(const ParameterInfo& parameter)
{
    SendGeneratorParameter(uint32_t(parameter.NativeParameter()), parameter.GetValue(controller).String());
}

void GeneratorState::BuildEnvelopeRoutes()
{
    // Flattens the envelope group's mask into a list. The routes keep plain pointers to the
    // parameter descriptions and envelope states and are rebuilt when the mask changes, so
    // whatever replaces those objects under an unchanged mask must also clear envelopeRoutesBuilt.
    envelopeRoutes.clear();
    const ParameterSet& set = parameterSet ? *parameterSet : controller->Parameters();
    for (int32_t word = 0; word < 2; ++word) {
        uint64_t bits = groupBitmaskEnvelope.words[size_t(word)];
        // Visits the set bits from the lowest up; `bits &= bits - 1` drops the one just handled.
        // Bit 3 of word 1 gives ordinal 64 + 3 = 67.
        while (bits) {
            const int32_t ordinal = 64 * word + std::countr_zero(bits);
            bits &= bits - 1;
            const ParameterInfo& parameter = set[ordinal];
            EnvelopeRoute route;
            route.parameter = &parameter;
            // May be null, in which case the route's value reads 0.
            route.state = FindEnvelopeState(parameter.Id());
            route.id = parameter.Id();
            route.arrayIndex = parameter.ArrayIndex();
            route.nativeId = uint32_t(parameter.NativeParameter());
            route.setter = FindSpecialParameter(parameter.Id());
            route.text = parameter.Type() == ParameterType::String;
            envelopeRoutes.push_back(route);
        }
    }
    // EnvelopeRoutes compares this copy with the live mask to notice that the list is out of date.
    envelopeRoutesMask = groupBitmaskEnvelope;
    envelopeRoutesBuilt = true;
}

void GeneratorState::UpdateDrivenNativeParameters()
{
    // The kind is settled here on first use and not in the constructor, where typeid would name
    // GeneratorState for a derived object as well. A kind that has called
    // SendEnvelopeGroupThroughRoutes arrives with Plain already set and skips the test.
    if (HasEnvelopeGroup()) {
        // Only the plain state itself is known to send as the routes do; a
        // kind of its own may send differently.
        if (routesKind == RoutesKind::Unknown)
            routesKind = typeid(*this) == typeid(GeneratorState) ? RoutesKind::Plain : RoutesKind::PerParameter;
        if (routesKind == RoutesKind::Plain) {
            for (const EnvelopeRoute& route : EnvelopeRoutes())
                SendEnvelopeRoute(route, route.Value());
        } else {
            UpdateNativeParametersForControlGroup(ParameterControlGroup::Envelope);
        }
    }
    UpdateHighFrequencyAndAutomationGroups();
}

void GeneratorState::BuildPerNoteCurveControlGroup(Note& note)
{
    // Curves are looked for among the per-note parameters, so without that group there is nothing
    // to search.
    if (!(groupMask & GroupBit(ParameterControlGroup::PerNote)))
        return;
    // The group is rebuilt from nothing for the new note; otherwise curves of the previous note on
    // this voice would stay in it.
    groupBitmaskPerNoteCurve = ParameterMask{};
    groupMask &= ~GroupBit(ParameterControlGroup::PerNoteCurve);
    const InstrumentChannel* channel = GetInstrumentChannel();
    const ParameterSet& set = controller->Parameters();
    for (int32_t word = 0; word < 2; ++word) {
        uint64_t bits = groupBitmaskPerNote.words[size_t(word)];
        while (bits) {
            const int32_t index = 64 * word + std::countr_zero(bits);
            bits &= bits - 1;
            // The mask may have bits beyond the parameters of this set, which must not be used as
            // an index.
            if (index >= set.Count())
                continue;
            const ParameterInfo& parameter = set[index];
            const NoteParameterCurve* curve = note.GetParameterCurve(parameter.Id(), false, channel);
            // A curve without vertices counts as none, so the parameter keeps the fixed value sent
            // with the per-note group and costs nothing in later updates.
            if (curve && !curve->Vertices.empty()) {
                groupBitmaskPerNoteCurve.Set(parameter.Index());
                groupMask |= GroupBit(ParameterControlGroup::PerNoteCurve);
            }
        }
    }
}

void GeneratorState::Trigger(Note& note)
{
    // The order matters: noteOnValue and the per-note velocity and after-touch must be in place
    // before UpdateEnvelopeDynamics reads them, or the envelopes would be shaped by the values of
    // the previous note.
    StartEnvelopes();
    noteOnValue = GetNoteValueWithBasePitchOverride(note);
    SendGeneratorParameter(OstraCore::PARAM_GEN_MIDI_NOTE, float(noteOnValue));
    BuildPerNoteCurveControlGroup(note);
    UpdateNativeParametersForControlGroup(ParameterControlGroup::PerNote);
    UpdateEnvelopeDynamics();
}

void GeneratorState::ChangeNote(Note& note)
{
    // noteOnValue and the native MIDI note are left as Trigger set them, so the key curves of the
    // envelopes go on using the key that started the voice. The pitch still moves, because
    // NoteValueAt reads the voice's current note.
    BuildPerNoteCurveControlGroup(note);
    UpdateNativeParametersForControlGroup(ParameterControlGroup::PerNote);
    UpdateEnvelopeDynamics();
}

void GeneratorState::Release()
{
    ReleaseEnvelopes();
}

void GeneratorState::QuickRelease()
{
    QuickReleaseVolumeEnvelopes();
}

void GeneratorState::UpdateHighFrequency(const UpdateContext& context)
{
    ParameterControllerState::UpdateHighFrequency(context);
    // Comes after the base update so that the gain takes in whatever that has written to
    // volumeEnvelope or volumeParam. Pitch and pan wait for Update.
    UpdateVolume();
}

inline float GeneratorState::NoteValueAt(const UpdateContext& context) const
{
    const Note* note = voiceState->Note();
    // A base pitch wins over everything else, slides included. Next comes the value kept by the
    // voice, for when it has no note object, and the slide is worked out for slide notes alone.
    if (basePitch >= 0)
        return float(basePitch);
    if (!note)
        return float(voiceState->NoteValue());
    if (!note->IsSlideNote())
        return float(note->Value());
    return SlidingNoteValueAt(*note, context);
}

float GeneratorState::SlidingNoteValueAt(const Note& note, const UpdateContext& context) const
{
    const float value = float(note.Value());
    // The slide spans the note plus its extension: with a duration of 24, an extension of 24 and
    // 12 ticks played, t is 12 / 48 = 0.25.
    const double length = double(note.Duration()) + double(note.SlideExtension());
    // A note without length is at its target at once.
    double t = length > 0.0 ? (context.PlayerTick - double(voiceState->PlayerTickStart())) / length : 1.0;
    // Holds the pitch at the target once the slide is over, and at the start value for a tick
    // before the note.
    t = std::clamp(t, 0.0, 1.0);
    const double from = value;
    const double to = note.SlideNoteTarget();
    switch (note.SlideNoteMode()) {
    // Moves evenly in Hz. Halfway from 69 to 81 is 660 Hz, which is note 76.02, where the default
    // mode gives 75.
    case Note::SlideModeLinearFreq: {
        const double f = (NoteFrequency(to) * t + NoteFrequency(from) * (1.0 - t)) / 440.0;
        return float(12.0 * std::log2(f) + 69.0);
    }
    // Moves evenly in the length of one cycle. Halfway from 69 to 81 the period is 0.75 / 440 s,
    // or 586.7 Hz, which is note 73.98.
    case Note::SlideModeLinearPeriod: {
        const double q =
            (std::exp2((69.0 - to) / 12.0) / 440.0 * t + std::exp2((69.0 - from) / 12.0) / 440.0 * (1.0 - t)) * 440.0;
        return float(12.0 * std::log2(1.0 / q) + 69.0);
    }
    default: return float(from * (1.0 - t) + to * t);
    }
}

float GeneratorState::GetSlideNoteValue(const UpdateContext& context) const
{
    return NoteValueAt(context);
}

inline void GeneratorState::FollowPitch(const UpdateContext& context)
{
    // Transposition and both tunings add up in semitones, after the slide: note 60, transpose 12
    // and tuning 0.5 give 72.5.
    float note = NoteValueAt(context) + float(pitchTranspose) + pitchTuning + perNotePitchTuning;
    note = ClampOrFallback(note, float(Note::MinValue), float(Note::MaxValue), float(Note::MinValue));
    // The pitch mostly holds from one update to the next; the power of two
    // is worked out again only when it moves.
    if (!(note == frequencyNote)) {
        frequencyNote = note;
        noteFrequency = 440.0f * std::exp2((note - 69.0f) / 12.0f);
    }
    const float frequency = noteFrequency;
    // Compared separately from the note, because ResendFrequencyAfter sets lastNativeFrequency to
    // -1 to have the same frequency sent once more.
    if (!(frequency == lastNativeFrequency)) {
        SendGeneratorParameter(OstraCore::PARAM_GEN_FREQUENCY, frequency);
        lastNativeFrequency = frequency;
    }
    // Holds the clamped value, with transposition and tunings included.
    noteValueIncludingSlideAndPitch = note;
}

void GeneratorState::UpdateFrequency(const UpdateContext& context)
{
    FollowPitch(context);
}

void GeneratorState::Update(const UpdateContext& context)
{
    ParameterControllerState::Update(context);
    // A curve may move velocity or after-touch while the note sounds, and the envelopes have to
    // follow. Pitch, gain and pan come last, so that they use the fields as this update leaves
    // them.
    if (UpdateNativeParametersForControlGroup(ParameterControlGroup::PerNoteCurve))
        UpdateEnvelopeDynamics();
    FollowPitch(context);
    UpdateVolume();
    UpdatePan();
}

void GeneratorState::UpdateEnvelopeDynamics()
{
    const float key = float(noteOnValue);
    // Rate curves are in octaves of speed and multiply as powers of two: velocity 1 and key -0.5
    // give 2 * 0.71 = 1.41 times the speed. Scale curves multiply as they are, 0.5 and 0.8 giving
    // 0.4. A missing curve leaves its factor at 1.
    for (auto& [paramId, state] : envelopeStates) {
        const Envelope* envelope = state->GetEnvelope();
        float rate = 1.0f;
        float scale = 1.0f;
        if (const DynamicsCurve* curve = envelope->VelocityRate())
            rate = std::exp2(curve->Evaluate(perNoteVelocity));
        if (const DynamicsCurve* curve = envelope->VelocityScale())
            scale = curve->Evaluate(perNoteVelocity);
        if (const DynamicsCurve* curve = envelope->KeyRate())
            rate *= std::exp2(curve->Evaluate(key));
        if (const DynamicsCurve* curve = envelope->KeyScale())
            scale *= curve->Evaluate(key);
        if (const DynamicsCurve* curve = envelope->AfterTouchRate())
            rate *= std::exp2(curve->Evaluate(perNoteAfterTouch));
        if (const DynamicsCurve* curve = envelope->AfterTouchScale())
            scale *= curve->Evaluate(perNoteAfterTouch);
        // Both are set from scratch and not accumulated, so running this again with the same
        // inputs changes nothing.
        state->SetSpeedRate(rate);
        state->SetValueScale(scale);
    }
}

bool GeneratorState::IsDonePlaying() const
{
    // Only volume-style envelopes keep a generator alive. One that has none counts as done from
    // the start, even while other envelopes still run.
    for (const auto& [paramId, state] : envelopeStates)
        if (state->IsVolumeStyle() && !state->IsDone())
            return false;
    return true;
}

bool GeneratorState::GetPlayingWaveTablePosition(int32_t& waveTableIdA, int32_t& waveTableIdB, float& positionA,
                                                 float& positionB)
{
    // The answer for kinds without wave tables: ids of -1, positions of 0 and false. Kinds that
    // have them override this.
    waveTableIdA = waveTableIdB = -1;
    positionA = positionB = 0.0f;
    return false;
}

bool GeneratorState::GetPlayingSamplePosition(int32_t& sampleId, float& position)
{
    sampleId = -1;
    position = 0.0f;
    return false;
}

void GeneratorState::SendGeneratorParameter(uint32_t id, const std::string& text)
{
    // Like the numeric overload, does nothing without a native generator.
    if (nativeGenerator)
        OstraCore::SetGeneratorParameter(nativeGenerator, id, text);
}

} // namespace ostra
