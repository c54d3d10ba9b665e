#pragma once
// The bar ruler above an editor's viewport: the edited track's instances,
// the time-selection band and the play head. The left button drags the play
// head and seeks, the right button drags a time range or opens a menu to
// select everything or the instance under the pointer. The corner panel
// beside it shows the play head too and starts its drag.
//
// The piano roll and the automation editor differ only in how they reach
// their track, mapping and selection, which each answers below.
#include <cstdint>

#include "editors/frame/PlayheadRuler.h"
#include "editors/frame/SnapMode.h"
#include "model/song/PatternSearchMode.h"

namespace ostra {

class LocalizedString;
class Panel;
class Song;
class Track;

class EditorTimeline : public PlayheadRuler {
public:
    // Song tick under the pointer when a drag of the ruler began.
    static inline int32_t captureTick = 0;

    struct MenuTexts {
        const LocalizedString& selectAll;
        const LocalizedString& selectPattern;
    };

    // The menu offers the instance that patternSearch finds at the bar. The
    // corner's edge line runs the editor's full height.
    EditorTimeline(const ControlContext& ctx, const Control& editor, Panel& corner, MenuTexts texts,
                   PatternSearchMode patternSearch);

    bool IsDraggingPlayhead(int32_t& tick) const;
    // With vibrate false the menu opens without haptic feedback.
    void HandleContextMenu(int32_t x, bool vibrate = true);

    void OnRender(GraphicsBase& g) override;

protected:
    // TakesPresses: the piano roll's ruler seeks even with no track.
    virtual const Song* EditedSong() const = 0;
    virtual const Track* EditedTrack() const = 0;
    virtual float TickToColumn(int32_t tick, bool asPosition) const = 0;
    virtual int32_t ColumnToTick(int32_t x, bool asPosition, bool clamp, SnapMode mode) const = 0;
    virtual void GetVisibleBars(int32_t& firstBar, int32_t& lastBar) const = 0;
    virtual bool GetTimeSelection(int32_t& tickMin, int32_t& tickMax) const = 0;
    virtual void UpdateTimeSelection(Point pointer) = 0;
    virtual void ClearTimeSelection() = 0;
    virtual void SelectAllInEditor() = 0;
    virtual void SelectPatternInstance(int32_t instance) = 0;
    virtual void RenderPlayHead(GraphicsBase& g, int32_t height, int32_t columnOffset) = 0;
    // Where the corner's play head is drawn: the corner sits left of column zero.
    virtual int32_t CornerColumnOffset() const = 0;

    void OnPointerUp(PointerEventArgs& e) override;
    void OnCaptureOperationStarting(Point p, CaptureOperation* op) override;

private:
    OstraStudio* PlayheadStudio() const override;
    int32_t PlayheadColumn(int32_t tick) const override;
    std::optional<int32_t> PlayheadTickAt(int32_t x) const override;
    void SelectTimeRange(PointerEventArgs& e, CaptureOperationState state) override;
    void CornerRendering(GraphicsBase& g);

    const Control& editor;
    MenuTexts menuTexts;
    PatternSearchMode menuPatternSearch;
};

} // namespace ostra
