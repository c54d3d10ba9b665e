#pragma once
// The operator diagram of an FM generator's current algorithm: numbered
// boxes, the modulation paths between them, the carriers' output bus and
// the feedback loops. A display only: the algorithm parameter chooses, and
// the diagram follows it.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "controls/Control.h"
#include "controls/parameters/IParameterCustomControl.h"
#include "generators/fm/IFMGenerator.h"
#include "render/types/Rectangle.h"

namespace ostra {

class Font;
class IParameterController;
class IParameterProvider;
class ParameterInfo;
class ParameterValue;

class FMAlgorithmControl : public Control, public IParameterCustomControl {
public:
    struct OperatorRenderInfo {
        std::string Label;
        Rectangle Rect;
        std::vector<std::vector<float>> OutputLines;
        std::optional<std::vector<float>> FeedbackLine;
        bool Carrier = false;
    };

    FMAlgorithmControl(const ControlContext& ctx, IParameterProvider* provider, const ParameterInfo& info);
    ~FMAlgorithmControl() override;

    int Algorithm() const { return algorithm; }
    const std::vector<OperatorRenderInfo>& RenderInfo() const { return renderInfo; }

    // Lays out one algorithm in a width and height with the window's margin;
    // the box size, 0 when nothing fits.
    static int LayoutOperators(const FMAlgorithm& ops, int width, int height, int margin,
                               std::vector<OperatorRenderInfo>& out);

    void UpdateRenderInfo();
    void OnRender(GraphicsBase& g) override;

protected:
    void OnResize(ResizeEventArgs& e) override;
    void OnAddedToWindow() override;
    void OnRemovingFromWindow() override;

private:
    void UnsubscribeAlgorithm();
    void AlgoParam_ValueChanged(IParameterProvider* owner, const ParameterInfo& info, const ParameterValue& value);

    const Font* font = nullptr;
    int algorithm = 0;
    std::span<const FMAlgorithm> algorithms;
    std::vector<OperatorRenderInfo> renderInfo;
    IParameterProvider* provider;
    IParameterController* controller;
    IFMGenerator* fm;
    const ParameterInfo* algoParam = nullptr;
    int algoToken = 0;
    bool subscribed = false;
};

} // namespace ostra
