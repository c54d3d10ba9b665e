/*
 * Writes Q with three decimals and, for Display, passes it with the computed bandwidth to a
 * localized format.
 */
#include "platform/formatters/ResonanceFormatter.h"

#include "platform/audio/AudioMath.h"
#include "platform/text/NumberFormat.h"

namespace ostra {

const LocalizedTexts ResonanceFormatter::Texts{"ResonanceFormatter", {{"BandwidthFormat", &BandwidthFormat}}};

std::string ResonanceFormatter::Format(float value, StringFormatMode mode) const
{
    const std::string quality = text::FormatNumber(value, "0.000");
    // Grid gets the same bare number as Edit, which skips the bandwidth calculation.
    if (mode != StringFormatMode::Display)
        return quality;
    return BandwidthFormat.Format(quality, text::FormatNumber(AudioMath::GetBandwidthFromQ(value), "N3"));
}

} // namespace ostra
