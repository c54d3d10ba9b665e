#pragma once
// The editor of a wave-table generator's set: its first table fills the
// editor, a tool panel over the top right holds the set's parameters, the
// paint mode and the first table's parameters and resampling. A set holds a
// second table only when loaded data has one; its editor stays hidden.
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "app/panes/WaveTableSetEditorPane.h"
#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class LinearLayout;
class ParameterControlBase;
class ParameterControlBuilder;
class ParameterInfo;
class ToolPanel;
class WaveTableEditor;
class WaveTableSet;

class WaveTableSetEditor : public WaveTableSetEditorPane {
public:
    enum ToolSection { SetSection = 0, PaintSection = 1, TableSection = 2, ResampleSection = 3 };

    static inline LocalizedString ScaleModeLabel, WaveTableTool, EditTool, TableTool, ResamplingTool;
    static const LocalizedTexts Texts;

    explicit WaveTableSetEditor(const ControlContext& ctx);
    ~WaveTableSetEditor() override;

    void StartEditWaveTableSet(WaveTableSet* set, bool keepView) override;
    WaveTableSet* Set() const { return set; }
    WaveTableEditor& Editor(int index) const { return *editors[size_t(index)]; }
    ToolPanel* Tools() const { return tools; }
    int32_t ScaleMode() const { return scaleMode; }
    void SetScaleMode(int32_t mode) { scaleMode = mode; }

    void RefreshTools();
    void CreateControlsForArrayIndex(LinearLayout& layout, int32_t arrayIndex, bool resample);
    bool IsResampleParam(const ParameterInfo& param, int32_t index) const;
    void WaveCountChanged(int32_t index);
    void UpdateEditorsLayout();
    void ResizeToolPanel();
    void ClosePane();

    bool CanCopy() const override;
    bool CanPaste() const override;
    void Copy() override;
    void Paste() override;
    void LoadSettings();
    void SaveSettings() override;
    void Serialize(ProjectBuffer& buffer, bool serializeFullAppState) override;

protected:
    void OnResize(ResizeEventArgs& e) override;
    void OnKeyDown(KeyEventArgs& e) override;
    void OnAddedToWindow() override;
    void OnRemovingFromWindow() override;

private:
    void BuildToolPanel();
    void CreatePaintControls(LinearLayout& layout);
    void BindSetTransactions(ParameterControlBase& control);

    int32_t scaleMode = 0;
    int32_t toolsSizeX = 260;
    int32_t toolsMargin = 10;
    int32_t timelineReserve = 36;
    WaveTableSet* set = nullptr;
    std::array<WaveTableEditor*, 2> editors{};
    ToolPanel* tools = nullptr;
    std::unique_ptr<ParameterControlBuilder> setControlBuilder;
    std::vector<int> deletedSubscriptions;
};

} // namespace ostra
