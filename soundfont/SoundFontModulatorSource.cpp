/*
 * Turns a controller value on a 0..127 scale into a modulation factor, following the curve,
 * direction and polarity packed in the source. GetValue fetches the raw value from the context and
 * TransformValue shapes it, reading the concave and convex curves from two tables built on first
 * use. ToString spells out the same bits.
 */
#include "soundfont/SoundFontModulatorSource.h"

#include <algorithm>
#include <cmath>

#include "soundfont/SoundFontControllerContext.h"

namespace ostra {

namespace {

// Clamps to 0..127 and drops the fraction, so 63.9 reads entry 63. The negated comparison also
// sends NaN to 0, which has no defined conversion to an integer.
size_t TableIndex(float value)
{
    if (!(value > 0.0f))
        return 0;
    return size_t(std::min(value, 127.0f));
}

const char* ControllerName(int32_t index)
{
    switch (SoundFontController(index)) {
    case SoundFontController::NoController: return "NoController";
    case SoundFontController::NoteOnVelocity: return "NoteOnVelocity";
    case SoundFontController::NoteOnKeyNumber: return "NoteOnKeyNumber";
    case SoundFontController::PolyPressure: return "PolyPressure";
    case SoundFontController::ChannelPressure: return "ChannelPressure";
    case SoundFontController::PitchWheel: return "PitchWheel";
    case SoundFontController::PitchWheelSensitivity: return "PitchWheelSensitivity";
    case SoundFontController::Link: return "Link";
    default: return nullptr;
    }
}

const char* ContinuityName(int32_t continuity)
{
    switch (SoundFontModulatorContinuity(continuity)) {
    case SoundFontModulatorContinuity::Linear: return "Linear";
    case SoundFontModulatorContinuity::Concave: return "Concave";
    case SoundFontModulatorContinuity::Convex: return "Convex";
    case SoundFontModulatorContinuity::Switch: return "Switch";
    default: return nullptr;
    }
}

} // namespace

const SoundFontModulatorSource SoundFontModulatorSource::Zero{0};

SoundFontModulatorSource::Tables::Tables()
{
    // The ends are set by hand because the logarithm has no finite value at 0.
    concave[0] = convex[0] = 0.0f;
    concave[127] = convex[127] = 1.0f;
    for (int i = 1; i < 127; ++i) {
        // The two curves mirror each other: for i = 64, x is about 0.124, so convex[64] is 0.876
        // and concave[63] is 0.124.
        const float x = -0.20833333f * std::log10(float(i * i) / float(127 * 127));
        convex[size_t(i)] = 1.0f - x;
        concave[size_t(127 - i)] = x;
    }
}

const SoundFontModulatorSource::Tables& SoundFontModulatorSource::LookupTables()
{
    static const Tables tables;
    return tables;
}

float SoundFontModulatorSource::Concave(float value) { return LookupTables().concave[TableIndex(value)]; }

float SoundFontModulatorSource::Convex(float value) { return LookupTables().convex[TableIndex(value)]; }

float SoundFontModulatorSource::GetValue(const SoundFontControllerContext& context) const
{
    // A MIDI controller reads as 0 without asking the context; an inverted linear source still
    // maps that 0 to 1.
    if (IsMidiCc())
        return 0.0f;
    return context.GetGeneralControllerValue(Index());
}

float SoundFontModulatorSource::TransformValue(float v) const
{
    const int32_t continuity = Continuity();
    // Six bits can hold curve numbers past 3; these return the value unscaled, ignoring direction
    // and polarity.
    if (continuity >= 4)
        return v;
    const bool inverted = IsInverted();
    const bool bipolar = IsBipolar();
    if (continuity == int32_t(SoundFontModulatorContinuity::Linear) ||
        continuity == int32_t(SoundFontModulatorContinuity::Switch)) {
        // Dividing by 128 puts 64 at exactly 0.5, so the bipolar form is 0 there, while 127
        // reaches only about 0.992.
        float x = continuity == int32_t(SoundFontModulatorContinuity::Linear) ? v / 128.0f : (v >= 64.0f ? 1.0f : 0.0f);
        if (inverted)
            x = 1.0f - x;
        return bipolar ? 2.0f * x - 1.0f : x;
    }
    float (*curve)(float) = continuity == int32_t(SoundFontModulatorContinuity::Concave) ? &Concave : &Convex;
    if (!bipolar)
        return inverted ? curve(127.0f - v) : curve(v);
    // Each half runs through the curve, mirrored about 64: 32 gives -curve(64) and 96 gives
    // curve(64), with signs swapped when inverted. At 0 the argument is 128, which TableIndex
    // clamps to 127.
    const float sign = inverted ? -1.0f : 1.0f;
    if (v <= 64.0f)
        return -sign * curve((64.0f - v) * 2.0f);
    return sign * curve((v - 64.0f) * 2.0f);
}

std::string SoundFontModulatorSource::ToString() const
{
    std::string text;
    if (IsMidiCc()) {
        text = "CC:" + std::to_string(Index());
    } else {
        const char* name = ControllerName(Index());
        text = name ? name : std::to_string(Index());
    }
    const char* continuity = ContinuityName(Continuity());
    text += " (";
    text += continuity ? continuity : std::to_string(Continuity());
    text += ") [";
    if (IsBipolar())
        text += IsInverted() ? "1->-1" : "-1->1";
    else
        text += IsInverted() ? "1->0" : "0->1";
    return text + "]";
}

} // namespace ostra
