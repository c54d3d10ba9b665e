/*
 * Builds the tables through which a channel's parameters are labelled, read and written. A kind's
 * constructor passes its kind name to the base for the set id, adds its entries and ends with
 * Build. Entries hold no channel: their lambdas receive a provider, cast it to the channel class
 * and call its accessors, so one table serves all channels of a kind. Labels and tab names are
 * read while entries are made, so their texts must be localised first. The master and instrument
 * constructors do that for their own texts; the shared ones must be filled before a table is
 * built.
 */
#include "model/song/ChannelParameters.h"

#include <any>
#include <cstdio>
#include <memory>

#include "model/song/ArpeggioSequenceType.h"
#include "model/song/Channel.h"
#include "model/instruments/Instrument.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/MasterChannel.h"
#include "model/song/QuarterNoteFractions.h"
#include "model/song/Song.h"
#include "platform/formatters/StringFormatters.h"
#include "platform/localization/Localization.h"

namespace ostra {

// Pairs a text key with the address of the static string that receives the text. Only addresses
// are taken here, so this table can exist before the strings are filled. A string added to the
// class needs a pair here too, or localising this table does not reach it.
const LocalizedTexts ChannelParameters::Texts{"ChannelParameters",
                                              {{"NameLabel", &NameLabel},
                                               {"NameTooltip", &NameTooltip},
                                               {"ColorLabel", &ColorLabel},
                                               {"ColorTooltip", &ColorTooltip},
                                               {"VolumeLabel", &VolumeLabel},
                                               {"VolumeTooltip", &VolumeTooltip},
                                               {"BalanceLabel", &BalanceLabel},
                                               {"BalanceTooltip", &BalanceTooltip},
                                               {"EffectChainLabel", &EffectChainLabel},
                                               {"EffectChainTooltip", &EffectChainTooltip},
                                               {"EffectChainLoopWarning", &EffectChainLoopWarning},
                                               {"GeneralTabLabel", &GeneralTabLabel}}};

// Holds only the texts the master adds; its name, colour, volume and balance entries use the
// strings of ChannelParameters::Texts.
const LocalizedTexts MasterChannelParameters::Texts{
    "MasterChannelParameters",
    {{"BpmLabel", &BpmLabel},
     {"BpmTooltip", &BpmTooltip},
     {"FinalHighPassFilterFreqLabel", &FinalHighPassFilterFreqLabel},
     {"FinalHighPassFilterFreqTooltip", &FinalHighPassFilterFreqTooltip}}};

// The two tab labels and NoneLabel have no tooltip partner: they name tabs and stand in for a
// missing instrument, and are not entries of their own.
const LocalizedTexts InstrumentChannelParameters::Texts{
    "InstrumentChannelParameters",
    {{"PolyphonyTabLabel", &PolyphonyTabLabel},
     {"ArpeggioTabLabel", &ArpeggioTabLabel},
     {"InstrumentLabel", &InstrumentLabel},
     {"InstrumentTooltip", &InstrumentTooltip},
     {"MaxPolyphonyLabel", &MaxPolyphonyLabel},
     {"MaxPolyphonyTooltip", &MaxPolyphonyTooltip},
     {"PolyphonySoftKillLabel", &PolyphonySoftKillLabel},
     {"PolyphonySoftKillTooltip", &PolyphonySoftKillTooltip},
     {"ArpRetriggerLabel", &ArpRetriggerLabel},
     {"ArpRetriggerTooltip", &ArpRetriggerTooltip},
     {"ArpSequenceLabel", &ArpSequenceLabel},
     {"ArpSequenceTooltip", &ArpSequenceTooltip},
     {"ArpSequenceStartLabel", &ArpSequenceStartLabel},
     {"ArpSequenceStartTooltip", &ArpSequenceStartTooltip},
     {"ArpFrequencyQuarterNotesLabel", &ArpFrequencyQuarterNotesLabel},
     {"ArpFrequencyQuarterNotesTooltip", &ArpFrequencyQuarterNotesTooltip},
     {"ArpFrequencyProjectRateLabel", &ArpFrequencyProjectRateLabel},
     {"ArpFrequencyProjectRateTooltip", &ArpFrequencyProjectRateTooltip},
     {"ArpFrequencyUnitLabel", &ArpFrequencyUnitLabel},
     {"ArpFrequencyUnitTooltip", &ArpFrequencyUnitTooltip},
     {"NoneLabel", &NoneLabel}}};

namespace {

// Casts by reference, so a provider that is not a channel throws std::bad_cast instead of yielding
// null. The pointer is dereferenced first and must not be null. The same holds for the two casts
// below.
ostra::Channel& AsChannel(IParameterProvider* provider)
{
    return dynamic_cast<ostra::Channel&>(*provider);
}

InstrumentChannel& AsInstrumentChannel(IParameterProvider* provider)
{
    return dynamic_cast<InstrumentChannel&>(*provider);
}

MasterChannel& AsMasterChannel(IParameterProvider* provider)
{
    return dynamic_cast<MasterChannel&>(*provider);
}

// Limits are delegates that may depend on the provider; this wraps a plain number as one that
// ignores it. The value is captured by copy, so the delegate stays valid after this call returns.
GetMinMaxValueDelegate Constant(float value)
{
    return [value](IParameterProvider*) { return value; };
}

// Strips whitespace from both ends and keeps it inside. For "  Lead " the first kept index is 2
// and the last is 5, so 5 - 2 + 1 = 4 characters remain: "Lead". Text that is empty or all
// whitespace gives an empty string, and that early return also means the second search finds a
// character.
std::string Trim(const std::string& text)
{
    const char* space = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// The settings that each adder gives its entry, whatever its value type: tooltip, tab and column.
// The tooltip text is read here, so it must be localised by now.
ParameterInfo& Place(ParameterInfo& description, const LocalizedString& tooltip, const std::string& tab,
                     int32_t column)
{
    description.SetLocalizedTooltip(tooltip.Value());
    description.SetTabName(tab);
    description.SetColumn(column);
    return description;
}

// Volume and balance share these flags: both accept curve and sequence envelopes in the channel
// style, and automation tracks. The values are joined as uint32_t and cast back to the enum.
constexpr ParameterFlags kMixFlags = ParameterFlags(uint32_t(ParameterFlags::AllowCurveEnvelope) |
                                                    uint32_t(ParameterFlags::AllowSequenceEnvelope) |
                                                    uint32_t(ParameterFlags::AllowAutomationTrack) |
                                                    uint32_t(ParameterFlags::EnvelopeStyleChannel));

} // namespace

int32_t ChannelParameters::SetIdForKind(HashName kind)
{
    // Eight digits and the terminator take 9 of the 16 bytes. Zero padding makes the text a
    // constant length: a hash of 0x1a2b gives "00001a2bChannel". The cast to unsigned prints a
    // negative hash by its bits, so -1 becomes "ffffffff". The returned HashName converts to the
    // int32_t id.
    char text[16];
    std::snprintf(text, sizeof text, "%08x", unsigned(kind.hash));
    return HashName(std::string(text) + "Channel");
}

ChannelParameters::ChannelParameters(HashName kind) : ParameterSet(SetIdForKind(kind)) {}

void ChannelParameters::AddNameParameter(const std::string& tab, int32_t column)
{
    auto& p = Add(std::make_unique<ParameterInfo>(Name, NameLabel.Value(), std::string("Channel")));
    Place(p, NameTooltip, tab, column);
    p.SetGetter([](IParameterProvider* provider) { return ParameterValue(AsChannel(provider).Name()); });
    // Goes through Rename and not SetName, so the song's naming rules apply. "  Bass " is tried as
    // "Bass"; a text of spaces is trimmed to nothing, which Rename refuses, so the old name stays.
    p.SetSetter([](IParameterProvider* provider, ParameterValue value) {
        AsChannel(provider).Rename(Trim(value.String()));
    });
}

void ChannelParameters::AddColorParameter(const std::string& tab, int32_t column)
{
    // Inside this class Color is the entry's hash name, so the colour type needs its namespace.
    // The literal is above the int32_t range; the cast keeps its 32 bits and passes them on as
    // -3424001.
    auto& p = Add(std::make_unique<ParameterInfo>(Color, ColorLabel.Value(),
                                                  ostra::Color::FromArgb(int32_t(0xFFCBC0FFu))));
    Place(p, ColorTooltip, tab, column);
    p.SetGetter([](IParameterProvider* provider) { return ParameterValue(AsChannel(provider).GetColor()); });
    p.SetSetter([](IParameterProvider* provider, ParameterValue value) { AsChannel(provider).SetColor(value.Color()); });
}

// The default 1 lies midway between the limits 0 and 2. The native parameter name is set besides
// the getter and setter, which work on the channel's stored volume.
void ChannelParameters::AddVolumeParameter(const std::string& tab, int32_t column)
{
    auto& p = Add(std::make_unique<ParameterInfo>(Volume, VolumeLabel.Value(), 1.0f));
    Place(p, VolumeTooltip, tab, column);
    p.SetMinValue(Constant(0.0f));
    p.SetMaxValue(Constant(2.0f));
    p.SetMinorGrid(0.1f);
    p.SetMajorGrid(2.0f);
    p.SetFormatter(&StringFormatters::GainFormatter);
    p.SetFlags(kMixFlags);
    p.SetNativeParameter(HashName("PARAM_MIX_VOLUME"));
    p.SetGetter([](IParameterProvider* provider) { return ParameterValue(AsChannel(provider).Volume()); });
    p.SetSetter([](IParameterProvider* provider, ParameterValue value) { AsChannel(provider).SetVolume(value.Float()); });
}

void ChannelParameters::AddBalanceParameter(const std::string& tab, int32_t column)
{
    auto& p = Add(std::make_unique<ParameterInfo>(Balance, BalanceLabel.Value(), 0.0f));
    Place(p, BalanceTooltip, tab, column);
    // SetBalance stores whatever it is given, so the range of -1 to 1 is declared by this entry
    // and not by the channel. 0 is the default.
    p.SetMinValue(Constant(-1.0f));
    p.SetMaxValue(Constant(1.0f));
    p.SetMinorGrid(0.1f);
    p.SetFormatter(&StringFormatters::PercentFormatter);
    p.SetFlags(kMixFlags);
    p.SetNativeParameter(HashName("PARAM_MIX_BALANCE"));
    p.SetGetter([](IParameterProvider* provider) { return ParameterValue(AsChannel(provider).Balance()); });
    p.SetSetter(
        [](IParameterProvider* provider, ParameterValue value) { AsChannel(provider).SetBalance(value.Float()); });
}

// The entry's value is a position in the song's send list, while the channel stores a channel id;
// getter and setter translate between them. With list ids {4, 9}, a stored 9 reads as 1, and
// writing 0 stores 4. The list is fetched anew on each call, since positions shift when it
// changes. The channel must belong to a song.
void ChannelParameters::AddEffectChainSendParameter(const std::string& tab)
{
    auto& p = Add(std::make_unique<ParameterInfo>(EffectChain, EffectChainLabel.Value(), int32_t(0)));
    Place(p, EffectChainTooltip, tab, 0);
    // A new send asks for all players to be recreated, not just the one of this channel.
    p.SetTransactionFlags(TransactionFlags::RecreateAllPlayers);
    p.SetGetter([](IParameterProvider* provider) {
        const ostra::Channel& channel = AsChannel(provider);
        const auto ids = channel.GetSong()->GetEffectSendListChannelIds();
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == channel.EffectSendChannelId())
                return ParameterValue(int32_t(i));
        // The stored id is not in the list, so no item is selected. This result is for reading
        // only: handed to the setter, -1 becomes a huge size_t and at() throws std::out_of_range.
        return ParameterValue(int32_t(-1));
    });
    p.SetSetter([](IParameterProvider* provider, ParameterValue value) {
        ostra::Channel& channel = AsChannel(provider);
        channel.SetEffectSendChannelId(channel.GetSong()->GetEffectSendListChannelIds().at(size_t(value.Integer())));
    });
    // The names must come in the same order as the ids used above, because the chosen position is
    // looked up in the id list.
    p.SetListItems([](IParameterProvider* provider) { return AsChannel(provider).GetSong()->GetEffectSendListNames(); });
    // The setter stores a listed choice without testing for a loop; a loop is reported here, from
    // the sends as they are when the warnings are asked for.
    p.SetWarnings([](IParameterProvider* provider) {
        return AsChannel(provider).HasEffectChainLoop() ? std::vector<std::string>{EffectChainLoopWarning.Value()}
                                                         : std::vector<std::string>{};
    });
}

// Adds the entries in display pairs: name and volume in column 0, colour and balance in column 1,
// then the effect send. It leaves out Build, so that a kind can still add entries of its own.
void ChannelParameters::AddSharedParameters()
{
    const std::string tab = GeneralTabLabel.Value();
    AddNameParameter(tab, 0);
    AddColorParameter(tab, 1);
    AddVolumeParameter(tab, 0);
    AddBalanceParameter(tab, 1);
    AddEffectChainSendParameter(tab);
}

// The kind name is hashed into the set id, so changing the text changes the id of this table.
// Build comes after the last entry, here and in the other kinds.
EffectChannelParameters::EffectChannelParameters() : ChannelParameters(HashName("EffectChain"))
{
    AddSharedParameters();
    Build();
}

SampleChannelParameters::SampleChannelParameters() : ChannelParameters(HashName("Sample"))
{
    AddSharedParameters();
    Build();
}

// Adds four of the shared entries one by one instead of calling AddSharedParameters, because that
// would also bring in the effect send, which this table does not have.
MasterChannelParameters::MasterChannelParameters() : ChannelParameters(HashName("Master"))
{
    // Texts means this class's own table, which hides the one in ChannelParameters. The call must
    // precede the BPM and high-pass adders, which read their labels at once.
    Localization::Localize(Texts);
    const std::string tab = GeneralTabLabel.Value();
    AddNameParameter(tab, 0);
    AddColorParameter(tab, 1);
    AddVolumeParameter(tab, 0);
    AddBalanceParameter(tab, 1);
    AddBpmParameter(tab, 0);
    AddFinalHighPassParameter(tab, 1);
    Build();
}

// The tempo runs from 20 to 420 with 120 as default. It takes automation tracks but none of the
// envelope flags that volume and balance have.
void MasterChannelParameters::AddBpmParameter(const std::string& tab, int32_t column)
{
    auto& p = Add(std::make_unique<ParameterInfo>(Bpm, BpmLabel.Value(), 120.0f));
    Place(p, BpmTooltip, tab, column);
    p.SetMinValue(Constant(20.0f));
    p.SetMaxValue(Constant(420.0f));
    p.SetMinorGrid(20.0f);
    p.SetMajorGrid(100.0f);
    p.SetFormatter(&StringFormatters::FloatFormatter1);
    p.SetFlags(ParameterFlags::AllowAutomationTrack);
    p.SetGetter([](IParameterProvider* provider) { return ParameterValue(AsMasterChannel(provider).Bpm()); });
    p.SetSetter([](IParameterProvider* provider, ParameterValue value) { AsMasterChannel(provider).SetBpm(value.Float()); });
}

// Sets no parameter flags, so unlike the tempo this entry does not ask for automation.
void MasterChannelParameters::AddFinalHighPassParameter(const std::string& tab, int32_t column)
{
    auto& p = Add(std::make_unique<ParameterInfo>(FinalHighPassFilterFreq, FinalHighPassFilterFreqLabel.Value(), 3.0f));
    Place(p, FinalHighPassFilterFreqTooltip, tab, column);
    p.SetMinValue(Constant(0.0f));
    p.SetMaxValue(Constant(20.0f));
    p.SetFormatter(&StringFormatters::FrequencyFloatFormatter);
    p.SetGetter([](IParameterProvider* provider) {
        return ParameterValue(AsMasterChannel(provider).FinalHighPassFilterFreq());
    });
    p.SetSetter([](IParameterProvider* provider, ParameterValue value) {
        AsMasterChannel(provider).SetFinalHighPassFilterFreq(value.Float());
    });
}

// Localises first, since tab labels are read in this body and entry labels in the adders. The
// arpeggio entries alternate between columns, except that unit and quarter-note frequency follow
// each other in column 0.
InstrumentChannelParameters::InstrumentChannelParameters() : ChannelParameters(HashName("Instrument"))
{
    Localization::Localize(Texts);
    AddSharedParameters();
    AddInstrumentParameter(GeneralTabLabel.Value(), 1);
    AddMaxPolyphonyParameter(PolyphonyTabLabel.Value(), 0);
    const std::string arpeggio = ArpeggioTabLabel.Value();
    AddArpeggioSequenceParameter(arpeggio, 0);
    AddArpeggioSequenceStartParameter(arpeggio, 1);
    AddArpeggioUnitParameter(arpeggio, 0);
    AddArpeggioQuarterNoteFrequencyParameter(arpeggio, 0);
    AddArpeggioProjectRateFrequencyParameter(arpeggio, 1);
    AddArpeggioRetriggerParameter(arpeggio, 1);
    Build();
}

// Shows the instrument's name, or the localised "none" text for a channel without one. It has no
// setter: a change goes through the named custom action.
void InstrumentChannelParameters::AddInstrumentParameter(const std::string& tab, int32_t column)
{
    auto& p = Add(std::make_unique<ParameterInfo>(Instrument, InstrumentLabel.Value(), std::string()));
    Place(p, InstrumentTooltip, tab, column);
    p.SetGetter([](IParameterProvider* provider) {
        const ostra::Instrument* instrument = AsInstrumentChannel(provider).GetInstrument();
        return ParameterValue(instrument ? instrument->Name() : NoneLabel.Value());
    });
    p.SetCustomAction("ChangeChannelInstrumentAction");
    // The std::any holds an InstrumentChannel*, and std::any_cast matches types exactly, so the
    // action must ask for that pointer type and not for a Channel*.
    p.SetCustomActionArg([](IParameterProvider* provider) { return std::any(&AsInstrumentChannel(provider)); });
}

// Default and upper limit are both 32, and at least one voice is required. Limits are floats
// although the value is an integer. A change carries the flag for stopping audio.
void InstrumentChannelParameters::AddMaxPolyphonyParameter(const std::string& tab, int32_t column)
{
    auto& p = Add(std::make_unique<ParameterInfo>(MaxPolyphony, MaxPolyphonyLabel.Value(), int32_t(32)));
    Place(p, MaxPolyphonyTooltip, tab, column);
    p.SetMinValue(Constant(1.0f));
    p.SetMaxValue(Constant(32.0f));
    p.SetTransactionFlags(TransactionFlags::StopAudio);
    p.SetGetter([](IParameterProvider* provider) { return ParameterValue(AsInstrumentChannel(provider).Polyphony()); });
    p.SetSetter([](IParameterProvider* provider, ParameterValue value) {
        AsInstrumentChannel(provider).SetPolyphony(value.Integer());
    });
}

// Adds to the set passed in, which must be used with instrument channels: the lambdas cast their
// provider to InstrumentChannel and throw for another kind.
void InstrumentChannelParameters::AddPolyphonySoftKillParameter(ParameterSet& set, const std::string& tab,
                                                                int32_t column)
{
    auto& p = set.Add(std::make_unique<ParameterInfo>(PolyphonySoftKill, PolyphonySoftKillLabel.Value(), false));
    Place(p, PolyphonySoftKillTooltip, tab, column);
    p.SetTransactionFlags(TransactionFlags::StopAudio);
    p.SetGetter([](IParameterProvider* provider) {
        return ParameterValue(AsInstrumentChannel(provider).PolyphonySoftKill());
    });
    p.SetSetter([](IParameterProvider* provider, ParameterValue value) {
        AsInstrumentChannel(provider).SetPolyphonySoftKill(value.Boolean());
    });
}

// The channel stores the list position itself, with no translation, so LocalizedNames has to
// follow the order of the ArpeggioSequenceType constants.
void InstrumentChannelParameters::AddArpeggioSequenceParameter(const std::string& tab, int32_t column)
{
    auto& p = Add(std::make_unique<ParameterInfo>(ArpSequence, ArpSequenceLabel.Value(), int32_t(ArpeggioSequenceType::Down)));
    Place(p, ArpSequenceTooltip, tab, column);
    p.SetListItems([](IParameterProvider*) {
        return Localization::ToStringArray(ArpeggioSequenceType::LocalizedNames, ArpeggioSequenceType::Count);
    });
    p.SetGetter([](IParameterProvider* provider) {
        return ParameterValue(AsInstrumentChannel(provider).ArpeggioSequence());
    });
    p.SetSetter([](IParameterProvider* provider, ParameterValue value) {
        AsInstrumentChannel(provider).SetArpeggioSequence(value.Integer());
    });
}

// Accepts negative starts as well: the range is -16 to 16 around the default 0.
void InstrumentChannelParameters::AddArpeggioSequenceStartParameter(const std::string& tab, int32_t column)
{
    auto& p = Add(std::make_unique<ParameterInfo>(ArpSequenceStart, ArpSequenceStartLabel.Value(), int32_t(0)));
    Place(p, ArpSequenceStartTooltip, tab, column);
    p.SetMinValue(Constant(-16.0f));
    p.SetMaxValue(Constant(16.0f));
    p.SetGetter([](IParameterProvider* provider) {
        return ParameterValue(AsInstrumentChannel(provider).ArpeggioSequenceStart());
    });
    p.SetSetter([](IParameterProvider* provider, ParameterValue value) {
        AsInstrumentChannel(provider).SetArpeggioSequenceStart(value.Integer());
    });
}

// The unit decides which of the two frequency entries below can be edited. Changing it leaves both
// stored frequencies as they are, so switching back finds the earlier value again.
void InstrumentChannelParameters::AddArpeggioUnitParameter(const std::string& tab, int32_t column)
{
    auto& p = Add(std::make_unique<ParameterInfo>(ArpFrequencyUnit, ArpFrequencyUnitLabel.Value(),
                                                  int32_t(ArpeggionFrequencyUnit::QuarterNotes)));
    Place(p, ArpFrequencyUnitTooltip, tab, column);
    p.SetListItems([](IParameterProvider*) {
        return Localization::ToStringArray(ArpeggionFrequencyUnit::LocalizedNames, ArpeggionFrequencyUnit::Count);
    });
    p.SetGetter([](IParameterProvider* provider) { return ParameterValue(AsInstrumentChannel(provider).ArpeggioUnits()); });
    p.SetSetter([](IParameterProvider* provider, ParameterValue value) {
        AsInstrumentChannel(provider).SetArpeggioUnits(value.Integer());
    });
}

// The channel stores the fraction itself and the entry shows its position in QuarterNoteFractions.
// The getter searches for the position of the value; the setter takes the value at the position,
// and at() throws for one outside the table. ValueStrings must therefore keep the order of Values.
void InstrumentChannelParameters::AddArpeggioQuarterNoteFrequencyParameter(const std::string& tab, int32_t column)
{
    auto& p = Add(std::make_unique<ParameterInfo>(ArpFrequencyQuarterNotes, ArpFrequencyQuarterNotesLabel.Value(),
                                                  int32_t(QuarterNoteFractions::OneSixteenthBeatIndex)));
    Place(p, ArpFrequencyQuarterNotesTooltip, tab, column);
    p.SetListItems([](IParameterProvider*) {
        const auto& strings = QuarterNoteFractions::ValueStrings();
        return std::vector<std::string>(strings.begin(), strings.end());
    });
    // Tells only whether the entry is open to editing; the setter does not test the unit and
    // stores the value in either case.
    p.SetEditable([](IParameterProvider* provider) {
        return AsInstrumentChannel(provider).ArpeggioUnits() == ArpeggionFrequencyUnit::QuarterNotes;
    });
    p.SetGetter([](IParameterProvider* provider) {
        return ParameterValue(
            int32_t(QuarterNoteFractions::GetIndexForValue(AsInstrumentChannel(provider).ArpeggioFrequencyQuarterNotes())));
    });
    p.SetSetter([](IParameterProvider* provider, ParameterValue value) {
        AsInstrumentChannel(provider).SetArpeggioFrequencyQuarterNotes(
            QuarterNoteFractions::Values.at(size_t(value.Integer())));
    });
}

// The counterpart for the other unit: a whole number from 1 to 100, stored as given, with no table
// in between. Its editable test is true for ProjectUpdateRate only, so the two frequency entries
// are never editable together.
void InstrumentChannelParameters::AddArpeggioProjectRateFrequencyParameter(const std::string& tab, int32_t column)
{
    auto& p = Add(std::make_unique<ParameterInfo>(ArpFrequencyProjectRate, ArpFrequencyProjectRateLabel.Value(),
                                                  int32_t(1)));
    Place(p, ArpFrequencyProjectRateTooltip, tab, column);
    p.SetMinValue(Constant(1.0f));
    p.SetMaxValue(Constant(100.0f));
    p.SetEditable([](IParameterProvider* provider) {
        return AsInstrumentChannel(provider).ArpeggioUnits() == ArpeggionFrequencyUnit::ProjectUpdateRate;
    });
    p.SetGetter([](IParameterProvider* provider) {
        return ParameterValue(AsInstrumentChannel(provider).ArpeggioFrequencyProjectRate());
    });
    p.SetSetter([](IParameterProvider* provider, ParameterValue value) {
        AsInstrumentChannel(provider).SetArpeggioFrequencyProjectRate(value.Integer());
    });
}

// A plain on/off value, off by default, that stays editable under either frequency unit.
void InstrumentChannelParameters::AddArpeggioRetriggerParameter(const std::string& tab, int32_t column)
{
    auto& p = Add(std::make_unique<ParameterInfo>(ArpRetrigger, ArpRetriggerLabel.Value(), false));
    Place(p, ArpRetriggerTooltip, tab, column);
    p.SetGetter([](IParameterProvider* provider) {
        return ParameterValue(AsInstrumentChannel(provider).ArpeggioRetrigger());
    });
    p.SetSetter([](IParameterProvider* provider, ParameterValue value) {
        AsInstrumentChannel(provider).SetArpeggioRetrigger(value.Boolean());
    });
}

} // namespace ostra
