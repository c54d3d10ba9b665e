/*
 * Checks extension extraction first, then how a list of dropped paths turns into either one file
 * to open or a list of samples. In the table's cases a project wins over MIDI, MIDI wins over
 * samples, and the samples stay empty whenever a file is opened.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/window/DroppedFiles.h"

namespace ostra {
namespace {

const std::vector<std::string> kSampleExtensions{"wav", "dmc", "rom"};

TEST(DroppedFiles, ExtensionIsLowerCasedWithoutDots)
{
    EXPECT_EQ(DroppedFileExtension("/music/Song.OSP"), "osp");
    EXPECT_EQ(DroppedFileExtension("/music/archive.tar.Gz"), "gz");
    // The dot sits in the directory name, so it must not start an extension.
    EXPECT_EQ(DroppedFileExtension("/music.d/noextension"), "");
    EXPECT_EQ(DroppedFileExtension("/music/..wav"), "wav");
    EXPECT_EQ(DroppedFileExtension("/music/.wav"), "wav");
}

TEST(DroppedFiles, ProjectBeatsMidiAndSamples)
{
    struct Case {
        const char* what;
        std::vector<std::string> paths;
        std::string fileToOpen;
        std::vector<std::string> samples;
    };
    // Matching ignores case, but paths come back as given: bass.DMC matches dmc and keeps its
    // capitals. Unmatched paths such as notes.txt are dropped silently.
    const Case cases[] = {
        {"capital project with two waves", {"a.wav", "/x/Song.OSP", "b.wav"}, "/x/Song.OSP", {}},
        {"samples only", {"kick.wav", "bass.DMC", "notes.txt"}, "", {"kick.wav", "bass.DMC"}},
        {"midi when no project", {"tune.mid", "kick.wav"}, "tune.mid", {}},
        {"project over midi whatever the order", {"one.osp", "tune.mid"}, "one.osp", {}},
        {"a later project replaces an earlier one", {"one.osp", "two.osp"}, "two.osp", {}},
        {"extension must match exactly", {"long.wave", "game.rom"}, "", {"game.rom"}},
        {"nothing usable", {"notes.txt"}, "", {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const DroppedFiles dropped = ClassifyDroppedFiles(test.paths, kSampleExtensions);
        EXPECT_EQ(dropped.fileToOpen, test.fileToOpen);
        EXPECT_EQ(dropped.samples, test.samples);
    }
}

} // namespace
} // namespace ostra
