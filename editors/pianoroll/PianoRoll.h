/*
 * Keeps one piano-roll track bound for editing and holds the state its child controls share: zoom,
 * snapping, hover, selection, the parameter lane and the ghost channels. Selected notes are
 * remembered as locations, so the selection is cleared when pattern instances are renumbered or
 * the song's parameters change. A paste shows the order an edit follows: open an undo step, lock
 * the player's writes, place the notes through RecreateSelectedNotes, unlock, then close the step.
 * The application's events are subscribed on entering the window and released on leaving it, and
 * deleting the track, its channel or its song unbinds the editor.
 */
#pragma once
// The note editor of one piano-roll track: every pattern instance of the
// track along the song's time axis as one grid, with the keyboard strip at
// the left, the ruler at the top and the note grid between them.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/panes/PianoRollPane.h"
#include "editors/frame/EditingContextLabel.h"
#include "editors/frame/SnapMode.h"
#include "editors/pianoroll/NoteSelection.h"
#include "model/project/TransactionScope.h"
#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"
#include "render/TextureAtlasRef.h"

namespace ostra {

class InstrumentChannel;
class LinearLayout;
class ToolPanel;
class OstraStudio;
// Held below through unique_ptr, which accepts an incomplete type here; a source file that
// destroys such a vector must include the full Note definition.
class Note;
class Panel;
class ParameterInfo;
class Pattern;
class PianoRollTrack;
class Song;

class PianoRoll : public PianoRollPane {
public:
    // Being nested, these classes may use the private members of the editor. They are only
    // declared here, so code that calls into one needs its full definition as well.
    class Viewport;
    class Timeline;
    class PianoRollPiano;
    class ParamEditor;
    class ParamEditorScale;

    // Why notes are put back into the track.
    enum class NoteActionHint { Transpose = 0, Translate = 1, Move = 2, MoveCopy = 3, ResizeStart = 4, Paste = 5 };

    // Both axes start at 1.0, inside these bounds. The horizontal range spans a factor of 32 (0.25
    // to 8) and the vertical one a factor of 8 (0.5 to 4).
    static constexpr float ZoomMinX = 0.25f;
    static constexpr float ZoomMaxX = 8.0f;
    static constexpr float ZoomMinY = 0.5f;
    static constexpr float ZoomMaxY = 4.0f;
    // In song ticks; a new editor starts with this as its note duration.
    static constexpr int32_t DefaultNoteDuration = 96;

    // Inline statics give one copy for the whole program, shared by every editor instance and
    // usable from any source file that includes this header.
    static inline LocalizedString SnapTool, EditTool, ParamTool, ViewTool, EditingTrackLabel;
    static inline LocalizedString SnapToggleGridXLabel, SnapToggleGridXTooltip, SnapToggleParamYLabel,
        SnapToggleParamYTooltip, SnapGridLabel, SnapGridTooltip, NoteCreateModeLabel, NoteCreateModeTooltip,
        ShowNoteParamsLabel, ShowNoteParamsTooltip, NoteParamsListLabel, NoteParamsListTooltip,
        NoteParamValueTypeLabel, NoteParamValueTypeTooltip, NoteParamEditCurveLabel, NoteParamEditCurveTooltip,
        FollowModeLabel, FollowModeTooltip, GhostNoteLabel, GhostNoteTooltip;
    static inline LocalizedString ValueTypeFixed, ValueTypeCurve, ValueTypeCurveSmooth;
    // GhostChannelFormat is filled with a channel name and GhostNumSelectedFormat with a count, so
    // a translated text has to keep its placeholder.
    static inline LocalizedString OffLabel, AllLabel, GhostChannelFormat, GhostNoneLabel, GhostAllLabel,
        GhostNumSelectedFormat, NotesCopiedToast;
    static const LocalizedTexts Texts;

    explicit PianoRoll(const ControlContext& ctx);
    ~PianoRoll() override;

