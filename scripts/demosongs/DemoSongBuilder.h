#pragma once
// Puts a tune into a project: the song's tempo, metre, length and loop, and
// one instrument channel per part, each with its own instrument and the part
// written as a score (see Score.h) in one pattern that spans the song.
#include <cstdint>
#include <string>

#include "model/base/HashName.h"
#include "model/project/Project.h"
#include "model/song/TimeSignature.h"

namespace ostra {
class AdsrEnvelope;
class Generator;
class Instrument;
class InstrumentChannel;
class Song;
} // namespace ostra

namespace ostra::demosongs {

// Seconds for the times, a gain in [0, 1] for the sustain.
struct Adsr {
    float attack;
    float decay;
    float sustain;
    float release;
};

struct TuneSettings {
    std::string name;
    float bpm;
    TimeSignature metre;
    int32_t bars;
    int32_t loopBar;
};

class DemoSongBuilder {
public:
    static constexpr int32_t Quarter = Project::TicksPerQuarterNote;
    static constexpr int32_t Eighth = Quarter / 2;
    static constexpr int32_t Sixteenth = Quarter / 4;

    DemoSongBuilder(Project& project, const TuneSettings& settings);

    Instrument* AddInstrument(const std::string& name);
    // A generator with its own volume shaping (the FM kinds: their
    // operators' envelopes).
    Generator* AddGenerator(Instrument* instrument, HashName kind, float volume);
    // A generator whose volume envelope becomes the given ADSR shape; throws
    // for a kind whose volume has no envelope.
    Generator* AddGenerator(Instrument* instrument, HashName kind, float volume, const Adsr& envelope);
    // `unitTicks` is the length of "/1" in the score.
    InstrumentChannel* AddPart(const std::string& name, Instrument* instrument, const std::string& score,
                               int32_t unitTicks);

    Song& GetSong() const { return song_; }
    int32_t BarTicks() const { return barTicks_; }

private:
    // The generator's ADSR volume envelope, made when the kind allows one;
    // null for kinds without an envelope-driven volume.
    static AdsrEnvelope* VolumeAdsr(Generator& generator);

    Project& project_;
    Song& song_;
    int32_t bars_;
    int32_t barTicks_;
};

} // namespace ostra::demosongs
