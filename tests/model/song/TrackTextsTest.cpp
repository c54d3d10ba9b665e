/*
 * Loads the English file from the source tree into the static localization state, checks that it
 * supplies the texts of tracks and channels, then reads a few through the track types' own labels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/song/ArpeggioSequenceType.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/SampleTrack.h"
#include "model/song/TrackType.h"
#include "platform/localization/Localization.h"

namespace ostra {
namespace {

TEST(TrackTextsTest, ShippedEnglishFileNamesTrackAndChannelTexts)
{
    Localization::InitializeWith(std::string(OSTRA_SOURCE_DIR) + "/Localization", "ENG", "");
    std::vector<std::string> missing;
    // The space ending each prefix keeps a section from matching a longer name that starts the
    // same way.
    for (const std::string& text : Localization::MissingTexts(Localization::EnglishStrings()))
        for (const char* section : {"TrackType ", "PianoRollTrack ", "SampleTrack ", "ArpeggioSequenceType ",
                                    "ArpeggionFrequencyUnit ", "ChannelType ", "ChannelParameters ",
                                    "InstrumentChannelParameters ", "MasterChannelParameters "})
            if (text.starts_with(section))
                missing.push_back(text);
    // Comparing with an empty vector makes a failure print the missing texts.
    EXPECT_EQ(missing, std::vector<std::string>{});
    EXPECT_EQ(TrackType::LocalizedNames[1].Value(), "Piano Roll");
    EXPECT_EQ(PianoRollTrack::TrackNameLabel.Format(2), "Piano Roll 2");
    EXPECT_EQ(SampleTrack::TrackNameLabel.Format(1), "Sample 1");
    EXPECT_EQ(ArpeggioSequenceType::LocalizedNames[ArpeggioSequenceType::UpDown].Value(), "Up/Down");
}

} // namespace
} // namespace ostra
