/*
 * Checks the picture of the note grid by rendering one control frame and counting the primitives
 * it yields. A test arranges the roll, calls Draw and then filters the result by kind, colour,
 * layer and rectangle. Rows and row lines are looked for on layer 0, note outlines on layer 1.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PianoRollFixture.h"
#include "render/Theme.h"

namespace ostra::testing {
namespace {

class PianoRollDrawingTest : public PianoRollTest {
protected:
    std::vector<DrawnPrimitive> Draw() { return scene.window.RenderControlFrame(Grid()); }
    // A negative layer matches primitives of every layer.
    static int Count(const std::vector<DrawnPrimitive>& drawn, PrimitiveKind kind, Color color, int layer = -1)
    {
        return int(std::count_if(drawn.begin(), drawn.end(), [&](const DrawnPrimitive& p) {
            return p.kind == kind && p.color == color && (layer < 0 || p.layer == layer);
        }));
    }
};

TEST_F(PianoRollDrawingTest, WhiteKeyRowsAndTheLinesBelowCAndF)
{
    roll->SetScrollY(int32_t(Grid().NoteValueToPixelY(71, false, false)) - Grid().Height());
    const auto drawn = Draw();
    // The rows of one octave from C (value 60) up: seven white rows filled.
    const float cBottom = Grid().NoteValueToPixelY(60, true, false);
    int whiteRows = 0, blackLines = 0;
    for (const DrawnPrimitive& p : drawn) {
        if (p.layer != 0)
            continue;
        const bool inOctave = p.rect.y >= cBottom - 12.0f * 12.0f - 0.5f && p.rect.y <= cBottom + 0.5f;
        // A row is placed by its top edge, so the B below C starts exactly at cBottom; the strict
        // limit drops it, or eight rows would be counted.
        if (p.kind == PrimitiveKind::FillRectangle && p.color == Theme::DarkGreyColor3 && inOctave &&
            p.rect.y < cBottom - 0.5f)
            whiteRows++;
        // The size limits keep wide horizontal lines and drop the vertical ones of the time grid.
        // The line under C lies at cBottom itself, which inOctave still admits.
        if (p.kind == PrimitiveKind::DrawLine && p.color == Theme::BlackColor && inOctave && p.rect.height <= 1.0f &&
            p.rect.width > 100.0f)
            blackLines++;
    }
    EXPECT_EQ(whiteRows, 7);
    EXPECT_GE(blackLines, 2);
}

TEST_F(PianoRollDrawingTest, SelectedNotesAreOutlinedInWhiteAndLabelsOnlyWhenTheyFit)
{
    roll->SetScrollX(0);
    PianoRollPattern* pattern = AddInstance(0, 1);
    pattern->CreateNote(69, 0, 96);  // wide enough for "A4"
    pattern->CreateNote(67, 100, 8); // too narrow
    // One bar of 4/4 is 384 ticks, so tick 400 is past the end.
    pattern->CreateNote(65, 400, 96); // past the one-bar instance: hidden
    roll->AddNoteToSelection(PatternNoteIndex(0, 0));
    const auto drawn = Draw();
    EXPECT_EQ(Count(drawn, PrimitiveKind::DrawRectangle, Theme::WhiteColor, 1), 1);
    std::vector<std::string> texts;
    for (const DrawnPrimitive& p : drawn)
        if (p.kind == PrimitiveKind::DrawText)
            texts.push_back(p.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), Note::GetFriendlyName(69)), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), Note::GetFriendlyName(67)), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), Note::GetFriendlyName(65)), texts.end());
    // Two notes drawn, each with a black outline.
    EXPECT_EQ(Count(drawn, PrimitiveKind::DrawRectangle, Theme::BlackColor, 1), 2);
}

} // namespace
} // namespace ostra::testing
