/*
 * Declares a small class tree in which the base supplies the set id and the shared adders, and a
 * constructor per kind chooses among them. The hash names identify entries, while the static
 * strings hold their labels and tooltips and are common to all tables. Those strings are filled
 * through the Texts tables, which has to happen before a constructor reads them. After
 * construction the tables offer nothing here to add further entries, apart from the static adder
 * that works on a set passed to it.
 */
#pragma once
// The parameter tables of the channel kinds: the five entries every channel
// shares (name, colour, volume, balance, effect send) and each kind's own.
// Each kind's table is built once, after the language files are loaded.
#include <cstdint>
#include <string>

#include "model/base/HashName.h"
#include "model/parameters/ParameterSet.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class ChannelParameters : public ParameterSet {
public:
    // These constants hide the types of the same name inside this class and the ones derived from
    // it, so code there must write ostra::Channel or ostra::Color to mean the type.
    static constexpr HashName Channel{"Channel"};
    static constexpr HashName Name{"Name"};
    static constexpr HashName Color{"Color"};
    static constexpr HashName Volume{"Volume"};
    static constexpr HashName Balance{"Balance"};
    static constexpr HashName EffectChain{"EffectChain"};

    // Being inline statics, these exist once for the whole program, so one localising pass over
    // Texts serves all channel kinds.
    static inline LocalizedString NameLabel, NameTooltip, ColorLabel, ColorTooltip, VolumeLabel, VolumeTooltip,
        BalanceLabel, BalanceTooltip, EffectChainLabel, EffectChainTooltip, EffectChainLoopWarning, GeneralTabLabel;
    static const LocalizedTexts Texts;

    // The set id of a channel kind: the hash of its kind hash in eight
    // lower-case hexadecimal digits followed by "Channel".
    static int32_t SetIdForKind(HashName kind);

protected:
    // Protected, as the base adds no entries and does not call Build; a derived constructor has to
    // do both.
    explicit ChannelParameters(HashName kind);

    void AddNameParameter(const std::string& tab, int32_t column);
    void AddColorParameter(const std::string& tab, int32_t column);
    void AddVolumeParameter(const std::string& tab, int32_t column);
    void AddBalanceParameter(const std::string& tab, int32_t column);
    // Takes no column because it places its entry in column 0 itself.
    void AddEffectChainSendParameter(const std::string& tab);
    void AddSharedParameters();
};

class EffectChannelParameters : public ChannelParameters {
public:
    EffectChannelParameters();
};

class SampleChannelParameters : public ChannelParameters {
public:
    SampleChannelParameters();
};

// The one kind here whose table has no effect send.
class MasterChannelParameters : public ChannelParameters {
public:
    static constexpr HashName Bpm{"Bpm"};
    static constexpr HashName FinalHighPassFilterFreq{"FinalHighPassFilterFreq"};
    static inline LocalizedString BpmLabel, BpmTooltip, FinalHighPassFilterFreqLabel, FinalHighPassFilterFreqTooltip;
    // Hides the base table of the same name, so an unqualified Texts in this class localises the
    // master's strings alone.
    static const LocalizedTexts Texts;

    MasterChannelParameters();

private:
    void AddBpmParameter(const std::string& tab, int32_t column);
    void AddFinalHighPassParameter(const std::string& tab, int32_t column);
};

class InstrumentChannelParameters : public ChannelParameters {
public:
    // Hides the Instrument class within this scope, just as Channel and Color do in the base.
    static constexpr HashName Instrument{"Instrument"};
    static constexpr HashName MaxPolyphony{"MaxPolyphony"};
    static constexpr HashName PolyphonySoftKill{"PolyphonySoftKill"};
    static constexpr HashName ArpRetrigger{"ArpRetrigger"};
    static constexpr HashName ArpSequence{"ArpSequence"};
    static constexpr HashName ArpSequenceStart{"ArpSequenceStart"};
    // Selects between the two frequencies that follow; each has its own entry and its own stored
    // value.
    static constexpr HashName ArpFrequencyUnit{"ArpFrequencyUnit"};
    static constexpr HashName ArpFrequencyQuarterNotes{"ArpFrequencyQuarterNotes"};
    static constexpr HashName ArpFrequencyProjectRate{"ArpFrequencyProjectRate"};

    static inline LocalizedString PolyphonyTabLabel, ArpeggioTabLabel, InstrumentLabel, InstrumentTooltip,
        MaxPolyphonyLabel, MaxPolyphonyTooltip, PolyphonySoftKillLabel, PolyphonySoftKillTooltip, ArpRetriggerLabel,
        ArpRetriggerTooltip, ArpSequenceLabel, ArpSequenceTooltip, ArpSequenceStartLabel, ArpSequenceStartTooltip,
        ArpFrequencyQuarterNotesLabel, ArpFrequencyQuarterNotesTooltip, ArpFrequencyProjectRateLabel,
        ArpFrequencyProjectRateTooltip, ArpFrequencyUnitLabel, ArpFrequencyUnitTooltip, NoneLabel;
    // Covers the soft-kill texts too, so a table that uses the static adder below needs these
    // localised first.
    static const LocalizedTexts Texts;

    InstrumentChannelParameters();

    // The soft-kill switch has no entry in the table; this adder exists for
    // a table that wants one.
    static void AddPolyphonySoftKillParameter(ParameterSet& set, const std::string& tab, int32_t column);

private:
    void AddInstrumentParameter(const std::string& tab, int32_t column);
    void AddMaxPolyphonyParameter(const std::string& tab, int32_t column);
    void AddArpeggioSequenceParameter(const std::string& tab, int32_t column);
    void AddArpeggioSequenceStartParameter(const std::string& tab, int32_t column);
    void AddArpeggioUnitParameter(const std::string& tab, int32_t column);
    void AddArpeggioQuarterNoteFrequencyParameter(const std::string& tab, int32_t column);
    void AddArpeggioProjectRateFrequencyParameter(const std::string& tab, int32_t column);
    void AddArpeggioRetriggerParameter(const std::string& tab, int32_t column);
};

} // namespace ostra
