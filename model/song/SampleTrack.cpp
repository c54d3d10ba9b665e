/*
 * Supplies the sample-specific answers that the generic track code asks for: type name, display
 * name, accepted patterns and pattern creation.
 */
#include "model/song/SampleTrack.h"

#include "model/song/SamplePattern.h"
#include "model/song/TrackPatternFactory.h"
#include "model/song/TrackType.h"

namespace ostra {

const LocalizedTexts SampleTrack::Texts{"SampleTrack", {{"TrackNameLabel", &TrackNameLabel}}};

HashName SampleTrack::TypeName() const
{
    return TrackType::Sample;
}

std::string SampleTrack::LocalizedName() const
{
    // Displayed numbers start at one, so the track at index 0 is shown as 1.
    return TrackNameLabel.Format(IndexInChannel() + 1);
}

bool SampleTrack::IsPatternCompatible(const Pattern& pattern) const
{
    // Compares the exact dynamic type, so a class derived from SamplePattern would be refused.
    return typeid(pattern) == typeid(SamplePattern);
}

Pattern* SampleTrack::CreatePattern()
{
    return CreateSamplePattern();
}

SamplePattern* SampleTrack::CreateSamplePattern()
{
    return AddNewPattern<SamplePattern>();
}

} // namespace ostra
