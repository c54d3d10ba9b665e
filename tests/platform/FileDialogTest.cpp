/*
 * These tests follow a file dialog from its request to the callback that receives the opened
 * files. The fixture installs a layer that stores the request and returns the preset answer, so
 * the Async calls have run their callback by the time they return. An empty optional means the
 * user cancelled. Real files in a temporary folder show what was opened, created, kept or removed.
 * The zenity tests at the end need no fixture, since they only check how a request becomes
 * arguments and how output becomes paths.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/dialogs/FileDialogLayer.h"
#include "platform/dialogs/FileDialogs.h"
#include "platform/os/MessageBox.h"

namespace ostra {
namespace {
namespace fs = std::filesystem;

// Replaces the system chooser with scripted answers and records what it was asked.
class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folder. Leftovers from an earlier process with the same id are removed first.
        folder = fs::temp_directory_path() / ("ostra-filedialog-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The layer captures this fixture, so it must be taken out again before the fixture is
        // destroyed.
        os::SetFileDialogLayer([this](const FileDialogRequest& request) {
            requests.push_back(request);
            return answer;
        });
    }
    void TearDown() override
    {
        os::SetFileDialogLayer({});
        // A test may have installed a message box layer that refers to its own locals, which are
        // gone by now.
        os::SetMessageBoxLayer({});
        fs::remove_all(folder);
    }

    std::string Write(const std::string& name, const std::string& content)
    {
        const fs::path path = folder / name;
        // The unnamed stream is closed at the end of the statement, so the content is complete
        // before the path is returned.
        std::ofstream(path) << content;
        return path.string();
    }

    fs::path folder;
    // Left unset, this makes the dialog behave as cancelled.
    std::optional<std::vector<std::string>> answer;
    std::vector<FileDialogRequest> requests;
};

TEST_F(FileDialogTest, OpenFilterListsTheCombinedEntryFirst)
{
    // Extensions and descriptions are paired by index. The combined entry appears only when its
    // title is not empty, and the filter for saving has none.
    EXPECT_EQ(BuildOpenFileFilter({"mid", "osp"}, {"MIDI Files", "OstraStudio Project"}, "All Supported Files"),
              "All Supported Files (*.mid;*.osp)|*.mid;*.osp|MIDI Files (*.mid)|*.mid|"
              "OstraStudio Project (*.osp)|*.osp");
    EXPECT_EQ(BuildOpenFileFilter({"mid"}, {"MIDI Files"}, ""), "MIDI Files (*.mid)|*.mid");
    EXPECT_EQ(BuildSaveFileFilter({"wav", "ogg"}, {"Audio", "Audio"}), "Audio (*.wav)|*.wav|Audio (*.ogg)|*.ogg");

    std::string lastFolder = folder.string();
    FileDialogs::AskOpenFileAsync("Open", {"wav", "ogg"}, {"Audio", "Audio"}, "", false, false, lastFolder,
                                  [](auto) { FAIL() << "a cancelled dialog calls nothing"; });
    ASSERT_EQ(requests.size(), 1u);
    const FileDialogRequest& request = requests[0];
    EXPECT_FALSE(request.save);
    // The folder passed in by reference is where the dialog starts. After a cancel it must keep
    // its value.
    EXPECT_EQ(request.initialFolder, folder.string());
    ASSERT_EQ(request.filters.size(), 2u) << "same descriptions stay separate entries";
    EXPECT_EQ(request.filters[0].label, "Audio (*.wav)");
    EXPECT_EQ(request.filters[0].patterns, std::vector<std::string>{"*.wav"});
    EXPECT_EQ(lastFolder, folder.string());
}

TEST_F(FileDialogTest, MultipleChoicesArriveOpenInTheDialogsOrder)
{
    const std::string a = Write("a.wav", "A"), c = Write("c.wav", "C");
    const std::string missing = (folder / "b.wav").string();
    // The order is deliberately not alphabetical and the middle file does not exist, so sorting or
    // skipping would both show.
    answer = std::vector<std::string>{c, missing, a};
    std::string lastFolder = "/somewhere/else";
    std::vector<std::string> seen;
    FileDialogs::AskOpenFileAsync("Open", {"wav"}, {"Wave"}, "All", true, false, lastFolder,
                                  [&](std::span<PlatformFile* const> files) {
                                      for (PlatformFile* file : files) {
                                          std::string content = "(none)";
                                          // A chosen file that cannot be opened arrives as a null
                                          // pointer in its own place, so callers must test each
                                          // entry before using its stream.
                                          if (file)
                                              std::getline(*file->Stream, content);
                                          seen.push_back(content);
                                      }
                                  });
    EXPECT_EQ(seen, (std::vector<std::string>{"C", "(none)", "A"}));
    // The folder of the chosen files replaces the previous one, even though one of them was
    // missing.
    EXPECT_EQ(lastFolder, folder.string());
    EXPECT_TRUE(requests.at(0).multiselect);
    EXPECT_EQ(requests[0].filters.at(0).patterns, std::vector<std::string>{"*.wav"});

    answer = std::vector<std::string>{a};
    int count = 0;
    FileDialogs::AskOpenFileAsync("Open", {"wav"}, {"Wave"}, "", true, false, lastFolder,
                                  [&](std::span<PlatformFile* const> files) { count = static_cast<int>(files.size()); });
    // A single choice from a multiple selection still arrives through the span, with size 1.
    EXPECT_EQ(count, 1);
}

TEST_F(FileDialogTest, SaveAppendsTheLastExtensionAndKeepsWrittenFiles)
{
    // The chosen name has no extension, so the last one in the list is appended and song becomes
    // song.mid, not song.wav.
    answer = std::vector<std::string>{(folder / "song").string()};
    std::string lastFolder;
    FileDialogs::AskSaveFileAsync("Export", "ignored", {"wav", "mid"}, {"Wave", "MIDI"}, false, lastFolder,
                                  [](PlatformFile& file) {
                                      *file.Stream << "MThd";
                                      return true;
                                  });
    EXPECT_TRUE(requests.at(0).save);
    EXPECT_TRUE(fs::exists(folder / "song.mid"));
    // The size is read right after the call, so the four bytes must already have been flushed to
    // disk.
    EXPECT_EQ(fs::file_size(folder / "song.mid"), 4u);
    EXPECT_EQ(lastFolder, folder.string());
}

TEST_F(FileDialogTest, FailedSaveLeavesNoFile)
{
    std::string lastFolder;
    answer = std::vector<std::string>{(folder / "broken.mid").string()};
    FileDialogs::AskSaveFileAsync("Export", "", {"mid"}, {"MIDI"}, false, lastFolder, [](PlatformFile& file) {
        *file.Stream << "partial";
        // Returning false discards the file, although it was created and partly written before the
        // callback ran to its end.
        return false;
    });
    EXPECT_FALSE(fs::exists(folder / "broken.mid"));

    // An exception from the callback must reach the caller, but only after the partial file has
    // been removed.
    EXPECT_THROW(FileDialogs::AskSaveFileAsync("Export", "", {"mid"}, {"MIDI"}, false, lastFolder,
                                               [](PlatformFile&) -> bool { throw std::runtime_error("disk full"); }),
                 std::runtime_error);
    EXPECT_FALSE(fs::exists(folder / "broken.mid"));

    // The parent folder does not exist, so creating the file fails before the callback could be
    // given a stream.
    answer = std::vector<std::string>{(folder / "no-such-folder" / "x.mid").string()};
    bool called = false;
    FileDialogs::AskSaveFileAsync("Export", "", {"mid"}, {"MIDI"}, false, lastFolder, [&](PlatformFile&) {
        called = true;
        return true;
    });
    EXPECT_FALSE(called) << "a file that cannot be created ends the save silently";
}

TEST_F(FileDialogTest, AppendedExtensionThatHitsAFileAsksFirst)
{
    const std::string existing = Write("song.mid", "keep me");
    // The user picked song, so a chooser's own overwrite check would look at that name and not at
    // song.mid. The question has to be asked after the extension is added.
    answer = std::vector<std::string>{(folder / "song").string()};
    std::vector<MessageBoxRequest> questions;
    os::SetMessageBoxLayer([&](const MessageBoxRequest& request) {
        questions.push_back(request);
        return DialogResult::No;
    });
    std::string lastFolder;
    bool called = false;
    FileDialogs::AskSaveFileAsync("Export", "", {"mid"}, {"MIDI"}, false, lastFolder, [&](PlatformFile&) {
        called = true;
        return true;
    });
    EXPECT_FALSE(called);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].buttons, MessageBoxButtons::YesNo);
    std::ifstream in(existing);
    std::string content;
    std::getline(in, content);
    // Intact content shows that the file was not opened for writing before the answer; opening it
    // earlier would have emptied it.
    EXPECT_EQ(content, "keep me");
}

TEST(FileDialogZenityTest, EveryTextIsOneArgument)
{
    // The title holds quotes, a semicolon and spaces. Since the result is a list of arguments and
    // not one command line, these characters need no escaping and must come out unchanged.
    FileDialogRequest request{.save = true,
                              .title = "Save \"x\"; rm -rf ~",
                              .filters = ParseFileFilter(BuildSaveFileFilter({"osp"}, {"Project"})),
                              .initialFolder = "/home/me/My Songs"};
    const std::vector<std::string> expected{"zenity",
                                            "--file-selection",
                                            "--title=Save \"x\"; rm -rf ~",
                                            "--save",
                                            "--confirm-overwrite",
                                            "--filename=/home/me/My Songs/",
                                            "--file-filter=Project (*.osp) | *.osp"};
    EXPECT_EQ(os::ZenityFileArguments(request), expected);

    FileDialogRequest open{.title = "Open", .filters = {}, .initialFolder = {}, .multiselect = true};
    const std::vector<std::string> openArguments = os::ZenityFileArguments(open);
    EXPECT_NE(std::find(openArguments.begin(), openArguments.end(), "--multiple"), openArguments.end());
    // Output is split at line ends only, so a space stays part of the path, and the final line end
    // adds no empty entry.
    EXPECT_EQ(os::ZenityChosenPaths("/a/b c.wav\n/a/d.wav\n"), (std::vector<std::string>{"/a/b c.wav", "/a/d.wav"}));
    EXPECT_EQ(DefaultExtension("Wave (*.wav)|*.wav|MIDI (*.mid)|*.mid"), "mid");
}

TEST(FileDialogZenityTest, ASaveStartsWithTheSuggestedPlainName)
{
    FileDialogRequest save{.save = true, .title = "Export", .filters = {}, .initialFolder = "/songs",
                           .suggestedName = "../Song 1.wav"};
    const auto arguments = os::ZenityFileArguments(save);
    // The slash in the suggestion becomes an underscore, so ../Song 1.wav turns into a single name
    // inside /songs and does not climb to the parent folder.
    EXPECT_NE(std::find(arguments.begin(), arguments.end(), "--filename=/songs/.._Song 1.wav"), arguments.end());
    save.initialFolder.clear();
    const auto noFolder = os::ZenityFileArguments(save);
    // Without a folder the name stands alone; a joining slash here would point at the root
    // directory.
    EXPECT_NE(std::find(noFolder.begin(), noFolder.end(), "--filename=.._Song 1.wav"), noFolder.end());
}

} // namespace
} // namespace ostra
