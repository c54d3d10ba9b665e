/*
 * Creates a sample with a random palette colour and reads or writes its record, of which only the
 * id enters a hash.
 */
#include "model/Sample.h"

#include "model/Palette.h"
#include "model/ProjectBuffer.h"

namespace ostra {

Sample::Sample(int32_t id, std::string name) : id_(id), name_(std::move(name)), color_(Palette::GetRandomColor()) {}

void Sample::Serialize(ProjectBuffer& buffer)
{
    buffer.Serialize(id_, true);
    if (buffer.IsForHash())
        return;
    buffer.Serialize(name_);
    buffer.Serialize(color_);
    // Undo and redo keep the exact colour; other reads take the closest palette entry.
    if (buffer.IsReading() && !buffer.IsForUndoRedo())
        color_ = Palette::GetClosestMatchingColor(color_);
}

} // namespace ostra
