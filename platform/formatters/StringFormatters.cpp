/*
 * Defines the shared formatters, fixing the digit count or style of those that take one. They are
 * built during static initialization, so static objects in other source files cannot rely on
 * finding them ready.
 */
#include "platform/formatters/StringFormatters.h"

namespace ostra {

const CentsFormatter StringFormatters::CentsFormatter;
const CentsFractionFormatter StringFormatters::CentsFractionFormatter;
// Zero digits gives whole percentages; the next formatter shows one decimal.
const PercentFormatter StringFormatters::PercentFormatter{0};
const PercentFormatter StringFormatters::PercentFormatter1{1};
const PanFormatter StringFormatters::PanFormatter;
const GainFormatter StringFormatters::GainFormatter;
const SecondsFormatter StringFormatters::SecondsFormatter{false};
const SecondsFormatter StringFormatters::SecondsCompactFormatter{true};
const FrequencyFormatter StringFormatters::FrequencyFormatter;
const FrequencyMaxFormatter StringFormatters::FrequencyMaxFormatter;
const FrequencyFloatFormatter StringFormatters::FrequencyFloatFormatter;
const ResonanceFormatter StringFormatters::ResonanceFormatter;
const FloatFormatter StringFormatters::FloatFormatter0{0};
const FloatFormatter StringFormatters::FloatFormatter1{1};
const FloatFormatter StringFormatters::FloatFormatter2{2};
const FloatFormatter StringFormatters::FloatFormatter3{3};
// A negative count selects the general format and makes Quantize return the value unchanged.
const FloatFormatter StringFormatters::FloatFormatterAuto{-1};

} // namespace ostra
