/*
 * Shows the selected FM algorithm as operator boxes with connecting lines. UpdateRenderInfo runs
 * after a resize or a change of the algorithm parameter, has LayoutOperators compute the geometry
 * and picks a font to fit the boxes; OnRender just paints that stored result. The parameter is
 * listened to while the control is in a window.
 */
#include "editors/instrument/controls/FMAlgorithmControl.h"

#include <cmath>

#include "model/parameters/IParameterController.h"
#include "model/parameters/IParameterProvider.h"
#include "model/parameters/ParameterInfo.h"
#include "model/parameters/ParameterValue.h"
#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/TextFlags.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace ostra {

namespace {
constexpr int kBoxCornerRadius = 4;
}

FMAlgorithmControl::FMAlgorithmControl(const ControlContext& ctx, IParameterProvider* provider, const ParameterInfo&)
    : Control(ctx), provider(provider), controller(dynamic_cast<IParameterController*>(provider)),
      fm(dynamic_cast<IFMGenerator*>(provider))
{
    // Read before Resize, because a size change lays out the diagram from these values. A provider
    // that is not an FM generator leaves the algorithm list empty, so no boxes are made.
    if (fm) {
        algoParam = fm->AlgorithmParameter();
        algorithm = fm->AlgorithmIndex();
        algorithms = fm->Algorithms();
    }
    Resize(width, 100);
}

FMAlgorithmControl::~FMAlgorithmControl() { UnsubscribeAlgorithm(); }

void FMAlgorithmControl::OnAddedToWindow()
{
    if (!algoParam || subscribed)
        return;
    algoToken = algoParam->ValueChanged.Subscribe(
        [this](IParameterProvider* owner, const ParameterInfo& info, const ParameterValue& value) {
            AlgoParam_ValueChanged(owner, info, value);
        });
    subscribed = true;
}

void FMAlgorithmControl::OnRemovingFromWindow() { UnsubscribeAlgorithm(); }

// Called on removal from the window and again by the destructor; the flag makes the second call do
// nothing. It is set only after a subscription through a non-null algoParam, so the pointer needs
// no check here.
void FMAlgorithmControl::UnsubscribeAlgorithm()
{
    if (subscribed)
        algoParam->ValueChanged.Unsubscribe(algoToken);
    subscribed = false;
}

void FMAlgorithmControl::AlgoParam_ValueChanged(IParameterProvider* owner, const ParameterInfo&,
                                                const ParameterValue& value)
{
    // Every generator of the kind shares the description.
    if (owner != provider)
        return;
    algorithm = value.Integer();
    UpdateRenderInfo();
}

void FMAlgorithmControl::OnResize(ResizeEventArgs&) { UpdateRenderInfo(); }

void FMAlgorithmControl::UpdateRenderInfo()
{
    // An index outside the list, which is any index when the list is empty, clears the diagram
    // instead of leaving the previous algorithm on show.
    if (algorithm < 0 || size_t(algorithm) >= algorithms.size()) {
        renderInfo.clear();
        MarkDirty();
        return;
    }
    // Two pixels scaled by the window's DPI factor: 3 at a factor of 1.5.
    const int margin = int(std::nearbyint(2.0f * Dpi().Window()));
    const int s = LayoutOperators(algorithms[size_t(algorithm)], width, height, margin, renderInfo);
    // The label font takes two thirds of the box, 12 for a box of 18. With a size of 0 the old
    // font stays, but there are no boxes to label.
    if (s > 0)
        font = GetFonts().GetBestMatchingFontByHeight(Graphics(), 2 * s / 3, false);
    MarkDirty();
}

void FMAlgorithmControl::OnRender(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    const Color accent = controller ? controller->ParameterColor() : Theme::LightGreyColor1;
    c.FillAndDrawRoundedRectangle(ClientRectangle(), GetTheme().CornerRadius, Theme::DarkGreyColor1, accent);
    for (const OperatorRenderInfo& op : renderInfo) {
        c.FillRoundedRectangle(op.Rect, kBoxCornerRadius, accent);
        if (font)
            c.DrawText(op.Label, font, float(op.Rect.x), float(op.Rect.y), Color::Black, TextMiddleCenter,
                       float(op.Rect.width), float(op.Rect.height));
        for (const auto& line : op.OutputLines)
            c.DrawLine(line, accent);
        if (op.FeedbackLine)
            c.DrawLine(*op.FeedbackLine, accent);
    }
}

} // namespace ostra
