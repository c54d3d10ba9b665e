#pragma once
// The editor of one project sample: its source waveform and the waveform of
// the same sound converted to the format it plays in, one channel above the
// other, with trim and loop handles on a seconds ruler, the play positions
// of the players and a tool panel with the sample's conversion settings.
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "app/panes/SampleEditorPane.h"
#include "editors/frame/EditingContextLabel.h"
#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class LinearLayout;
class OstraStudio;
class ParameterControlBase;
class ParameterControlBuilder;
class Project;
class Sample;
class SampleData;
class ToolPanel;
class UndoRedoManager;

class SampleEditor : public SampleEditorPane {
public:
    class Viewport;
    class Scale;
    class Timeline;

    enum ToolSection : int { SampleSection = 0, SourceSection = 1, TargetSection = 2 };

    static constexpr float ZoomMinY = 1.0f;
    static constexpr float ZoomMaxY = 4.0f;

    static inline LocalizedString EditingSampleLabel, MoveTrimLoopTooltip, ShowLoopStitchLabel, PreviewLabel,
        SampleTool, SourceTool, TargetTool;
    static const LocalizedTexts Texts;

    explicit SampleEditor(const ControlContext& ctx);
    ~SampleEditor() override;

    void StartEditSample(Sample* sample) override;
    Sample* EditedSample() const { return sample; }
    bool IsValidSample() const;
    int32_t NumChannels() const;

    // Zoom and scroll.
    float ZoomX() const { return zoomX; }
    float ZoomY() const { return zoomY; }
    float ClampZoomX(float z) const;
    void SetZoomX(float z);
    void SetZoomY(float z);
    void ZoomXAtLocation(int32_t x, float factor);
    void ZoomY(float factor) { SetZoomY(zoomY * factor); }
    void BestFitZoom();
    void ReapplyZoomAndScroll();

    void UpdateViewportLayout();
    void ResizeToolPanel();
    void RefreshSourceTargetTools();

    // Children.
    Viewport& GetViewport(int channel) const { return *viewport[size_t(channel)]; }
    Scale& GetScale(int channel) const { return *scale[size_t(channel)]; }
    Timeline& GetTimeline() const { return *timeline; }
    ToolPanel* Tools() const { return tools; }
    int32_t TopDownMargins() const { return topDownMargins; }
    int32_t ScaleSizeX() const { return scaleSizeX; }
    int32_t TimelineSizeY() const { return timelineSizeY; }
    const EditingContextLabel& EditContext() const { return editContext; }
    void SetShowLoopStitch(bool on);

    // The history to record into where no application runs (tools, benchmarks).
    void SetStandaloneUndo(UndoRedoManager* undo) { standaloneUndo = undo; }
    UndoRedoManager* Undo() const;
    // Releases the player write lock, stamping the sample so that the players rebuild it.
    void UnlockStamping(Project& project);
    // A reconversion leaves no stale preview sounding.
    static void StopPreviews();

    void LoadSettings();
    void SaveSettings() override;
    void Serialize(ProjectBuffer& buffer, bool serializeFullAppState) override;
    void ValidateIntegrity() const {}

protected:
    void OnResize(ResizeEventArgs& e) override;
    void OnAddedToWindow() override;
    void OnRemovingFromWindow() override;

private:
    void BuildChildren();
    void BuildToolPanel();
    void BuildSampleControls(LinearLayout& layout);
    void BuildDataControls(LinearLayout& layout, bool source);
    void BindTransactionEventHandlers(ParameterControlBase& control, bool markTargetDirty);
    void UpdateEditContext();
    void ClosePane();
    void Unsubscribe();

    int32_t toolsSizeX = 0;
    int32_t toolsMargin = 0;
    int32_t topDownMargins = 0;
    int32_t scaleSizeX = 0;
    int32_t timelineSizeY = 0;
    float zoomX = 1.0f;
    float zoomY = 1.0f;
    Sample* sample = nullptr;
    ToolPanel* tools = nullptr;
    Timeline* timeline = nullptr;
    std::array<Scale*, 2> scale{};
    std::array<Viewport*, 2> viewport{};
    EditingContextLabel editContext;
    std::unique_ptr<ParameterControlBuilder> sampleControlBuilder;
    std::vector<std::unique_ptr<ParameterControlBuilder>> dataControlBuilders;
    // The data objects the Source and Target sections were built on.
    const SampleData* toolsSourceData = nullptr;
    const SampleData* toolsTargetData = nullptr;
    std::vector<std::pair<int, int>> subscriptions;
    int formatSubscription = -1;
    OstraStudio* subscribedApp = nullptr;
    UndoRedoManager* standaloneUndo = nullptr;
};

} // namespace ostra
