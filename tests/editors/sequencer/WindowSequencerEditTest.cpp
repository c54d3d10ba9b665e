// The real program's grid under the pointer, on the demo song whose parts
// each fill the song with one block: a block dragged two bars right is
// saved there and, undone and saved again, the file is the one it was; on
// the freed bars a click makes a block, an end drag lengthens it and a
// double click removes it; a right drag outlines the blocks it reaches;
// blocks of piano-roll patterns show their notes in the instrument's colour.
#include "WindowSequencerFixture.h"

#include <fstream>

#include "model/instruments/Instrument.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/Track.h"

namespace ostra::testing {
namespace {

class WindowSequencerEditTest : public WindowSequencerFixture {
protected:
    // At the default zoom a 4/4 bar is 96 pixels; the grid starts right of
    // the 160-pixel header column and 18 pixels below the ruler's top.
    static constexpr int GridLeft = 160;
    static constexpr double PixelsPerTick = 0.25;

    struct Block {
        int row = -1;
        const Track* track = nullptr;
        int bar = -1, len = 0;
    };

    void SetUp() override
    {
        WindowSequencerFixture::SetUp();
        original = ReadSong();
        // Undo must survive the save for the second save to give the file back.
        WriteStudioSettings(data, "[General]\nShowTutorial=False\nClearUndoRedoOnSave=False\n");
    }

    const Song& TheSong() const { return *project->Songs().front(); }
    int BarX(int bar) const { return GridLeft + int(TheSong().GetBarStartInTicks(bar) * PixelsPerTick); }
    int RowTop(int row) const { return top + 18 + row * 32; }

    // The first block of a piano-roll track (the demo song's parts fill
    // the song, one block each).
    Block FirstBlock() const
    {
        int row = 0;
        for (const auto& channel : TheSong().Channels()) {
            if (channel->Tracks().empty())
                row++;
            for (const auto& track : channel->Tracks()) {
                if (track->AsPianoRoll() && !track->PatternInstances().empty()) {
                    const PatternInstance& first = track->PatternInstances().front();
                    return {row, track.get(), first.Bar, first.Len};
                }
                row++;
            }
        }
        return {};
    }

    // The share of a bar's cell (inside its borders) still in a bar shade:
    // near 1 for an empty cell, near 0 under a block's tint.
    double EmptyShare(const Screenshot& shot, int row, int bar) const
    {
        int empty = 0, all = 0;
        for (int y = RowTop(row) + 3; y < RowTop(row) + 29; y++)
            for (int x = BarX(bar) + 3; x < BarX(bar + 1) - 3; x++, all++) {
                const Color c = PixelAt(shot, x, y);
                empty += Near(c, Theme::DarkGreyColor2, 1) || Near(c, Theme::DarkGreyColor3, 1) ? 1 : 0;
            }
        return all ? double(empty) / all : 0.0;
    }