    // Binding.
    void StartEditTrack(PianoRollTrack* track, int32_t barIndex, int32_t noteParamId) override;
    void CenterOnBar(int32_t bar);
    PianoRollTrack* Track() const { return track; }
    // Callers test the result for null before asking for the instrument.
    InstrumentChannel* Channel() const;
    // The return type is qualified because inside this class the plain name Song means this
    // method, not the type. The result can be null, and the callers here stop in that case.
    ostra::Song* Song() const;
    bool IsValidTrack(const PianoRollTrack* t) const;
    bool IsEditingValidTrack() const;
    // Follows the binding alone: the pane is disabled from the moment the track pointer is
    // cleared.
    bool Enabled() const override { return track != nullptr; }
    // Also run at the end of OnAddedToWindow, once the event subscriptions are in place.
    void UpdateEditContext();
    const EditingContextLabel& EditContext() const { return editContext; }

    // Children.
    Viewport& GetViewport() const { return *viewport; }
    // This and the other getters that return a reference dereference the child pointer without a
    // test, so they may be called only once the children exist.
    Timeline& GetTimeline() const { return *timeline; }
    PianoRollPiano& GetPiano() const { return *piano; }
    Panel& Corner() const { return *corner; }
    // Returned as a pointer, unlike the other children, so a caller can test for a missing tool
    // panel.
    ToolPanel* Tools() const { return tools; }
    int32_t PianoSizeX() const { return pianoSizeX; }
    int32_t TimelineSizeY() const;

    // Geometry, forwarded to the note grid.
    float TickToViewportPixelX(int32_t tick, bool applyScroll) const;
    int32_t ViewportPixelXToTick(int32_t x, bool applyScroll, bool clampToSong, SnapMode mode) const;
    int32_t ViewportPixelYToNoteValue(int32_t y, bool applyScroll) const;

    // Zoom and scrolling.
    float ZoomX() const { return zoomX; }
    float ZoomY() const { return zoomY; }
    int32_t NoteSizeY() const { return noteSizeY; }
    int32_t OctaveSizeY() const { return octaveSizeY; }
    double TicksPerPixel() const { return ticksPerPixel; }
    void SetZoomX(float z);
    void SetZoomY(float z);
    void ZoomXAtLocation(int32_t x, float factor);
    void ZoomYAtLocation(int32_t y, float factor);
    void ReapplyZoomAndScroll();
    // Also called when the song's parameters change, after the selection has been cleared.
    void UpdateZoomStuff();

    // Snapping.
    int32_t SnapPresetIndex() const { return snapPreset; }
    void SetSnapPresetIndex(int32_t index);
    bool SnapTickEnabled() const { return snapTickEnabled; }
    // Only stores the switch; nothing is repainted or snapped again here.
    void SetSnapTickEnabled(bool on) { snapTickEnabled = on; }
    // Paste passes the play head's tick through this with SnapMode::Auto to find where the first
    // note goes.
    int32_t SnapTick(int32_t tick, SnapMode mode) const;
    int32_t GetSnapSizeAtTick(int32_t tick) const;

    // Options the note grid reads and writes.
    int32_t NoteDuration() const { return noteDuration; }
    // Takes the value as it comes, with no range check, so a caller has to pass a sensible length
    // in ticks.
    void SetNoteDuration(int32_t ticks) { noteDuration = ticks; }
    int32_t NoteCreateMode() const { return noteCreateMode; }
    void SetNoteCreateMode(int32_t mode);
    bool FollowMode() const { return followMode; }

    // Hover.
    int32_t HoverTick() const { return hoverTick; }
    int32_t HoverNoteValue() const { return hoverNoteValue; }
    void SetHoverLocation(int32_t tick, int32_t noteValue);
    // Minus one in both parts stands for no hover. Zero would not do, as tick 0 is the start of
    // the song.
    void ClearHoverLocation() { SetHoverLocation(-1, -1); }
    bool HoverPlayHead() const { return hoverPlayHead; }
    void SetHoverPlayHead(bool on) { SetAndMarkDirty(hoverPlayHead, on); }

