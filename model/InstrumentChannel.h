/*
 * Extends a channel with the instrument it plays, its voice and arpeggio settings, and the
 * controller and parameter id pairs that HasPerNoteParameter searches. The three serialize
 * overrides carry these values in and out as parts of the base channel's record.
 */
#pragma once
#include "model/Channel.h"
#include "model/QuarterNoteFractions.h"

namespace ostra {

class Instrument;

// A channel that plays notes on an instrument. Minimal so far: the
// instrument and the stored voice and arpeggio values.
class InstrumentChannel : public Channel {
public:
    InstrumentChannel() = default;
    // The instrument is held by plain pointer and not deleted here, so it has to outlive its use
    // by the channel.
    InstrumentChannel(Song* song, int32_t id, std::string name, Instrument* instrument)
        : Channel(song, id, std::move(name)), instrument_(instrument)
    {
    }
    // Has to hash the same name as ChannelType::Instrument, by which loading selects this class.
    static constexpr HashName Type{"Instrument"};
    HashName TypeName() const override { return Type; }

    Instrument* GetInstrument() const { return instrument_; }
    void SetInstrument(Instrument* instrument) { instrument_ = instrument; }
    // Both ids must match: with the pair 7, 3 listed, parameter 3 of controller 7 is found, but
    // parameter 4 of controller 7 is not.
    bool HasPerNoteParameter(ControllerParamId parameter) const
    {
        for (const auto& [controllerId, paramId] : perNoteParameters_)
            if (controllerId == parameter.ControllerId && paramId == parameter.ParamId)
                return true;
        return false;
    }

protected:
    void SerializePreController(ProjectBuffer& buffer) override;
    void SerializeParameterValues(ProjectBuffer& buffer) override;
    void SerializePostTracks(ProjectBuffer& buffer) override;

private:
    Instrument* instrument_ = nullptr;
    int32_t polyphony_ = 32;
    bool polySoftKill_ = false;
    bool arpRetrigger_ = false;
    int32_t arpSequence_ = 0;
    int32_t arpSequenceStart_ = 0;
    Rational arpFrequencyQuarterNotes_ = QuarterNoteFractions::Values[QuarterNoteFractions::OneSixteenthBeatIndex];
    int32_t arpUnit_ = 0;
    int32_t arpFrequencyProjectRate_ = 1;
    // The controller id comes first, then the parameter id; the record keeps that order.
    std::vector<std::pair<int32_t, int32_t>> perNoteParameters_;
};

} // namespace ostra
