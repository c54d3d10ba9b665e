/*
 * Holds the chosen song and the table that gives instruments their MIDI channel and instrument,
 * referring to both by id.
 */
#pragma once
// The last choices of the MIDI export, kept in the project file.
#include <cstdint>
#include <vector>

#include "model/project/IProjectSerializable.h"

namespace ostra {

class Project;

struct MidiInstrumentMapping {
    int32_t InstrumentId = 0;
    int32_t MidiChannel = 0;
    int32_t MidiInstrument = 0;
};

class MidiExportSettings : public IProjectSerializable {
public:
    int32_t SongId() const { return songId_; }
    void SetSongId(int32_t id) { songId_ = id; }
    std::vector<MidiInstrumentMapping>& InstrumentMap() { return instrumentMap_; }

    // Assigning a fresh object also resets fields added later.
    void ResetToDefault() { *this = MidiExportSettings(); }
    void Cleanup(const Project& project);
    void ValidateIntegrity() const {}
    void Serialize(ProjectBuffer& buffer) override;

private:
    // A new project hands out ids from 100 upwards, so -1 matches no song.
    int32_t songId_ = -1;
    std::vector<MidiInstrumentMapping> instrumentMap_;
};

} // namespace ostra