    // The selection rectangle.
    void ClearSelectionRect();
    void SetSelectionRect(int32_t tickMin, int32_t tickMax, bool updateNotes);
    void SetSelectionRect(int32_t tickMin, int32_t tickMax, int32_t noteMin, int32_t noteMax, bool updateNotes);
    // Looks at the ticks only. Ticks 96 to 192 with both note bounds at -1 are a valid rectangle,
    // and tick 0 counts as a real position.
    bool IsSelectionRectValid() const { return selectionRectTickMin >= 0 && selectionRectTickMax >= 0; }
    // True for a rectangle that spans time but has no pitch limits. Ticks 96 to 192 with notes -1
    // and -1 pass; the same ticks with notes 60 to 64 do not, though that rectangle is still
    // valid.
    bool IsSelectionRectValidAndTimeOnly() const
    {
        return IsSelectionRectValid() && selectionRectNoteMin < 0 && selectionRectNoteMax < 0;
    }
    bool IsNoteInSelectionRect(const Note& note, int32_t instanceStartTick) const;
    void UpdateSelectedNotesFromSelectionRect();
    void UpdateSelection(Point pointer, int32_t anchorTick, int32_t anchorNoteValue, bool timeOnly);
    int32_t SelectionTickMin() const { return selectionRectTickMin; }
    int32_t SelectionTickMax() const { return selectionRectTickMax; }
    int32_t SelectionNoteMin() const { return selectionRectNoteMin; }
    int32_t SelectionNoteMax() const { return selectionRectNoteMax; }
    // The results come back through the reference parameters. The 4 in the last parameter is not
    // enforced by the language, since it is received as a plain pointer, so an array passed here
    // must have room for four entries.
    bool GetSelectedNotesRange(int32_t& tickMin, int32_t& tickMax, int32_t& noteMin, int32_t& noteMax,
                               PatternNoteIndex locations[4]) const;

    // The selected notes.
    const NoteSelection& SelectedNotes() const { return selectedNotes; }
    bool AnyNotesSelected() const { return !selectedNotes.Empty(); }
    // Asks about a location, not a note: where a pattern is placed twice, the same note can be
    // asked about at two locations.
    bool IsNoteSelected(PatternNoteIndex location) const { return selectedNotes.Contains(location); }
    void AddNoteToSelection(PatternNoteIndex location);
    void RemoveNoteFromSelection(PatternNoteIndex location);
    // Called from the event handlers whenever stored locations may no longer point at the same
    // notes.
    void ClearSelection();
    void SelectAll();
    void SelectNotesInPattern(int32_t instanceIndex);

    // Clipboard queries and the note commands.
    bool CanCopy() const override { return AnyNotesSelected(); }
    bool CanCut() const override { return AnyNotesSelected(); }
    bool CanDelete() const override { return AnyNotesSelected(); }
    bool CanPaste() const override;
    void Copy() override;
    void Cut() override;
    void Paste() override;
    void Delete() override;
    void MoveSelectedNotes(int32_t deltaTicks, int32_t deltaValue, NoteActionHint hint, bool copy, bool final);
    void TransposeNotes(int32_t deltaValue);
    void TranslateNotes(bool right, bool large);
    // Cut and Delete pass true for both flags, as each is a complete command with no undo step
    // already open around it.
    void DeleteSelectedNotes(bool ownTransaction, bool final);
    void DeleteSingleNote(PatternNoteIndex location);
    void ToggleNoteAttack(PatternNoteIndex location, bool applyToSelection);
    void ToggleArpeggio(PatternNoteIndex location, bool applyToSelection);
    void ToggleManualRelease(PatternNoteIndex location, bool applyToSelection);
    void SetSlideNote(PatternNoteIndex location, bool applyToSelection, int32_t slideMode);

    // What the note commands and the grid's drags share.
    void ClearSelectedNotesTag();
    // Returns a bare pointer into existing notes; the caller must not delete it.
    Note* GetFirstTaggedSelectedNote() const;
    int32_t GetSelectionMinPatternInstanceIndex() const;
    Pattern* GetSelectionSinglePattern() const;
    TransactionScopeList GetSelectionScopeAndIds() const;
    // Clones with song start ticks, sorted by tick then value.
    std::vector<std::unique_ptr<Note>> GetCopyOfSelectedNotes() const;
    // The notes are expected with ticks that deltaTicks turns into song ticks, as in
    // RecreateSelectedNotes.
    Pattern* GetNoteListSinglePattern(const std::vector<std::unique_ptr<Note>>& notes, int32_t deltaTicks) const;
    // False when the notes could not be placed: the open step is then
    // restored and dropped.
    bool RecreateSelectedNotes(const std::vector<std::unique_ptr<Note>>& notes, int32_t deltaTicks,
                               int32_t deltaValue, NoteActionHint hint, bool final);
    // Each distinct selected note but the given one (a pattern placed twice
    // shows one note at two locations).
    std::vector<Note*> OtherSelectedNotes(const Note* grabbed) const;
    // Hands out the set itself, not a copy: what a caller inserts stays there for the next one
    // until somebody clears it.
    std::set<const Pattern*>& PatternHash() { return patternHash; }
    // Counterpart of the project's LockPlayerWrite. A command that took the lock must reach this
    // on each path, even when placing the notes failed, as Paste does.
    void UnlockPlayerWriteStampingTrack();

