#pragma once
// The editor of a sample-playing generator's sample map: one row per key
// from 12 (bottom) to 119 (top) beside a vertical keyboard, every entry in
// the row of its root key with its key range as a band; a click maps the
// chosen sample, a drag moves entries, edge handles shape a key range.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/panes/SampleMapEditorPane.h"
#include "editors/frame/EditingContextLabel.h"
#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"
#include "render/types/Point.h"

namespace ostra {

class LinearLayout;
class OstraStudio;
class ParameterControlBase;
class ParameterControlBuilder;
class Project;
class Sample;
class SampleMap;
class SampleMapEntry;
class ToolPanel;
class UndoRedoManager;

class SampleMapEditor : public SampleMapEditorPane {
public:
    class Viewport;
    class Piano;

    enum ToolSection : int { SampleSection = 0, EntrySection = 1 };

    static constexpr int32_t NumKeys = 108;
    static constexpr int32_t EmptyMapCentreKey = 69;
    static constexpr float ZoomMinY = 1.0f;
    static constexpr float ZoomMaxY = 4.0f;

    static inline LocalizedString EditingSampleMapLabel, SupportedSampleFormatsLabel, UnsupportedFormatLabel,
        DeleteSelectedSamplesContext, DeleteSampleContext, SampleTool, EntryTool;
    static const LocalizedTexts Texts;

    explicit SampleMapEditor(const ControlContext& ctx);
    ~SampleMapEditor() override;

    void StartEditSampleMap(SampleMap* map, bool clearSelection) override;
    SampleMap* EditedMap() const { return sampleMap; }
    bool IsValidSampleMap(const SampleMap* map) const;
    void UpdateEditContext();
    const EditingContextLabel& EditContext() const { return editContext; }

    // The sample that a click maps.
    Sample* SelectedSample() const { return selectedSample; }
    void SetSelectedSample(Sample* sample) { selectedSample = sample; }
    const std::vector<Sample*>& CompatibleSamples() const { return compatibleSamples; }
    void RefreshSampleList();
    void RefreshEntryProperties();

    // Selection: root keys, sorted.
    const std::vector<int32_t>& SelectedEntries() const { return selectedEntries; }
    void ClearSelection();
    void AddEntryToSelection(int32_t key);
    void SetSelection(std::vector<int32_t> keys);
    void SanitizeSelection();
    void SelectAll();
    bool IsEntrySelected(int32_t key) const;
    void ClearSelectionRect();
    bool IsSelectionRectValid() const { return selectionRectNoteMin >= 0 && selectionRectNoteMax >= 0; }
    int32_t SelectionRectNoteMin() const { return selectionRectNoteMin; }
    int32_t SelectionRectNoteMax() const { return selectionRectNoteMax; }
    void UpdateSelection(Point pointer, Point start, int32_t startKey);

    // Mapping commands, each one undo step.
    void MapSingleSample(int32_t key);
    void UnmapSingleSample(int32_t key);
    void UnmapSelectedEntries();

    // Zoom and scroll.
    float ZoomY() const { return zoomY; }
    int32_t NoteSizeY() const { return noteSizeY; }
    void SetZoomY(float z);
    void ZoomYAtLocation(int32_t y, float factor);
    void UpdateZoomStuff();
    void CenterOnMappedSamples();

    Viewport& GetViewport() const { return *viewport; }
    Piano& GetPiano() const { return *piano; }
    ToolPanel* Tools() const { return tools; }

    bool CanDelete() const override { return !selectedEntries.empty(); }
    void Delete() override { UnmapSelectedEntries(); }

    void SetStandaloneUndo(UndoRedoManager* undo) { standaloneUndo = undo; }
    UndoRedoManager* Undo() const;
    Project* MapProject() const;
    // Releases the player write lock, stamping the map so that the players rebuild it.
    void UnlockStamping(Project& project);
    void ClosePane();

    void LoadSettings();
    void SaveSettings() override;
    void Serialize(ProjectBuffer& buffer, bool serializeFullAppState) override;

protected:
    void OnResize(ResizeEventArgs& e) override;
    void OnKeyDown(KeyEventArgs& e) override;
    void OnAddedToWindow() override;
    void OnRemovingFromWindow() override;

private:
    void BuildChildren();
    void BuildToolPanel();
    void ResizeToolPanel();
    void CreateToolPanelSampleControls(LinearLayout& layout);
    void CreateToolPanelEntryControls(LinearLayout& layout);
    void BindTransactionEventHandlers(ParameterControlBase& control, bool lock);
    void ApplyToOtherSelectedEntries(ParameterControlBase& control, int32_t paramId);
    // Runs a mapping change as one sample-map step under the player write lock,
    // stamping the map; false, and nothing run, without a map, project or manager.
    bool ChangeMapInOneStep(const std::function<void()>& change);
    void UpdateDummyEntry();
    void UpdateCompatibleSampleList();
    void Unsubscribe();

    int32_t pianoSizeX = 0;
    int32_t toolsSizeX = 0;
    int32_t toolsMargin = 0;
    int32_t noteSizeY = 12;
    int32_t selectionRectNoteMin = -1;
    int32_t selectionRectNoteMax = -1;
    std::vector<int32_t> selectedEntries;
    std::unique_ptr<ParameterControlBuilder> entryControlBuilder;
    std::unique_ptr<SampleMapEntry> dummyEntry;
    Sample* selectedSample = nullptr;
    std::vector<Sample*> compatibleSamples;
    EditingContextLabel editContext;
    float zoomY = 1.0f;
    SampleMap* sampleMap = nullptr;
    ToolPanel* tools = nullptr;
    Piano* piano = nullptr;
    Viewport* viewport = nullptr;
    std::vector<std::pair<int, int>> subscriptions;
    OstraStudio* subscribedApp = nullptr;
    UndoRedoManager* standaloneUndo = nullptr;
};

} // namespace ostra
