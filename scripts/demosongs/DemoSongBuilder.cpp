/*
 * Builds the tune in steps: the constructor sets up the project's existing song, the instrument
 * and generator calls make the sounds, and AddPart turns score text into notes on a new channel.
 * The bar count and bar length stored by the constructor limit the parts added later. The builder
 * holds references to the project and song, so both must outlive it. Returned pointers let a
 * caller adjust details, such as a patch or an effect.
 */
#include "scripts/demosongs/DemoSongBuilder.h"

#include <stdexcept>

#include "model/envelopes/AdsrEnvelope.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorParameters.h"
#include "model/instruments/Instrument.h"
#include "model/parameters/ParameterInfo.h"
#include "model/parameters/ParameterSet.h"
#include "model/song/ChannelType.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/MasterChannel.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"
#include "scripts/demosongs/Score.h"

namespace ostra::demosongs {

// The initialiser list takes the first song, so the project must already contain one when the
// builder is made.
DemoSongBuilder::DemoSongBuilder(Project& project, const TuneSettings& settings)
    : project_(project), song_(*project.Songs()[0]), bars_(settings.bars),
      barTicks_(settings.metre.GetTicksPerBar(Project::TicksPerQuarterNote))
{
    project_.SetName(settings.name);
    project_.SetAuthor("OstraStudio");
    song_.Rename(settings.name);
    song_.SetAuthor("OstraStudio");
    song_.SetDefaultTimeSignature(settings.metre);
    song_.SetLengthInBars(settings.bars);
    song_.SetLoopPoint(settings.loopBar);
    song_.GetMasterChannel()->SetBpm(settings.bpm);
}

Instrument* DemoSongBuilder::AddInstrument(const std::string& name)
{
    return project_.CreateInstrument(name);
}

Generator* DemoSongBuilder::AddGenerator(Instrument* instrument, HashName kind, float volume)
{
    Generator* generator = instrument->CreateGenerator(kind);
    generator->SetVolume(volume);
    return generator;
}

Generator* DemoSongBuilder::AddGenerator(Instrument* instrument, HashName kind, float volume, const Adsr& envelope)
{
    Generator* generator = AddGenerator(instrument, kind, volume);
    // Null here means the kind cannot take an ADSR volume; such kinds go through the overload
    // without an envelope.
    AdsrEnvelope* adsr = VolumeAdsr(*generator);
    if (!adsr)
        throw std::logic_error("an ADSR envelope for a kind whose volume has none");
    adsr->SetAttackTime(envelope.attack);
    adsr->SetDecayTime(envelope.decay);
    adsr->SetSustainGain(envelope.sustain);
    adsr->SetReleaseTime(envelope.release);
    return generator;
}

AdsrEnvelope* DemoSongBuilder::VolumeAdsr(Generator& generator)
{
    const ParameterInfo* description = generator.Parameters().Find(GeneratorParameters::Envelope, true);
    if (!description || !description->HasFlag(ParameterFlags::AllowAdsrEnvelope))
        return nullptr;
    Envelope* current = generator.FindParamEnvelope(GeneratorParameters::Envelope);
    if (auto* adsr = dynamic_cast<AdsrEnvelope*>(current))
        return adsr;
    // An envelope of another type has to make way before the ADSR one is created; an existing ADSR
    // was already returned above and is reused.
    if (current)
        generator.RemoveEnvelope(GeneratorParameters::Envelope);
    return static_cast<AdsrEnvelope*>(generator.CreateEnvelope(EnvelopeType::Adsr, *description, false));
}

InstrumentChannel* DemoSongBuilder::AddPart(const std::string& name, Instrument* instrument, const std::string& score,
                                            int32_t unitTicks)
{
    auto* channel = static_cast<InstrumentChannel*>(song_.CreateChannel(ChannelType::Instrument, name, instrument));
    PianoRollTrack* track = channel->Tracks()[0]->AsPianoRoll();
    PianoRollPattern* pattern = track->CreatePianoRollPattern();
    // The single instance starts at 0 and covers the song, so a tick in the pattern is also the
    // tick in the song.
    track->CreatePatternInstance(pattern, 0, bars_);
    for (const ScoreNote& note : ParseScore(score, unitTicks, barTicks_)) {
        // Ending exactly on the limit is allowed: in 8 bars a note may end at 8 * barTicks_, but
        // not one tick later. Rests produce no ScoreNote, so they are not tested, and a shorter
        // part simply leaves the remaining bars empty.
        if (note.tick + note.duration > bars_ * barTicks_)
            throw std::logic_error("part " + name + " runs past the end of the song");
        pattern->CreateNote(note.value, note.tick, note.duration);
    }
    return channel;
}

} // namespace ostra::demosongs
