/*
 * Moves, describes and serializes a single sample-map entry, which points to its sample without
 * owning it.
 */
#include "model/samples/SampleMapEntry.h"

#include "model/song/Note.h"
#include "model/project/ProjectBuffer.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleFormat.h"

namespace ostra {

// Takes the keys unchecked. The map must be sorted again if the root key changed.
void SampleMapEntry::Move(int32_t key, int32_t lowKey, int32_t highKey)
{
    key_ = key;
    keyLo_ = lowKey;
    keyHi_ = highKey;
}

std::string SampleMapEntry::GetLocalizedDescription(bool detailed) const
{
    // An entry without a sample has an empty description, so ToString then ends after the colon.
    if (!sample_)
        return {};
    std::string text = sample_->Name();
    if (detailed)
        text += " (" + SampleFormat::GetLocalizedNameForName(sample_->TargetFormat()).Value() + ")";
    return text;
}

std::string SampleMapEntry::ToString() const
{
    return Note::GetFriendlyName(key_) + " : " + GetLocalizedDescription(true);
}

// The order of these calls is the stored layout.
void SampleMapEntry::Serialize(ProjectBuffer& buffer)
{
    buffer.Serialize(sample_);
    buffer.Serialize(key_);
    buffer.Serialize(keyLo_);
    buffer.Serialize(keyHi_);
}

} // namespace ostra