    // The per-note parameter shown in the lane, chosen among the channel's.
    void UpdateNoteParameterList();
    // The index and the id are separate ways to name a parameter: an index is a place in a list
    // that is rebuilt on several events, so it should not be kept across a rebuild.
    int32_t GetNoteParameterIndex() const;
    bool SetNoteParameterIndex(int32_t index);
    void SetNoteParameterId(int32_t id);
    void ShowNoteParameterEditor(bool show);
    bool ShowNoteParams() const { return showNoteParams; }
    // Re-read this after UpdateNoteParameterList, which runs when objects are created or deleted
    // and when an instrument or parameter changes; a pointer kept from before may be out of date.
    const ParameterInfo* NoteParam() const { return noteParam; }
    const std::vector<const ParameterInfo*>& NoteParamsList() const { return noteParamsList; }
    const std::vector<std::string>& NoteParamStrings() const { return noteParamStrings; }
    bool CanEditPerNoteParameterCurve(bool requireEditMode, bool requireCurve, bool requireSingle) const;
    int32_t GetNoteParameterValueType() const;
    void SetNoteParameterValueType(int32_t type);
    // Const towards the editor only; the note passed in is what changes.
    void SetNoteActiveParameterValue(Note& note, float value) const;
    bool ParamCurveEditMode() const { return paramCurveEditMode; }
    void SetParamCurveEditMode(bool on);
    bool SnapParamValuesEnabled() const { return snapParamValuesEnabled; }
    void SetSnapParamValuesEnabled(bool on) { snapParamValuesEnabled = on; }
    ParamEditor& GetParamEditor() const { return *paramEditor; }
    ParamEditorScale& GetParamScale() const { return *paramScale; }

    // Other channels whose notes the grid shows faintly.
    void UpdateGhostNoteChannelList();
    const std::vector<std::pair<std::string, int32_t>>& GhostChannelNamesAndIds() const
    {
        return ghostChannelNamesAndIds;
    }
    // Ids, not channel pointers, so an entry left by a deleted channel cannot dangle;
    // UpdateGhostNoteChannelList removes such entries.
    const std::set<int32_t>& GhostVisibleChannelIds() const { return ghostVisibleChannelIds; }
    void SetGhostChannelVisible(int32_t channelId, bool visible);
    void SetAllGhostChannelsVisible(bool visible);
    std::string GhostNotesButtonValueText() const;
    void ShowGhostNotesMenu();
    void UpdateUsesGeneratorGroups();
    // A cached answer, refreshed only by UpdateUsesGeneratorGroups, so it can be asked often
    // without going through the instrument.
    bool UsesGeneratorGroups() const { return usesGeneratorGroups; }

    // The play head.
    int32_t GetPlayheadRenderTick() const;
    void RenderPlayHead(GraphicsBase& g, bool withImage, int32_t height, int32_t columnOffset);

    // Settings and view state.
    void LoadSettings();
    void SaveSettings() override;
    void Serialize(ProjectBuffer& buffer, bool restoreView) override;

    void UpdateLayout();
    void FirePatternChanged(Pattern* pattern);

    void OnRender(GraphicsBase& g) override;
    void Tick(float delta) override;

