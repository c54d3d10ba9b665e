/*
 * Keeps saved export choices in step with the project: writing first drops references to songs and
 * channels that no longer exist, then stores each field in a fixed order that reading shares.
 */
#include "model/project/AudioExportSettings.h"

#include "model/project/Project.h"
#include "model/project/ProjectBuffer.h"
#include "model/song/Song.h"

namespace ostra {

int32_t ExportSongFallback(const Project& project, int32_t songId)
{
    if (project.FindSong(songId))
        return songId;
    return project.Songs().empty() ? -1 : project.Songs().front()->Id();
}

void AudioExportSettings::Cleanup(const Project& project)
{
    songId_ = ExportSongFallback(project, songId_);
    // Runs from the back, so an erase moves only entries already checked.
    for (size_t i = disabledChannels_.size(); i-- > 0;)
        if (!project.FindChannel(disabledChannels_[i]))
            disabledChannels_.erase(disabledChannels_.begin() + ptrdiff_t(i));
}

void AudioExportSettings::Serialize(ProjectBuffer& buffer)
{
    // Reading skips this step and takes the stored ids as they are.
    if (buffer.IsWriting() && buffer.Project())
        Cleanup(*buffer.Project());
    buffer.Serialize(songId_);
    buffer.Serialize(format_);
    buffer.Serialize(sampleRate_);
    buffer.Serialize(bitRate_);
    buffer.Serialize(loopMode_);
    buffer.Serialize(loopCount_);
    buffer.Serialize(duration_);
    buffer.InitializeList(disabledChannels_, [&](int32_t& id) { buffer.Serialize(id); });
}

} // namespace ostra
