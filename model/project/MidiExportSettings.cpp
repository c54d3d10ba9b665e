/*
 * Drops export choices that point at objects the project no longer has, and saves or loads the
 * rest through one routine.
 */
#include "model/project/MidiExportSettings.h"

#include "model/project/AudioExportSettings.h"
#include "model/project/Project.h"
#include "model/project/ProjectBuffer.h"

namespace ostra {

void MidiExportSettings::Cleanup(const Project& project)
{
    songId_ = ExportSongFallback(project, songId_);
    std::erase_if(instrumentMap_,
                  [&](const MidiInstrumentMapping& row) { return !project.FindInstrument(row.InstrumentId); });
}

void MidiExportSettings::Serialize(ProjectBuffer& buffer)
{
    // Cleaning needs a project to look ids up in, and runs before the first field so that no stale
    // row is written.
    if (buffer.IsWriting() && buffer.Project())
        Cleanup(*buffer.Project());
    buffer.Serialize(songId_);
    buffer.InitializeList(instrumentMap_, [&](MidiInstrumentMapping& row) {
        buffer.Serialize(row.InstrumentId);
        buffer.Serialize(row.MidiChannel);
        buffer.Serialize(row.MidiInstrument);
    });
}

} // namespace ostra
