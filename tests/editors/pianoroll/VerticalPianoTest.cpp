/*
 * Checks the geometry, hit testing, labels and dragging of the vertical keyboard. A small subclass
 * fixes the row height and the visible octaves, and a scene places it in a scroll container, whose
 * virtual height and scroll offset decide where each key lies. Key rectangles and tested points
 * share the same scrolled coordinates, with higher notes at smaller y. Expected positions are
 * therefore counted up from the bottom of the virtual height.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/ScrollContainer.h"
#include "editors/pianoroll/VerticalPiano.h"
#include "support/FakeWindow.h"
#include "support/InputHelpers.h"
#include "support/TestRoot.h"

namespace ostra::testing {
namespace {

// Stands in for the editor's keyboard with a fixed row height, so that the key sizes depend on one
// number.
class RowPiano : public VerticalPiano {
public:
    RowPiano(const ControlContext& ctx, int32_t rows) : VerticalPiano(ctx), rows(rows) {}
    int32_t NoteSizeY() const override { return rows; }
    void GetMinMaxVisibleOctave(int32_t& first, int32_t& bound) const override
    {
        // Reports all nine octaves, 0 to 8, whatever the scroll; the bound is one past the last.
        first = 0;
        bound = 9;
    }
    // The height of one semitone row in pixels, not a number of rows.
    int32_t rows;
};

// A keyboard 60 px wide in a scroll container whose virtual height is the
// nine octaves, scrolled so that octave 4 is in view.
struct PianoScene {
    explicit PianoScene(int32_t rows, int32_t scrollY = 0) : root(window)
    {
        auto ownedScroll = std::make_unique<ScrollContainer>(window.Ctx());
        scroll = ownedScroll.get();
        scroll->Move(0, 0, 200, 600);
        root.AddOwnedControl(std::move(ownedScroll));
        auto ownedPiano = std::make_unique<RowPiano>(window.Ctx(), rows);
        piano = ownedPiano.get();
        piano->Move(0, 0, 60, 600);
        scroll->AddOwnedControl(std::move(ownedPiano));
        // Nine octaves of twelve rows make 108 rows. The height is set before the offset, so that
        // the offset applies to the full range.
        scroll->SetVirtualSizeY(108 * rows);
        scroll->SetScrollY(scrollY);
    }
    // The window is declared before the root, which is built from it and must be destroyed first.
    // The two pointers below own nothing: the root owns the container and the container owns the
    // piano.
    FakeWindow window;
    TestRoot root;
    ScrollContainer* scroll = nullptr;
    RowPiano* piano = nullptr;
};

TEST(VerticalPianoTest, WhiteKeysDivideEachOctaveIntoThreeShortAndFourTallKeys)
{
    struct Case {
        int32_t rows;
        std::vector<int32_t> heights;
        int32_t covered;
    };
    // The heights fit whole-number division: a short key is 5 * rows / 3, and a tall one is a
    // quarter of what three short keys leave. For 10 rows that is 16, then (120 - 48) / 4 = 18.
    // For 7 it is 11, then 51 / 4 = 12, so the keys cover 81 of the octave's 84 pixels.
    const Case cases[] = {{12, {20, 20, 20, 21, 21, 21, 21}, 144},
                          {10, {16, 16, 16, 18, 18, 18, 18}, 120},
                          {7, {11, 11, 11, 12, 12, 12, 12}, 81}};
    for (const Case& c : cases) {
        PianoScene scene(c.rows);
        const int32_t white[] = {0, 2, 4, 5, 7, 9, 11};
        std::vector<int32_t> heights;
        int32_t covered = 0;
        for (int32_t i = 0; i < 7; i++) {
            const Rectangle r = scene.piano->GetKeyRectangle(2, white[i]);
            heights.push_back(r.height);
            covered += r.height;
            // Each key sits right on top of the one below.
            if (i > 0) {
                EXPECT_EQ(r.Bottom(), scene.piano->GetKeyRectangle(2, white[i - 1]).y) << c.rows;
            }
        }
        EXPECT_EQ(heights, c.heights) << c.rows;
        EXPECT_EQ(covered, c.covered) << c.rows;
        // The octave's C starts at its bottom edge: V - o * 12n - S.
        EXPECT_EQ(scene.piano->GetKeyRectangle(2, 0).Bottom(), 108 * c.rows - 2 * 12 * c.rows) << c.rows;
        const Rectangle black = scene.piano->GetKeyRectangle(2, 1);
        // A black key is a little taller than its row and the division cuts down: 14, 11 and 8
        // pixels for the three cases.
        EXPECT_EQ(black.height, c.rows * 14 / 12) << c.rows;
        EXPECT_EQ(black.width, 36) << c.rows; // 60 * 9 / 15
    }
}

TEST(VerticalPianoTest, BlackKeysWinOverTheWhiteKeysTheyCover)
{
    PianoScene scene(12, 108 * 12 - 600);
    RowPiano& piano = *scene.piano;
    const Rectangle cSharp4 = piano.GetKeyRectangle(61);
    const Rectangle c4 = piano.GetKeyRectangle(60);
    // The lowest pixel row of C sharp reaches into C's rectangle, and x = 5 is within the black
    // key's 36 pixels, so both keys contain the point.
    const Point onBoth(5, cSharp4.Bottom() - 1);
    ASSERT_TRUE(c4.Contains(onBoth));
    EXPECT_EQ(piano.GetPianoNote(onBoth), 61);
    // Right of the black keys the same row is the white key.
    EXPECT_EQ(piano.GetPianoNote(Point(50, onBoth.y)), 60);
    EXPECT_EQ(piano.GetPianoNote(Point(5, c4.Bottom() - 1)), 60);
    // Scrolling moves the keys with the grid.
    scene.scroll->SetScrollY(scene.scroll->ScrollY() - 12);
    // Scrolling back by one row of 12 pixels moves every key down by as much; c4 still holds the
    // earlier position.
    EXPECT_EQ(piano.GetKeyRectangle(60).y, c4.y + 12);
    // Above the highest key, nothing.
    scene.scroll->SetScrollY(0);
    EXPECT_EQ(piano.GetPianoNote(Point(5, -5)), -1);
    // With no scroll the keyboard's top edge is at y = 0, where the highest note begins: 8 * 12 +
    // 11 = 119.
    EXPECT_EQ(piano.GetPianoNote(Point(5, 0)), 119);
}

TEST(VerticalPianoTest, WhiteKeyBasesFollowTheRowsOfEAndB)
{
    PianoScene scene(12);
    RowPiano& piano = *scene.piano;
    // The bottom edge of octave 3, 1296 - 432 = 864. E is the fifth row up, so its top is at 804;
    // B is the twelfth, with its top at 720.
    const int32_t base = 108 * 12 - 3 * 144;
    EXPECT_EQ(piano.GetWhiteKeyBaseY(3, 4), base - 5 * 12);   // E: its own row
    EXPECT_EQ(piano.GetWhiteKeyBaseY(3, 11), base - 12 * 12); // B: its own row
    EXPECT_EQ(piano.GetWhiteKeyBaseY(3, 2), piano.GetKeyRectangle(3, 2).y);
    EXPECT_EQ(piano.GetNextWhiteKeyBaseY(3, 4), piano.GetKeyRectangle(3, 5).y);
    // After B the next white key is the C of the octave above.
    EXPECT_EQ(piano.GetNextWhiteKeyBaseY(3, 11), piano.GetKeyRectangle(4, 0).y);
    EXPECT_EQ(piano.GetNextWhiteKeyBaseY(3, 0), piano.GetKeyRectangle(3, 2).y);
}

TEST(VerticalPianoTest, LabelsOnlyWhenTheRowIsTallerThanTheSmallFont)
{
    // The expected result is worked out from the font's own size, and a row of exactly that size
    // gets no label. At 30 pixels a row, octave 4 spans 1440 to 1800, far below the 600 pixel
    // piano, yet its label can be found because RowPiano reports every octave as visible.
    for (int32_t rows : {30, 4}) {
        PianoScene scene(rows);
        scene.window.RenderFrame();
        bool labelled = false;
        for (const std::string& text : scene.window.Graphics().Texts())
            labelled = labelled || text == "C4";
        EXPECT_EQ(labelled, rows > scene.window.Ctx().Fonts->FontSmall->Size()) << rows;
    }
}

} // namespace
} // namespace ostra::testing

namespace ostra::testing {
namespace {

TEST(VerticalPianoTest, DraggingAlongTheKeysPlaysOneKeyAfterTheOther)
{
    PianoScene scene(12, 108 * 12 - 600);
    RowPiano& piano = *scene.piano;
    const auto rowOf = [&](int32_t note) { return piano.GetKeyRectangle(note).Center().y; };
    // Near the left edge: C4, then C sharp 4, then D4.
    Press(scene.window, Point(5, rowOf(60) + 8));
    EXPECT_EQ(piano.LastPlayNote(), 60);
    std::vector<int32_t> played{piano.LastPlayNote()};
    // One pixel a step, so no key is jumped over. The drag ends 4 pixels above D's centre, before
    // D sharp begins.
    for (int32_t y = rowOf(60) + 8; y >= rowOf(62) - 4; y--) {
        MoveTo(scene.window, Point(5, y));
        // Only changes are kept, so the list gives the order of the keys; a gap between them would
        // show up as -1.
        if (piano.LastPlayNote() != played.back())
            played.push_back(piano.LastPlayNote());
    }
    EXPECT_EQ(played, (std::vector<int32_t>{60, 61, 62}));
    Release(scene.window);
    EXPECT_EQ(piano.LastPlayNote(), -1);
    // Beyond the black keys' width the same drag goes straight from C to D.
    Press(scene.window, Point(50, rowOf(60) + 8));
    played = {piano.LastPlayNote()};
    for (int32_t y = rowOf(60) + 8; y >= rowOf(62) - 4; y--) {
        MoveTo(scene.window, Point(50, y));
        if (piano.LastPlayNote() != played.back())
            played.push_back(piano.LastPlayNote());
    }
    Release(scene.window);
    EXPECT_EQ(played, (std::vector<int32_t>{60, 62}));
}

} // namespace
} // namespace ostra::testing