    // Unbinds a track that the loaded project no longer holds.
    void DropVanishedTrack();

protected:
    void OnResize(ResizeEventArgs& e) override;
    // Paired with OnRemovingFromWindow: what one subscribes the other releases, and the pair may
    // run repeatedly as the editor is shown and hidden.
    void OnAddedToWindow() override;
    void OnRemovingFromWindow() override;
    void OnKeyDown(KeyEventArgs& e) override;
    // A middle press in the lane pans the lane, not the whole editor.
    void OnContainerPointerDownNotify(Control* control, PointerEventArgs& e, bool before) override;

private:
    void BuildChildren();
    void BuildToolPanel();
    void ResizeToolPanel();
    void BuildSnapTools(LinearLayout& layout);
    void BuildEditTools(LinearLayout& layout);
    void BuildViewTools(LinearLayout& layout);
    void BuildParamTools(LinearLayout& layout);
    void TickFollowMode();
    // Logs where the grid is in the window whenever that changed.
    void LogGridPlacement();
    bool HandleNoteKeys(KeyEventArgs& e);
    bool HandleArrowKey(KeyEventArgs& e);
    // Splits a flag change in two. changeGrabbed may alter the grabbed note, while followGrabbed
    // sees that note as const and changes another one to match, so the grabbed note is the model
    // for the rest.
    void RunNoteFlagCommand(PatternNoteIndex location, bool applyToSelection,
                            const std::function<void(Note& note, const Note& grabbed)>& followGrabbed,
                            const std::function<void(Note& grabbed)>& changeGrabbed);
    bool AltHeld() const;

    Panel* corner = nullptr;
    Timeline* timeline = nullptr;
    PianoRollPiano* piano = nullptr;
    Viewport* viewport = nullptr;
    ToolPanel* tools = nullptr;
    ParamEditor* paramEditor = nullptr;
    ParamEditorScale* paramScale = nullptr;
    // Not owned. It is set to null when the track, its channel or its song is deleted, so code
    // reached from events must test it first.
    PianoRollTrack* track = nullptr;
    // Goes back to -1 together with the track pointer; the two must change as a pair.
    int32_t trackId = -1;
    TextureAtlasRef bmpPlayHead;
    // Pairs of event kind and token. The kind is needed because a token alone does not tell which
    // event it came from. A non-empty list also means that the editor is already subscribed.
    std::vector<std::pair<int, int>> subscriptions;
    // The application object that issued the tokens; they are given back only if it is still the
    // current one.
    OstraStudio* subscribedApp = nullptr;
    // All four bounds start at -1, which reads as no rectangle. Negative note bounds beside valid
    // ticks mean a time-only selection.
    int32_t selectionRectTickMin = -1;
    int32_t selectionRectTickMax = -1;
    int32_t selectionRectNoteMin = -1;
    int32_t selectionRectNoteMax = -1;
    NoteSelection selectedNotes;
    std::set<const Pattern*> patternHash;
    float zoomX = 1.0f;
    float zoomY = 1.0f;
    int32_t hoverNoteValue = -1;
    int32_t hoverTick = -1;
    // An index into the snap presets, not a size in ticks.
    int32_t snapPreset = 4;
    int32_t noteDuration = DefaultNoteDuration;
    int32_t noteCreateMode = 0;
    bool hoverPlayHead = false;
    bool snapTickEnabled = true;
    bool snapParamValuesEnabled = true;
    bool showNoteParams = false;
    bool followMode = false;
    bool paramCurveEditMode = false;
    bool usesGeneratorGroups = false;
    const ParameterInfo* noteParam = nullptr;
    std::vector<const ParameterInfo*> noteParamsList;
    std::vector<std::string> noteParamStrings;
    std::vector<std::pair<std::string, int32_t>> ghostChannelNamesAndIds;
    // The project's serial, not its address: a new project may reuse an address.
    uint64_t ghostLastProjectSerial = 0;
    std::set<int32_t> ghostVisibleChannelIds;
    bool laying = false;
    Rectangle loggedGridPlacement;
    EditingContextLabel editContext;
    int32_t toolPanelMargin = 0;
    int32_t pianoSizeX = 0;
    // The starting sizes agree with each other: twelve note rows of 12 pixels make an octave of
    // 144. Code that changes one must change the other too, or rows and octaves drift apart.
    int32_t noteSizeY = 12;
    int32_t octaveSizeY = 144;
    double ticksPerPixel = 1.0;
};

} // namespace ostra