    std::string Move(int x, int y) const
    {
        return "mousemove" + studio.OnWindow() + std::to_string(x) + " " + std::to_string(y) + " ";
    }
    std::string ReadSong() const
    {
        std::ifstream in(song, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void Begin()
    {
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        std::this_thread::sleep_for(2s);
        top = SequencerHeaderTop(CaptureWindow(studio.Window()));
        ASSERT_GE(top, 0);
    }

    std::string original;
    int top = -1;
};

TEST_F(WindowSequencerEditTest, ABlockMovedSavesThereUndoneSavesTheFileAsItWasAndItsFreedBarsTakeEdits)
{
    const Block block = FirstBlock();
    ASSERT_NE(block.track, nullptr);
    ASSERT_EQ(block.bar, 0);
    ASSERT_GE(block.len, 4);
    ASSERT_EQ(block.len, TheSong().LengthInBars());
    ASSERT_NO_FATAL_FAILURE(Begin());
    const unsigned long window = studio.Window();
    const int row = block.row, y = RowTop(row) + 16;
    const Screenshot before = CaptureWindow(window);
    for (int bar : {0, 1, 2})
        EXPECT_LT(EmptyShare(before, row, bar), 0.1) << bar;
    // Saved by the program before any edit: the song's bytes as the demo
    // builder wrote them, under the program's own version in the header.
    ASSERT_TRUE(studio.SaveWithCtrlS(song)) << "the program did not save";
    const std::string unedited = ReadSong();
    ASSERT_GT(unedited.size(), 8u);
    EXPECT_TRUE(unedited.substr(8) == original.substr(8));

    // Two bars right: cut at the song's end, bars 0 and 1 left empty.
    const int x = BarX(0) + 40;
    const std::string dragRight = Move(x, y) + "mousedown 1 " + Move(x + 20, y) + Move(x + 2 * 96, y) + "mouseup 1";
    studio.XDoTool(dragRight);
    const Screenshot moved = CaptureWindow(window);
    moved.SavePng(fs::path(OSTRA_BINARY_DIR) / "window-sequencer-moved.png");
    EXPECT_GT(EmptyShare(moved, row, 0), 0.9);
    EXPECT_GT(EmptyShare(moved, row, 1), 0.9);
    EXPECT_LT(EmptyShare(moved, row, 2), 0.1);

    ASSERT_TRUE(studio.SaveWithCtrlS(song)) << "the program did not save";
    std::string error;
    std::unique_ptr<Project> saved = ProjectFile::Load(song.string(), error);
    ASSERT_NE(saved, nullptr) << error;
    const Track* track = saved->FindTrack(block.track->Id());
    ASSERT_NE(track, nullptr);
    ASSERT_EQ(track->PatternInstances().size(), 1u);
    EXPECT_EQ(track->PatternInstances()[0].Bar, 2);
    EXPECT_EQ(track->PatternInstances()[0].Len, block.len - 2);

    // Undone and saved: the file is the one the program opened.
    studio.XDoTool("key ctrl+z");
    ASSERT_TRUE(studio.SaveWithCtrlS(song)) << "the program did not save";
    EXPECT_TRUE(ReadSong() == unedited) << "the file differs after undo and save";
    EXPECT_LT(EmptyShare(CaptureWindow(window), row, 0), 0.1);

    // Moved again: on the freed bars a click makes a one-bar block, its end
    // dragged a bar on lengthens it and a double click (long after the
    // click that made it) removes it.
    studio.XDoTool(dragRight);
    studio.XDoTool(Move(BarX(0) + 48, y) + "click 1");
    const Screenshot created = CaptureWindow(window);
    created.SavePng(fs::path(OSTRA_BINARY_DIR) / "window-sequencer-created.png");
    EXPECT_LT(EmptyShare(created, row, 0), 0.1);
    EXPECT_GT(EmptyShare(created, row, 1), 0.9);
    const int end = BarX(1) - 3;
    studio.XDoTool(Move(end, y) + "mousedown 1 " + Move(end + 30, y) + Move(end + 90, y) + "mouseup 1");
    const Screenshot longer = CaptureWindow(window);
    longer.SavePng(fs::path(OSTRA_BINARY_DIR) / "window-sequencer-lengthened.png");
    EXPECT_LT(EmptyShare(longer, row, 1), 0.1);
    std::this_thread::sleep_for(800ms);
    studio.XDoTool(Move(BarX(0) + 48, y) + "click --repeat 2 --delay 80 1");
    const Screenshot deleted = CaptureWindow(window);
    EXPECT_GT(EmptyShare(deleted, row, 0), 0.9);
    EXPECT_GT(EmptyShare(deleted, row, 1), 0.9);
    // Four steps: the move, the new block, its length and its removal.
    for (int i = 0; i < 4; i++)
        studio.XDoTool("key ctrl+z");
    EXPECT_LT(EmptyShare(CaptureWindow(window), row, 0), 0.1);
    studio.Close();
}

TEST_F(WindowSequencerEditTest, ARightDragOutlinesTheBlocksItReachesAndThumbnailsShowNotesInTheInstrumentColour)
{
    const Block block = FirstBlock();
    ASSERT_NE(block.track, nullptr);
    ASSERT_NO_FATAL_FAILURE(Begin());
    const unsigned long window = studio.Window();
    const Screenshot first = CaptureWindow(window);

    // The instrument's colour over the block's tint, on note rows only.
    const auto* channel = dynamic_cast<const InstrumentChannel*>(block.track->GetChannel());
    ASSERT_NE(channel, nullptr);
    ASSERT_NE(channel->GetInstrument(), nullptr);
    const Color instrument = channel->GetInstrument()->GetColor();
    int notePixels = 0;
    std::vector<int> rows;
    for (int y = RowTop(block.row) + 1; y < RowTop(block.row) + 32; y++)
        for (int x = BarX(block.bar) + 1; x < BarX(block.bar + block.len) - 1; x++)
            if (Near(PixelAt(first, x, y), instrument, 24)) {
                notePixels++;
                if (rows.empty() || rows.back() != y)
                    rows.push_back(y);
            }
    EXPECT_GT(notePixels, 20) << "no note drawn in the instrument's colour";
    EXPECT_LT(rows.size(), 31u) << "notes fill rows of their own, not the whole block";

    // A rectangle from the first row's top left over four bars and three rows.
    const int gridTop = RowTop(0), gridBottom = RowTop(3);
    EXPECT_EQ(WhitePixels(first, GridLeft + 1, gridTop, first.width - 10, gridBottom), 0);
    studio.XDoTool(Move(GridLeft + 4, gridTop + 4) + "mousedown 3 " + Move(GridLeft + 40, gridTop + 40) +
                       Move(BarX(4) - 10, RowTop(2) + 20) + "mouseup 3");
    const Screenshot outlined = CaptureWindow(window);
    outlined.SavePng(fs::path(OSTRA_BINARY_DIR) / "window-sequencer-outlined.png");
    EXPECT_GT(WhitePixels(outlined, GridLeft + 1, gridTop, outlined.width - 10, gridBottom), 200);
    studio.Close();
}

} // namespace
} // namespace ostra::testing
