#pragma once
#include <vector>

#include "model/song/Channel.h"
#include "model/song/QuarterNoteFractions.h"

namespace ostra {

class Generator;
class Instrument;
class PianoRollTrack;

// A channel that plays an instrument from piano-roll notes, with its
// polyphony and arpeggio settings and the parameters its notes may set per
// note.
class InstrumentChannel : public Channel {
public:
    InstrumentChannel() = default;
    InstrumentChannel(Song* song, int32_t id, std::string name, Instrument* instrument);
    static constexpr HashName Type{"Instrument"};
    HashName TypeName() const override { return Type; }
    std::string IconName() const override;
    ParameterSet& Parameters() const override;
    static void BuildParameterTable();
    std::string ToString() const;

    Instrument* GetInstrument() const { return instrument_; }
    void SetInstrument(Instrument* instrument) { instrument_ = instrument; }
    // Replaces the instrument: drops every per-note pair (and the values of
    // the notes), the automation tracks of the old instrument and its
    // generators, then adds the new generators' mandatory per-note pairs.
    void ChangeInstrument(Instrument* instrument);
    PianoRollTrack* CreatePianoRollTrack();

    // Stored as given; the ranges live in the parameter table.
    int32_t Polyphony() const { return polyphony_; }
    void SetPolyphony(int32_t value) { polyphony_ = value; }
    bool PolyphonySoftKill() const { return polySoftKill_; }
    void SetPolyphonySoftKill(bool on) { polySoftKill_ = on; }
    bool ArpeggioRetrigger() const { return arpRetrigger_; }
    void SetArpeggioRetrigger(bool on) { arpRetrigger_ = on; }
    int32_t ArpeggioSequence() const { return arpSequence_; }
    void SetArpeggioSequence(int32_t value) { arpSequence_ = value; }
    int32_t ArpeggioSequenceStart() const { return arpSequenceStart_; }
    void SetArpeggioSequenceStart(int32_t value) { arpSequenceStart_ = value; }
    int32_t ArpeggioUnits() const { return arpUnit_; }
    void SetArpeggioUnits(int32_t value) { arpUnit_ = value; }
    int32_t ArpeggioFrequencyProjectRate() const { return arpFrequencyProjectRate_; }
    void SetArpeggioFrequencyProjectRate(int32_t value) { arpFrequencyProjectRate_ = value; }
    Rational ArpeggioFrequencyQuarterNotes() const { return arpFrequencyQuarterNotes_; }
    void SetArpeggioFrequencyQuarterNotes(Rational value) { arpFrequencyQuarterNotes_ = value; }

    // Per-note parameters, in the order they were added.
    const std::vector<ControllerParamId>& PerNoteParameters() const { return noteParams_; }
    void AddPerNoteParameter(const IParameterController& controller, const ParameterInfo& description);
    void RemovePerNoteParameter(ControllerParamId parameter, bool = false);
    bool HasPerNoteParameter(ControllerParamId parameter) const;
    bool HasPerNoteParameter(int32_t paramId) const;
    // The description's default of the first pair with that parameter id;
    // 0 when no pair has it or its controller is gone.
    float GetPerNoteDefaultParameterValue(int32_t paramId) const;
    void CreateGeneratorMandatoryPerNoteparameters();
    void CreateGeneratorMandatoryPerNoteparameters(const Generator& generator);
    void NotifyInstrumentGeneratorAdded(const Generator& generator) { CreateGeneratorMandatoryPerNoteparameters(generator); }
    void DeleteGeneratorPerNoteparameters(const Generator& generator);

    bool ControlsParameterController(const IParameterController& controller) const override;
    void NotifyParameterControllerDeleted(const IParameterController& controller) override;
    void NotifyInstrumentDeleted(const Instrument* instrument) override;
    IParameterController* FindParameterController(int32_t id) override;

protected:
    void SerializePreController(ProjectBuffer& buffer) override;
    void SerializeParameterValues(ProjectBuffer& buffer) override;
    void SerializePostTracks(ProjectBuffer& buffer) override;

private:
    int32_t polyphony_ = 32;
    bool polySoftKill_ = false;
    bool arpRetrigger_ = false;
    int32_t arpSequence_ = 0;
    int32_t arpSequenceStart_ = 0;
    Rational arpFrequencyQuarterNotes_ = QuarterNoteFractions::Values[QuarterNoteFractions::OneSixteenthBeatIndex];
    int32_t arpUnit_ = 0;
    int32_t arpFrequencyProjectRate_ = 1;
    Instrument* instrument_ = nullptr;
    std::vector<ControllerParamId> noteParams_;
};

} // namespace ostra
