#pragma once
// The magnitude response of an effect drawn on a decibel grid from -60 dB at
// the bottom to +20 dB at the top. The library decides the frequency of each
// of the points spread evenly across the width; a press switches the labels
// between decibels and those frequencies.
#include <array>

#include "controls/ClippedControl.h"
#include "controls/parameters/IParameterCustomControl.h"

namespace ostra {

class IParameterProvider;
class ParameterInfo;

class FrequencyResponseControl : public ClippedControl, public IParameterCustomControl {
public:
    static constexpr int maxdB = 20;
    static constexpr int mindB = -60;
    static constexpr int NumPoints = 129;

    int NumSlotsHeight() const override { return 4; }
    bool DisplayFrequencies() const { return displayFrequencies; }
    // The x, y pairs of the curve of the last frame.
    const std::array<float, NumPoints * 2>& CurvePoints() const { return curve; }
    const std::array<float, NumPoints>& Frequencies() const { return frequencies; }
    const std::array<float, NumPoints>& Decibels() const { return decibels; }

    // The row of a decibel value at a control height, in floating point, as
    // the curve uses it; the grid lines use whole pixels.
    static float DecibelRow(float decibels, int height);
    static int GridRow(int decibels, int height);

    void Render(GraphicsBase& g) override;
    void OnRender(GraphicsBase& g) override;

protected:
    FrequencyResponseControl(const ControlContext& ctx, IParameterProvider* provider);

    // Fills NumPoints frequencies and decibels; false when the provider is not
    // the effect this control draws.
    virtual bool FillResponse(float* frequencies, float* decibels) const = 0;
    void OnPointerDown(PointerEventArgs& e) override;

    IParameterProvider* provider;

private:
    void DrawDecibelGrid(CommandList& c, Color accent) const;
    void DrawFrequencyColumns(CommandList& c, Color accent) const;
    void DrawCurve(CommandList& c, Color accent);

    bool displayFrequencies = false;
    // Filled every frame; owned here so the library writes no allocation.
    std::array<float, NumPoints> frequencies{};
    std::array<float, NumPoints> decibels{};
    std::array<float, NumPoints * 2> curve{};
};

} // namespace ostra
