/*
 * Each frame paints a background and the decibel grid, then asks the derived class through
 * FillResponse to refill the frequency and decibel arrays, which the column labels and the curve
 * read. When FillResponse returns false the frame ends with the bare grid, and the curve array
 * keeps the points of an earlier frame. A press flips only the label flag and asks for a redraw.
 */
#include "editors/instrument/controls/FrequencyResponseControl.h"

#include <cmath>
#include <string>

#include "controls/events/PointerEventArgs.h"
#include "editors/instrument/controls/ControllerAccent.h"
#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/TextFlags.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace ostra {

namespace {

constexpr int kDecibelSpan = FrequencyResponseControl::maxdB - FrequencyResponseControl::mindB;
// Divides NumPoints - 1 = 128 evenly, so the ninth and last column falls on point 128, the right
// edge.
constexpr int kLabelEvery = 16;

} // namespace

FrequencyResponseControl::FrequencyResponseControl(const ControlContext& ctx, IParameterProvider* provider)
    : ClippedControl(ctx), provider(provider)
{
    Resize(width, 100);
    clipRegion = true;
    SetClipRegionRoundedCorners(GetTheme().CornerRadius, RoundedRectangleSides::AllSides,
                                RoundedCornerColors(ControllerAccent(provider)), RoundedClipRegionOption::None);
}

float FrequencyResponseControl::DecibelRow(float decibels, int height)
{
    // Nothing is clamped: at height 100, 0 dB gives 100 - 60 * 100 / 80 = 25, while +30 dB gives
    // -12.5, above the control.
    return float(height) - (decibels - float(mindB)) * float(height) / float(kDecibelSpan);
}

int FrequencyResponseControl::GridRow(int decibels, int height)
{
    // Multiplying before dividing keeps the integer division from cutting the fraction to 0. At
    // height 100, -50 dB gives 100 - 1000 / 80 = 88, where DecibelRow gives 87.5.
    return height - height * (decibels - mindB) / kDecibelSpan;
}

void FrequencyResponseControl::OnPointerDown(PointerEventArgs& e)
{
    displayFrequencies = !displayFrequencies;
    MarkDirty();
    e.MarkHandled();
}

void FrequencyResponseControl::Render(GraphicsBase& g)
{
    // The channel may have been recoloured since the last frame.
    SetClipRegionCornerColors(RoundedCornerColors(ControllerAccent(provider)));
    ClippedControl::Render(g);
}

void FrequencyResponseControl::OnRender(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    const Color accent = ControllerAccent(provider);
    c.FillRectangle(0.0f, 0.0f, float(width), float(height), Theme::DarkGreyColor1);
    DrawDecibelGrid(c, accent);
    if (!FillResponse(frequencies.data(), decibels.data()))
        return;
    DrawFrequencyColumns(c, accent);
    DrawCurve(c, accent);
}

void FrequencyResponseControl::DrawDecibelGrid(CommandList& c, Color accent) const
{
    const int t = int(std::nearbyint(2.0f * Dpi().Font()));
    const Color line = Theme::LightGreyColor1.Transparent(0x08);
    // Stepping by 10 from -60 meets 0 exactly, which the thicker line and the 0 dB label both rely
    // on.
    for (int d = mindB; d <= maxdB; d += 10) {
        const float y = float(GridRow(d, height));
        c.DrawLine(0.0f, y, float(width), y, line, d == 0 ? 3 : 1);
        if (!displayFrequencies && (d == mindB || d == 0)) {
            const float labelY = float(height + t - height * (d + 70) / kDecibelSpan);
            c.DrawText(std::to_string(d) + " dB", GetFonts().FontVerySmall, float(t), labelY, accent);
        }
    }
}

void FrequencyResponseControl::DrawFrequencyColumns(CommandList& c, Color accent) const
{
    const int t = int(std::nearbyint(2.0f * Dpi().Font()));
    for (int i = 0; i < NumPoints; i += kLabelEvery) {
        const float x = float(i) * (1.0f / float(NumPoints - 1)) * float(width);
        c.DrawLine(x, 0.0f, x, float(height), Theme::DarkGreyColor4);
        // Column 0 has no label because x is 0 there and the text width x - 2t would be negative.
        if (displayFrequencies && i > 0) {
            const std::string label = " " + std::to_string(int64_t(frequencies[size_t(i)])) + "Hz";
            c.DrawText(label, GetFonts().FontVerySmall, float(t), float(t), accent, TextRight, x - float(2 * t));
        }
    }
}

void FrequencyResponseControl::DrawCurve(CommandList& c, Color accent)
{
    auto& points = curve;
    for (int i = 0; i < NumPoints; i++) {
        points[size_t(2 * i)] = float(i) * (1.0f / float(NumPoints - 1)) * float(width);
        points[size_t(2 * i + 1)] = DecibelRow(decibels[size_t(i)], height);
    }
    c.DrawNiceSmoothLine(points, accent, 3);
    c.FillAreaBelowCurve(points, float(height), accent.Transparent(0x10), true);
}

} // namespace ostra
