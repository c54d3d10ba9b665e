#pragma once
// The sequencer's grid driven through the window's own input routing, at
// 48 pixels per 4/4 bar (the song's 16 bars fit in the view): points on rows and bars, clicks that never pair
// into double clicks by accident, and the layout of a track.
#include <utility>
#include <vector>

#include "SequencerFixture.h"
#include "controls/ToolPanel.h"
#include "editors/sequencer/SequencerViewport.h"
#include "support/InputHelpers.h"

namespace ostra::testing {

class ViewportTest : public SequencerTest {
protected:
    void SetUp() override
    {
        SequencerTest::SetUp();
        // Wide enough for the whole song, with the tool panel out of the way.
        scene.window.size = Point(1800, 800);
        scene.root.Resize(1800, 800);
        seq->Tools().SetVisible(false);
        seq->SetZoomX(1.0f / 8.0f);
        seq->SetScrollX(0);
        seq->SetScrollY(0);
        Frame();
    }

    Sequencer::Viewport& View() const { return seq->GetViewport(); }
    FakeWindow& Window() { return scene.window; }
    void Frame()
    {
        scene.window.TickFrame(0.016f);
        scene.window.RenderFrame();
    }
    const std::vector<DrawnPrimitive>& Primitives() { return scene.window.Graphics().primitives; }

    Track& LeadTrack() const { return *lead->Tracks()[0]; }
    Track& BassTrack() const { return *bass->Tracks()[0]; }
    int32_t RowOf(const Track& track) const { return seq->GetRowForTrack(&track); }
    int32_t EchoRow() const
    {
        for (int32_t row = 0; row < seq->RowCount(); ++row)
            if (song->Channels()[size_t(seq->RowEntry(row).first)].get() == effects)
                return row;
        return -1;
    }

    // A window point in a bar of a row, at a fraction of the bar's width
    // (or at a pixel offset from its start), centred in the row.
    Point At(int32_t row, int32_t bar, float fraction = 0.5f) const
    {
        const Sequencer::Viewport& v = View();
        return v.ControlToWindow(
            Point(v.BarStartColumn(bar) + int(fraction * float(v.BarWidth(bar))), v.RowToPixelY(row, true, true)));
    }
    Point AtPixel(int32_t row, int32_t bar, int pixels) const
    {
        const Sequencer::Viewport& v = View();
        return v.ControlToWindow(Point(v.BarStartColumn(bar) + pixels, v.RowToPixelY(row, true, true)));
    }

    // A lone click: far enough in time from the one before not to pair.
    void ClickAt(Point p, int button = 0)
    {
        scene.window.now += 1.0;
        Click(scene.window, p, button);
    }
    void Drag(Point from, Point to, int button = 0, int modifiers = 0)
    {
        scene.window.now += 1.0;
        Press(scene.window, from, button);
        scene.window.modifiers = modifiers;
        MoveTo(scene.window, to);
        Release(scene.window, button);
        scene.window.modifiers = 0;
    }

    // (bar, length) of each instance of a track.
    static std::vector<std::pair<int32_t, int32_t>> Layout(const Track& track)
    {
        std::vector<std::pair<int32_t, int32_t>> bars;
        for (const PatternInstance& instance : track.PatternInstances())
            bars.emplace_back(instance.Bar, instance.Len);
        return bars;
    }
    // After undo or redo the tracks are read again: pointers are refreshed.
    void UndoAndRefresh()
    {
        app->UndoRedoManager()->Undo();
        Refresh();
    }
};

} // namespace ostra::testing
